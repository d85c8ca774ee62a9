#pragma once
// A headline (headlineLarge: 32 px, weight 400 by default), in the scheme's onSurface unless a
// colour is given; the parameters of OvHeadlineSmall.
//
//   new OvHeadlineLarge({.text = "Welcome", .paddingTop = 6, .paddingBottom = 6,
//                         .fontWeight = 400, .overflow = OvTextOverflow::ellipsis}, parent);

#include "ov_data_table_export.h"
#include "ov_text/ov_headline_small.h"

// The parameters of OvHeadlineLarge: those of OvHeadlineSmall.
using OvHeadlineLargeArgs = OvHeadlineArgs<OvTextStyle::headlineLarge>;

// A headline in the headlineLarge style; args() and setArgs() take OvHeadlineLargeArgs.
class OV_DATA_TABLE_EXPORT OvHeadlineLarge : public OvStyledTextWith<OvHeadlineLargeArgs>
{
    Q_OBJECT
public:
    // OvHeadlineLarge(const Args &args = {}, QWidget *parent = nullptr).
    using OvStyledTextWith::OvStyledTextWith;
};

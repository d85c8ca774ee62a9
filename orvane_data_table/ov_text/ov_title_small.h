#pragma once
// A small title (titleSmall: 14 px, weight 500) in the scheme's onSurface, with 8 px above and
// 8 px below.
//
//   new OvTitleSmall({.text = "Options", .overflow = OvTextOverflow::visible}, parent);

#include "ov_data_table_export.h"
#include "ov_text/ov_styled_text.h"

struct OvTitleSmallArgs
{
    QString text = {};
    OvTextOverflow overflow = OvTextOverflow::ellipsis;

    OvTextAppearance appearance() const
    {
        return {
            .textStyle = OvTextStyle::titleSmall, .overflow = overflow, .paddingTop = 8, .paddingBottom = 8};
    }
};

class OV_DATA_TABLE_EXPORT OvTitleSmall : public OvStyledTextWith<OvTitleSmallArgs>
{
    Q_OBJECT
public:
    using OvStyledTextWith::OvStyledTextWith;
};

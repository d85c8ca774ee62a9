#pragma once
// A small title (titleSmall: 14 px, weight 500) in the scheme's onSurface, with 8 px above and
// 8 px below.
//
//   new OvTitleSmall({.text = "Options", .overflow = OvTextOverflow::visible}, parent);

#include "ov_data_table_export.h"
#include "ov_text/ov_styled_text.h"

// The parameters of OvTitleSmall; the paddings are the style's own (8 px each).
struct OvTitleSmallArgs
{
    QString text = {}; // shown as given; empty still takes one line's height
    OvTextOverflow overflow = OvTextOverflow::ellipsis; // default: one line, cut with "…"

    // The appearance these stand for, in the titleSmall style.
    OvTextAppearance appearance() const
    {
        return {
            .textStyle = OvTextStyle::titleSmall, .overflow = overflow, .paddingTop = 8, .paddingBottom = 8};
    }
};

// A small title in the titleSmall style; args() and setArgs() take OvTitleSmallArgs.
class OV_DATA_TABLE_EXPORT OvTitleSmall : public OvStyledTextWith<OvTitleSmallArgs>
{
    Q_OBJECT
public:
    // OvTitleSmall(const Args &args = {}, QWidget *parent = nullptr).
    using OvStyledTextWith::OvStyledTextWith;
};

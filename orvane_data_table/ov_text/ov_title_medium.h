#pragma once
// A medium title (titleMedium: 16 px, weight 500), in the scheme's onSurface unless a colour
// is given.
//
//   new OvTitleMedium({.text = "Columns", .overflow = OvTextOverflow::visible,
//                      .paddingTop = 8, .paddingBottom = 8}, parent);

#include "ov_data_table_export.h"
#include "ov_text/ov_styled_text.h"

// The parameters of OvTitleMedium; every field has a default, so name only what differs.
struct OvTitleMediumArgs
{
    QString text = {}; // shown as given; empty still takes one line's height
    OvTextOverflow overflow = OvTextOverflow::ellipsis; // default: one line, cut with "…"
    std::optional<QRgb> color = std::nullopt; // unset: the scheme's onSurface
    double paddingTop = 0; // pixels above the text
    double paddingBottom = 0; // pixels below the text

    // The appearance these stand for, in the titleMedium style.
    OvTextAppearance appearance() const
    {
        return {.textStyle = OvTextStyle::titleMedium,
            .color = color,
            .overflow = overflow,
            .paddingTop = paddingTop,
            .paddingBottom = paddingBottom};
    }
};

// A medium title in the titleMedium style; args() and setArgs() take OvTitleMediumArgs.
class OV_DATA_TABLE_EXPORT OvTitleMedium : public OvStyledTextWith<OvTitleMediumArgs>
{
    Q_OBJECT
public:
    // OvTitleMedium(const Args &args = {}, QWidget *parent = nullptr).
    using OvStyledTextWith::OvStyledTextWith;
};

#pragma once
// Body text in the type scale's bodyMedium style (14 px, weight 400 by default), in the
// scheme's onSurface unless a colour is given, with paddingBottom pixels below.
//
//   new OvBodyMedium({.text = "x", .paddingBottom = 5, .overflow = OvTextOverflow::visible,
//                     .fontWeight = 700}, parent);
//   new OvBodyMedium({.text = "Filter"}, parent);   // one line, ellipsis, onSurface

#include "ov_data_table_export.h"
#include "ov_text/ov_styled_text.h"

// The parameters of OvBodyMedium; every field has a default, so name only what differs.
struct OvBodyMediumArgs
{
    QString text = {}; // shown as given; empty still takes one line's height
    double paddingBottom = 0; // pixels below the text
    OvTextOverflow overflow = OvTextOverflow::ellipsis; // default: one line, cut with "…"
    std::optional<QRgb> color = std::nullopt; // unset: the scheme's onSurface
    int fontWeight = 400; // 100..900

    // The appearance these stand for, in the bodyMedium style.
    OvTextAppearance appearance() const
    {
        return {.textStyle = OvTextStyle::bodyMedium,
            .fontWeight = fontWeight,
            .color = color,
            .overflow = overflow,
            .paddingBottom = paddingBottom};
    }
};

// Body text in the bodyMedium style; args() and setArgs() take OvBodyMediumArgs.
class OV_DATA_TABLE_EXPORT OvBodyMedium : public OvStyledTextWith<OvBodyMediumArgs>
{
    Q_OBJECT
public:
    // OvBodyMedium(const Args &args = {}, QWidget *parent = nullptr).
    using OvStyledTextWith::OvStyledTextWith;
};

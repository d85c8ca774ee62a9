#pragma once
// A headline (headlineSmall: 24 px, weight 400 by default), in the scheme's onSurface unless a
// colour is given. OvHeadlineLarge (ov_headline_large.h) takes the same parameters.
//
//   new OvHeadlineSmall({.text = "Welcome", .paddingTop = 6, .paddingBottom = 6,
//                         .color = 0xFFFF9800, .fontWeight = 400,
//                         .overflow = OvTextOverflow::ellipsis}, parent);

#include "ov_data_table_export.h"
#include "ov_text/ov_styled_text.h"

// The parameters of a headline in the type-scale style `textStyle`; every field has a default.
template <OvTextStyle textStyle> struct OvHeadlineArgs
{
    QString text = {}; // shown as given; empty still takes one line's height
    double paddingTop = 0; // pixels above the text
    double paddingBottom = 0; // pixels below the text
    std::optional<QRgb> color = std::nullopt; // unset: the scheme's onSurface
    int fontWeight = 400; // 100..900
    OvTextOverflow overflow = OvTextOverflow::ellipsis; // default: one line, cut with "…"

    // The appearance these stand for, in `textStyle`.
    OvTextAppearance appearance() const
    {
        return {.textStyle = textStyle,
            .fontWeight = fontWeight,
            .color = color,
            .overflow = overflow,
            .paddingTop = paddingTop,
            .paddingBottom = paddingBottom};
    }
};

// The parameters of OvHeadlineSmall.
using OvHeadlineSmallArgs = OvHeadlineArgs<OvTextStyle::headlineSmall>;

// A headline in the headlineSmall style; args() and setArgs() take OvHeadlineSmallArgs.
class OV_DATA_TABLE_EXPORT OvHeadlineSmall : public OvStyledTextWith<OvHeadlineSmallArgs>
{
    Q_OBJECT
public:
    // OvHeadlineSmall(const Args &args = {}, QWidget *parent = nullptr).
    using OvStyledTextWith::OvStyledTextWith;
};

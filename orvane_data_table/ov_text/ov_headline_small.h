#pragma once
// A headline (headlineSmall: 24 px, weight 400 by default), in the scheme's onSurface unless a
// colour is given. OvHeadlineLarge (ov_headline_large.h) takes the same parameters.
//
//   new OvHeadlineSmall({.text = "Welcome", .paddingTop = 6, .paddingBottom = 6,
//                         .color = 0xFFFF9800, .fontWeight = 400,
//                         .overflow = OvTextOverflow::ellipsis}, parent);

#include "ov_data_table_export.h"
#include "ov_text/ov_styled_text.h"

// The parameters of a headline in the type-scale style `textStyle`.
template <OvTextStyle textStyle> struct OvHeadlineArgs
{
    QString text = {};
    double paddingTop = 0;
    double paddingBottom = 0;
    std::optional<QRgb> color = std::nullopt; // unset: the scheme's onSurface
    int fontWeight = 400; // 100..900
    OvTextOverflow overflow = OvTextOverflow::ellipsis;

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

using OvHeadlineSmallArgs = OvHeadlineArgs<OvTextStyle::headlineSmall>;

class OV_DATA_TABLE_EXPORT OvHeadlineSmall : public OvStyledTextWith<OvHeadlineSmallArgs>
{
    Q_OBJECT
public:
    using OvStyledTextWith::OvStyledTextWith;
};

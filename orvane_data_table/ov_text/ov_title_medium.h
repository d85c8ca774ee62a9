#pragma once
// A medium title (titleMedium: 16 px, weight 500), in the scheme's onSurface unless a colour
// is given.
//
//   new OvTitleMedium({.text = "Columns", .overflow = OvTextOverflow::visible,
//                      .paddingTop = 8, .paddingBottom = 8}, parent);

#include "ov_data_table_export.h"
#include "ov_text/ov_styled_text.h"

struct OvTitleMediumArgs
{
    QString text = {};
    OvTextOverflow overflow = OvTextOverflow::ellipsis;
    std::optional<QRgb> color = std::nullopt; // unset: the scheme's onSurface
    double paddingTop = 0;
    double paddingBottom = 0;

    OvTextAppearance appearance() const
    {
        return {.textStyle = OvTextStyle::titleMedium,
            .color = color,
            .overflow = overflow,
            .paddingTop = paddingTop,
            .paddingBottom = paddingBottom};
    }
};

class OV_DATA_TABLE_EXPORT OvTitleMedium : public OvStyledTextWith<OvTitleMediumArgs>
{
    Q_OBJECT
public:
    using OvStyledTextWith::OvStyledTextWith;
};

#pragma once
// A large title (titleLarge: 22 px, weight 400) in the colour of text meant for the theme's
// primary surface (OvStyledText::primaryTextColor), without padding. With a dark primary in a
// light scheme that colour is light: the title is meant for headers drawn on primary, not for
// plain surfaces.
//
//   new OvTitleLarge({.text = "Overview", .overflow = OvTextOverflow::visible}, parent);

#include "ov_data_table_export.h"
#include "ov_text/ov_styled_text.h"

// The parameters of OvTitleLarge; colour and paddings are the style's own.
struct OvTitleLargeArgs
{
    QString text = {}; // shown as given; empty still takes one line's height
    OvTextOverflow overflow = OvTextOverflow::ellipsis; // default: one line, cut with "…"

    // The appearance these stand for, in the titleLarge style on the primary surface.
    OvTextAppearance appearance() const
    {
        return {.textStyle = OvTextStyle::titleLarge,
            .colorRole = OvTextColorRole::onPrimarySurface,
            .overflow = overflow};
    }
};

// A large title for the primary surface; args() and setArgs() take OvTitleLargeArgs.
class OV_DATA_TABLE_EXPORT OvTitleLarge : public OvStyledTextWith<OvTitleLargeArgs>
{
    Q_OBJECT
public:
    // OvTitleLarge(const Args &args = {}, QWidget *parent = nullptr).
    using OvStyledTextWith::OvStyledTextWith;
};

#pragma once
// A large title (titleLarge: 22 px, weight 400) in the colour of text meant for the theme's
// primary surface, without padding.
//
//   new OvTitleLarge({.text = "Overview", .overflow = OvTextOverflow::visible}, parent);
//
// Colour: the theme's primary surface is `primary` in a light scheme and `surface` in a dark
// one. Text on it is the scheme's light text colour when that surface is dark (light scheme:
// `surface`, dark scheme: `onSurface`) and its dark text colour otherwise (light scheme:
// `onSurface`, dark scheme: `surface`). With a dark primary in a light scheme the title is
// therefore light: it is meant for headers drawn on primary, not for plain surfaces.

#include "ov_data_table_export.h"
#include "ov_text/ov_styled_text.h"

struct OvColorScheme;

struct OvTitleLargeArgs
{
    QString text = {};
    OvTextOverflow overflow = OvTextOverflow::ellipsis;
};

class OV_DATA_TABLE_EXPORT OvTitleLarge : public OvStyledText
{
    Q_OBJECT
public:
    using Params = OvTitleLargeArgs;

    explicit OvTitleLarge(const OvTitleLargeArgs &params = {}, QWidget *parent = nullptr);

    const Params &params() const { return m_params; }
    void setParams(const Params &params);

    // Colour of text on the primary surface of `scheme` (see above).
    static QRgb primaryTextColor(const OvColorScheme &scheme);

protected:
    QColor defaultColor() const override;

private:
    static Style styleOf(const Params &params);
    Params m_params;
};

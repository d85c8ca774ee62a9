/*
 * Maps a parameter record to the titleLarge style with no padding, and picks a text colour by how
 * dark the primary surface is. The constructor and setParams() both use styleOf(), so a title
 * updated later looks like one built with the same values. The style leaves its colour unset,
 * while defaultColor() reads the current scheme on each call.
 */
#include "ov_text/ov_title_large.h"

#include "ov_theme/ov_theme.h"

#include <cmath>

namespace {

double linearChannel(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Whether a background reads as dark, by relative luminance against the usual 0.15 threshold
// on (L + 0.05)^2.
bool isDarkColor(QRgb color)
{
    const double luminance = 0.2126 * linearChannel(qRed(color)) + 0.7152 * linearChannel(qGreen(color))
        + 0.0722 * linearChannel(qBlue(color));
    // The 0.05 is added before squaring, so the limit lies near luminance 0.337: black gives
    // 0.0025 and is dark, white gives 1.1025 and is light.
    return (luminance + 0.05) * (luminance + 0.05) <= 0.15;
}

} // namespace

OvTitleLarge::OvTitleLarge(const OvTitleLargeArgs &params, QWidget *parent)
    : OvStyledText(params.text, styleOf(params), parent)
    , m_params(params)
{
}

void OvTitleLarge::setParams(const Params &params)
{
    m_params = params;
    setTextAndStyle(params.text, styleOf(params));
}

QRgb OvTitleLarge::primaryTextColor(const OvColorScheme &scheme)
{
    const QRgb primarySurface = scheme.isDark() ? scheme.surface : scheme.primary;
    const QRgb lightText = scheme.isDark() ? scheme.onSurface : scheme.surface;
    const QRgb darkText = scheme.isDark() ? scheme.surface : scheme.onSurface;
    return isDarkColor(primarySurface) ? lightText : darkText;
}

QColor OvTitleLarge::defaultColor() const
{
    return QColor::fromRgba(primaryTextColor(OvTheme::instance()->scheme()));
}

OvStyledText::Style OvTitleLarge::styleOf(const Params &params)
{
    return {.textStyle = OvTextStyle::titleLarge,
        .fontWeight = OvTypeScale::weight(OvTextStyle::titleLarge),
        .color = std::nullopt,
        .overflow = params.overflow,
        .paddingTop = 0,
        .paddingBottom = 0};
}

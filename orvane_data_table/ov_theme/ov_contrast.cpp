/*
 * Judges how well colours can be told apart: each channel is made linear, the three are weighted
 * into a luminance, and two luminances form a ratio. ovReadableColor puts its candidates through
 * that chain in order.
 */
#include "ov_theme/ov_contrast.h"

#include <cmath>

namespace {

double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double ovRelativeLuminance(QRgb color)
{
    return 0.2126 * channel(qRed(color)) + 0.7152 * channel(qGreen(color)) + 0.0722 * channel(qBlue(color));
}

double ovContrastRatio(QRgb a, QRgb b)
{
    const double la = ovRelativeLuminance(a);
    const double lb = ovRelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QRgb ovBlend(QRgb over, QRgb under)
{
    const int a = qAlpha(over);
    // Adding 127 before the division rounds to nearest: 255 over 0 at alpha 128 gives 32767 / 255
    // = 128.
    auto ch = [a](int o, int u) { return (o * a + u * (255 - a) + 127) / 255; };
    return qRgb(ch(qRed(over), qRed(under)), ch(qGreen(over), qGreen(under)), ch(qBlue(over), qBlue(under)));
}

QRgb ovReadableColor(QRgb background, std::initializer_list<QRgb> candidates, double minimum)
{
    // Near luminance 0.18 black and white contrast about equally; above it black wins.
    if (candidates.size() == 0)
        return ovRelativeLuminance(background) > 0.18 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    QRgb best = *candidates.begin();
    double bestRatio = 0;
    for (const QRgb c : candidates) {
        const double ratio = ovContrastRatio(c, background);
        if (ratio >= minimum)
            return c;
        if (ratio > bestRatio) {
            best = c;
            bestRatio = ratio;
        }
    }
    return best;
}

#pragma once
// Contrast of colours by WCAG 2's rule (relative luminance of sRGB, ratio (L1 + 0.05) / (L2 +
// 0.05), from 1 to 21): at least 4.5 for text, 3 for the parts of a control.
//
//   const QRgb ink = ovReadableColor(background, {preferred, scheme.onSurface, scheme.inverseOnSurface});
//
// Colours are ARGB; a translucent colour is first laid over `under` with ovBlend.

#include "ov_data_table_export.h"

#include <QRgb>

#include <initializer_list>

// The least contrast of text on its background.
inline constexpr double kOvTextContrast = 4.5;
// The least contrast of a control's parts (a check box's outline, a focus frame).
inline constexpr double kOvControlContrast = 3.0;

// WCAG 2's relative luminance of an sRGB colour, 0 (black) to 1 (white); alpha is ignored.
OV_DATA_TABLE_EXPORT double ovRelativeLuminance(QRgb color);
// The contrast ratio of two colours, 1 to 21, the same either way round.
OV_DATA_TABLE_EXPORT double ovContrastRatio(QRgb a, QRgb b);
// `over` painted on the opaque `under` (source-over), opaque.
OV_DATA_TABLE_EXPORT QRgb ovBlend(QRgb over, QRgb under);
// The first candidate that reaches `minimum` against `background`, else the candidate with the
// highest contrast (the first of equals). Returns `background`'s opposite black or white for an
// empty list.
OV_DATA_TABLE_EXPORT QRgb ovReadableColor(
    QRgb background, std::initializer_list<QRgb> candidates, double minimum = kOvTextContrast);

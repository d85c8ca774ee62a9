#pragma once
// HCT colour space (CAM16 hue and chroma, CIE L* tone) and tonal palettes, as used by the
// Material 3 colour system.
//
//   OvHct seed = OvHct::fromArgb(0xFF2196F3);          // hue 253.7, chroma 59.9, tone 60.4
//   OvTonalPalette primary(seed.hue, 36.0);
//   QRgb container = primary.tone(90);
//   QRgb c = OvHct::toArgb(120.0, 40.0, 50.0);          // nearest sRGB colour of that hue and tone
//
// CAM16 uses the viewing conditions of the sRGB standard (D65 white, adapting luminance of an
// L* 50 grey at 64 lux, average surround). toArgb() keeps hue and tone exact and reduces
// chroma to the sRGB gamut where the requested chroma is not reachable.

#include "ov_data_table_export.h"

#include <QRgb>

// A colour as hue, chroma and tone (see the top of this header). A plain value; the fields
// are not checked until toArgb().
struct OV_DATA_TABLE_EXPORT OvHct
{
    double hue = 0.0; // degrees, [0, 360)
    double chroma = 0.0; // CAM16 chroma, >= 0
    double tone = 0.0; // CIE L*, [0, 100]

    // The colour's hue, chroma and tone; the alpha channel is ignored.
    static OvHct fromArgb(QRgb argb);
    // The opaque sRGB colour of that hue and tone with the chroma reduced to the gamut. Any hue
    // is taken modulo 360; a tone outside 0..100 is clamped; a chroma near 0, a tone at 0 or 100,
    // or a hue that is not finite gives the grey of the tone.
    static QRgb toArgb(double hue, double chroma, double tone);
    // toArgb(hue, chroma, tone) of this colour.
    QRgb toArgb() const { return toArgb(hue, chroma, tone); }

    // CIE L* <-> relative luminance Y in [0, 100].
    static double lstarFromY(double y);
    // Relative luminance Y (0..100) of the tone `lstar`; the inverse of lstarFromY().
    static double yFromLstar(double lstar);
    // The tone (CIE L*) of an sRGB colour; the alpha channel is ignored.
    static double lstarFromArgb(QRgb argb);
    // WCAG contrast ratio of two tones (1 .. 21).
    static double contrastRatioOfTones(double toneA, double toneB);
};

// The colours of one hue and chroma over all tones.
class OV_DATA_TABLE_EXPORT OvTonalPalette
{
public:
    OvTonalPalette() = default;
    // Kept as given; the chroma asked for, reduced per tone where sRGB cannot reach it.
    OvTonalPalette(double hue, double chroma)
        : m_hue(hue)
        , m_chroma(chroma)
    {
    }

    // Degrees, as given to the constructor.
    double hue() const { return m_hue; }
    // The chroma asked for, as given to the constructor.
    double chroma() const { return m_chroma; }
    // The opaque colour of tone `tone` (CIE L*, 0 black .. 100 white): OvHct::toArgb().
    QRgb tone(double tone) const { return OvHct::toArgb(m_hue, m_chroma, tone); }

private:
    double m_hue = 0.0;
    double m_chroma = 0.0;
};

#pragma once
// The Material 3 type scale in Roboto (embedded), and the Material Icons font drawn by ligature.
//
//   ovEnsureFontsLoaded();                       // idempotent; done by OvTheme::instance() too
//   QFont f = OvTypeScale::font(OvTextStyle::titleMedium);
//   OvIcons::paint(painter, rect, "expand_more", color);
//
// Sizes are logical pixels: bodyMedium 14/400, titleSmall 14/500, titleMedium 16/500,
// titleLarge 22/400, headlineSmall 24/400, headlineLarge 32/400.

#include "ov_data_table_export.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRectF>
#include <QString>

class QPainter;

// The roles of the type scale, smallest first (sizes above).
enum class OvTextStyle { bodyMedium, titleSmall, titleMedium, titleLarge, headlineSmall, headlineLarge };

// Registers the embedded Roboto and Material Icons fonts with Qt's font database, once. Does
// nothing until a QGuiApplication exists (a later call registers them); every font() here
// calls it.
OV_DATA_TABLE_EXPORT void ovEnsureFontsLoaded();

namespace OvTypeScale {
OV_DATA_TABLE_EXPORT QString family(); // "Roboto"
OV_DATA_TABLE_EXPORT QFont font(OvTextStyle style); // pixel size and weight of the style
// Logical pixels: 14, 14, 16, 22, 24, 32 in the order of OvTextStyle.
OV_DATA_TABLE_EXPORT int pixelSize(OvTextStyle style);
OV_DATA_TABLE_EXPORT int weight(OvTextStyle style); // 100..900
} // namespace OvTypeScale

namespace OvIcons {
OV_DATA_TABLE_EXPORT QString family(); // "Material Icons"
// The icon font at `pixelSize` (at least 1), with font merging off, so that the names are
// always shaped by this font's ligatures and never spelled out by a fallback font.
OV_DATA_TABLE_EXPORT QFont font(int pixelSize);
// Draws the icon named by its ligature ("expand_more", "content_copy") centred in rect.
OV_DATA_TABLE_EXPORT void paint(
    QPainter *painter, const QRectF &rect, const QString &name, const QColor &color);
// An icon drawn from the font at any size and device pixel ratio (the disabled mode at 38 %
// opacity); pixelSize is the size it reports as available.
OV_DATA_TABLE_EXPORT QIcon icon(const QString &name, const QColor &color, int pixelSize = 24);
} // namespace OvIcons

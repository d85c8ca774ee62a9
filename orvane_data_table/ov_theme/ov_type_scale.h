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

enum class OvTextStyle { bodyMedium, titleSmall, titleMedium, titleLarge, headlineSmall, headlineLarge };

OV_DATA_TABLE_EXPORT void ovEnsureFontsLoaded();

namespace OvTypeScale {
OV_DATA_TABLE_EXPORT QString family(); // "Roboto"
OV_DATA_TABLE_EXPORT QFont font(OvTextStyle style); // pixel size and weight of the style
OV_DATA_TABLE_EXPORT int pixelSize(OvTextStyle style);
OV_DATA_TABLE_EXPORT int weight(OvTextStyle style); // 100..900
} // namespace OvTypeScale

namespace OvIcons {
OV_DATA_TABLE_EXPORT QString family(); // "Material Icons"
OV_DATA_TABLE_EXPORT QFont font(int pixelSize);
// Draws the icon named by its ligature ("expand_more", "content_copy") centred in rect.
OV_DATA_TABLE_EXPORT void paint(
    QPainter *painter, const QRectF &rect, const QString &name, const QColor &color);
OV_DATA_TABLE_EXPORT QIcon icon(const QString &name, const QColor &color, int pixelSize = 24);
} // namespace OvIcons

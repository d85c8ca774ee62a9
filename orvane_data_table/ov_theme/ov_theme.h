#pragma once
// The application-wide theme that every widget of the library draws with.
//
//   OvTheme::instance()->setScheme(OvColorScheme::fromSeed(0xFF2196F3, OvBrightness::dark));
//   connect(OvTheme::instance(), &OvTheme::changed, this, [this] { restyle(); });
//   QColor onSurface = OvTheme::color(OvColorRole::onSurface);
//
// setScheme() also installs the derived QPalette on qApp, so plain Qt widgets follow the theme.
// Changing the theme emits changed() once; widgets restyle in their slot (or on PaletteChange).

#include "ov_data_table_export.h"
#include "ov_theme/ov_color_scheme.h"

#include <QColor>
#include <QObject>
#include <QPalette>

// The one theme of the application (see the top of this header); GUI thread only.
class OV_DATA_TABLE_EXPORT OvTheme : public QObject
{
    Q_OBJECT
public:
    // The theme, made on first use with the light scheme of seed 0xFF2196F3 and the library's
    // fonts. The QCoreApplication must exist first; the theme is its child and goes with it,
    // so do not use the pointer after the application object is destroyed.
    static OvTheme *instance();

    // The scheme set last (initially the default light one).
    const OvColorScheme &scheme() const { return m_scheme; }
    // scheme().brightness.
    OvBrightness brightness() const { return m_scheme.brightness; }
    // Replaces the scheme, installs paletteFor(scheme) on a QApplication (not on a plain
    // QGuiApplication or QCoreApplication) and emits changed(), even when nothing differs.
    void setScheme(const OvColorScheme &scheme);

    // Scrollbar thumb colour of the theme (ARGB, may be translucent); 0 = style default.
    QRgb scrollbarThumbColor() const { return m_scrollbarThumb; }
    // Used by OvStyle's scroll bars; changed() follows when the colour differs.
    void setScrollbarThumbColor(QRgb argb);

    // The colour of `role` in the current scheme (transparent for a value outside the enum).
    static QColor color(OvColorRole role) { return QColor::fromRgba(instance()->m_scheme.role(role)); }

    // A QPalette whose roles follow the scheme (Window = surface, WindowText = onSurface, ...).
    static QPalette paletteFor(const OvColorScheme &scheme);

signals:
    // The scheme or the thumb colour was set; read what you need again and repaint.
    void changed();

private:
    OvTheme();
    OvColorScheme m_scheme;
    QRgb m_scrollbarThumb = 0;
};

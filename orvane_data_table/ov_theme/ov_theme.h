#pragma once
// The application-wide theme that every widget of the library draws with.
//
//   OvTheme::instance()->setScheme(OvColorScheme::fromSeed(0xFF2196F3, OvBrightness::dark));
//   connect(OvTheme::instance(), &OvTheme::changed, this, [this] { restyle(); });
//   QColor onSurface = OvTheme::color(OvColorRole::onSurface);
//
// setScheme() also installs the derived QPalette on qApp, so plain Qt widgets follow the theme.
// Changing the theme emits changed() once; widgets restyle in their slot (or on PaletteChange).
//
// An application that never calls setScheme() keeps its own look: the items view then takes its
// colours from its QPalette (schemeFromPalette) and follows QEvent::PaletteChange, as Qt's views do.

#include "ov_data_table_export.h"
#include "ov_theme/ov_color_scheme.h"

#include <QColor>
#include <QObject>
#include <QPalette>

class QWidget;

// The one theme of the application (see the top of this header); GUI thread only.
class OV_DATA_TABLE_EXPORT OvTheme : public QObject
{
    Q_OBJECT
public:
    // The theme, made on first use with the light scheme of seed 0xFF2196F3 and the library's
    // fonts. The QCoreApplication must exist first; the theme is its child and goes with it,
    // so do not use the pointer after the application object is destroyed.
    static OvTheme *instance();

    // The scheme set last (initially the default light one), also after unsetScheme(); what
    // a given widget paints with is schemeFor().
    const OvColorScheme &scheme() const { return m_scheme; }
    // scheme().brightness.
    OvBrightness brightness() const { return m_scheme.brightness; }
    // Replaces the scheme, installs paletteFor(scheme) on a QApplication (not on a plain
    // QGuiApplication or QCoreApplication) and emits changed(), even when nothing differs.
    void setScheme(const OvColorScheme &scheme);
    // Whether the application chose a scheme with setScheme().
    bool isSchemeSet() const { return m_schemeSet; }
    // Hands the colours back to the palettes: views paint from their QPalette again. The
    // application palette that setScheme() installed stays until the application changes it.
    void unsetScheme();

    // The scheme a widget of the library paints with: the application's when it set one, else
    // one made from the widget's palette.
    static OvColorScheme schemeFor(const QWidget *widget);
    // The roles the library reads, taken from a palette the way Qt's views use it: surface =
    // Base, onSurface = Text, primary and primaryContainer = Highlight with HighlightedText on
    // them, the header's container = Button, lines = Mid; dark when Base is darker than Text.
    static OvColorScheme schemeFromPalette(const QPalette &palette);

    // Scrollbar thumb colour of the theme (ARGB, may be translucent); 0 = style default.
    QRgb scrollbarThumbColor() const { return m_scrollbarThumb; }
    // Used by OvStyle's scroll bars; changed() follows when the colour differs.
    void setScrollbarThumbColor(QRgb argb);

    // The colour of `role` in scheme() (transparent for a value outside the enum).
    static QColor color(OvColorRole role) { return QColor::fromRgba(instance()->m_scheme.role(role)); }

    // A QPalette whose roles follow the scheme (Window = surface, WindowText = onSurface, ...).
    static QPalette paletteFor(const OvColorScheme &scheme);

signals:
    // After setScheme(), an unsetScheme() that changed something, or a new thumb colour: read
    // what you need again and repaint.
    void changed();

private:
    OvTheme();
    OvColorScheme m_scheme;
    QRgb m_scrollbarThumb = 0;
    bool m_schemeSet = false;
};

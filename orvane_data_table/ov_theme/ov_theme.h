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

class OV_DATA_TABLE_EXPORT OvTheme : public QObject
{
    Q_OBJECT
public:
    static OvTheme *instance();

    const OvColorScheme &scheme() const { return m_scheme; }
    OvBrightness brightness() const { return m_scheme.brightness; }
    void setScheme(const OvColorScheme &scheme);

    // Scrollbar thumb colour of the theme (ARGB, may be translucent); 0 = style default.
    QRgb scrollbarThumbColor() const { return m_scrollbarThumb; }
    void setScrollbarThumbColor(QRgb argb);

    static QColor color(OvColorRole role) { return QColor::fromRgba(instance()->m_scheme.role(role)); }

    // A QPalette whose roles follow the scheme (Window = surface, WindowText = onSurface, ...).
    static QPalette paletteFor(const OvColorScheme &scheme);

signals:
    void changed();

private:
    OvTheme();
    OvColorScheme m_scheme;
    QRgb m_scrollbarThumb = 0;
};

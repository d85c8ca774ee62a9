/*
 * Keeps one shared colour scheme and translates it to and from QPalette. A scheme that is set gets
 * stored, turned into an application palette and announced through changed(); listeners then ask
 * schemeFor() or color() again. A single flag decides what schemeFor() answers: the stored scheme,
 * or one computed from the widget's own palette. The two translations are not exact inverses,
 * since a palette has fewer roles than a scheme.
 */
#include "ov_theme/ov_theme.h"

#include "ov_theme/ov_type_scale.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

#include <cmath>

namespace {

constexpr QRgb kDefaultSeed = 0xFF2196F3;

// Any alpha already in rgb is dropped and replaced, not multiplied: 0.38 gives an alpha of about
// 97 out of 255.
QColor withAlpha(QRgb rgb, double alpha)
{
    QColor c = QColor::fromRgb(rgb);
    c.setAlphaF(static_cast<float>(alpha));
    return c;
}

} // namespace

OvTheme *OvTheme::instance()
{
    static OvTheme *theme = new OvTheme;
    return theme;
}

// Creating the theme neither sets m_schemeSet nor installs a palette, so a first call to
// instance() leaves the application's look alone.
OvTheme::OvTheme()
    : m_scheme(OvColorScheme::fromSeed(kDefaultSeed, OvBrightness::light))
{
    Q_ASSERT_X(QCoreApplication::instance(), "OvTheme", "create the QApplication first");
    setParent(QCoreApplication::instance());
    ovEnsureFontsLoaded();
}

void OvTheme::setScheme(const OvColorScheme &scheme)
{
    m_scheme = scheme;
    // Stored before the palette goes out, because installing it can make widgets handle a palette
    // change at once and ask schemeFor() for their colours.
    m_schemeSet = true;
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::setPalette(paletteFor(m_scheme));
    emit changed();
}

void OvTheme::unsetScheme()
{
    if (!m_schemeSet)
        return;
    // m_scheme is kept, so scheme() and color() still answer with the last scheme; only
    // schemeFor() switches to widget palettes.
    m_schemeSet = false;
    emit changed();
}

OvColorScheme OvTheme::schemeFor(const QWidget *widget)
{
    const OvTheme *theme = instance();
    // Without a widget there is no palette to read, so null gets the stored scheme even when none
    // was set.
    if (theme->m_schemeSet || !widget)
        return theme->m_scheme;
    return schemeFromPalette(widget->palette());
}

OvColorScheme OvTheme::schemeFromPalette(const QPalette &pal)
{
    // Reads the Active group whatever state the widget is in, and forces full opacity so that
    // translucent palette colours become solid scheme colours.
    auto rgb
        = [&pal](QPalette::ColorRole role) { return pal.color(QPalette::Active, role).rgba() | 0xFF000000u; };
    // Moves each channel from a towards b: t = 0 gives a, t = 1 gives b. The result is opaque.
    auto mix = [](QRgb a, QRgb b, double t) {
        auto ch = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
        return qRgb(ch(qRed(a), qRed(b)), ch(qGreen(a), qGreen(b)), ch(qBlue(a), qBlue(b)));
    };
    OvColorScheme s;
    const QRgb base = rgb(QPalette::Base);
    const QRgb text = rgb(QPalette::Text);
    // Compares weighted greys; a tie counts as light.
    s.brightness = qGray(base) < qGray(text) ? OvBrightness::dark : OvBrightness::light;
    const QRgb highlight = rgb(QPalette::Highlight);
    const QRgb onHighlight = rgb(QPalette::HighlightedText);
    s.primary = s.primaryContainer = s.surfaceTint = highlight;
    s.onPrimary = s.onPrimaryContainer = onHighlight;
    s.inversePrimary = mix(highlight, base, 0.5);
    s.secondary = s.tertiary = rgb(QPalette::Link);
    s.onSecondary = s.onTertiary = base;
    s.secondaryContainer = rgb(QPalette::AlternateBase);
    s.onSecondaryContainer = text;
    // The marked row: the selection colour, softened, with the view's own text on it.
    s.tertiaryContainer = mix(highlight, base, 0.6);
    s.onTertiaryContainer = text;
    // QPalette has no error role, so these two reds are fixed and serve light and dark palettes
    // alike, swapped between the plain and container pairs.
    s.error = s.onErrorContainer = qRgb(0xB3, 0x26, 0x1E);
    s.onError = s.errorContainer = qRgb(0xF9, 0xDE, 0xDC);
    s.surface = s.surfaceBright = s.surfaceContainerLowest = base;
    s.onSurface = text;
    s.surfaceVariant = s.surfaceDim = s.surfaceContainer = rgb(QPalette::Window);
    // A quarter of the way to the background: black text on a white base gives 64 per channel.
    s.onSurfaceVariant = mix(text, base, 0.25);
    s.surfaceContainerLow = rgb(QPalette::Button);
    s.surfaceContainerHigh = mix(base, rgb(QPalette::Mid), 0.5);
    s.surfaceContainerHighest = rgb(QPalette::Mid);
    s.outline = rgb(QPalette::Dark);
    s.outlineVariant = rgb(QPalette::Mid);
    s.shadow = s.scrim = rgb(QPalette::Shadow);
    s.inverseSurface = text;
    s.inverseOnSurface = base;
    return s;
}

void OvTheme::setScrollbarThumbColor(QRgb argb)
{
    // Setting the same colour again is silent, unlike setScheme(), which emits each time.
    if (m_scrollbarThumb == argb)
        return;
    m_scrollbarThumb = argb;
    emit changed();
}

QPalette OvTheme::paletteFor(const OvColorScheme &s)
{
    const bool dark = s.isDark();
    QPalette pal;
    // Fills all three groups, Disabled included, so the disabled overrides at the end must come
    // after these calls or they would be overwritten.
    auto setAll = [&pal](QPalette::ColorRole role, const QColor &color) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            pal.setColor(group, role, color);
    };
    auto c = [](QRgb rgb) { return QColor::fromRgba(rgb); };

    setAll(QPalette::Window, c(s.surface));
    setAll(QPalette::WindowText, c(s.onSurface));
    setAll(QPalette::Base, c(s.surface));
    setAll(QPalette::AlternateBase, c(s.surfaceContainerLow));
    setAll(QPalette::Text, c(s.onSurface));
    setAll(QPalette::Button, c(s.surfaceContainerLow));
    setAll(QPalette::ButtonText, c(s.onSurface));
    setAll(QPalette::BrightText, c(s.inverseOnSurface));
    setAll(QPalette::PlaceholderText, c(s.onSurfaceVariant));
    setAll(QPalette::ToolTipBase, c(s.inverseSurface));
    setAll(QPalette::ToolTipText, c(s.inverseOnSurface));
    setAll(QPalette::Highlight, c(s.primary));
    setAll(QPalette::HighlightedText, c(s.onPrimary));
    setAll(QPalette::Link, c(s.primary));
    setAll(QPalette::LinkVisited, c(s.tertiary));
    // 3D bevel roles, ordered by lightness in light mode and by elevation in dark mode, as
    // Fusion expects: Light > Midlight > Button > Mid > Dark > Shadow.
    setAll(QPalette::Light, c(dark ? s.surfaceContainerHighest : s.surfaceContainerLowest));
    setAll(QPalette::Midlight, c(dark ? s.surfaceContainerHigh : s.surfaceContainerLowest));
    setAll(QPalette::Mid, c(s.outlineVariant));
    setAll(QPalette::Dark, c(s.outline));
    setAll(QPalette::Shadow, c(s.shadow));
    setAll(QPalette::NoRole, QColor(Qt::transparent));

    // Disabled content: onSurface at 38 % and container fills at 12 % (Material's disabled
    // emphasis); backgrounds stay opaque so nothing beneath shows through.
    const QColor disabledText = withAlpha(s.onSurface, 0.38);
    for (QPalette::ColorRole role :
        {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText,
            QPalette::PlaceholderText, QPalette::Link, QPalette::LinkVisited, QPalette::BrightText})
        pal.setColor(QPalette::Disabled, role, disabledText);
    // Built from onSurface instead of primary, so a disabled selection loses its accent colour and
    // lets the row's background show through.
    pal.setColor(QPalette::Disabled, QPalette::Highlight, withAlpha(s.onSurface, 0.12));
    return pal;
}

#include "ov_theme/ov_type_scale.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <thread>

// The fonts are compiled into the library; naming the resource here makes a static link take
// it along. (Q_INIT_RESOURCE may not stand inside a namespace.)
static void initFontResource()
{
    Q_INIT_RESOURCE(ov_fonts);
}

namespace {

// Registers the embedded fonts. The system's fonts come first: registering ours into a database
// that is not set up yet makes Qt set it up inside the first registration and again at the next
// font looked up, and lets a system copy of a family win over ours (a Material Icons WOFF2 that
// FreeType must decompress). Set up first, ours are found first, and the set-up is the one any
// text needs anyway.
void registerFonts()
{
    initFontResource();
    QFontDatabase::families();
    for (const char *file : {"Roboto-Regular.ttf", "Roboto-Medium.ttf", "Roboto-Bold.ttf",
             "Roboto-Italic.ttf", "MaterialIcons-Regular.ttf"})
        QFontDatabase::addApplicationFont(QStringLiteral(":/orvane/fonts/") + QLatin1String(file));
}

// Setting up the system's font database (fontconfig reads its whole configuration) and
// registering ours is most of what the first view of a process costs. It starts on a thread of
// its own as the application object is made (QFontDatabase is thread-safe), so it overlaps with
// whatever the application does before it shows a view; the first font used by us waits for
// it. Only these functions touch the thread, all on the application's thread.
std::thread &fontThread()
{
    static std::thread thread;
    return thread;
}

void finishFontThread()
{
    if (fontThread().joinable())
        fontThread().join();
}

void startFontThread()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()) || fontThread().joinable())
        return;
    fontThread() = std::thread(registerFonts);
    // Post routines run as the application object goes, before the platform does.
    qAddPostRoutine(finishFontThread);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startFontThread)

void ovEnsureFontsLoaded()
{
    static bool loaded = false;
    // Fonts can only be registered once a QGuiApplication exists; before that, try again later.
    if (loaded || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    loaded = true;
    if (fontThread().joinable())
        finishFontThread();
    else
        registerFonts();
}

namespace OvTypeScale {

namespace {

struct StyleEntry
{
    int pixelSize;
    int weight;
};

StyleEntry entry(OvTextStyle style)
{
    switch (style) {
    case OvTextStyle::bodyMedium:
        return {14, 400};
    case OvTextStyle::titleSmall:
        return {14, 500};
    case OvTextStyle::titleMedium:
        return {16, 500};
    case OvTextStyle::titleLarge:
        return {22, 400};
    case OvTextStyle::headlineSmall:
        return {24, 400};
    case OvTextStyle::headlineLarge:
        return {32, 400};
    }
    // Reached just for a value outside the enum, which gets the bodyMedium entry. Without a
    // default case the compiler can warn about a style missing from the switch.
    return {14, 400};
}

} // namespace

QString family()
{
    return QStringLiteral("Roboto");
}

QFont font(OvTextStyle style)
{
    ovEnsureFontsLoaded();
    const StyleEntry e = entry(style);
    QFont f(family());
    f.setPixelSize(e.pixelSize);
    // The table uses the same weight scale as QFont, where 400 is Normal and 500 is Medium.
    f.setWeight(static_cast<QFont::Weight>(e.weight));
    return f;
}

int pixelSize(OvTextStyle style)
{
    return entry(style).pixelSize;
}

int weight(OvTextStyle style)
{
    return entry(style).weight;
}

} // namespace OvTypeScale

namespace OvIcons {

namespace {

// Renders the glyph at whatever size and device pixel ratio the icon is asked for.
class FontIconEngine : public QIconEngine
{
public:
    FontIconEngine(const QString &name, const QColor &color, int pixelSize)
        : m_name(name)
        , m_color(color)
        , m_pixelSize(pixelSize)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor color = m_color;
        // The factor multiplies the colour's own alpha, so 0.5 becomes 0.19. The other modes look
        // like Normal.
        if (mode == QIcon::Disabled)
            color.setAlphaF(color.alphaF() * 0.38f);
        OvIcons::paint(painter, rect, m_name, color);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // Converts size to device pixels: 24 x 24 at scale 1.5 gives 36 x 36. At least one pixel
        // per side keeps the pixmap from being null, which could not be painted on.
        const QSize device(
            std::max(1, qRound(size.width() * scale)), std::max(1, qRound(size.height() * scale)));
        QPixmap pm(device);
        // A new pixmap has undefined content, and the glyph covers just part of it.
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            paint(&p, QRect(QPoint(0, 0), device), mode, state);
        }
        // Set after painting, because the drawing above works in device pixels; with the ratio set
        // earlier the glyph would come out scale times too large.
        pm.setDevicePixelRatio(scale);
        return pm;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // Icons are square, so a request for 40 x 24 is answered with 24 x 24.
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(m_pixelSize, m_pixelSize)};
    }

    QIconEngine *clone() const override { return new FontIconEngine(m_name, m_color, m_pixelSize); }
    QString key() const override { return QStringLiteral("OvFontIcon"); }

private:
    QString m_name;
    QColor m_color;
    int m_pixelSize;
};

} // namespace

QString family()
{
    return QStringLiteral("Material Icons");
}

QFont font(int pixelSize)
{
    ovEnsureFontsLoaded();
    QFont f(family());
    // QFont does not accept a pixel size of 0 or less, and paint() can round a rectangle thinner
    // than one pixel down to 0.
    f.setPixelSize(std::max(1, pixelSize));
    // The icon names are ligatures of this one font; a fallback font would spell them out.
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

namespace {

// An icon name shaped once per pixel size: the ligature lookup runs through the font's whole
// substitution table, and trees paint a chevron on every row of every frame. Drawn at the same
// place as drawText(rect, Qt::AlignCenter, name) would draw it, to the pixel.
struct ShapedIcon
{
    QList<QGlyphRun> runs;
    qreal width = 0;
    qreal height = 0;
};

const ShapedIcon &shapedIcon(const QString &name, int pixelSize)
{
    // Per thread: a glyph run holds the font engine of the thread that shaped it.
    thread_local QHash<QPair<QString, int>, ShapedIcon> cache;
    const QPair<QString, int> key(name, pixelSize);
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    if (cache.size() >= 512) // names times sizes: a few dozen in practice
        cache.clear();
    QTextLayout layout(name, font(pixelSize));
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    return *cache.insert(key, {layout.glyphRuns(), line.naturalTextWidth(), line.height()});
}

} // namespace

void paint(QPainter *painter, const QRectF &rect, const QString &name, const QColor &color)
{
    if (!painter || name.isEmpty() || rect.isEmpty())
        return;
    const ShapedIcon &icon
        = shapedIcon(name, static_cast<int>(std::floor(std::min(rect.width(), rect.height()))));
    const QPointF at(
        rect.x() + (rect.width() - icon.width) / 2, rect.y() + (rect.height() - icon.height) / 2);
    const QPen pen = painter->pen();
    painter->setPen(color);
    for (const QGlyphRun &run : icon.runs)
        painter->drawGlyphRun(at, run);
    painter->setPen(pen);
}

QIcon icon(const QString &name, const QColor &color, int pixelSize)
{
    // QIcon takes ownership of the engine. pixelSize is just the size the icon reports as
    // available; drawing follows the requested rectangle.
    return QIcon(new FontIconEngine(name, color, std::max(1, pixelSize)));
}

} // namespace OvIcons

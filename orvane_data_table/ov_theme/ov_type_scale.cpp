#include "ov_theme/ov_type_scale.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

void ovEnsureFontsLoaded()
{
    static bool loaded = false;
    // Fonts can only be registered once a QGuiApplication exists; before that, try again later.
    if (loaded || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    loaded = true;
    // The fonts are compiled into the library; naming the resource here makes a static link
    // take it along.
    Q_INIT_RESOURCE(ov_fonts);
    for (const char *file : {"Roboto-Regular.ttf", "Roboto-Medium.ttf", "Roboto-Bold.ttf",
             "Roboto-Italic.ttf", "MaterialIcons-Regular.ttf"})
        QFontDatabase::addApplicationFont(QStringLiteral(":/orvane/fonts/") + QLatin1String(file));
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
        const QSize device(
            std::max(1, qRound(size.width() * scale)), std::max(1, qRound(size.height() * scale)));
        QPixmap pm(device);
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            paint(&p, QRect(QPoint(0, 0), device), mode, state);
        }
        pm.setDevicePixelRatio(scale);
        return pm;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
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
    f.setPixelSize(std::max(1, pixelSize));
    // The icon names are ligatures of this one font; a fallback font would spell them out.
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

void paint(QPainter *painter, const QRectF &rect, const QString &name, const QColor &color)
{
    if (!painter || name.isEmpty() || rect.isEmpty())
        return;
    painter->save();
    painter->setFont(font(static_cast<int>(std::floor(std::min(rect.width(), rect.height())))));
    painter->setPen(color);
    painter->drawText(rect, Qt::AlignCenter, name);
    painter->restore();
}

QIcon icon(const QString &name, const QColor &color, int pixelSize)
{
    return QIcon(new FontIconEngine(name, color, std::max(1, pixelSize)));
}

} // namespace OvIcons

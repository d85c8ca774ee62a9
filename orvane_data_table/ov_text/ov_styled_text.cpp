/*
 * Lays out and paints one text, either wrapped to the widget's width or cut to a single line. Text
 * and appearance changes go through invalidate(), which drops the cached sizes, so the next size
 * query measures again. Painting, displayedLines() and the height of wrapping text share
 * layoutFor(), which keeps the measured height in step with what is drawn. The font and colour are
 * resolved on demand from the appearance, so a theme change needs a repaint and no new state.
 */
#include "ov_text/ov_styled_text.h"

#include "ov_theme/ov_theme.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// A preferred width beyond this makes wrapping text ask for absurdly wide windows; layouts
// still give it every pixel they have.
constexpr double kMaxPreferredWrapWidth = 600;

// displayText() turns only line feeds into separators, so a paragraph separator in the caller's
// text can still arrive here and has to count as a break too.
bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Undoes the sRGB transfer curve for a channel of 0..255, because luminance weights apply to
// linear light: 128 becomes about 0.216, not 0.5.
double linearChannel(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Whether a background reads as dark, by relative luminance against the usual 0.15 threshold
// on (L + 0.05)^2.
bool isDarkColor(QRgb color)
{
    const double luminance = 0.2126 * linearChannel(qRed(color)) + 0.7152 * linearChannel(qGreen(color))
        + 0.0722 * linearChannel(qBlue(color));
    // Equivalent to a luminance of at most about 0.337. Grey 128 gives 0.266 squared, about 0.07,
    // and is dark; grey 160 gives 0.402 squared, about 0.16, and is light.
    return (luminance + 0.05) * (luminance + 0.05) <= 0.15;
}

} // namespace

OvStyledText::OvStyledText(const QString &text, const OvTextAppearance &appearance, QWidget *parent)
    : QWidget(parent)
{
    // Goes through the common setter so that clamping and the size policy also apply to the
    // initial values.
    setTextAndAppearance(text, appearance);
    // Passing this as context ends the connection with the widget. update() is enough because
    // paintEvent() looks the colour up again.
    connect(OvTheme::instance(), &OvTheme::changed, this, [this] { update(); });
}

OvStyledText::~OvStyledText() = default;

void OvStyledText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    invalidate();
}

void OvStyledText::setAppearance(const OvTextAppearance &appearance)
{
    setTextAndAppearance(m_text, appearance);
}

void OvStyledText::setTextAndAppearance(const QString &text, const OvTextAppearance &appearance)
{
    m_text = text;
    m_appearance = appearance;
    if (m_appearance.fontWeight)
        m_appearance.fontWeight = std::clamp(*m_appearance.fontWeight, 100, 900);
    // With 0.0 as first argument, std::max also turns a NaN padding into 0.
    m_appearance.paddingTop = std::max(0.0, m_appearance.paddingTop);
    m_appearance.paddingBottom = std::max(0.0, m_appearance.paddingBottom);
    // Wrapping text lets its height follow its width; one-line text has a fixed height. The policy
    // flag has to agree with hasHeightForWidth(), so both derive from overflow.
    const bool wraps = m_appearance.overflow == OvTextOverflow::visible;
    QSizePolicy policy(QSizePolicy::Preferred, wraps ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    policy.setHeightForWidth(wraps);
    setSizePolicy(policy);
    invalidate();
}

void OvStyledText::setAlignment(Qt::Alignment alignment)
{
    // Vertical flags are dropped, since the vertical position comes from paddingTop alone.
    // Alignment does not affect the measured size, so the caches stay valid.
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

double OvStyledText::lineHeight(OvTextStyle style)
{
    // Material 3 type scale line heights (logical pixels), in the order of OvTextStyle.
    constexpr double kLineHeights[] = {20, 20, 24, 28, 32, 40};
    // The conversion makes a negative value huge, so the single upper bound check covers both
    // ends, and an unknown style gets 20.
    const auto index = std::size_t(style);
    return index < std::size(kLineHeights) ? kLineHeights[index] : 20;
}

QRgb OvStyledText::primaryTextColor(const OvColorScheme &scheme)
{
    const QRgb primarySurface = scheme.isDark() ? scheme.surface : scheme.primary;
    const QRgb lightText = scheme.isDark() ? scheme.onSurface : scheme.surface;
    const QRgb darkText = scheme.isDark() ? scheme.surface : scheme.onSurface;
    return isDarkColor(primarySurface) ? lightText : darkText;
}

int OvStyledText::fontWeight() const
{
    return m_appearance.fontWeight.value_or(OvTypeScale::weight(m_appearance.textStyle));
}

QFont OvStyledText::effectiveFont() const
{
    QFont font = OvTypeScale::font(m_appearance.textStyle);
    font.setWeight(static_cast<QFont::Weight>(fontWeight()));
    return font;
}

QColor OvStyledText::effectiveColor() const
{
    // An explicit colour wins over the role and keeps its alpha.
    if (m_appearance.color)
        return QColor::fromRgba(*m_appearance.color);
    switch (m_appearance.colorRole) {
    case OvTextColorRole::onPrimarySurface:
        return QColor::fromRgba(primaryTextColor(OvTheme::instance()->scheme()));
    case OvTextColorRole::onSurface:
        break;
    }
    return OvTheme::color(OvColorRole::onSurface);
}

void OvStyledText::invalidate()
{
    m_cachedWidth = -1;
    m_naturalWidth = -1;
    // Asks the parent layout to query the size hints again; update() alone would repaint inside
    // the old geometry.
    updateGeometry();
    update();
}

// The text as laid out: carriage returns are not drawn, line feeds become line separators
// (QTextLayout breaks only at those).
QString OvStyledText::displayText() const
{
    QString shown = m_text;
    // Removing carriage returns first makes "\r\n" a single break.
    shown.remove(QLatin1Char('\r'));
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return shown;
}

// Builds a fresh layout for the given width; textHeight may be null and excludes the paddings. In
// ellipsis mode the layout holds the already cut string, so its text() can differ from m_text.
std::unique_ptr<QTextLayout> OvStyledText::layoutFor(double width, double *textHeight) const
{
    const QFont font = effectiveFont();
    QString shown = displayText();
    QTextOption option;
    option.setAlignment(m_alignment);
    if (m_appearance.overflow == OvTextOverflow::ellipsis) {
        const auto breakAt = std::find_if(shown.cbegin(), shown.cend(), isLineBreak);
        const bool cutAtBreak = breakAt != shown.cend();
        QString first = shown.left(breakAt - shown.cbegin());
        const QFontMetricsF metrics(font);
        QString elided = metrics.elidedText(first, Qt::ElideRight, width);
        // A first line that fits would hide that more text follows, so an ellipsis is appended and
        // the result fitted again: "One\nTwo" shows "One…". A line already shortened carries its
        // ellipsis.
        if (cutAtBreak && elided == first)
            elided = metrics.elidedText(first + QChar(0x2026), Qt::ElideRight, width);
        shown = elided;
        option.setWrapMode(QTextOption::NoWrap);
    } else {
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    }

    auto layout = std::make_unique<QTextLayout>(shown, font);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    const double styleLineHeight = lineHeight(m_appearance.textStyle);
    double y = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        // The width must be set before the height is read, as it decides which text falls on this
        // line.
        line.setLineWidth(std::max(0.0, width));
        // The style's line height is a minimum; taller glyphs enlarge their line. With 20 for the
        // style and 17 for the glyphs, two lines sit at 1.5 and 21.5 and the total is 40.
        const double height = std::max(styleLineHeight, line.height());
        // The extra leading of the style goes half above and half below the glyphs.
        line.setPosition(QPointF(0, y + (height - line.height()) / 2));
        y += height;
        if (m_appearance.overflow == OvTextOverflow::ellipsis)
            break;
    }
    layout->endLayout();
    // At least one line is reported, so empty text keeps its height.
    if (textHeight)
        *textHeight = std::max(y, styleLineHeight);
    return layout;
}

QStringList OvStyledText::displayedLines() const
{
    QStringList lines;
    const auto layout = layoutFor(width(), nullptr);
    const QString shown = layout->text();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        // Offsets refer to the layout's own text, not to m_text. The range can include the
        // separator and trailing blanks, which are stripped below; a blank line becomes an empty
        // string.
        QString part = shown.mid(line.textStart(), line.textLength());
        while (!part.isEmpty() && (part.back().isSpace() || isLineBreak(part.back())))
            part.chop(1);
        lines << part;
    }
    return lines;
}

bool OvStyledText::hasHeightForWidth() const
{
    return m_appearance.overflow == OvTextOverflow::visible;
}

int OvStyledText::heightForWidth(int width) const
{
    const double paddings = m_appearance.paddingTop + m_appearance.paddingBottom;
    if (m_appearance.overflow == OvTextOverflow::ellipsis)
        return int(std::ceil(paddings + lineHeight(m_appearance.textStyle)));
    // Only the last width is remembered, which spares a new layout when the same width is asked
    // for repeatedly. Paddings of 8 and 8 around three lines of 24 give 88.
    if (width != m_cachedWidth) {
        double textHeight = 0;
        layoutFor(width, &textHeight);
        m_cachedWidth = width;
        m_cachedHeight = int(std::ceil(paddings + textHeight));
    }
    return m_cachedHeight;
}

QSize OvStyledText::sizeHint() const
{
    // The natural width is that of the widest line between hard breaks, without wrapping. It does
    // not depend on the widget's width, so it stays valid until invalidate().
    if (m_naturalWidth < 0) {
        const QFontMetricsF metrics(effectiveFont());
        double widest = 0;
        const QString shown = displayText();
        for (const QString &line : shown.split(QChar::LineSeparator))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        m_naturalWidth = widest;
    }
    // The argument 0 is arbitrary: one-line height ignores the width.
    if (m_appearance.overflow == OvTextOverflow::ellipsis)
        return QSize(int(std::ceil(m_naturalWidth)), heightForWidth(0));
    // Rounding up keeps the widest line from wrapping for lack of a fraction of a pixel. A text
    // 900 wide asks for 600 and the height it needs at 600.
    const int width = int(std::ceil(std::min(m_naturalWidth, kMaxPreferredWrapWidth)));
    return QSize(width, heightForWidth(width));
}

QSize OvStyledText::minimumSizeHint() const
{
    // Zero width lets a layout shrink the widget freely; the text then wraps or is cut, but one
    // line and the paddings stay.
    return QSize(0,
        int(std::ceil(
            m_appearance.paddingTop + m_appearance.paddingBottom + lineHeight(m_appearance.textStyle))));
}

void OvStyledText::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setClipRect(event->rect());
    // The layout draws with the painter's pen, so the colour must be set before draw().
    painter.setPen(effectiveColor());
    const auto layout = layoutFor(width(), nullptr);
    layout->draw(&painter, QPointF(0, m_appearance.paddingTop));
}

void OvStyledText::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

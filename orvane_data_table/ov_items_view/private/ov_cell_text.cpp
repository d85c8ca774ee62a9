/*
 * Cuts cell text into lines and draws them as one block, through two free functions that need no
 * widget and through OvCellText, which is built on them. The widget caches no lines: each paint
 * cuts the text again for the current width and font, so the setters only store a value and
 * request a repaint.
 */
#include "ov_items_view/private/ov_cell_text.h"

#include "ov_theme/ov_type_scale.h"

#include <QFontMetrics>
#include <QPainter>

static const QFont &bodyMediumFont()
{
    static const QFont font = OvTypeScale::font(OvTextStyle::bodyMedium);
    return font;
}

OvCellText::OvCellText(QWidget *parent)
    : QWidget(parent)
    , m_font(bodyMediumFont())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OvCellText::setText(const QString &text)
{
    m_text = text;
    update();
}

void OvCellText::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void OvCellText::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void OvCellText::setFont(const QFont &font)
{
    m_font = font;
    update();
}

// "ab\n\ncd" gives three lines, the middle one empty, while empty text gives none. Once a line is
// cut, the lines after it are dropped.
QStringList ovCellTextLines(const QString &text, const QFontMetrics &fm, int width)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString s = line.toString();
        if (fm.horizontalAdvance(s) > width) {
            // elidedText gets 0 when padding or a narrow column has made the width negative.
            lines << fm.elidedText(s, Qt::ElideRight, std::max(0, width));
            break;
        }
        lines << s;
    }
    return lines;
}

void ovPaintCellTextLines(QPainter &p, const QRect &rect, const QStringList &lines, const QFont &font,
    int lineHeight, const QColor &color, Qt::Alignment alignment)
{
    if (lines.isEmpty())
        return;
    // Setting the same font or pen again is not free in the raster engine: only on change.
    if (p.font() != font)
        p.setFont(font);
    // The style is compared too, since a dashed or absent pen can carry the right colour.
    if (p.pen().color() != color || p.pen().style() != Qt::SolidLine)
        p.setPen(color);
    const int blockHeight = lineHeight * static_cast<int>(lines.size());
    int y = rect.top();
    // QRect::bottom() is top + height - 1, hence the + 1. With top 10, height 40 and two lines of
    // 15, y is 20 here and 15 when centred; a block taller than the rect starts above it in both
    // cases.
    if (alignment & Qt::AlignBottom)
        y = rect.bottom() + 1 - blockHeight;
    else if (!(alignment & Qt::AlignTop))
        y = rect.top() + (rect.height() - blockHeight) / 2;
    const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
    for (const QString &line : lines) {
        p.drawText(QRect(rect.left(), y, rect.width(), lineHeight),
            int(h ? h : Qt::AlignHCenter) | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}

QStringList OvCellText::visibleLines(int width) const
{
    return ovCellTextLines(m_text, QFontMetrics(m_font), width);
}

QSize OvCellText::sizeHint() const
{
    const QFontMetrics fm(m_font);
    int w = 0;
    int n = 0;
    // Measures the lines uncut, so the hint is the width at which no ellipsis is needed.
    for (QStringView line : QStringView(m_text).split(u'\n')) {
        w = std::max(w, fm.horizontalAdvance(line.toString()));
        ++n;
    }
    return {w, std::max(1, n) * fm.lineSpacing()};
}

void OvCellText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    ovPaintCellTextLines(
        p, rect(), visibleLines(width()), m_font, QFontMetrics(m_font).lineSpacing(), m_color, m_alignment);
}

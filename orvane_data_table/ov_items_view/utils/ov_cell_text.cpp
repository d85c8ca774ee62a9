/*
 * Draws a text of one or more lines in a single font and colour. The setters only store a value
 * and ask for a repaint. The lines are not cached: visibleLines() cuts them afresh at each paint
 * for the current width, while sizeHint() measures the uncut text.
 */
#include "ov_items_view/utils/ov_cell_text.h"

#include "ov_theme/ov_type_scale.h"

#include <QFontMetrics>
#include <QPainter>

static const QFont &bodyMediumFont()
{
    // Built at the first call rather than at program start, when the application object that fonts
    // depend on may not exist yet.
    static const QFont font = OvTypeScale::font(OvTextStyle::bodyMedium);
    return font;
}

OvCellText::OvCellText(QWidget *parent) : QWidget(parent), m_font(bodyMediumFont())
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

QStringList OvCellText::visibleLines(int width) const
{
    QStringList lines;
    if (m_text.isEmpty())
        return lines;
    const QFontMetrics fm(m_font);
    for (QStringView line : QStringView(m_text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // A "\r\n" line end leaves its "\r" on the part before the break; it is chopped so that it
        // is neither measured nor drawn.
        const QString s = line.toString();
        if (fm.horizontalAdvance(s) > width) {
            lines << fm.elidedText(s, Qt::ElideRight, std::max(0, width));
            break;
        }
        lines << s;
    }
    return lines;
}

QSize OvCellText::sizeHint() const
{
    const QFontMetrics fm(m_font);
    int w = 0;
    int n = 0;
    for (QStringView line : QStringView(m_text).split(u'\n')) {
        w = std::max(w, fm.horizontalAdvance(line.toString()));
        ++n;
    }
    return {w, std::max(1, n) * fm.lineSpacing()};
}

void OvCellText::paintEvent(QPaintEvent *)
{
    const QStringList lines = visibleLines(width());
    if (lines.isEmpty())
        return;
    QPainter p(this);
    p.setFont(m_font);
    p.setPen(m_color);
    const QFontMetrics fm(m_font);
    const int lineHeight = fm.lineSpacing();
    const int blockHeight = lineHeight * static_cast<int>(lines.size());
    int y = 0;
    // With a height of 40 and two lines of 16 the block is 32 high, so y is 8 at the bottom, 0 at
    // the top and 4 otherwise. A block taller than the widget gets a negative y unless aligned to
    // the top, which clips its first lines.
    if (m_alignment & Qt::AlignBottom)
        y = height() - blockHeight;
    else if (!(m_alignment & Qt::AlignTop))
        y = (height() - blockHeight) / 2;
    const Qt::Alignment h = m_alignment & Qt::AlignHorizontal_Mask;
    for (const QString &line : lines) {
        p.drawText(QRect(0, y, width(), lineHeight), int(h ? h : Qt::AlignHCenter) | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}

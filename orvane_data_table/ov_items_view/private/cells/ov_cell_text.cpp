#include "ov_items_view/private/cells/ov_cell_text.h"

#include "ov_theme/ov_type_scale.h"

#include <QCache>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {

// Lines already shaped, kept across rows and paints for one font: tables repeat values (a
// status, a date, a category, the same second line), and shaping is most of what a row costs
// when it first comes into sight. Least recently used lines go first.
constexpr int kShapedLinesKept = 4096;

struct ShapedLines
{
    QFont font;
    QCache<QString, OvShapedLine> lines{kShapedLinesKept};
};

ShapedLines &shapedLines()
{
    static ShapedLines shaped;
    return shaped;
}

OvShapedLine preparedLine(const QString &line, const QFont &font)
{
    ShapedLines &shaped = shapedLines();
    if (font != shaped.font) {
        shaped.lines.clear();
        shaped.font = font;
    }
    if (const OvShapedLine *hit = shaped.lines.object(line))
        return *hit;
    OvShapedLine st(line, font);
    shaped.lines.insert(line, new OvShapedLine(st));
    return st;
}

bool endsWithSpace(const QString &s)
{
    return !s.isEmpty() && s.back().isSpace();
}

// Walks the lines of `text` as a cell shows them in `width` pixels: explicit breaks kept ("\r\n"
// too), nothing wrapped, the first line wider than the cell cut with "…" and ending the text.
// `advance` measures a line; `take` gets every line shown.
template <class Advance, class Take>
void forEachShownLine(const QString &text, const QFontMetrics &fm, int width, Advance advance, Take take)
{
    if (text.isEmpty())
        return;
    if (!text.contains(u'\n') && !text.endsWith(u'\r')) {
        // One line, most cells: no split, no copy.
        if (advance(text) > width)
            take(fm.elidedText(text, Qt::ElideRight, std::max(0, width)));
        else
            take(text);
        return;
    }
    for (QStringView view : QStringView(text).split(u'\n')) {
        if (view.endsWith(u'\r'))
            view.chop(1);
        const QString line = view.toString();
        if (advance(line) > width) {
            take(fm.elidedText(line, Qt::ElideRight, std::max(0, width)));
            return;
        }
        take(line);
    }
}

// The vertical start of a block of `count` lines, as both paint paths place it.
int blockTop(const QRect &rect, int lineHeight, qsizetype count, Qt::Alignment alignment)
{
    const int blockHeight = lineHeight * static_cast<int>(count);
    if (alignment & Qt::AlignBottom)
        return rect.bottom() + 1 - blockHeight;
    if (!(alignment & Qt::AlignTop))
        return rect.top() + (rect.height() - blockHeight) / 2;
    return rect.top();
}

} // namespace

OvShapedLine::OvShapedLine(const QString &text, const QFont &font)
    : m_text(text)
{
    QTextLayout layout(text, font);
    layout.setCacheEnabled(true); // else the glyph runs shape the line a second time
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setNumColumns(int(text.size()));
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    if (!line.isValid())
        return;
    m_runs = line.glyphRuns();
    m_width = line.naturalTextWidth();
    m_height = line.height();
}

void OvShapedLine::draw(QPainter &painter, const QPointF &topLeft) const
{
    for (const QGlyphRun &run : m_runs)
        painter.drawGlyphRun(topLeft, run);
}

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

QStringList ovCellTextLines(const QString &text, const QFontMetrics &fm, int width)
{
    QStringList lines;
    forEachShownLine(
        text, fm, width, [&fm](const QString &line) { return fm.horizontalAdvance(line); },
        [&lines](const QString &line) { lines << line; });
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
    if (p.pen().color() != color || p.pen().style() != Qt::SolidLine)
        p.setPen(color);
    int y = blockTop(rect, lineHeight, lines.size(), alignment);
    const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
    for (const QString &line : lines) {
        p.drawText(QRect(rect.left(), y, rect.width(), lineHeight),
            int(h ? h : Qt::AlignHCenter) | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}

void ovDropShapedLines()
{
    shapedLines().lines.clear();
}

OvCellTextBlock ovCellTextBlock(const QString &text, const QFont &font, const QFontMetrics &fm, int width)
{
    OvCellTextBlock block;
    // The shaped width is the advance ovCellTextLines() measures, except that it leaves out
    // trailing spaces: only such lines are measured again. A line shown as measured keeps its
    // shape; only a cut line is shaped anew.
    OvShapedLine measured;
    forEachShownLine(
        text, fm, width,
        [&](const QString &line) {
            measured = preparedLine(line, font);
            return endsWithSpace(line) ? fm.horizontalAdvance(line) : qRound(measured.size().width());
        },
        [&](const QString &line) {
            block.lines << line;
            block.prepared.push_back(measured.text() == line ? measured : preparedLine(line, font));
        });
    return block;
}

void ovPrepareCellTextBlock(OvCellTextBlock &block, const QFont &font)
{
    if (block.prepared.size() == std::size_t(block.lines.size()))
        return;
    block.prepared.clear();
    for (const QString &line : std::as_const(block.lines))
        block.prepared.push_back(preparedLine(line, font));
}

void ovPaintPreparedTextLines(QPainter &p, const QRect &rect, const std::vector<OvShapedLine> &lines,
    int lineHeight, qreal textHeight, const QColor &color, Qt::Alignment alignment)
{
    if (lines.empty())
        return;
    if (p.pen().color() != color || p.pen().style() != Qt::SolidLine)
        p.setPen(color);
    int y = blockTop(rect, lineHeight, qsizetype(lines.size()), alignment);
    // Each line sits centred in its line box, as QPainter::drawText centres it.
    const qreal ascentGap = (lineHeight - textHeight) / 2;
    for (const OvShapedLine &line : lines) {
        const qreal w = line.size().width();
        qreal x = rect.left();
        if (alignment & Qt::AlignRight)
            x = rect.left() + rect.width() - w;
        else if (!(alignment & Qt::AlignLeft))
            x = rect.left() + (rect.width() - w) / 2;
        line.draw(p, QPointF(x, y + ascentGap));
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
    for (QStringView line : QStringView(m_text).split(u'\n')) {
        w = std::max(w, fm.horizontalAdvance(line.toString()));
        ++n;
    }
    return {w + m_left + m_right, std::max(1, n) * fm.lineSpacing()};
}

void OvCellText::setPadding(int left, int right)
{
    if (left == m_left && right == m_right)
        return;
    m_left = std::max(0, left);
    m_right = std::max(0, right);
    update();
}

void OvCellText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect box = rect().adjusted(m_left, 0, -m_right, 0);
    ovPaintCellTextLines(
        p, box, visibleLines(box.width()), m_font, QFontMetrics(m_font).lineSpacing(), m_color, m_alignment);
}

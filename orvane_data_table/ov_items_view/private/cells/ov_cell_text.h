#pragma once
// Internal to the items view, not part of the API.
//
// A light text widget for cells and captions: body-medium type by default, one colour, an
// alignment, and ellipsis overflow: explicit line breaks are kept, no line is wrapped, and the
// first line wider than the cell is cut with "…" and ends the text. Never takes the mouse,
// so clicks reach the cell.

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QWidget>

#include <vector>

class QPainter;

// The lines of `text` as a cell shows them in `width` pixels: explicit breaks kept ("\r\n" too),
// nothing wrapped, the first line wider than the cell cut with "…" and ending the text.
QStringList ovCellTextLines(const QString &text, const QFontMetrics &metrics, int width);
// Draws such lines as one block placed by `alignment` inside `rect`.
void ovPaintCellTextLines(QPainter &painter, const QRect &rect, const QStringList &lines, const QFont &font,
    int lineHeight, const QColor &color, Qt::Alignment alignment);

// One line of text shaped once for drawing: its glyph runs, placed with the line's top-left at
// the origin, as QStaticText places a line. Made through QTextLayout alone: QStaticText's
// prepare() also records the glyphs through a painter of its own, which costs a quarter more
// for a short line that is painted once.
class OvShapedLine
{
public:
    OvShapedLine() = default;
    OvShapedLine(const QString &text, const QFont &font);
    const QString &text() const { return m_text; }
    // Natural width (trailing spaces left out) and line height.
    QSizeF size() const { return {m_width, m_height}; }
    void draw(QPainter &painter, const QPointF &topLeft) const;

private:
    QString m_text;
    QList<QGlyphRun> m_runs;
    qreal m_width = 0;
    qreal m_height = 0;
};

// A cell's cut lines together with each line shaped once for drawing. Painting a prepared
// line is a glyph blit; drawing the same string through QPainter::drawText lays it out anew
// on every paint.
struct OvCellTextBlock
{
    QStringList lines;
    std::vector<OvShapedLine> prepared; // one per line once prepared, else empty
    Qt::Alignment alignment = Qt::AlignCenter; // a painted library text cell's own alignment
};

// The block of `text` in `width` pixels, cut as ovCellTextLines() cuts, every line prepared
// for `font` (the painter's, as QPainter::font() gives it) with one shaping per line.
OvCellTextBlock ovCellTextBlock(
    const QString &text, const QFont &font, const QFontMetrics &metrics, int width);
// Lines are shaped once per font and text and kept (up to a few thousand, least recently used
// go first): tables repeat values. This forgets them all.
void ovDropShapedLines();
// Prepares the lines of `block` for `font` when they are not yet.
void ovPrepareCellTextBlock(OvCellTextBlock &block, const QFont &font);
// Draws prepared lines as ovPaintCellTextLines() draws plain ones; `textHeight` is the height
// of one laid-out line of the font (ceil of ascent + descent). The painter's font must be the
// one they were prepared for.
void ovPaintPreparedTextLines(QPainter &painter, const QRect &rect, const std::vector<OvShapedLine> &lines,
    int lineHeight, qreal textHeight, const QColor &color, Qt::Alignment alignment);

class OvCellText : public QWidget
{
public:
    explicit OvCellText(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    void setAlignment(Qt::Alignment alignment);
    void setFont(const QFont &font);
    // Space kept free inside the left and right edges (a view's cell padding).
    void setPadding(int left, int right);
    int leftPadding() const { return m_left; }
    int rightPadding() const { return m_right; }

    // The lines as they are drawn for the given width (after cutting).
    QStringList visibleLines(int width) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_color = Qt::black;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    QFont m_font;
    int m_left = 0;
    int m_right = 0;
};

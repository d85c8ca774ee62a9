#pragma once
// Internal to the items view, not part of the API.
//
// A light text widget for cells and captions: body-medium type by default, one colour, an
// alignment, and ellipsis overflow: explicit line breaks are kept, no line is wrapped, and the
// first line wider than the cell is cut with "…" and ends the text. Never takes the mouse,
// so clicks reach the cell.

#include <QColor>
#include <QFont>
#include <QWidget>

class QPainter;

// The lines of `text` as a cell shows them in `width` pixels: explicit breaks kept ("\r\n" too),
// nothing wrapped, the first line wider than the cell cut with "…" and ending the text.
QStringList ovCellTextLines(const QString &text, const QFontMetrics &metrics, int width);
// Draws such lines as one block placed by `alignment` inside `rect`.
void ovPaintCellTextLines(QPainter &painter, const QRect &rect, const QStringList &lines, const QFont &font,
    int lineHeight, const QColor &color, Qt::Alignment alignment);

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
};

#pragma once
// A light text widget for cells and captions: body-medium type by default, one colour, an
// alignment, and ellipsis overflow: explicit line breaks are kept, no line is wrapped, and the
// first line wider than the cell is cut with "…" and ends the text. Never takes the mouse,
// so clicks reach the cell.

#include <QColor>
#include <QFont>
#include <QWidget>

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

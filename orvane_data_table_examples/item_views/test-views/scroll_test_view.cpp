/*
 * Builds two scrolling test pages out of one kind of fixed-size coloured square. The first lays
 * out its whole row of squares at once in a strip inside a QScrollArea; the second hands the grid
 * view a builder function, which makes a square when the grid asks for a cell. Both constructors
 * create the scrolling widget first and then pass it to frameAround, which gives the page its only
 * layout and the sample frame with the title.
 */
#include "item_views/test-views/scroll_test_view.h"

#include "item_views/test-views/two_dimensional_grid_view.h"
#include "utils/example_view.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <optional>

namespace {

// A fixed-size box in one colour (or none) with an optional centred text.
class ColorSquare : public QWidget
{
public:
    ColorSquare(std::optional<QColor> color, QString text, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_color(color)
        , m_text(std::move(text))
    {
        // Equals ScrollTestView::kSquareSize and the grid's kCellSize; the three have to change
        // together, or the squares stop matching what the headers state.
        setFixedSize(200, 200);
        setAccessibleName(m_text);
    }

    std::optional<QColor> color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (m_color)
            painter.fillRect(rect(), *m_color);
        if (!m_text.isEmpty()) {
            // The pale cells keep dark text in the dark theme too.
            painter.setPen(m_color ? QColor(0, 0, 0, 222) : palette().color(QPalette::WindowText));
            painter.drawText(rect(), Qt::AlignCenter, m_text);
        }
    }

private:
    std::optional<QColor> m_color;
    QString m_text;
};

ExampleView *frameAround(const QString &header, QWidget *child, QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *frame = new ExampleView(header, QString(), nullptr, child, page);
    layout->addWidget(frame);
    return frame;
}

} // namespace

ScrollTestView::ScrollTestView(QWidget *parent)
    : QWidget(parent)
{
    auto *strip = new QWidget;
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < kSquareCount; ++i) {
        auto *cell = new QWidget;
        auto *margin = new QHBoxLayout(cell);
        margin->setContentsMargins(kSquareMargin, kSquareMargin, kSquareMargin, kSquareMargin);
        margin->addWidget(new ColorSquare(i % 2 == 0 ? QColor(Qt::red) : QColor(Qt::green), QString()));
        row->addWidget(cell, 0, Qt::AlignTop);
    }
    row->addStretch(1);

    m_list = new QScrollArea;
    m_list->setObjectName(QStringLiteral("scrollTestList"));
    m_list->setFrameShape(QFrame::NoFrame);
    // setWidget sizes the strip from its size hint, so the row must be filled by now; with
    // resizing off it keeps that width, 14 * (200 + 2 * 8) = 3024 px, and the area scrolls over
    // it.
    m_list->setWidget(strip);
    m_list->setWidgetResizable(false);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frame = frameAround(tr("Qt Test Scroll"), m_list, this);
}

ScrollTestView2::ScrollTestView2(QWidget *parent)
    : QWidget(parent)
{
    m_grid = new TwoDimensionalGridView(
        {.maxXIndex = 9, .maxYIndex = 9, .builder = [](int x, int y, QWidget *parent) -> QWidget * {
             std::optional<QColor> color;
             // x is the column and y the row: (2, 4) is pale amber, (1, 3) pale purple, and (1,
             // 2), of mixed parity, keeps no colour and is drawn as text alone.
             if (x % 2 == 0 && y % 2 == 0)
                 color = QColor::fromRgba(kEvenColor);
             else if (x % 2 == 1 && y % 2 == 1)
                 color = QColor::fromRgba(kOddColor);
             return new ColorSquare(color,
                 QCoreApplication::translate("ScrollTestView2", "Row %1: Column %2").arg(y).arg(x), parent);
         }});
    m_grid->setObjectName(QStringLiteral("scrollTestGrid"));
    m_grid->setDiagonalDragScrolling(true);
    m_frame = frameAround(tr("Qt Test Scroll 2"), m_grid, this);
}

// The two scroll test pages and their grid: which cells a layout pass builds, the scroll
// ranges, and scrolling by scroll bar and by dragging the content.
#include "item_views/test-views/scroll_test_view.h"
#include "item_views/test-views/two_dimensional_grid_view.h"
#include "ov_theme/ov_style.h"
#include "utils/example_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>

namespace {

// Builds one mouse event by hand and delivers it straight to `target`, whose handler has run by
// the time this returns. `button` is the one that changed and `buttons` are those held after the
// event, so a move has no `button` but still lists the left one as held, and a release lists none.
void sendMouse(
    QWidget *target, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Presses at `from`, moves to `to` in a few steps and releases there, with the left button.
void drag(QWidget *target, QPoint from, QPoint to)
{
    sendMouse(target, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // Multiplying before dividing makes the fourth move land exactly on `to`, so the release adds
    // no distance. From (600, 600) to (400, 450) the first move is a quarter of (-200, -150), and
    // the last is the whole of it.
    for (int step = 1; step <= 4; ++step)
        sendMouse(target, QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton, Qt::LeftButton);
    sendMouse(target, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// The middle of the bar's thumb in the bar's own coordinates, as its current style lays it out.
QPoint thumbCenter(QScrollBar *bar)
{
    // QScrollBar's own initStyleOption() is protected, so the option is filled field by field.
    // Range, page step and slider position together decide where the thumb lies and how long it
    // is; one left out would move the press off the thumb.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    option.upsideDown = bar->invertedAppearance();
    return bar->style()
        ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar)
        .center();
}

template <class Page> std::unique_ptr<Page> showPage(QSize size = {1400, 900})
{
    auto page = std::make_unique<Page>();
    page->resize(size);
    page->show();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
    // function has to return the page.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    return page;
}

} // namespace

TEST(TwoDimensionalGrid, LayoutPassBuildsTheVisibleCellsAndTheBandBeyond)
{
    struct Case
    {
        double h, v, width, height;
        int firstCol, lastCol, firstRow, lastRow;
        double maxH, maxV;
    };
    // Columns: h, v, width, height, then first and last column, first and last row, then both
    // scroll maxima. An offset of 199 still starts at column 0 while 200 starts at column 1. The
    // last index is capped at 9: at offset 1000, ceil((1000 + 1000 + 250) / 200) = 12 becomes 9.
    const Case cases[] = {
        // ceil((1000 + 250) / 200) = 7 and ceil((800 + 250) / 200) = 6.
        {0, 0, 1000, 800, 0, 7, 0, 6, 1000, 1200}, {199, 399, 1000, 800, 0, 8, 1, 8, 1000, 1200},
        {200, 400, 1000, 800, 1, 8, 2, 8, 1000, 1200},
        {1000, 1200, 1000, 800, 5, 9, 6, 9, 1000, 1200}, // the bottom right end
        {-30, -30, 1000, 800, 0, 7, 0, 6, 1000, 1200}, // pulled past the start
        {0, 0, 2500, 2100, 0, 9, 0, 9, 0, 0}, // larger than the grid: nothing to scroll
        {0, 0, 0, 0, 0, 2, 0, 2, 2000, 2000}, // not laid out yet: the band only
    };
    for (const Case &c : cases) {
        // The maxima are inclusive indices, so 9 means ten cells of 200 px, 2000 px each way. That
        // gives the scroll ranges 2000 - 1000 = 1000 and 2000 - 800 = 1200.
        RenderTwoDimensionalGridViewport render{.horizontalOffset = c.h,
            .verticalOffset = c.v,
            .viewportSize = QSizeF(c.width, c.height),
            .maxColumn = 9,
            .maxRow = 9};
        const auto pass = render.layoutChildSequence();
        SCOPED_TRACE(
            testing::Message() << "offsets " << c.h << ", " << c.v << " size " << c.width << "x" << c.height);
        EXPECT_EQ(pass.firstColumn, c.firstCol);
        EXPECT_EQ(pass.lastColumn, c.lastCol);
        EXPECT_EQ(pass.firstRow, c.firstRow);
        EXPECT_EQ(pass.lastRow, c.lastRow);
        EXPECT_EQ(pass.maxHorizontalScroll, c.maxH);
        EXPECT_EQ(pass.maxVerticalScroll, c.maxV);
        // An ASSERT, since the lines below read front(), back() and children[1], which an empty
        // list does not have. The first case expects 8 * 7 = 56 cells.
        ASSERT_EQ(
            pass.children.size(), std::size_t((c.lastCol - c.firstCol + 1) * (c.lastRow - c.firstRow + 1)));
        EXPECT_EQ(pass.children.front().column, c.firstCol);
        EXPECT_EQ(pass.children.front().row, c.firstRow);
        EXPECT_EQ(pass.children.back().column, c.lastCol);
        EXPECT_EQ(pass.children.back().row, c.lastRow);
        // Positions are relative to the viewport: index times 200 minus the offset. Pulled to -30,
        // the last cell (7, 6) stands at (1430, 1230).
        EXPECT_EQ(pass.children.back().position, QPointF(c.lastCol * 200 - c.h, c.lastRow * 200 - c.v));
        EXPECT_EQ(pass.children[1].row, c.firstRow + 1) << "rows within a column";
    }
    RenderTwoDimensionalGridViewport empty{.viewportSize = QSizeF(1000, 800)};
    EXPECT_TRUE(empty.layoutChildSequence().children.empty()) << "a grid without cells builds none";
    EXPECT_EQ(empty.layoutChildSequence().maxHorizontalScroll, 0);
}

TEST(TwoDimensionalGrid, ScrollTest2BuildsOnlyThePassCellsAndScrollsBothWays)
{
    auto page = showPage<ScrollTestView2>({1900, 1100});
    TwoDimensionalGridView *grid = page->grid();
    EXPECT_EQ(page->exampleView()->header(), "Qt Test Scroll 2");
    EXPECT_TRUE(grid->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
    // A viewport of exactly 1000 x 800.
    const QSize frame = grid->size() - grid->viewport()->size();
    grid->setMinimumSize(0, 0);
    // `frame` is what the scroll bars and border take from the grid, so adding it back leaves
    // exactly 1000 x 800 for the viewport. This holds because both bars are visible before and
    // after the change.
    grid->setFixedSize(QSize(1000, 800) + frame);
    QCoreApplication::processEvents();
    TwoDimensionalGridViewport *viewport = grid->gridViewport();
    ASSERT_EQ(viewport->size(), QSize(1000, 800));
    EXPECT_EQ(viewport->builtCellCount(), 8 * 7) << "columns 0-7, rows 0-6";
    // Column 7 starts at 1400, beyond the 1250 px that viewport and band cover, yet it is built
    // because 1250 / 200 = 6.25 is rounded up. cellAt() takes the column first, while the
    // accessible name gives the row first.
    ASSERT_TRUE(viewport->cellAt(7, 6));
    EXPECT_FALSE(viewport->cellAt(8, 0));
    EXPECT_FALSE(viewport->cellAt(0, 7));
    EXPECT_EQ(viewport->cellAt(7, 3)->accessibleName(), "Row 3: Column 7");
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 2000 - 1000);
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), 2000 - 800);

    // The colours: pale amber where both indices are even, pale purple where both are odd.
    auto colourAt = [&](int column, int row) {
        QWidget *cell = viewport->cellAt(column, row);
        // A cell that is not built gives an invalid colour, so the comparison fails instead of the
        // test crashing.
        return cell ? cell->grab().toImage().pixelColor(3, 3) : QColor();
    };
    EXPECT_EQ(colourAt(2, 4), QColor::fromRgba(ScrollTestView2::kEvenColor));
    EXPECT_EQ(colourAt(3, 5), QColor::fromRgba(ScrollTestView2::kOddColor));

    // A diagonal drag scrolls both axes at once; the content follows the pointer.
    drag(grid->viewport(), QPoint(600, 600), QPoint(400, 450));
    // The pointer went 200 px left and 150 px up, so the offsets grow by the same amounts. Column
    // 0 now ends exactly at the left edge and is dropped, and cell (1, 0) stands at (200 - 200, 0
    // - 150).
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 200);
    EXPECT_EQ(grid->verticalScrollBar()->value(), 150);
    EXPECT_FALSE(viewport->cellAt(0, 0)) << "cells that left the range are gone";
    EXPECT_EQ(viewport->cellAt(1, 0)->pos(), QPoint(0, -150));

    // Dragging both thumbs to their ends shows row 9, column 9 at the bottom right.
    for (QScrollBar *bar : {grid->horizontalScrollBar(), grid->verticalScrollBar()}) {
        const QPoint from = thumbCenter(bar);
        // 2000 px is further than either bar is long, so the thumb must stop at its end and the
        // value at its maximum.
        drag(bar, from, from + (bar->orientation() == Qt::Horizontal ? QPoint(2000, 0) : QPoint(0, 2000)));
        EXPECT_EQ(bar->value(), bar->maximum());
    }
    QWidget *last = viewport->cellAt(9, 9);
    ASSERT_TRUE(last);
    // At offsets 1000 and 1200 the cell starts at (800, 600) and its last pixel is (999, 799), the
    // viewport's own corner.
    EXPECT_EQ(last->geometry().bottomRight(), viewport->rect().bottomRight());
    EXPECT_EQ(colourAt(9, 9), QColor::fromRgba(ScrollTestView2::kOddColor));
    EXPECT_EQ(viewport->builtCellCount(), 5 * 4) << "columns 5-9, rows 6-9";
}

TEST(ScrollTestView, RowOfFourteenSquaresScrollsByItsThumb)
{
    QStyle *style = new OvStyle; // the application's 12-px scroll bars
    // QApplication takes ownership of the style and applies it to the whole process, so it is set
    // before the page is made and replaced at the end.
    QApplication::setStyle(style);
    auto page = showPage<ScrollTestView>();
    EXPECT_EQ(page->exampleView()->header(), "Qt Test Scroll");
    QScrollArea *list = page->list();
    QScrollBar *bar = list->horizontalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->height(), 12);
    EXPECT_EQ(list->widget()->width(), 14 * (200 + 16));
    EXPECT_EQ(bar->maximum(), 14 * 216 - list->viewport()->width());

    // Red, green, red, ... each 200 px with 8 px around it.
    const QImage strip = list->widget()->grab().toImage();
    // Square 1 covers x 224 to 423 and its margin is probed at 220. The grab is of the whole 3024
    // px strip, including squares scrolled out of view. Probes are in image pixels, which match
    // widget pixels at a device pixel ratio of 1.
    for (int i = 0; i < ScrollTestView::kSquareCount; ++i) {
        const QColor expected = i % 2 == 0 ? QColor(Qt::red) : QColor(Qt::green);
        EXPECT_EQ(strip.pixelColor(i * 216 + 8, 8), expected) << "square " << i;
        EXPECT_EQ(strip.pixelColor(i * 216 + 207, 207), expected) << "square " << i;
        EXPECT_NE(strip.pixelColor(i * 216 + 4, 100), expected) << "margin of square " << i;
    }

    const QPoint from = thumbCenter(bar);
    drag(bar, from, from + QPoint(3000, 0));
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(list->widget()->x(), -bar->maximum());
    // The page goes first, while the style it was drawn with still exists; setStyle() then deletes
    // that style, and tests that follow in this process get Fusion.
    page.reset();
    QApplication::setStyle(QStringLiteral("Fusion"));
}

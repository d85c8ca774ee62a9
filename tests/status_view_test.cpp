// The status side bar beside an items view: where its ticks stand and what it paints, hover
// tooltips, a tap that jumps, the filter popup that switches categories, and ticks that follow
// the displayed rows (filter) but not the scroll offset.
#include "items_view_probe.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_overlays/ov_popup.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <memory>
#include <random>

namespace {

struct Row
{
    int index = 0;
    bool flagged = false;
    QString toString() const { return QStringLiteral("Row %1").arg(index); }
};
using Item = std::shared_ptr<Row>;

constexpr QRgb kBlue = 0xFF2196F3;
constexpr QRgb kRed = 0xFFF44336;

struct StatusFixture : ::testing::Test
{
    // `count` rows 20 px high; "Every tenth" (blue) holds the indices divisible by 10,
    // "Flagged" (red) the rows flagged by the test.
    void build(int count, int height, std::initializer_list<int> flagged = {})
    {
        for (int i = 0; i < count; ++i)
            items.push_back(std::make_shared<Row>(Row{i}));
        for (int i : flagged)
            items[std::size_t(i)]->flagged = true;
        columns = {OvItemsViewColumnDef<Item>::create({.id = "index",
            .columnWidth = 80,
            .getDisplayValue = [](const Item &i) -> OvValue { return i->index; }})};
        settings.rowHeight = 20;
        auto name = [](const Item &i) { return i->toString(); };
        settings.statusViewSettings = std::make_shared<OvStatusViewSettings<Item>>(
            OvStatusViewSettings<Item>{.itemsDef = {
                                           {.text = "Every tenth",
                                               .color = kBlue,
                                               .showItem = [](const Item &i) { return i->index % 10 == 0; },
                                               .tooltipText = name},
                                           {.text = "Flagged",
                                               .color = kRed,
                                               .showItem = [](const Item &i) { return i->flagged; },
                                               .tooltipText = name},
                                       }});
        view = std::make_unique<OvItemsView<Item>>(
            OvItemsView<Item>::Args{.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
        view->resize(400, height);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        ASSERT_TRUE(bar());
    }
    OvStatusView *bar() const { return OvItemsViewTestAccess::statusBar(view.get()); }
    // The colour the bar shows in the middle of a tick's column at height y.
    QRgb shownAt(int y) const
    {
        return bar()->grab().toImage().pixel(OvStatusView::kTickLeft + 13, y) | 0xFF000000;
    }
    // A point inside the hover area of the row's ticks, on the painted bar.
    QPoint onTick(int row) const { return {15, int(bar()->tickTop(row)) + 3}; }
    OvStatusViewItemsDef<Item> &category(int c)
    {
        return settings.statusViewSettings->itemsDef[std::size_t(c)];
    }

    std::vector<Item> items;
    OvColumnDefs<Item> columns;
    OvItemsViewSettings<Item> settings;
    std::unique_ptr<OvItemsView<Item>> view;
};

} // namespace

TEST_F(StatusFixture, BarStandsAtTheRightOverTheFullHeightWithTicksWhereTheRowsAre)
{
    build(100, 445);
    EXPECT_EQ(bar()->geometry(), QRect(400 - 30, 0, 30, 445));
    EXPECT_EQ(probe::grid(view.get())->width(), 400 - 30) << "header and grid take the rest";
    EXPECT_EQ(settings.statusViewSettings->itemsView, view.get()) << "the view records itself";

    EXPECT_DOUBLE_EQ(bar()->tickTop(50), 230.0) << "30 + 50 * (445 - 45) / 100";
    EXPECT_EQ(bar()->tickRows(0), (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
    EXPECT_EQ(shownAt(232), kBlue) << "the 2-px tick below its 2-px margin";
    EXPECT_NE(shownAt(230), kBlue) << "the margin is transparent";
    EXPECT_NE(shownAt(236), kBlue);
    for (int y : {230, 235})
        EXPECT_EQ(bar()->tickAt(QPointF(3, y)), (OvStatusView::Tick{0, 50}))
            << "hover area includes the margin, y " << y;
    EXPECT_FALSE(bar()->tickAt(QPointF(3, 236)));
    EXPECT_FALSE(bar()->tickAt(QPointF(29, 231))) << "right of the tick area";
}

TEST_F(StatusFixture, HoverShowsTheTooltipInTheColourOfTheTickDrawnLast)
{
    build(100, 445, {50, 51});
    // Row 50 is in both categories: the red tick lies on the blue one and answers.
    EXPECT_EQ(shownAt(232), kRed);
    QTest::mouseMove(bar(), onTick(50));
    ASSERT_TRUE(bar()->tooltip());
    EXPECT_EQ(bar()->tooltip()->text(), "Row 50");
    EXPECT_EQ(bar()->tooltip()->palette().color(QPalette::Window), QColor::fromRgba(kRed));
    // Row 51's area (from 234) overlaps row 50's (to 236): the later tick answers there.
    QTest::mouseMove(bar(), {15, 235});
    ASSERT_TRUE(bar()->tooltip());
    EXPECT_EQ(bar()->tooltip()->text(), "Row 51");

    QTest::mouseMove(bar(), {15, int(bar()->tickTop(20)) + 3});
    ASSERT_TRUE(bar()->tooltip());
    EXPECT_EQ(bar()->tooltip()->text(), "Row 20");
    EXPECT_EQ(bar()->tooltip()->palette().color(QPalette::Window), QColor::fromRgba(kBlue));

    QTest::mouseMove(bar(), {15, int(bar()->tickTop(25)) + 3});
    EXPECT_FALSE(bar()->tooltip()) << "no tick there";
}

TEST_F(StatusFixture, TapOnATickJumpsTheViewToItsRow)
{
    build(1000, 445);
    OvItemsGridView *grid = probe::grid(view.get());
    ASSERT_FALSE(grid->isRowLaidOut(900));
    QTest::mouseClick(bar(), Qt::LeftButton, {}, onTick(900));
    ASSERT_TRUE(grid->isRowLaidOut(900));
    const QRect row = grid->rowRect(900);
    EXPECT_NEAR(row.center().y(), grid->viewport()->height() / 2, 1) << "centred";

    // A tap with the view unset does nothing.
    settings.statusViewSettings->itemsView = nullptr;
    QTest::mouseClick(bar(), Qt::LeftButton, {}, onTick(100));
    EXPECT_FALSE(grid->isRowLaidOut(100));
}

TEST_F(StatusFixture, TheFilterPopupSwitchesCategoriesAtOnceAndStaysOpen)
{
    build(100, 445);
    OvPopup *button = bar()->filterButton();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(button->overlay() && button->follower());
    EXPECT_EQ(button->currentTargetAnchor(), OvAlignment::bottomRight) << "no room above: opens below";
    QWidget *panel = button->follower();
    EXPECT_EQ(panel->size(), QSize(200, 200));
    EXPECT_EQ(panel->mapTo(view.get(), QPoint(200, 0)), QPoint(400, 30))
        << "under the button, extending left";

    QWidget *entry = nullptr;
    for (QWidget *w : panel->findChildren<QWidget *>())
        if (w->accessibleName() == "Every tenth")
            entry = w;
    ASSERT_TRUE(entry);
    QTest::mouseClick(entry, Qt::LeftButton);
    EXPECT_FALSE(category(0).displayItems);
    EXPECT_NE(shownAt(232), kBlue) << "the ticks are gone at once";
    EXPECT_FALSE(bar()->tickAt(QPointF(3, 231)));
    EXPECT_TRUE(button->overlay()) << "the popup stays open";
    view->refresh();
    EXPECT_TRUE(button->overlay() && button->follower()->isVisible()) << "also across a rebuild of the view";

    QTest::mouseClick(entry, Qt::LeftButton);
    EXPECT_TRUE(category(0).displayItems);
    EXPECT_EQ(shownAt(232), kBlue);

    QTest::mouseClick(button->overlay(), Qt::LeftButton, {}, QPoint(10, 400));
    EXPECT_FALSE(button->overlay()) << "a tap elsewhere closes it";
}

TEST_F(StatusFixture, TicksFollowTheDisplayedRowsButNotTheScrollOffset)
{
    build(1000, 445);
    EXPECT_FALSE(bar()->tickRows(0).empty());
    const int collects = bar()->collectCount();
    QScrollBar *scroll = probe::grid(view.get())->verticalScrollBar();
    for (int step = 1; step <= 5; ++step) {
        scroll->setValue(step * 60);
        bar()->grab();
    }
    EXPECT_EQ(bar()->collectCount(), collects) << "scrolling collects nothing";

    view->setFilter([](const Item &i) { return i->index >= 500; });
    EXPECT_EQ(bar()->tickRows(0).front(), 0) << "row 500 is the first displayed row now";
    EXPECT_EQ(bar()->tickRows(0).size(), 50u);
    EXPECT_EQ(shownAt(32), kBlue);

    view->setFilter([](const Item &) { return false; });
    EXPECT_TRUE(bar()->tickRows(0).empty());
    EXPECT_TRUE(bar()->isVisible()) << "an empty view keeps the bar with its button";
    EXPECT_TRUE(bar()->filterButton()->isVisible());
}

// The first frame finds its ticks by testing each pixel row's rows only up to a hit; hover and
// tap get every tick from a collection that runs while the event loop is idle. Both must show
// exactly the same bar, for dense and sparse categories and for lists shorter and longer than
// the bar is high.
TEST_F(StatusFixture, BarPaintedBeforeTheTicksAreCollectedShowsTheSameTicks)
{
    struct Case
    {
        int rows, height;
        double flaggedShare;
    };
    const Case cases[] = {{5000, 445, 0.0}, {5000, 445, 0.001}, {5000, 445, 0.1}, {5000, 445, 0.9},
        {5000, 445, 1.0}, {300, 445, 0.3}, {37, 600, 0.5}, {5000, 50, 0.5}};
    std::mt19937 rng(11);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.height << " px, " << c.flaggedShare);
        view.reset();
        items.clear();
        build(c.rows, c.height);
        std::bernoulli_distribution flag(c.flaggedShare);
        for (const Item &i : items)
            i->flagged = flag(rng);
        view->refreshFilter();

        bar()->itemsChanged();
        const QImage scanned = bar()->grab().toImage();
        EXPECT_FALSE(bar()->isCollected());
        const int collects = bar()->collectCount();
        QTRY_VERIFY(bar()->isCollected()); // in idle time, without a hover asking
        EXPECT_EQ(bar()->collectCount(), collects + 1) << "one pass, however many slices";
        EXPECT_EQ(bar()->grab().toImage(), scanned);
    }
}

TEST_F(StatusFixture, SettingsWithoutABarRemoveIt)
{
    build(10, 300);
    settings.statusViewSettings.reset();
    view->refresh();
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar());
    EXPECT_EQ(probe::grid(view.get())->width(), 400);
}

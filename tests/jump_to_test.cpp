// Jump to an item: centring, least movement, the visibility test, and the one blink of the
// marked colour, driven through the event loop.
#include "items_view_probe.h"
#include "ov_items_view/ov_items_view.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

using Item = std::shared_ptr<int>;

// Shows 1000 rows of height 50, so row i begins at offset 50 * i and the expected offsets follow
// from the item number. The view is given pointers to items, columns and settings, so it is
// declared after them and is destroyed before them.
struct JumpFixture : ::testing::Test
{
    void SetUp() override
    {
        for (int i = 0; i < 1000; ++i)
            items.push_back(std::make_shared<int>(i));
        columns = {OvItemsViewColumnDef<Item>::create(
            {.id = "n", .columnWidth = 100, .getDisplayValue = [](const Item &i) -> OvValue { return *i; }})};
        settings.rowHeight = 50;
        view = std::make_unique<OvItemsView<Item>>(
            OvItemsView<Item>::Args{.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
        view->resize(300, 357);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // Measured once the window is exposed and used in the expected offsets, so they don't
        // depend on how much of the 357 the grid gets.
        H = probe::grid(view.get())->viewport()->height();
    }
    double offset() const { return probe::grid(view.get())->verticalOffset(); }
    void scrollTo(double v) { probe::grid(view.get())->setVerticalOffset(v); }

    std::vector<Item> items;
    OvColumnDefs<Item> columns;
    OvItemsViewSettings<Item> settings;
    std::unique_ptr<OvItemsView<Item>> view;
    double H = 0;
};

} // namespace

TEST_F(JumpFixture, TargetOffsets)
{
    struct Case
    {
        const char *name;
        double start;
        int item;
        OvJumpToArgs options;
        double expected;
    };
    const double h = 50;
    // Centring puts a row's top half the free height below the area's top: with H = 300, item 500
    // lands at 25000 - 125 = 24875. Least movement aligns the nearer edge instead, so item 100,
    // which ends at 5050, gives 5050 - H. Item 20 begins exactly at the start offset 1000, yet it
    // is centred.
    const Case cases[] = {
        {"centred", 0, 500, {.blink = false}, 500 * h - (H - h) / 2},
        {"below the area: bottom meets bottom", 0, 100, {.blink = false, .centerItem = false}, 101 * h - H},
        {"above the area: top meets top", 5000, 10, {.blink = false, .centerItem = false}, 10 * h},
        {"inside the area: no movement", 1000, 22, {.blink = false, .centerItem = false}, 1000},
        {"well inside with onlyIfNotVisible", 1000, 23, {.blink = false, .onlyIfNotVisible = true}, 1000},
        {"first laid-out row still counts as not visible", 1000, 20,
            {.blink = false, .onlyIfNotVisible = true}, 20 * h - (H - h) / 2},
    };
    for (const Case &c : cases) {
        // Each case sets its own start, so none depends on where the one before ended.
        scrollTo(c.start);
        view->jumpTo(items[size_t(c.item)], c.options);
        EXPECT_DOUBLE_EQ(offset(), c.expected) << c.name;
        QCoreApplication::processEvents();
    }
}

TEST_F(JumpFixture, CentringTheFirstRowAsksForANegativeOffsetThatSettlesAfterwards)
{
    scrollTo(2000);
    view->jumpTo(items[0], {.blink = false});
    EXPECT_DOUBLE_EQ(offset(), -(H - 50) / 2) << "not clamped by the jump itself";
    EXPECT_EQ(probe::rows(view.get()).front(), 0);
    // The return to 0 needs the event loop, so this check polls while those above read at once.
    // With H = 300 the offset goes from -125 to 0.
    QTRY_COMPARE(offset(), 0.0);
}

TEST_F(JumpFixture, HiddenItemsAreLeftAloneAndUnbuiltViewsKeepTheJump)
{
    view->setFilter([](const Item &i) { return *i % 2 == 0; });
    scrollTo(300);
    view->jumpTo(items[501]);
    EXPECT_DOUBLE_EQ(offset(), 300);
    EXPECT_FALSE(OvItemsViewTestAccess::state(view)->markedItem().has_value());

    // A jump right after the displayed list changed, before any layout refilled the cache.
    OvItemsViewTestAccess::state(view)->filterDefs.clear();
    OvItemsViewTestAccess::state(view)->refreshFilter();
    ASSERT_TRUE(OvItemsViewTestAccess::state(view)->rowGeometry.isDirty());
    // With the filter cleared, item 501 is row 501 again. No events run before the check below, so
    // the jump must find its target while the geometry is still dirty.
    view->jumpTo(items[501], {.blink = false});
    EXPECT_DOUBLE_EQ(offset(), 501 * 50 - (H - 50) / 2);

    // Never shown: the jump waits for the first layout, then lands as it does in a shown view.
    OvItemsView<Item> unbuilt({.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
    // The same size as the fixture's view, so H holds for this one too.
    unbuilt.resize(300, 357);
    unbuilt.jumpTo(items[501], {.blink = false});
    EXPECT_FALSE(OvItemsViewTestAccess::isBuilt(&unbuilt));
    unbuilt.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&unbuilt));
    QTRY_COMPARE(probe::grid(&unbuilt)->verticalOffset(), 501 * 50 - (H - 50) / 2);
}

TEST_F(JumpFixture, BlinkMarksTheRowOnceAfter100MsFor500Ms)
{
    QElapsedTimer clock;
    clock.start();
    view->jumpTo(items[400]);
    EXPECT_FALSE(OvItemsViewTestAccess::state(view)->markedItem().has_value())
        << "the mark starts after 100 ms";
    QTRY_VERIFY(OvItemsViewTestAccess::state(view)->markedItem().has_value());
    // Read when the poll notices the mark, which can be a little after it began. The measured span
    // may thus fall short of 500 ms, hence the lower bound of 400 below.
    const qint64 markedAt = clock.elapsed();
    EXPECT_EQ(*OvItemsViewTestAccess::state(view)->markedItem(), items[400]);
    OvItemsGridView *grid = probe::grid(view.get());
    ASSERT_TRUE(grid->isRowLaidOut(400));
    EXPECT_EQ(grid->rowTargetBackground(400),
        QColor::fromRgba(*OvItemsViewTestAccess::state(view)->theme.markedBackgroundColor));
    QTRY_VERIFY(!OvItemsViewTestAccess::state(view)->markedItem().has_value());
    EXPECT_GE(clock.elapsed() - markedAt, 400) << "the mark lasts about 500 ms";
    EXPECT_EQ(grid->rowTargetBackground(400),
        QColor::fromRgba(*OvItemsViewTestAccess::state(view)->theme.backgroundColor));
}

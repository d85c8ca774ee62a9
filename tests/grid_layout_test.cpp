// Row walks, caches and the layout pass of the items grid, on small fixtures without a window.
#include "ov_items_view/private/core/ov_items_view_state.h"
#include "ov_items_view/private/grid/ov_grid_layout.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Checks the row geometry and the layout pass on a view state built directly from lists of row
// heights, with no widget involved. `Fixture` turns the heights into items, columns, settings and
// a state; tests then set the stored first row, run the search or a pass and compare row indices
// and sizes. The stored first row matters because the search starts from it. A pass returns its
// range, and `store` puts it into the state for the next one, so the order of these calls is part
// of what is tested.
struct Row
{
    double height;
};
using Item = std::shared_ptr<Row>;

// A data state over rows of the given heights (per-item heights) and one 100-px column.
struct Fixture
{
    // With `perItem` false the heights only say how many rows there are, and each row takes the
    // `rowHeight` setting.
    explicit Fixture(std::vector<double> heights, bool perItem = true)
    {
        for (double h : heights)
            items.push_back(std::make_shared<Row>(Row{h}));
        columns.push_back(OvItemsViewColumnDef<Item>::create({.id = "a", .columnWidth = 100}));
        columns.push_back(OvItemsViewColumnDef<Item>::create({.id = "b", .columnWidth = 50}));
        if (perItem)
            settings.getRowHeight = [](const Item &i) { return i->height; };
        // The state gets the address of `settings`; some tests change them afterwards, before
        // their first geometry query.
        state = std::make_unique<OvItemsViewState<Item>>(
            columns, items, std::function<void()>{}, &settings, nullptr);
    }
    std::vector<Item> items;
    OvColumnDefs<Item> columns;
    OvItemsViewSettings<Item> settings;
    // Declared last and so destroyed first, while the data it was built on still exists.
    std::unique_ptr<OvItemsViewState<Item>> state;
};

// The row-by-row walk from the previous first row, as a reference for the binary searches.
int referenceFirstRow(const std::vector<double> &heights, int start, double v)
{
    const int maxRow = int(heights.size()) - 1;
    // Holds one entry more than there are rows: `tops[k]` is the top of row k and `tops[k + 1]`
    // its bottom.
    std::vector<double> tops{0};
    for (double h : heights)
        tops.push_back(tops.back() + h);
    auto bottom = [&](int k) { return tops[size_t(k) + 1]; };
    // A start beyond the list, as left behind by a longer one, counts as the last row.
    int k = std::min(start, maxRow);
    // Written as a negated "less than" so that NaN takes the backward branch, where no comparison
    // holds and the walk ends at row 0.
    if (!(bottom(k) < v)) {
        // Backward, a row whose bottom equals `v` is kept, while the forward walk below skips it.
        // With bottoms 10, 30, 60 and v = 30, a start at row 4 gives row 1 and a start at row 0
        // gives row 2, so the result depends on the start.
        for (; k >= 0; --k)
            if (bottom(k) < v)
                return k + 1;
        return 0;
    }
    // Stops short of the last row, which is the answer when no earlier bottom lies beyond `v`.
    for (; k < maxRow; ++k)
        if (bottom(k) > v)
            return k;
    return maxRow;
}

} // namespace

TEST(GridLayout, FirstRowWalkCases)
{
    // Rows 0..4 of heights 10, 20, 30, 40, 50: bottoms 10, 30, 60, 100, 150.
    struct Case
    {
        const char *name;
        int previousFirst;
        double v;
        int expected;
    };
    const Case cases[] = {
        {"forward from top", 0, 35, 2},
        {"forward skips a bottom exactly at v", 0, 30, 2},
        {"backward keeps a bottom exactly at v", 4, 30, 1},
        {"backward to the start", 3, 0, 0},
        {"negative offset", 2, -20, 0},
        {"beyond the end stops at the last row", 0, 1000, 4},
        {"stored index past the end is clamped", 99, 70, 3},
        {"NaN offset walks back to row 0", 3, std::nan(""), 0},
    };
    for (const Case &c : cases) {
        Fixture f({10, 20, 30, 40, 50});
        EXPECT_EQ(f.state->rowGeometry.findFirstVisible(c.previousFirst, c.v), c.expected) << c.name;
    }
}

TEST(GridLayout, BinarySearchAgreesWithTheWalkOnRandomLists)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<double> heights(size_t(1 + rng() % 40));
        for (double &h : heights)
            h = double(1 + rng() % 5) * 10; // many equal bottoms and exact hits
        Fixture f(heights);
        const double total = std::accumulate(heights.begin(), heights.end(), 0.0);
        for (int probe = 0; probe < 20; ++probe) {
            const int start = int(rng() % (heights.size() + 3));
            const double v = double(int(rng() % int(total + 40)) - 20);
            EXPECT_EQ(f.state->rowGeometry.findFirstVisible(start, v), referenceFirstRow(heights, start, v))
                << "start " << start << " v " << v;
        }
    }
}

TEST(GridLayout, PassBuildsTheViewportPlusOneRowBeyondTheBand)
{
    Fixture f(std::vector<double>(100, 50));
    // Viewport 200 high at offset 120: rows meeting [120, 570] and one row starting after it.
    OvGridPass pass = OvGridLayout::layoutPass(f.state->core, 0, 120, 300, 200);
    EXPECT_EQ(pass.firstRow, 2);
    EXPECT_EQ(pass.lastRow, 12); // top 600 is the first top beyond 570
    const OvShownRange shown = pass.shownRange(); // what the grid keeps for the next pass
    EXPECT_EQ(shown.firstRow, 2);
    EXPECT_EQ(shown.lastRow, 12);
    EXPECT_DOUBLE_EQ(pass.contentHeight, 5000);
    EXPECT_DOUBLE_EQ(shown.contentWidth, 150);

    // Fixed-height mode reaches the same rows by arithmetic.
    Fixture fixed(std::vector<double>(100, 0), false);
    fixed.settings.rowHeight = 50;
    pass = OvGridLayout::layoutPass(fixed.state->core, 0, 120, 300, 200);
    EXPECT_EQ(pass.firstRow, 2);
    EXPECT_EQ(pass.lastRow, 12);
    EXPECT_DOUBLE_EQ(fixed.state->rowGeometry.top(99), 99 * 50) << "jump-to finds row tops by arithmetic";
}

TEST(GridLayout, LastRowTallerThanTheViewportIsTheFirstRowAtTheEnd)
{
    Fixture f({30, 30, 30, 900});
    const double end = 90 + 900 - 400; // scrolled to the end of a 400-px viewport
    OvGridPass pass = OvGridLayout::layoutPass(f.state->core, 0, end, 300, 400);
    // The offset is 590 and row 2 ends at 90, so only row 3 is in sight. No row follows it, so the
    // extra row is dropped.
    EXPECT_EQ(pass.firstRow, 3);
    EXPECT_EQ(pass.lastRow, 3);
}

TEST(GridLayout, EditRequestAndDragSourceWidenTheRange)
{
    Fixture f(std::vector<double>(1000, 40));
    f.state->requestEditRow = 500;
    OvGridPass pass = OvGridLayout::layoutPass(f.state->core, 0, 0, 300, 200);
    EXPECT_EQ(pass.firstRow, 0);
    EXPECT_EQ(pass.lastRow, 500);
    EXPECT_EQ(pass.shownRange().lastRow, 500) << "the edit widening counts as shown";

    f.state->requestEditRow.reset();
    f.state->dragSourceVicinity = OvGridVicinity{0, 3};
    pass = OvGridLayout::layoutPass(f.state->core, 0, 20000, 300, 200);
    EXPECT_EQ(pass.firstRow, 3);
    EXPECT_EQ(pass.shownRange().firstRow, 500) << "the drag widening does not count as shown";
}

TEST(GridLayout, ShrunkListClampsStoredIndices)
{
    Fixture f(std::vector<double>(1000, 40));
    const OvShownRange shown = OvGridLayout::layoutPass(f.state->core, 0, 39000, 300, 400).shownRange();
    ASSERT_GT(shown.firstRow, 900);
    f.state->filterDefs.push_back({[&](const Item &i) { return i == f.items[3] || i == f.items[4]; }});
    f.state->refreshFilter();
    OvGridPass pass = OvGridLayout::layoutPass(f.state->core, 0, 0, 300, 400, shown);
    EXPECT_EQ(pass.firstRow, 0);
    EXPECT_EQ(pass.lastRow, 1);
    EXPECT_DOUBLE_EQ(pass.contentHeight, 80);
}

TEST(GridLayout, BadHeightsNeverBreakTheWalk)
{
    // Zero, negative, NaN and infinite per-item heights fall back to the rowHeight setting.
    Fixture f({10, 0, -5, std::nan(""), INFINITY, 10});
    f.settings.rowHeight = 20;
    std::vector<double> tops;
    for (int r = 0; r < 6; ++r)
        tops.push_back(f.state->rowGeometry.top(r));
    EXPECT_EQ(tops, (std::vector<double>{0, 10, 30, 50, 70, 90}));
    EXPECT_EQ(f.state->rowGeometry.findFirstVisible(5, 45), 2);
    // A non-positive rowHeight setting is itself replaced by the minimum row height.
    Fixture fixed({}, false);
    fixed.settings.rowHeight = -3;
    EXPECT_DOUBLE_EQ(fixed.state->uniformRowHeight(), OvRowGeometry::kDefaultRowHeight);
}

TEST(GridLayout, SingleAutoWidthColumnFillsTheViewport)
{
    std::vector<Item> items{std::make_shared<Row>(Row{30})};
    OvColumnDefs<Item> columns{OvItemsViewColumnDef<Item>::create({.id = "only"})};
    OvItemsViewState<Item> state(columns, items, {}, nullptr, nullptr);
    state.core.columns.setViewportWidth(640);
    EXPECT_DOUBLE_EQ(columns[0]->columnWidth, 640);
    EXPECT_DOUBLE_EQ(state.core.columns.resizeWidth(0), 640);
    state.core.columns.setViewportWidth(333);
    EXPECT_DOUBLE_EQ(OvGridLayout::layoutPass(state.core, 0, 0, 333, 300).contentWidth, 333);
    // A column with a width of its own, or one of two, keeps its width.
    OvColumnDefs<Item> two{
        OvItemsViewColumnDef<Item>::create({.id = "a"}), OvItemsViewColumnDef<Item>::create({.id = "b"})};
    OvItemsViewState<Item> twoState(two, items, {}, nullptr, nullptr);
    twoState.core.columns.setViewportWidth(640);
    EXPECT_DOUBLE_EQ(two[0]->columnWidth, 100);
}

// The data state's incremental steps (expanding or collapsing one node, re-evaluating one
// edited item, ticking one select box, select-all) against the full pass, on seeded random
// lists and trees. Every step must leave exactly the rows a fresh refreshFilter (and sort)
// gives, and the splices it reports must turn the old rows into the new ones.
#include "ov_items_view/ov_held_keys.h"
#include "ov_items_view/ov_items_view_column_tree_def.h"
#include "ov_items_view/private/core/ov_items_view_state.h"
#include "random_forest.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <random>
#include <tuple>

namespace {

struct Rec : OvItemsViewTreeItem<Rec>
{
    int id = 0;
    int a = 0; // few values: many ties
    QString b;
    OvValue c;
    double h = 30; // its row height where the view asks for one per item
    QString toString() const { return QString::number(id); }
};
using Item = std::shared_ptr<Rec>;

void PrintTo(const Item &item, std::ostream *os)
{
    *os << '#' << (item ? item->id : -1);
}

constexpr auto asc = OvItemsViewSortDirections::asc;
constexpr auto desc = OvItemsViewSortDirections::desc;
using SortKeys = std::vector<std::pair<int, OvItemsViewSortDirections>>;

Item record(std::mt19937 &rnd, int id)
{
    auto r = std::make_shared<Rec>();
    r->id = id;
    r->a = int(rnd() % 7);
    r->b = QString(QChar(u'a' + int(rnd() % 5)));
    r->c = int(rnd() % 9);
    r->expanded = rnd() % 2;
    r->h = 20 + double(rnd() % 80) / 4; // quarters: every sum of them is exact
    return r;
}

std::vector<Item> randomList(std::mt19937 &rnd, int n)
{
    std::vector<Item> out;
    for (int i = 0; i < n; ++i)
        out.push_back(record(rnd, i));
    return out;
}

// A random forest in pre-order, at most six levels deep.
std::vector<Item> randomTree(std::mt19937 &rnd, int n)
{
    return ovRandomForest<Item>(rnd, n, 6, [&](int i) { return record(rnd, i); });
}

bool underCollapsed(const Item &item)
{
    return !OvTreeAccess<Item>::allParentsAreExpanded(item);
}

// The incremental state beside a fresh state that runs the full pass on the same lists.
struct Harness
{
    Harness(std::vector<Item> list, bool tree, bool perItemHeights = false)
        : items(std::move(list))
    {
        if (perItemHeights)
            settings.getRowHeight = [](const Item &i) { return i->h; };
        for (int col = 0; col < 3; ++col) {
            columns.push_back(OvItemsViewColumnDef<Item>::create(
                {.id = QString::number(col), .getDisplayValue = [col](const Item &i) -> OvValue {
                     return col == 0 ? OvValue(i->a) : col == 1 ? OvValue(i->b) : i->c;
                 }}));
        }
        if (tree) {
            columns.push_back(OvItemsViewColumnTreeDef<Item>::create(
                {.id = "tree", .header = "Tree", .getLevel = [](const Item &i) { return i->level; }}));
        }
        settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
        state = std::make_unique<OvItemsViewState<Item>>(
            columns, items, [] {}, &settings, nullptr);
        state->rowsSplicedObserver
            = [this](int at, int removed, int inserted) { splices.emplace_back(at, removed, inserted); };
    }

    void setFilter(bool on)
    {
        state->filterDefs.clear();
        if (on)
            state->filterDefs.push_back({[](const Item &i) { return i->a % 3 != 0; }});
        state->refreshFilter();
    }
    void sortBy(const SortKeys &keys)
    {
        state->sortDefs.clear();
        for (auto [col, dir] : keys) {
            columns[std::size_t(col)]->typedSortDef()->direction = dir;
            state->addSortDefinition(columns[std::size_t(col)]->typedSortDef());
        }
        state->sortItems();
    }

    // The rows of the full pass: refreshFilter, then sortItems when `sorted`; and their tops
    // (with the total height last), summed afresh.
    struct Reference
    {
        std::vector<Item> displayed, filtered;
        std::vector<double> tops;
    };
    static std::vector<double> topsOf(const OvRowGeometry &geometry)
    {
        std::vector<double> tops;
        for (int r = 0; r < geometry.rowCount(); ++r)
            tops.push_back(geometry.top(r));
        tops.push_back(geometry.totalHeight());
        return tops;
    }
    Reference fullPass(bool sorted)
    {
        OvItemsViewState<Item> ref(columns, items, {}, &settings, nullptr);
        ref.filterDefs = state->filterDefs;
        ref.refreshFilter();
        if (sorted) {
            ref.sortDefs = state->sortDefs;
            ref.sortItems();
        }
        return {ref.displayedItems.toVector(), ref.filteredItems(), topsOf(ref.core.pipeline.geometry)};
    }

    // Runs `step` and checks the rows against the full pass and the reported splices against
    // the change. `fullPassAllowed`: the step may have re-run the full pass (no splices then).
    // `oneWindow`: a step that changed many rows at once reports one splice over the rows
    // between the first and the last that moved, however many.
    void check(bool sorted, bool fullPassAllowed, const std::function<void()> &step, bool oneWindow = false)
    {
        const std::vector<Item> before = state->displayedItems.toVector();
        topsOf(state->core.pipeline.geometry); // the tops cached: the step must keep them right
        splices.clear();
        step();
        const std::vector<Item> after = state->displayedItems.toVector();
        const auto [expected, expectedFiltered, expectedTops] = fullPass(sorted);
        ASSERT_EQ(after, expected);
        ASSERT_EQ(state->filteredItems(), expectedFiltered);
        ASSERT_EQ(topsOf(state->core.pipeline.geometry), expectedTops) << "row tops differ from a fresh sum";
        if (splices.empty() && fullPassAllowed)
            return;
        if (oneWindow) {
            ASSERT_LE(splices.size(), 1u);
            ASSERT_TRUE(explains(before, after, std::numeric_limits<std::size_t>::max()));
            ASSERT_EQ(splices.empty(), before == after) << "a change of the rows goes untold";
            return;
        }
        ASSERT_TRUE(explains(before, after)) << "splices do not turn the old rows into the new ones";
    }

    // The splices, applied to `before`, keep every old row they do not remove and give
    // exactly `after`; and they touch no more rows than the change needs (one move at most).
    bool explains(
        const std::vector<Item> &before, const std::vector<Item> &after, std::size_t maxTouched = 0) const
    {
        std::vector<std::optional<Item>> rows(before.begin(), before.end());
        std::size_t touched = 0;
        for (auto [at, removed, inserted] : splices) {
            if (at < 0 || removed < 0 || inserted < 0 || std::size_t(at + removed) > rows.size())
                return false;
            rows.erase(rows.begin() + at, rows.begin() + at + removed);
            rows.insert(rows.begin() + at, std::size_t(inserted), std::nullopt);
            touched += std::size_t(removed + inserted);
        }
        if (rows.size() != after.size())
            return false;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (rows[r] && *rows[r] != after[r])
                return false;
        }
        const std::size_t sizeChange
            = before.size() > after.size() ? before.size() - after.size() : after.size() - before.size();
        return touched <= std::max(maxTouched, sizeChange + 2);
    }

    std::vector<Item> items;
    OvColumnDefs<Item> columns;
    OvItemsViewSettings<Item> settings;
    std::unique_ptr<OvItemsViewState<Item>> state;
    std::vector<std::tuple<int, int, int>> splices;
};

} // namespace

TEST(IncrementalState, ExpandAndCollapseGiveTheRowsOfTheFullPass)
{
    const struct
    {
        const char *name;
        bool filter;
        bool sortBetween; // sort now and then: the next toggle returns the rows to source order
    } cases[] = {
        {"every node shown", false, false},
        {"filtered nodes, their descendants still shown", true, false},
        {"toggles after a sort", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rnd(11);
        Harness h(randomTree(rnd, 240), true);
        h.setFilter(c.filter);
        std::vector<Item> parents; // nodes with a chevron
        std::copy_if(h.items.begin(), h.items.end(), std::back_inserter(parents),
            [](const Item &i) { return !i->children.empty(); });
        int hiddenToggles = 0, collapsesOverExpandedChildren = 0, sortedToggles = 0;
        for (int op = 0; op < 300; ++op) {
            SCOPED_TRACE(op);
            bool sorted = h.state->core.pipeline.isSorted();
            if (c.sortBetween && op % 10 == 0) {
                h.sortBy({{0, asc}, {1, desc}});
                sorted = true;
            }
            const Item node = rnd() % 4 ? parents[rnd() % parents.size()] : h.items[rnd() % h.items.size()];
            const bool chevron = op % 2;
            const bool expand = chevron ? !node->expanded : rnd() % 2;
            if (expand == node->expanded) { // already so: nothing changes, not even the order
                const std::vector<Item> before = h.state->displayedItems.toVector();
                h.state->setExpanded(node, expand);
                ASSERT_EQ(h.state->displayedItems.toVector(), before);
                continue;
            }
            hiddenToggles += underCollapsed(node);
            collapsesOverExpandedChildren += node->expanded
                && std::any_of(node->children.begin(), node->children.end(),
                    [](const auto &child) { return child->expanded && !child->children.empty(); });
            sortedToggles += sorted;
            ASSERT_NO_FATAL_FAILURE(h.check(false, sorted, [&] {
                if (chevron)
                    h.state->toggleExpanded(node);
                else
                    h.state->setExpanded(node, expand);
            }));
            if (sorted) {
                EXPECT_TRUE(h.splices.empty());
            }
        }
        // The random walk reached the cases that matter.
        EXPECT_GT(hiddenToggles, 10);
        EXPECT_GT(collapsesOverExpandedChildren, 10);
        if (c.sortBetween) {
            EXPECT_GT(sortedToggles, 10);
        }
    }
}

TEST(IncrementalState, RefreshItemGivesTheRowsOfTheFullPass)
{
    const struct
    {
        const char *name;
        bool tree;
        bool filter;
        SortKeys keys;
        bool textsInNumberKey; // some edits put a text into column 2's numbers
        bool resortByOtherKey; // now and then sorted by another key, ties left in that order
        bool heights = false; // each item its own row height, changed by some edits
    } cases[] = {
        {"source order, edits in and out of the filter", false, true, {}, false, false},
        {"one key", false, true, {{0, asc}}, false, false},
        {"two keys, the second descending", false, true, {{0, asc}, {1, desc}}, false, false},
        {"one descending key, no filter", false, false, {{1, desc}}, false, false},
        {"tree nodes, some under collapsed parents", true, true, {{0, desc}}, false, false},
        {"texts among numbers", false, true, {{2, asc}}, true, false},
        {"re-sorted by another key", false, true, {{0, asc}}, false, true},
        {"own heights, one key", false, false, {{0, asc}}, false, false, true},
        {"own heights, two keys, filtered", false, true, {{0, desc}, {2, asc}}, false, false, true},
        {"own heights, source order", false, false, {}, false, false, true},
        {"own heights, source order, filtered", false, true, {}, false, false, true},
        {"own heights, tree nodes", true, true, {{1, asc}}, false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rnd(5);
        Harness h(c.tree ? randomTree(rnd, 200) : randomList(rnd, 200), c.tree, c.heights);
        h.setFilter(c.filter);
        const bool sorted = !c.keys.empty();
        if (sorted)
            h.sortBy(c.keys);
        for (int op = 0; op < 300; ++op) {
            SCOPED_TRACE(op);
            if (c.resortByOtherKey && op % 25 == 0) {
                h.sortBy({{1, asc}}); // from the current order: ties under b stay in a's order
                h.sortBy(c.keys);
            }
            const Item item = h.items[rnd() % h.items.size()];
            if (rnd() % 4) { // else refreshed unchanged
                item->a = int(rnd() % 7);
                item->b = QString(QChar(u'a' + int(rnd() % 5)));
                item->c = c.textsInNumberKey && rnd() % 10 == 0 ? OvValue(QString::number(rnd() % 9))
                                                                : OvValue(int(rnd() % 9));
                if (rnd() % 2)
                    item->h = 20 + double(rnd() % 80) / 4;
            }
            ASSERT_NO_FATAL_FAILURE(h.check(sorted, c.resortByOtherKey, [&] { h.state->refreshItem(item); }));
        }
    }
}

TEST(IncrementalState, ChangedRowsPlacedTogetherGiveTheRowsOfTheFullPass)
{
    // Many items changed each in its own way, then placed in one pass (a write to many rows, an
    // undo of one): the rows of the full pass, told as one splice, and no full pass or sort run
    // while fewer than half the rows changed.
    const struct
    {
        const char *name;
        bool tree;
        bool filter;
        SortKeys keys;
        bool textsInNumberKey;
    } cases[] = {
        {"source order, edits in and out of the filter", false, true, {}, false},
        {"one key, no filter", false, false, {{0, asc}}, false},
        {"one key, edits in and out of the filter", false, true, {{0, asc}}, false},
        {"two keys, the second descending", false, true, {{0, asc}, {1, desc}}, false},
        {"tree nodes, some under collapsed parents", true, true, {{0, desc}}, false},
        {"texts among numbers", false, true, {{2, asc}}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rnd(9);
        Harness h(c.tree ? randomTree(rnd, 300) : randomList(rnd, 300), c.tree);
        h.setFilter(c.filter);
        const bool sorted = !c.keys.empty();
        if (sorted)
            h.sortBy(c.keys);
        for (int op = 0; op < 120; ++op) {
            SCOPED_TRACE(op);
            // 2 to 140 items, now and then more than half of them (the full pass then).
            const std::size_t count = op % 20 == 19 ? 200 : 2 + rnd() % 60;
            std::vector<int> rows;
            for (std::size_t k = 0; k < count; ++k) {
                const int row = int(rnd() % h.items.size());
                rows.push_back(row);
                const Item &item = h.items[std::size_t(row)];
                if (rnd() % 4) { // else told of unchanged
                    item->a = int(rnd() % 7);
                    item->b = QString(QChar(u'a' + int(rnd() % 5)));
                    item->c = c.textsInNumberKey && rnd() % 5 == 0 ? OvValue(QString::number(rnd() % 9))
                                                                   : OvValue(int(rnd() % 9));
                }
            }
            const quint64 passes = h.state->core.pipeline.fullPassCount();
            const quint64 sorts = h.state->core.pipeline.sortCount();
            ASSERT_NO_FATAL_FAILURE(h.check(
                sorted, count > h.items.size() / 2,
                [&] { h.state->core.pipeline.refreshChangedSourceRows(rows); }, true));
            if (count <= h.items.size() / 2) {
                ASSERT_EQ(h.state->core.pipeline.fullPassCount(), passes);
                ASSERT_EQ(h.state->core.pipeline.sortCount(), sorts);
            }
        }
    }
}

TEST(IncrementalState, SelectionFollowsTicksAndSelectAll)
{
    // The reference: the selection in the order selected; selectedItems() is the source
    // filtered by it, also after items left the source.
    for (bool sorted : {false, true}) {
        SCOPED_TRACE(sorted ? "sorted rows" : "rows in source order");
        OvHeldKeys::clear();
        std::mt19937 rnd(3);
        Harness h(randomList(rnd, 200), false);
        h.setFilter(true);
        if (sorted)
            h.sortBy({{0, desc}});
        std::vector<Item> order;
        auto selected
            = [&](const Item &i) { return std::find(order.begin(), order.end(), i) != order.end(); };
        for (int op = 0; op < 400; ++op) {
            SCOPED_TRACE(op);
            OvItemsViewState<Item> &s = *h.state;
            const int kind = int(rnd() % 22);
            const Item any = h.items[rnd() % h.items.size()];
            if (kind < 9) { // tick a box
                s.addSelectedItem(any, {.origin = OvSelectOrigin::selectBox});
                if (!selected(any))
                    order.push_back(any);
            } else if (kind < 16) { // untick one, often the anchor
                const Item i = order.empty() || kind % 2 ? any : order.back();
                s.removeSelectedItem(i);
                std::erase(order, i);
            } else if (kind == 16) {
                s.selectAll(true);
                order.clear();
                for (const Item &i : s.displayedItems)
                    order.push_back(i);
            } else if (kind == 17) {
                s.selectAll(false);
                order.clear();
            } else if (kind == 18) { // a plain click replaces the selection
                s.addSelectedItem(any);
                order = {any};
            } else if (kind >= 20) { // an item edited into or out of the filter
                any->a = int(rnd() % 7);
                s.refreshItem(any);
            } else { // an item leaves the source; it stays selected
                std::erase(h.items, any);
                s.refreshFilter();
                if (sorted)
                    s.sortItems();
            }
            std::vector<Item> inSource;
            for (const Item &i : h.items) {
                if (selected(i))
                    inSource.push_back(i);
                ASSERT_EQ(s.isSelected(i), selected(i));
            }
            if (rnd() % 2) { // reading builds the list: unread, it must follow later steps too
                ASSERT_EQ(s.selectedItems(), inSource);
            }
            std::vector<Item> orderInSource; // the facade names only items the list still holds
            std::copy_if(order.begin(), order.end(), std::back_inserter(orderInSource),
                [&](const Item &i) { return std::find(h.items.begin(), h.items.end(), i) != h.items.end(); });
            ASSERT_EQ(s.selectionOrder(), orderInSource);
            ASSERT_EQ(s.selectedCount(), int(order.size()));
            const std::optional<bool> all = order.size() == s.displayedItems.size()
                ? std::optional<bool>(true)
                : (order.empty() ? std::optional<bool>(false) : std::nullopt);
            ASSERT_EQ(s.allSelectedState(), all);
        }
        // Select-all, then, before the list is read, a row edited into the filter: it is shown
        // but not selected.
        OvItemsViewState<Item> &s = *h.state;
        const auto out
            = std::find_if(h.items.begin(), h.items.end(), [](const Item &i) { return i->a % 3 == 0; });
        ASSERT_NE(out, h.items.end());
        s.selectAll(true);
        (*out)->a = 1;
        s.refreshItem(*out);
        EXPECT_FALSE(s.isSelected(*out));
        const std::vector<Item> nowSelected = s.selectedItems();
        EXPECT_EQ(std::count(nowSelected.begin(), nowSelected.end(), *out), 0);
        EXPECT_EQ(s.selectedItems().size(), s.displayedItems.size() - 1);
    }
}

TEST(IncrementalState, RefreshFilterKeepsItsBuffers)
{
    // Regrowing a list of a million rows after a narrow filter costs a page fault per 4 KiB; a
    // view that shows every row keeps no row list at all.
    std::mt19937 rnd(1);
    Harness h(randomList(rnd, 500), false);
    const std::size_t unfiltered = h.state->displayedRowsMemory();
    h.state->filterDefs.push_back({[](const Item &i) { return i->id != 3; }});
    h.state->refreshFilter();
    h.sortBy({{0, asc}});
    const std::size_t wide = h.state->displayedRowsMemory();
    EXPECT_GT(wide, unfiltered);
    h.state->filterDefs.back() = {[](const Item &i) { return i->id == 3; }};
    h.state->refreshFilter();
    EXPECT_EQ(h.state->displayedCount(), 1);
    h.state->filterDefs.back() = {[](const Item &i) { return i->id != 3; }};
    h.state->refreshFilter();
    h.sortBy({{0, asc}});
    EXPECT_EQ(h.state->displayedCount(), 499);
    EXPECT_EQ(h.state->displayedRowsMemory(), wide);
}

TEST(IncrementalState, IndexRowsMatchThePlainPipeline)
{
    // The rows as a plain program computes them: tree visibility and the filter in source order,
    // then a stable sort by the keys (ties stay in source order).
    auto reference = [](const Harness &h, bool tree, bool filter, const SortKeys &keys) {
        std::vector<Item> rows;
        for (const Item &i : h.items) {
            if ((tree && underCollapsed(i)) || (filter && i->a % 3 == 0))
                continue;
            rows.push_back(i);
        }
        std::stable_sort(rows.begin(), rows.end(), [&](const Item &x, const Item &y) {
            for (auto [col, dir] : keys) {
                OvValue vx = h.columns[std::size_t(col)]->sortValue(x);
                OvValue vy = h.columns[std::size_t(col)]->sortValue(y);
                const int c = dir == asc ? ovCompareValues(vx, vy) : ovCompareValues(vy, vx);
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
        return rows;
    };
    const struct
    {
        const char *name;
        bool tree;
        bool filter;
        SortKeys keys;
    } cases[] = {
        {"list as it is", false, false, {}},
        {"filtered list", false, true, {}},
        {"list by one key", false, false, {{0, asc}}},
        {"filtered list by two keys", false, true, {{1, desc}, {2, asc}}},
        {"tree as it is", true, false, {}},
        {"filtered tree", true, true, {}},
        {"tree by one key", true, false, {{2, desc}}},
        {"filtered tree by three keys", true, true, {{0, asc}, {1, asc}, {2, desc}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (unsigned seed : {1u, 2u, 3u}) {
            std::mt19937 rnd(seed);
            Harness h(c.tree ? randomTree(rnd, 400) : randomList(rnd, 400), c.tree);
            h.setFilter(c.filter);
            if (!c.keys.empty())
                h.sortBy(c.keys);
            ASSERT_EQ(h.state->displayedItems.toVector(), reference(h, c.tree, c.filter, c.keys));
            std::vector<Item> filtered = reference(h, c.tree, c.filter, {});
            ASSERT_EQ(h.state->filteredItems(), filtered);
            // Source rows and displayed rows map both ways.
            for (int row = 0; row < h.state->displayedCount(); row += 7)
                ASSERT_EQ(
                    h.state->core.pipeline.displayRowOfSourceRow(h.state->core.pipeline.sourceRow(row)), row);
        }
    }
}

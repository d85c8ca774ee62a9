// The typed calls of OvItemsView<T> that name an item, beside the same call by source row, on
// shown views of 1,000,000 and 4,000,000 items (offscreen platform, a 1280x800 window), and one
// item refreshed in a sorted view of a million items with per-item heights beside the same with
// one height for all.
//
//   item_calls_bench --benchmark_out=calls.json --benchmark_out_format=json
//   python3 bench/summarize.py calls.json
//
// Figures (by_item: the typed call with the item; by_row: the view's call with its source row):
// - SetSelected/<n>: an item selected (added), then the event loop run until idle.
// - IsSelected/<n>: whether an item is selected (no event loop; a single call).
// - JumpTo/<n>: an item far from the rows in sight scrolled into sight and centred, until idle
//   (the rows painted), without the blink.
// - SetExpanded/<n>: a root of a collapsed tree of n nodes (roots of 9 children of 110
//   grandchildren each) expanded, until idle; the root stands in sight.
// - RefreshItem/sorted_1M/<heights>: a view sorted by one column; an item in sight gets a new
//   sort key that moves it far down, then refreshItem(item), until idle; "per_item_heights"
//   with each item's own height, "uniform_heights" with one height for all; "by_item" through
//   refreshItem(item), "by_row" through the view's step for the item's known source row (the
//   same work without finding the item's rows).
// Every call names an item (or a root) no earlier call of the run named, in rows no earlier
// repetition showed; items are allocated one by one. Each figure checks its outcome (the
// selection, the rows in sight, the row count, the item's new place) and that the viewport has
// its size, and is refused otherwise. Three repetitions unless told otherwise.
#include "bench_support.h"
#include "ov_items_view/ov_default_cells.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/ov_items_view_column_tree_def.h"
#include "ov_items_view/ov_items_view_sort_def.h"
#include "ov_items_view/private/testing/ov_items_view_test_access.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using ov_bench::Clock;
using ov_bench::secondsSince;
using ov_bench::settle;

const QSize kSize(1280, 800);
constexpr int kRowHeight = 30;

struct Row
{
    int index = 0;
    QString text;
    int height = kRowHeight;
    int key = 0; // the sort key of RefreshItem
};
using Item = std::shared_ptr<Row>;

std::vector<Item> makeItems(int count)
{
    std::mt19937 rng(5);
    std::vector<Item> items;
    items.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        auto r = std::make_shared<Row>();
        r->index = i;
        r->text = QStringLiteral("Text of item %1").arg(i);
        r->height = 24 + int(rng() % 17);
        r->key = 2 * i; // even keys: an odd one between two items is free
        items.push_back(std::move(r));
    }
    return items;
}

// A shown view over a list, two columns (three with the sort key), each item's own height or
// one for all.
struct FlatView
{
    explicit FlatView(int count, bool perItemHeights = false, bool keyColumn = false)
        : items(makeItems(count))
    {
        columns = {OvItemsViewColumnDef<Item>::create({.id = "index",
                       .header = "Index",
                       .columnWidth = 120,
                       .getDisplayValue = [](const Item &i) -> OvValue { return i->index; }}),
            OvItemsViewColumnDef<Item>::create({.id = "text",
                .header = "Text",
                .columnWidth = 300,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->text; }})};
        if (keyColumn)
            columns.push_back(OvItemsViewColumnDef<Item>::create({.id = "key",
                .header = "Key",
                .columnWidth = 120,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->key; }}));
        settings.rowHeight = kRowHeight;
        if (perItemHeights)
            settings.getRowHeight = [](const Item &i) { return double(i->height); };
        settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
        view = std::make_unique<OvItemsView<Item>>(
            OvItemsView<Item>::Args{.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
        view->resize(kSize);
        view->show();
        settle();
    }
    ~FlatView()
    {
        view.reset();
        settle();
    }
    OvItemsGridView *grid() const { return OvItemsViewTestAccess::grid(view.get()); }

    std::vector<Item> items;
    OvColumnDefs<Item> columns;
    OvItemsViewSettings<Item> settings;
    std::unique_ptr<OvItemsView<Item>> view;
};

std::string checkViewport(OvItemsGridView *grid)
{
    const QSize vp = grid ? grid->viewport()->size() : QSize();
    if (vp.width() < kSize.width() - 40 || vp.height() < kSize.height() - 120)
        return "the viewport is " + std::to_string(vp.width()) + "x" + std::to_string(vp.height());
    return {};
}

// One live view at a time; asking for another frees the old one first. Freed in main() before
// the application object.
std::unique_ptr<FlatView> g_flat;

void freeTreeView(); // below

FlatView &flatView(int count)
{
    freeTreeView();
    if (!g_flat || int(g_flat->items.size()) != count) {
        g_flat.reset();
        g_flat = std::make_unique<FlatView>(count);
    }
    return *g_flat;
}

// Items no earlier call named, by list size: spread over the list, far from the top.
int takeItem(int count, std::mt19937 &rng)
{
    static std::map<int, std::unique_ptr<ov_bench::ShownRows>> named;
    std::unique_ptr<ov_bench::ShownRows> &shown = named[count];
    if (!shown) {
        shown = std::make_unique<ov_bench::ShownRows>(count);
        shown->mark(0, 1000);
    }
    // A screen around it, so that a jump to it shows rows no earlier one showed.
    const int screen = kSize.height() / 24 + 2;
    for (int tries = 0; tries < 1000; ++tries) {
        const int r = std::uniform_int_distribution<int>(screen, count - screen - 1)(rng);
        if (shown->fresh(r - screen, r + screen)) {
            shown->mark(r - screen, r + screen);
            return r;
        }
    }
    return -1;
}

enum class By { item, row };

void setSelected(benchmark::State &state, int count, By by)
{
    FlatView &v = flatView(count);
    if (std::string e = checkViewport(v.grid()); !e.empty()) {
        state.SkipWithError(e.c_str());
        return;
    }
    static unsigned calls = 0;
    std::mt19937 rng(31 + calls++);
    for (auto _ : state) {
        const int r = takeItem(count, rng);
        if (r < 0) {
            state.SkipWithError("no item is left that no call named");
            return;
        }
        const Item item = v.items[std::size_t(r)];
        const auto t0 = Clock::now();
        if (by == By::item)
            v.view->setSelected(item, true);
        else
            v.view->setSourceRowSelected(r, true);
        settle();
        state.SetIterationTime(secondsSince(t0));
        if (!v.view->isRowSelected(v.view->rowOfSourceRow(r))) {
            state.SkipWithError("the item is not selected");
            return;
        }
    }
    v.view->clearSelection();
    settle();
}

void isSelected(benchmark::State &state, int count, By by)
{
    FlatView &v = flatView(count);
    static unsigned calls = 0;
    std::mt19937 rng(41 + calls++);
    for (auto _ : state) {
        const int r = takeItem(count, rng);
        if (r < 0) {
            state.SkipWithError("no item is left that no call named");
            return;
        }
        const Item item = v.items[std::size_t(r)];
        const bool select = r % 2 == 0;
        v.view->setSourceRowSelected(r, select);
        settle();
        const auto t0 = Clock::now();
        const bool selected
            = by == By::item ? v.view->isSelected(item) : v.view->isRowSelected(v.view->rowOfSourceRow(r));
        state.SetIterationTime(secondsSince(t0));
        if (selected != select) {
            state.SkipWithError("the answer is wrong");
            return;
        }
        v.view->setSourceRowSelected(r, false);
    }
}

void jumpTo(benchmark::State &state, int count, By by)
{
    FlatView &v = flatView(count);
    if (std::string e = checkViewport(v.grid()); !e.empty()) {
        state.SkipWithError(e.c_str());
        return;
    }
    static unsigned calls = 0;
    std::mt19937 rng(51 + calls++);
    for (auto _ : state) {
        const int r = takeItem(count, rng);
        if (r < 0) {
            state.SkipWithError("no item is left that no call named");
            return;
        }
        const Item item = v.items[std::size_t(r)];
        OvItemsViewTestAccess::dropShapedLines();
        const auto t0 = Clock::now();
        if (by == By::item)
            v.view->jumpTo(item, {.blink = false, .centerItem = true});
        else
            v.view->jumpToSourceRow(r, {.blink = false, .centerItem = true});
        settle();
        state.SetIterationTime(secondsSince(t0));
        if (!v.grid()->isRowLaidOut(v.view->rowOfSourceRow(r))
            || std::abs(v.grid()->rowRect(v.view->rowOfSourceRow(r)).center().y()
                   - v.grid()->viewport()->height() / 2)
                > kRowHeight) {
            state.SkipWithError("the item is not centred in sight");
            return;
        }
    }
}

// ---- the tree ------------------------------------------------------------------------------------

struct TreeNode : OvItemsViewTreeItem<TreeNode>
{
    int index = 0;
};
using Node = std::shared_ptr<TreeNode>;
constexpr int kChildren = 9;
constexpr int kGrandChildren = 110; // a root and its subtree: 1 + 9 * 111 = 1,000 nodes

struct TreeView
{
    explicit TreeView(int count)
    {
        const int roots = count / (1 + kChildren * (1 + kGrandChildren));
        all.reserve(std::size_t(count));
        int index = 0;
        auto add = [&](const Node &parent, int level) {
            auto n = std::make_shared<TreeNode>();
            n->level = level;
            n->index = index++;
            if (parent) {
                n->parent = parent;
                parent->children.push_back(n);
            }
            all.push_back(n);
            return n;
        };
        for (int t = 0; t < roots; ++t) {
            Node root = add(nullptr, 0);
            rootRows.push_back(int(all.size()) - 1);
            for (int c = 0; c < kChildren; ++c) {
                Node child = add(root, 1);
                for (int g = 0; g < kGrandChildren; ++g)
                    add(child, 2);
            }
        }
        columns = {OvItemsViewColumnTreeDef<Node>::create({
                       .id = "node",
                       .header = "Node",
                       .columnWidth = 300,
                       .buildDisplay =
                           [](const OvBuildContext &c, const Node &n, const OvItemsViewDisplayInfo &i) {
                               return ovBuildTextCell(c, QStringLiteral("Node %1").arg(n->index),
                                   Qt::AlignLeft | Qt::AlignVCenter, i);
                           },
                       .getLevel = [](const Node &n) { return n->level; },
                   }),
            OvItemsViewColumnDef<Node>::create({.id = "index",
                .header = "Index",
                .columnWidth = 120,
                .getDisplayValue = [](const Node &n) -> OvValue { return n->index; }})};
        settings.rowHeight = kRowHeight;
        view = std::make_unique<OvItemsView<Node>>(
            OvItemsView<Node>::Args{.itemsSource = &all, .columnDefs = &columns, .settings = &settings});
        view->resize(kSize);
        view->show();
        settle();
    }
    ~TreeView()
    {
        view.reset();
        settle();
    }
    OvItemsGridView *grid() const { return OvItemsViewTestAccess::grid(view.get()); }

    std::vector<Node> all;
    std::vector<int> rootRows; // source rows of the roots
    OvColumnDefs<Node> columns;
    OvItemsViewSettings<Node> settings;
    std::unique_ptr<OvItemsView<Node>> view;
};

std::unique_ptr<TreeView> g_tree;

void freeTreeView()
{
    g_tree.reset();
}

TreeView &treeView(int count)
{
    g_flat.reset();
    if (!g_tree || int(g_tree->all.size()) != count) {
        g_tree.reset();
        g_tree = std::make_unique<TreeView>(count);
    }
    return *g_tree;
}

// Each call expands a root no earlier call expanded (its children never shown), scrolled to the
// top of the view first (outside the measurement), and collapses it again afterwards.
void setExpanded(benchmark::State &state, int count, By by)
{
    TreeView &v = treeView(count);
    if (std::string e = checkViewport(v.grid()); !e.empty()) {
        state.SkipWithError(e.c_str());
        return;
    }
    static std::map<int, int> next;
    const int roots = int(v.rootRows.size());
    for (auto _ : state) {
        const int root = next[count]++ * 7 % roots; // 7 and the root count share no factor
        if (next[count] > roots) {
            state.SkipWithError("no root is left that no call expanded");
            return;
        }
        const int sourceRow = v.rootRows[std::size_t(root)];
        const Node node = v.all[std::size_t(sourceRow)];
        v.grid()->verticalScrollBar()->setValue(std::max(0, root - 2) * kRowHeight);
        settle();
        const int before = v.view->displayedCount();
        OvItemsViewTestAccess::dropShapedLines();
        const auto t0 = Clock::now();
        if (by == By::item)
            v.view->setExpanded(node, true);
        else
            v.view->setSourceRowExpanded(sourceRow, true);
        settle();
        state.SetIterationTime(secondsSince(t0));
        if (v.view->displayedCount() != before + kChildren || !node->expanded
            || !v.grid()->isRowLaidOut(v.view->rowOfSourceRow(sourceRow) + 1)) {
            state.SkipWithError("the root did not expand in sight");
            return;
        }
        v.view->setSourceRowExpanded(sourceRow, false);
        settle();
    }
}

// ---- refreshItem under a sort ----------------------------------------------------------------------

// An item in sight gets the key just after an item far down, then refreshItem(item): the view
// re-places its row there. The view is scrolled to a place no repetition showed first.
void refreshItem(benchmark::State &state, bool perItemHeights, By by)
{
    g_flat.reset();
    freeTreeView();
    g_flat = std::make_unique<FlatView>(1000000, perItemHeights, true);
    FlatView &v = *g_flat;
    const auto byKey = std::make_shared<OvItemsViewSortDef<Item>>(
        [](const Item &i) -> OvValue { return i->key; }, OvItemsViewSortDirections::asc);
    v.view->addSortDefinition(byKey);
    settle();
    if (std::string e = checkViewport(v.grid()); !e.empty()) {
        state.SkipWithError(e.c_str());
        return;
    }
    // The first call that names an item builds the view's key index, once per list (as the other
    // benches' shared views have done before they time): not part of one refresh.
    if (by == By::item)
        (void)v.view->isSelected(v.items.front());
    static unsigned calls = 0;
    std::mt19937 rng(61 + calls++);
    for (auto _ : state) {
        const int at = takeItem(1000000, rng);
        const int to = takeItem(1000000, rng);
        if (at < 0 || to < 0) {
            state.SkipWithError("no item is left that no call named");
            return;
        }
        // Sorted by key: displayed row r shows the item of key 2 r until items move.
        const int row = v.view->rowOfSourceRow(at);
        v.grid()->verticalScrollBar()->setValue(0);
        v.view->jumpToSourceRow(at, {.blink = false, .centerItem = true});
        settle();
        const Item item = v.items[std::size_t(at)];
        const Item below = v.view->displayedItems()[std::size_t(v.view->rowOfSourceRow(to))];
        item->key = below->key + 1;
        OvItemsViewTestAccess::dropShapedLines();
        const auto t0 = Clock::now();
        if (by == By::item)
            v.view->refreshItem(item);
        else
            OvItemsViewTestAccess::core(v.view.get())->pipeline.refreshSourceRows({at});
        settle();
        state.SetIterationTime(secondsSince(t0));
        const int newRow = v.view->rowOfSourceRow(at);
        const auto shown = v.view->displayedItems();
        if (newRow < 0 || newRow == row || shown[std::size_t(newRow - 1)] != below
            || (std::size_t(newRow + 1) < shown.size() && shown[std::size_t(newRow + 1)]->key < item->key)) {
            state.SkipWithError("the item is not at its new place in the order");
            return;
        }
    }
}

void add(const std::string &name, int iterations, benchmark::TimeUnit unit,
    std::function<void(benchmark::State &)> fn)
{
    benchmark::RegisterBenchmark(name.c_str(), [fn](benchmark::State &st) { fn(st); })
        ->UseManualTime()
        ->Unit(unit)
        ->Iterations(iterations);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const auto &[label, count] : {std::pair{"1M", 1000000}, std::pair{"4M", 4000000}}) {
        for (By by : {By::item, By::row}) {
            const std::string side = by == By::item ? "by_item" : "by_row";
            const std::string tail = std::string("/") + label + "/" + side;
            const int n = count;
            add("SetSelected" + tail, 10, benchmark::kMillisecond,
                [n, by](benchmark::State &st) { setSelected(st, n, by); });
            add("IsSelected" + tail, 10, benchmark::kMicrosecond,
                [n, by](benchmark::State &st) { isSelected(st, n, by); });
            add("JumpTo" + tail, 10, benchmark::kMillisecond,
                [n, by](benchmark::State &st) { jumpTo(st, n, by); });
        }
        for (By by : {By::item, By::row}) {
            const std::string side = by == By::item ? "by_item" : "by_row";
            const int n = count;
            add(std::string("SetExpanded/") + label + "/" + side, 10, benchmark::kMillisecond,
                [n, by](benchmark::State &st) { setExpanded(st, n, by); });
        }
    }
    for (bool perItem : {true, false}) {
        for (By by : {By::item, By::row}) {
            add(std::string("RefreshItem/sorted_1M/") + (perItem ? "per_item_heights/" : "uniform_heights/")
                    + (by == By::item ? "by_item" : "by_row"),
                10, benchmark::kMillisecond,
                [perItem, by](benchmark::State &st) { refreshItem(st, perItem, by); });
        }
    }
    ov_bench::initialize(argc, argv, 3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_flat.reset(); // the views go before the application object
    g_tree.reset();
    return 0;
}

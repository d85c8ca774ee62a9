// The items view's data pipeline on a million rows: filtering at one and four million rows
// and sorting, each beside Qt's QSortFilterProxyModel doing the same over the same items in
// the same run; the row-top cache, demo data generation, the state's memory per row, and the
// incremental steps (one tree node expanded, one edited item, one select box, select-all)
// beside the full pass, the previous algorithms and Qt's QTreeView / QSortFilterProxyModel /
// QItemSelectionModel doing the same.
//
//   items_pipeline_bench --benchmark_out=pipeline.json --benchmark_out_format=json
//   python3 bench/summarize.py pipeline.json
//
// Without --benchmark_repetitions the run uses five repetitions and reports their aggregates.
#include "bench_support.h"
#include "item_views/demo-data/demo_item_generator.h"
#include "ov_items_view/ov_items_view_column_tree_def.h"
#include "ov_items_view/private/core/ov_items_view_state.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QItemSelectionModel>
#include <QSortFilterProxyModel>
#include <QTreeView>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <unordered_set>

namespace {

using Item = std::shared_ptr<DemoItem>;
constexpr int kRows = 1000000;

// A million multi-line demo rows as the generator makes them (the one-million-rows sample),
// with their columns and per-item row heights. Built once for the whole run. In generation
// order the ordinal text order is far from the source order ("item 10" before "item 2").
struct Data
{
    Data()
    {
        items = DemoItemGenerator().generateItems(kRows, true);
        columns.push_back(OvItemsViewColumnDef<Item>::create(
            {.id = "index", .getDisplayValue = [](const Item &i) -> OvValue { return i->index; }}));
        columns.push_back(OvItemsViewColumnDef<Item>::create(
            {.id = "text", .getDisplayValue = [](const Item &i) -> OvValue { return i->text; }}));
        settings.getRowHeight = [](const Item &i) { return i->rowHeight.value_or(52); };
    }
    std::vector<Item> items;
    OvColumnDefs<Item> columns;
    OvItemsViewSettings<Item> settings;
};

Data &data()
{
    static Data d;
    return d;
}

std::unique_ptr<OvItemsViewState<Item>> newState()
{
    Data &d = data();
    return std::make_unique<OvItemsViewState<Item>>(
        d.columns, d.items, [] {}, &d.settings, nullptr);
}

// Four million demo rows for the figures at that size: made on first use only.
std::vector<Item> &items4M()
{
    static std::vector<Item> items = DemoItemGenerator().generateItems(4000000, true);
    return items;
}

std::vector<Item> &itemsOf(int millions)
{
    return millions == 4 ? items4M() : data().items;
}

// The predicate of the filter figures: each refresh with `changing` shows other rows than
// the last (the filter text changed); otherwise the rows stay (a refresh after editing items).
bool shown(const Item &i, int residue)
{
    return i->index % 3 != residue;
}

void refreshFilterOurs(benchmark::State &st, int millions, bool changing)
{
    Data &d = data();
    OvItemsViewState<Item> state(
        d.columns, itemsOf(millions), [] {}, &d.settings, nullptr);
    int residue = 0;
    state.filterDefs.push_back({[&residue](const Item &i) { return shown(i, residue); }});
    for (auto _ : st) {
        if (changing)
            residue = (residue + 1) % 3;
        state.refreshFilter();
        benchmark::DoNotOptimize(state.displayedCount());
    }
    st.counters["rows_shown"] = double(state.displayedItems.size());
}
BENCHMARK_CAPTURE(refreshFilterOurs, 1M, 1, true)
    ->Name("RefreshFilter/1M/ours")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(refreshFilterOurs, 1M_same, 1, false)
    ->Name("RefreshFilter/1M_same/ours")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The floor under every pass over the items: read one field of each item through its handle.
void BM_Baseline_ReadOneFieldOfEveryItem(benchmark::State &st)
{
    const std::vector<Item> &items = data().items;
    for (auto _ : st) {
        qint64 sum = 0;
        for (const Item &i : items)
            sum += i->index;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Baseline_ReadOneFieldOfEveryItem)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SortItems_1M_TextKey(benchmark::State &st)
{
    auto state = newState();
    auto sortDef = data().columns[1]->typedSortDef();
    sortDef->direction = OvItemsViewSortDirections::asc;
    state->addSortDefinition(sortDef);
    for (auto _ : st) {
        st.PauseTiming();
        state->refreshFilter(); // back to the source order
        st.ResumeTiming();
        state->sortItems();
    }
    sortDef->direction = OvItemsViewSortDirections::none;
    // The first rows are in ordinal text order ("item 1", "item 10", "item 100", ...).
    const QString first = state->displayedItems[0]->text.section(u'\r', 0, 0);
    if (first != QStringLiteral("A short Text to show for item 1"))
        st.SkipWithError("unexpected sort result");
}
BENCHMARK(BM_SortItems_1M_TextKey)->Name("Sort/1M_text/ours")->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same texts in a minimal table model, sorted by Qt's proxy model.
class TextModel : public QAbstractTableModel
{
public:
    explicit TextModel(const std::vector<Item> &items)
        : m_items(items)
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_items.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return m_items[std::size_t(index.row())]->text;
    }

private:
    const std::vector<Item> &m_items;
};

void BM_QSortFilterProxyModel_1M_TextKey(benchmark::State &st)
{
    TextModel model(data().items);
    std::unique_ptr<QSortFilterProxyModel> proxy;
    for (auto _ : st) {
        st.PauseTiming(); // a fresh proxy with its unsorted mapping; the old one's destruction
        proxy.reset(); // is not part of the sort either
        proxy = std::make_unique<QSortFilterProxyModel>();
        proxy->setSortCaseSensitivity(Qt::CaseSensitive);
        proxy->setSourceModel(&model);
        benchmark::DoNotOptimize(proxy->rowCount());
        st.ResumeTiming();
        proxy->sort(0, Qt::AscendingOrder);
        benchmark::DoNotOptimize(proxy->index(0, 0));
    }
    const QString first = proxy->index(0, 0).data().toString().section(u'\r', 0, 0);
    if (first != QStringLiteral("A short Text to show for item 1"))
        st.SkipWithError("unexpected sort result");
}
BENCHMARK(BM_QSortFilterProxyModel_1M_TextKey)
    ->Name("Sort/1M_text/qproxy")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Qt's way to the same filtered rows: a proxy whose filterAcceptsRow asks the same predicate,
// mapped afresh by invalidate() after the predicate changed. (invalidateFilter(), meant for
// this, compares the old rows with the new and removes and inserts every gap on its own: with
// every third row changing, one refresh of a million rows took three minutes.)
class FilterProxy : public QSortFilterProxyModel
{
public:
    explicit FilterProxy(const std::vector<Item> &items)
        : m_items(items)
    {
    }
    void setResidue(int residue)
    {
        m_residue = residue;
        invalidate();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &) const override
    {
        return shown(m_items[std::size_t(row)], m_residue);
    }

private:
    const std::vector<Item> &m_items;
    int m_residue = 0;
};

void refreshFilterQt(benchmark::State &st, int millions)
{
    const std::vector<Item> &items = itemsOf(millions);
    TextModel model(items);
    FilterProxy proxy(items);
    proxy.setSourceModel(&model);
    benchmark::DoNotOptimize(proxy.rowCount()); // the proxy maps its rows on first use
    int residue = 0;
    for (auto _ : st) {
        residue = (residue + 1) % 3;
        proxy.setResidue(residue);
        benchmark::DoNotOptimize(proxy.rowCount());
    }
    st.counters["rows_shown"] = double(proxy.rowCount());
}
BENCHMARK_CAPTURE(refreshFilterQt, 1M, 1)
    ->Name("RefreshFilter/1M/qproxy")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(refreshFilterOurs, 4M, 4, true)
    ->Name("RefreshFilter/4M/ours")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(refreshFilterQt, 4M, 4)
    ->Name("RefreshFilter/4M/qproxy")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// One height call per row in display order: source order, or after a sort by text (the
// rows then visit the items out of memory order).
void BM_FillRowTops_1M_PerItemHeights(benchmark::State &st, bool sorted)
{
    auto state = newState();
    auto sortDef = data().columns[1]->typedSortDef();
    if (sorted) {
        sortDef->direction = OvItemsViewSortDirections::asc;
        state->addSortDefinition(sortDef);
        state->sortItems();
    }
    for (auto _ : st) {
        state->rowGeometry.invalidate();
        benchmark::DoNotOptimize(state->rowGeometry.totalHeight());
    }
    sortDef->direction = OvItemsViewSortDirections::none;
    st.counters["total_height"] = state->rowGeometry.totalHeight();
}
BENCHMARK_CAPTURE(BM_FillRowTops_1M_PerItemHeights, SourceOrder, false)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_FillRowTops_1M_PerItemHeights, SortedByText, true)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The select-all box of a million rows: every displayed row into the selection, then the
// selection in source order.
void BM_SelectAll_1M(benchmark::State &st)
{
    auto state = newState();
    for (auto _ : st) {
        state->selectAll(true);
        st.PauseTiming();
        state->clearSelectedItems();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_SelectAll_1M)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GenerateItems_1M_Multiline(benchmark::State &st)
{
    for (auto _ : st) {
        auto items = DemoItemGenerator().generateItems(kRows, true);
        benchmark::DoNotOptimize(items.data());
        st.PauseTiming(); // freeing the million items is not part of generating them
        items.clear();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_GenerateItems_1M_Multiline)->Unit(benchmark::kMillisecond)->Iterations(3);

// Bytes the state keeps per displayed row once everything is filled: filtered items, the
// sort permutation and the row tops (the items' own objects are the application's).
void BM_StateBytesPerDisplayedRow(benchmark::State &st)
{
    auto state = newState();
    auto sortDef = data().columns[0]->typedSortDef();
    sortDef->direction = OvItemsViewSortDirections::desc;
    state->addSortDefinition(sortDef);
    for (auto _ : st) {
        state->refreshFilter();
        state->sortItems();
        state->rowGeometry.totalHeight(); // refills the row tops
    }
    sortDef->direction = OvItemsViewSortDirections::none;
    st.counters["bytes_per_row"]
        = double(state->displayedRowsMemory()) / double(state->displayedItems.size());
}
BENCHMARK(BM_StateBytesPerDisplayedRow)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- incremental steps -----------------------------------------------------------------------

// The previous selection and refreshFilter of the data state, kept to measure against in the
// same run: the selection lists re-ordered by a pass over the source after every change, and a
// refreshFilter that gave back the memory a narrow filter left unused.
namespace previous {

struct Selection
{
    std::unordered_set<Item> set;
    std::vector<Item> inSourceOrder;
    std::vector<Item> order;

    void add(const Item &i)
    {
        set.insert(i);
        order.push_back(i);
        inSourceOrder.push_back(i);
    }
    void remove(const Item &i)
    {
        if (!set.erase(i))
            return;
        for (std::vector<Item> *list : {&inSourceOrder, &order}) {
            auto it = std::find(list->begin(), list->end(), i);
            if (it != list->end())
                list->erase(it);
        }
    }
    void orderBySource(const std::vector<Item> &source)
    {
        if (inSourceOrder.empty())
            return;
        const std::unordered_set<Item> wanted(inSourceOrder.begin(), inSourceOrder.end());
        std::vector<Item> ordered;
        ordered.reserve(inSourceOrder.size());
        for (const Item &i : source) {
            if (wanted.contains(i))
                ordered.push_back(i);
        }
        inSourceOrder = std::move(ordered);
    }
    void tick(const Item &i, const std::vector<Item> &source)
    {
        if (!set.contains(i))
            add(i);
        orderBySource(source);
    }
    void selectAll(const OvDisplayedItems<Item> &rows, const std::vector<Item> &source)
    {
        set.clear();
        inSourceOrder.clear();
        order.clear();
        for (const Item &i : rows)
            add(i);
        orderBySource(source);
    }
};

} // namespace previous

enum class Impl { fullPass, incremental, previous, qt };

// Lets posted events (layout, paint) run until none is left.
void settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// One column of the items' running number; touch(row) reports an edit of that row.
class IndexModel : public QAbstractTableModel
{
public:
    explicit IndexModel(const std::vector<Item> &items)
        : m_items(items)
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_items.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return m_items[std::size_t(index.row())]->index;
    }
    void touch(int row) { emit dataChanged(index(row, 0), index(row, 0)); }

private:
    const std::vector<Item> &m_items;
};

// Qt's filter and sort over the same items, with the same predicate and key as the state.
class IndexProxy : public QSortFilterProxyModel
{
public:
    explicit IndexProxy(const std::vector<Item> &items)
        : m_items(items)
    {
    }
    std::function<bool(const DemoItem &)> accept;
    void refilter() { invalidateFilter(); }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &) const override
    {
        return !accept || accept(*m_items[std::size_t(row)]);
    }
    bool lessThan(const QModelIndex &l, const QModelIndex &r) const override
    {
        return m_items[std::size_t(l.row())]->index < m_items[std::size_t(r.row())]->index;
    }

private:
    const std::vector<Item> &m_items;
};

// A million tree nodes: 100 roots, 10 children each, 1000 grandchildren under every child, all
// expanded (1,001,100 rows shown). `index` holds a node's row among its siblings.
using TreeItem = std::shared_ptr<DemoTreeItem>;
struct TreeData
{
    TreeData()
    {
        columns.push_back(OvItemsViewColumnTreeDef<TreeItem>::create(
            {.id = "tree", .header = "Tree", .getLevel = [](const TreeItem &n) { return n->level; }}));
        int number = 0;
        for (int r = 0; r < 100; ++r) {
            TreeItem root = node(r, number++, nullptr);
            for (int c = 0; c < 10; ++c) {
                TreeItem child = node(c, number++, root);
                for (int g = 0; g < 1000; ++g)
                    node(g, number++, child);
            }
        }
    }
    TreeItem node(int row, int number, const TreeItem &parent)
    {
        auto n = std::make_shared<DemoTreeItem>(
            DemoItem{.index = row, .text = QStringLiteral("node ") + QString::number(number)},
            parent ? parent->level + 1 : 0);
        n->expanded = true;
        if (parent) {
            n->parent = parent;
            parent->children.push_back(n);
        } else {
            roots.push_back(n);
        }
        items.push_back(n);
        return n;
    }
    std::vector<TreeItem> items; // pre-order
    std::vector<TreeItem> roots;
    OvColumnDefs<TreeItem> columns;
};

TreeData &tree()
{
    static TreeData t;
    return t;
}

class TreeModel : public QAbstractItemModel
{
public:
    explicit TreeModel(const std::vector<TreeItem> &roots)
        : m_roots(roots)
    {
    }
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override
    {
        const std::vector<TreeItem> &list = parent.isValid() ? node(parent)->children : m_roots;
        if (column != 0 || row < 0 || row >= int(list.size()))
            return {};
        return createIndex(row, 0, list[std::size_t(row)].get());
    }
    QModelIndex parent(const QModelIndex &child) const override
    {
        const DemoTreeItem *n = node(child);
        const TreeItem p = n ? n->parent.lock() : nullptr;
        return p ? createIndex(p->index, 0, p.get()) : QModelIndex();
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        if (!parent.isValid())
            return int(m_roots.size());
        return parent.column() == 0 ? int(node(parent)->children.size()) : 0;
    }
    int columnCount(const QModelIndex & = {}) const override { return 1; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole && index.isValid() ? QVariant(node(index)->text) : QVariant();
    }

private:
    static DemoTreeItem *node(const QModelIndex &index)
    {
        return static_cast<DemoTreeItem *>(index.internalPointer());
    }
    const std::vector<TreeItem> &m_roots;
};

// Collapse, then expand again, one node with 1000 children in a million-node tree: the full
// pass (flag flipped, refreshFilter), the chevron's incremental splice, and QTreeView's
// collapse() / expand() on a shown, laid-out view of the same nodes.
void BM_Tree1M_CollapseExpandOneNode(benchmark::State &st, Impl impl)
{
    TreeData &t = tree();
    const TreeItem target = t.roots[50]->children[5];
    if (impl == Impl::qt) {
        TreeModel model(t.roots);
        QTreeView view;
        view.setUniformRowHeights(true); // what a view of a million rows sets
        view.setModel(&model);
        view.expandAll();
        view.resize(800, 600);
        view.show();
        settle();
        const QModelIndex node = model.index(5, 0, model.index(50, 0));
        if (view.viewport()->height() < 100 || !view.indexAt(QPoint(4, 4)).isValid()) {
            st.SkipWithError("the tree view is not laid out");
            return;
        }
        for (auto _ : st) {
            view.collapse(node);
            view.expand(node);
        }
        if (!view.isExpanded(node))
            st.SkipWithError("the node did not stay expanded");
        return;
    }
    OvItemsViewState<TreeItem> state(
        t.columns, t.items, [] {}, nullptr, nullptr);
    for (auto _ : st) {
        for (int k = 0; k < 2; ++k) {
            if (impl == Impl::incremental) {
                state.toggleExpanded(target); // the chevron
            } else {
                target->expanded = !target->expanded;
                state.refreshFilter();
            }
        }
    }
    st.counters["rows_shown"] = double(state.displayedCount());
    if (state.displayedCount() != int(t.items.size()))
        st.SkipWithError("not every node shown after expanding again");
}
BENCHMARK_CAPTURE(BM_Tree1M_CollapseExpandOneNode, FullPass, Impl::fullPass)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_Tree1M_CollapseExpandOneNode, Incremental, Impl::incremental)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_Tree1M_CollapseExpandOneNode, QTreeView, Impl::qt)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// One item of a million edited three times (its sort key to the front, out of the filter, back
// to its value), each edit followed by: the full pass (refreshFilter, and sortItems when
// sorted), refreshItem, or Qt's proxy model reacting to dataChanged of that row.
void BM_RefreshItem_1M(benchmark::State &st, bool sorted, Impl impl)
{
    std::vector<Item> &items = data().items;
    const int row = 500001;
    DemoItem &item = *items[std::size_t(row)];
    const int original = item.index; // 500002: passes the filter
    auto accept = [](const DemoItem &i) { return i.index % 3 != 0; };
    const int edits[] = {-1, 3, original};
    if (impl == Impl::qt) {
        IndexModel model(items);
        IndexProxy proxy(items);
        proxy.accept = accept;
        proxy.setSourceModel(&model);
        if (sorted)
            proxy.sort(0, Qt::AscendingOrder);
        for (auto _ : st) {
            for (int value : edits) {
                item.index = value;
                model.touch(row);
            }
        }
        st.counters["rows_shown"] = double(proxy.rowCount());
        return;
    }
    auto state = newState();
    state->filterDefs.push_back({[accept](const Item &i) { return accept(*i); }});
    state->refreshFilter();
    auto sortDef = data().columns[0]->typedSortDef(); // the running number
    if (sorted) {
        sortDef->direction = OvItemsViewSortDirections::asc;
        state->addSortDefinition(sortDef);
        state->sortItems();
    }
    for (auto _ : st) {
        for (int value : edits) {
            item.index = value;
            if (impl == Impl::incremental) {
                state->refreshItem(items[std::size_t(row)]);
            } else {
                state->refreshFilter();
                if (sorted)
                    state->sortItems();
            }
        }
    }
    sortDef->direction = OvItemsViewSortDirections::none;
    st.counters["rows_shown"] = double(state->displayedCount());
    if (sorted && state->displayedItems[0]->index != 1)
        st.SkipWithError("unexpected sort result");
}
BENCHMARK_CAPTURE(BM_RefreshItem_1M, Unsorted_FullPass, false, Impl::fullPass)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_RefreshItem_1M, Unsorted_RefreshItem, false, Impl::incremental)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);
BENCHMARK_CAPTURE(BM_RefreshItem_1M, Unsorted_QSortFilterProxyModel, false, Impl::qt)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);
BENCHMARK_CAPTURE(BM_RefreshItem_1M, Sorted_FullPass, true, Impl::fullPass)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_RefreshItem_1M, Sorted_RefreshItem, true, Impl::incremental)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);
BENCHMARK_CAPTURE(BM_RefreshItem_1M, Sorted_QSortFilterProxyModel, true, Impl::qt)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

// The select-all box of a million rows, then what its header and the rows ask: the tri-state
// value and whether rows are selected (every thousandth). `select` false: the box unticked
// again (select-all is then done outside the timing).
// `fresh`: every select-all in a new state, whose selection buffers are not yet paged in (the
// first select-all of a view).
void BM_SelectAll_1M_AndQueries(benchmark::State &st, bool select, Impl impl, bool fresh = false)
{
    const std::vector<Item> &items = data().items;
    std::size_t found = 0;
    if (impl == Impl::qt) {
        IndexModel model(items);
        QItemSelectionModel selection(&model);
        const QItemSelection all(model.index(0, 0), model.index(kRows - 1, 0));
        for (auto _ : st) {
            if (!select) {
                st.PauseTiming();
                selection.select(all, QItemSelectionModel::Select | QItemSelectionModel::Rows);
                st.ResumeTiming();
                selection.clearSelection();
                found += !selection.hasSelection();
                continue;
            }
            selection.select(all, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            found += selection.hasSelection();
            for (int r = 0; r < kRows; r += 1000)
                found += selection.isRowSelected(r);
            st.PauseTiming();
            selection.clearSelection();
            st.ResumeTiming();
        }
        benchmark::DoNotOptimize(found);
        return;
    }
    auto state = newState();
    std::vector<std::unique_ptr<OvItemsViewState<Item>>> kept;
    previous::Selection before;
    for (auto _ : st) {
        if (!select) {
            st.PauseTiming();
            if (impl == Impl::previous)
                before.selectAll(state->displayedItems, items);
            else
                state->selectAll(true);
            st.ResumeTiming();
            if (impl == Impl::previous) {
                before.set.clear();
                before.inSourceOrder.clear();
                before.order.clear();
                found += before.set.empty();
            } else {
                state->selectAll(false);
                found += state->allSelectedState() == false;
            }
            continue;
        }
        if (impl == Impl::previous) {
            before.selectAll(state->displayedItems, items);
            found += before.set.size() == state->displayedItems.size();
            for (int r = 0; r < kRows; r += 1000)
                found += before.set.contains(items[std::size_t(r)]);
        } else {
            state->selectAll(true);
            found += state->allSelectedState() == true;
            for (int r = 0; r < kRows; r += 1000)
                found += state->isSelected(items[std::size_t(r)]);
        }
        st.PauseTiming();
        before = {};
        if (fresh) {
            // Kept alive, so that the new state's selection cannot reuse its pages.
            kept.push_back(std::move(state));
            state = newState();
        } else {
            state->clearSelectedItems();
        }
        st.ResumeTiming();
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK_CAPTURE(BM_SelectAll_1M_AndQueries, All_Previous, true, Impl::previous)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_SelectAll_1M_AndQueries, All_State, true, Impl::incremental)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_SelectAll_1M_AndQueries, All_State_FreshState, true, Impl::incremental, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_SelectAll_1M_AndQueries, All_QItemSelectionModel, true, Impl::qt)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_SelectAll_1M_AndQueries, None_Previous, false, Impl::previous)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_SelectAll_1M_AndQueries, None_State, false, Impl::incremental)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_SelectAll_1M_AndQueries, None_QItemSelectionModel, false, Impl::qt)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// One select box of a million rows ticked and unticked again, with 1000 other rows selected
// (every thousandth) or with every other row selected.
void BM_SelectBoxTick_1M(benchmark::State &st, bool allOthers, Impl impl)
{
    const std::vector<Item> &items = data().items;
    const int row = 777;
    const Item &item = items[std::size_t(row)];
    if (impl == Impl::qt) {
        IndexModel model(items);
        QItemSelectionModel selection(&model);
        constexpr auto rows = QItemSelectionModel::Rows;
        if (allOthers) {
            selection.select(QItemSelection(model.index(0, 0), model.index(kRows - 1, 0)),
                QItemSelectionModel::Select | rows);
            selection.select(model.index(row, 0), QItemSelectionModel::Deselect | rows);
        } else {
            for (int r = 0; r < kRows; r += 1000)
                selection.select(model.index(r, 0), QItemSelectionModel::Select | rows);
        }
        for (auto _ : st) {
            selection.select(model.index(row, 0), QItemSelectionModel::Select | rows);
            selection.select(model.index(row, 0), QItemSelectionModel::Deselect | rows);
        }
        if (selection.isRowSelected(row))
            st.SkipWithError("the row stayed selected");
        return;
    }
    auto state = newState();
    state->settings->selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
    previous::Selection before;
    if (allOthers) {
        state->selectAll(true);
        state->removeSelectedItem(item);
        before.selectAll(state->displayedItems, items);
        before.remove(item);
    } else {
        for (int r = 0; r < kRows; r += 1000) {
            state->addSelectedItem(items[std::size_t(r)], {.origin = OvSelectOrigin::selectBox});
            before.add(items[std::size_t(r)]);
        }
        before.orderBySource(items);
    }
    // Once before timing: the first tick after a select-all regrows the selection's list.
    state->addSelectedItem(item, {.origin = OvSelectOrigin::selectBox});
    state->removeSelectedItem(item);
    for (auto _ : st) {
        if (impl == Impl::previous) {
            before.tick(item, items);
            before.remove(item);
        } else {
            state->addSelectedItem(item, {.origin = OvSelectOrigin::selectBox});
            state->removeSelectedItem(item);
        }
    }
    state->settings->selectionSettings.selectionMode = OvItemsViewSelectionModes::none;
    st.counters["selected"] = double(impl == Impl::previous ? before.set.size() : state->selectedCount());
}
BENCHMARK_CAPTURE(BM_SelectBoxTick_1M, Others1000_Previous, false, Impl::previous)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_SelectBoxTick_1M, Others1000_State, false, Impl::incremental)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000);
BENCHMARK_CAPTURE(BM_SelectBoxTick_1M, Others1000_QItemSelectionModel, false, Impl::qt)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(100);
BENCHMARK_CAPTURE(BM_SelectBoxTick_1M, AllOthers_Previous, true, Impl::previous)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_SelectBoxTick_1M, AllOthers_State, true, Impl::incremental)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000);
BENCHMARK_CAPTURE(BM_SelectBoxTick_1M, AllOthers_QItemSelectionModel, true, Impl::qt)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(100);

// A filter that keeps 1 % of the rows, then none: the state keeps its buffers; the previous
// refreshFilter gave their memory back and regrew them; Qt's proxy model re-filters (seconds
// per million rows here, hence its few iterations).
void BM_RefreshFilter_NarrowThenWide(benchmark::State &st, int millions, Impl impl)
{
    std::vector<Item> &items = millions == 1 ? data().items : items4M();
    bool narrow = false;
    auto accept = [&narrow](const DemoItem &i) { return !narrow || i.index % 100 == 0; };
    if (impl == Impl::qt) {
        IndexModel model(items);
        IndexProxy proxy(items);
        proxy.accept = accept;
        proxy.setSourceModel(&model);
        benchmark::DoNotOptimize(proxy.rowCount());
        for (auto _ : st) {
            for (bool n : {true, false}) {
                narrow = n;
                proxy.refilter();
                benchmark::DoNotOptimize(proxy.rowCount());
            }
        }
        st.counters["rows_shown"] = double(proxy.rowCount());
        return;
    }
    Data &d = data();
    OvItemsViewState<Item> state(
        d.columns, items, [] {}, &d.settings, nullptr);
    state.filterDefs.push_back({[accept](const Item &i) { return accept(*i); }});
    for (auto _ : st) {
        for (bool n : {true, false}) {
            narrow = n;
            state.refreshFilter();
        }
    }
    st.counters["rows_shown"] = double(state.displayedCount());
}
BENCHMARK_CAPTURE(BM_RefreshFilter_NarrowThenWide, 1M_State, 1, Impl::incremental)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_RefreshFilter_NarrowThenWide, 1M_QSortFilterProxyModel, 1, Impl::qt)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(1); // seconds to minutes per refresh: once is enough to see the ratio
BENCHMARK_CAPTURE(BM_RefreshFilter_NarrowThenWide, 4M_State, 4, Impl::incremental)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_RefreshFilter_NarrowThenWide, 4M_QSortFilterProxyModel, 4, Impl::qt)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(1); // seconds to minutes per refresh: once is enough to see the ratio

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ov_bench::initialize(argc, argv, 5);
    data(); // generate outside every measurement
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

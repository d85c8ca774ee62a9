// The items view's data pipeline on a million rows: filtering, sorting (beside Qt's
// QSortFilterProxyModel sorting the same texts in the same run), the row-top cache, demo data
// generation, and the state's memory per displayed row.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DOV_SANITIZE=OFF
//   cmake --build build/bench --target items_pipeline_bench && build/bench/bench/items_pipeline_bench
#include "item_views/demo-data/demo_item_generator.h"
#include "ov_items_view/utils/ov_items_view_state.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QSortFilterProxyModel>

#include <algorithm>
#include <random>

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

// One predicate over a million items. "Changing": each refresh shows other rows than the last
// (the filter text changed); "Same": the rows stay (a refresh after editing items).
void BM_RefreshFilter_1M_OnePredicate(benchmark::State &st, bool changing)
{
    auto state = newState();
    int residue = 0;
    state->filterDefs.push_back({[&residue](const Item &i) { return i->index % 3 != residue; }});
    for (auto _ : st) {
        if (changing)
            residue = (residue + 1) % 3;
        state->refreshFilter();
        benchmark::DoNotOptimize(state->filteredItems.data());
    }
    st.counters["rows_shown"] = double(state->displayedItems.size());
}
BENCHMARK_CAPTURE(BM_RefreshFilter_1M_OnePredicate, Changing, true)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_RefreshFilter_1M_OnePredicate, Same, false)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
    auto sortDef = data().columns[1]->_sortDef;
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
BENCHMARK(BM_SortItems_1M_TextKey)->Unit(benchmark::kMillisecond)->MinTime(3.0);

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
BENCHMARK(BM_QSortFilterProxyModel_1M_TextKey)->Unit(benchmark::kMillisecond)->Iterations(3);

// One height call per row in display order: source order, or after a sort by text (the
// rows then visit the items out of memory order).
void BM_FillRowTops_1M_PerItemHeights(benchmark::State &st, bool sorted)
{
    auto state = newState();
    auto sortDef = data().columns[1]->_sortDef;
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
    auto sortDef = data().columns[0]->_sortDef;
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

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    data(); // generate outside every measurement
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

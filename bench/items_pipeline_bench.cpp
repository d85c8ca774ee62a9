// The items view's data pipeline on a million rows: filtering at one and four million rows
// and sorting, each beside Qt's QSortFilterProxyModel doing the same over the same items in
// the same run; the row-top cache, demo data generation, and the state's memory per row.
//
//   items_pipeline_bench --benchmark_out=pipeline.json --benchmark_out_format=json
//   python3 bench/summarize.py pipeline.json
//
// Without --benchmark_repetitions the run uses five repetitions and reports their aggregates.
#include "item_views/demo-data/demo_item_generator.h"
#include "ov_items_view/utils/ov_items_view_state.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QSortFilterProxyModel>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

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
        benchmark::DoNotOptimize(state.filteredItems.data());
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
    auto sortDef = data().columns[1]->_sortDef;
    if (sorted) {
        sortDef->direction = OvItemsViewSortDirections::asc;
        state->addSortDefinition(sortDef);
        state->sortItems();
    }
    for (auto _ : st) {
        state->fillRowTops();
        benchmark::DoNotOptimize(state->rowTops.data());
    }
    sortDef->direction = OvItemsViewSortDirections::none;
    st.counters["total_height"]
        = state->rowTops.back() + data().settings.getRowHeight(state->displayedItems[kRows - 1]);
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
        state->fillRowTops();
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
    // Five repetitions reported as aggregates unless the command line says otherwise.
    std::vector<char *> args(argv, argv + argc);
    auto given = [&](const char *flag) {
        return std::any_of(args.begin(), args.end(),
            [flag](char *a) { return std::strncmp(a, flag, std::strlen(flag)) == 0; });
    };
    std::string reps = "--benchmark_repetitions=5";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    if (!given("--benchmark_repetitions"))
        args.push_back(reps.data());
    if (!given("--benchmark_report_aggregates_only") && !given("--benchmark_display_aggregates_only"))
        args.push_back(aggregates.data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    data(); // generate outside every measurement
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

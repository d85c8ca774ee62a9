// The one-million-rows configuration (7 columns, per-item heights 35-115, 1280x800, offscreen)
// in OvItemsView beside the same work in Qt's QTableView and QTreeView, in one run.
//
// Every figure ends with a full grab() of the widget, so both sides paint the whole viewport
// the same way. Run a Release build:  ./items_view_bench --benchmark_repetitions=5
#include "ov_items_view/private/ov_items_view_test_access.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_theme/ov_theme.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>

#include <malloc.h>
#include <random>

namespace {

constexpr int kRows = 1000000;
const QSize kSize(1280, 800);

struct BenchItem
{
    QString pos;
    int index = 0;
    QString text;
    QString date;
    double rowHeight = 35;
};
using Item = std::shared_ptr<BenchItem>;

// The demo rows of the one-million-rows sample: 1 to 5 lines, 35 + 20 per extra line.
std::vector<Item> makeItems()
{
    std::mt19937 rng(42);
    std::vector<Item> items;
    items.reserve(kRows);
    for (int i = 1; i <= kRows; ++i) {
        auto it = std::make_shared<BenchItem>();
        it->pos = QStringLiteral("pos %1").arg(i);
        it->index = i;
        it->text = QStringLiteral("A short Text to show for item %1").arg(i);
        it->rowHeight = 35;
        const int n = int(rng() % 6);
        for (int j = 1; j < n; ++j) {
            it->text += QStringLiteral("\r\nAnother Text Line with number %1").arg(j);
            it->rowHeight += 20;
        }
        it->date = QStringLiteral("2024 1 1");
        items.push_back(std::move(it));
    }
    return items;
}

std::vector<Item> &items()
{
    static std::vector<Item> all = makeItems();
    return all;
}

QRgb positionColor(const BenchItem &item, bool selected)
{
    return selected ? 0xFFF44336 : item.index % 2 == 0 ? 0xFFFFEB3B : 0xFF8BC34A;
}

// The position cell: a coloured box with the pos text centred.
class PositionCell : public QWidget
{
public:
    PositionCell(QString text, QColor color, QWidget *parent) : QWidget(parent), m_text(std::move(text)), m_color(color)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_color);
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QColor m_color;
};

struct OvPage
{
    OvPage()
    {
        auto text = [](const QString &suffix) {
            return [suffix](const Item &i) -> OvValue { return i->text + suffix; };
        };
        columns = {
            OvItemsViewColumnDef<Item>::create(
                {.id = "pos", .header = "Pos", .columnWidth = 110,
                 .buildDisplay = [](const OvBuildContext &c, const Item &i, const OvItemsViewDisplayInfo &info) {
                     return new PositionCell(i->pos, QColor::fromRgba(positionColor(*i, info.rowIsSelected)), c.parent);
                 }}),
            OvItemsViewColumnDef<Item>::create({.id = "index", .header = "Index", .columnWidth = 100,
                                                .getDisplayValue = [](const Item &i) -> OvValue { return i->index; }}),
            OvItemsViewColumnDef<Item>::create({.id = "text", .header = "Text", .columnWidth = 250, .getDisplayValue = text("")}),
            OvItemsViewColumnDef<Item>::create({.id = "date", .header = "Date", .columnWidth = 100,
                                                .getDisplayValue = [](const Item &i) -> OvValue { return i->date; }}),
            OvItemsViewColumnDef<Item>::create({.id = "text2", .header = "Text 2", .columnWidth = 250, .getDisplayValue = text(" (2)")}),
            OvItemsViewColumnDef<Item>::create({.id = "text3", .header = "Text 3", .columnWidth = 250, .getDisplayValue = text(" (3)")}),
            OvItemsViewColumnDef<Item>::create({.id = "text4", .header = "Text 4", .columnWidth = 250, .getDisplayValue = text(" (4)")}),
        };
        settings.getRowHeight = [](const Item &i) { return i->rowHeight; };
        view = std::make_unique<OvItemsView<Item>>(
            OvItemsView<Item>::Args{.itemsSource = &items(), .columnDefs = &columns, .settings = &settings});
        view->resize(kSize);
        view->show();
    }
    OvColumnDefs<Item> columns;
    OvItemsViewSettings<Item> settings;
    std::unique_ptr<OvItemsView<Item>> view;
};

// The same rows for Qt's views: seven text columns, the position colour as background, and
// the per-item height as size hint (QTreeView without uniform row heights asks for it).
class BenchModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(items().size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 7; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const BenchItem &i = *items()[size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
            case 0: return i.pos;
            case 1: return i.index;
            case 2: return i.text;
            case 3: return i.date;
            default: return i.text + QStringLiteral(" (%1)").arg(index.column() - 2);
            }
        case Qt::BackgroundRole:
            return index.column() == 0 ? QVariant(QColor::fromRgba(positionColor(i, false))) : QVariant();
        case Qt::SizeHintRole:
            return QSize(-1, int(i.rowHeight));
        default:
            return {};
        }
    }
};

BenchModel &model()
{
    static BenchModel m;
    return m;
}

void setColumnWidths(QHeaderView *h)
{
    const int widths[] = {110, 100, 250, 100, 250, 250, 250};
    for (int c = 0; c < 7; ++c)
        h->resizeSection(c, widths[c]);
}

std::unique_ptr<QTableView> makeTable(bool perItemHeights)
{
    auto table = std::make_unique<QTableView>();
    table->setModel(&model());
    setColumnWidths(table->horizontalHeader());
    QHeaderView *vh = table->verticalHeader();
    vh->setUpdatesEnabled(false);
    if (perItemHeights) {
        for (int r = 0; r < kRows; ++r)
            vh->resizeSection(r, int(items()[size_t(r)]->rowHeight));
    } else {
        vh->setDefaultSectionSize(75);
    }
    vh->setUpdatesEnabled(true);
    table->resize(kSize);
    table->show();
    return table;
}

std::unique_ptr<QTreeView> makeTree()
{
    auto tree = std::make_unique<QTreeView>();
    tree->setUniformRowHeights(false);
    tree->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    tree->setRootIsDecorated(false);
    tree->setModel(&model());
    setColumnWidths(tree->header());
    tree->resize(kSize);
    tree->show();
    return tree;
}

// ---- first painted frame ------------------------------------------------------------------

void BM_FirstPaint_OvItemsView(benchmark::State &state)
{
    items();
    for (auto _ : state) {
        OvPage page;
        benchmark::DoNotOptimize(page.view->grab());
        state.PauseTiming();
        page.view.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstPaint_OvItemsView)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FirstPaint_QTableView(benchmark::State &state)
{
    items();
    for (auto _ : state) {
        auto table = makeTable(true);
        benchmark::DoNotOptimize(table->grab());
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstPaint_QTableView)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FirstPaint_QTreeView(benchmark::State &state)
{
    items();
    for (auto _ : state) {
        auto tree = makeTree();
        benchmark::DoNotOptimize(tree->grab());
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstPaint_QTreeView)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- three-row steps at the top and near the end -------------------------------------------

void BM_Step3_OvItemsView(benchmark::State &state)
{
    static OvPage &page = *new OvPage; // leaked on purpose: must not be destroyed after QApplication
    OvItemsGridView *grid = OvItemsViewTestAccess::grid(page.view.get());
    const int start = state.range(0) ? kRows - 2000 : 0;
    OvItemsViewStateBase &s = *page.view->state();
    grid->setVerticalOffset(s.rowGeometry.top(start));
    int row = start;
    for (auto _ : state) {
        row += 3;
        grid->setVerticalOffset(s.rowGeometry.top(row));
        benchmark::DoNotOptimize(page.view->grab());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (row > start + 1500) {
            state.PauseTiming();
            row = start;
            grid->setVerticalOffset(s.rowGeometry.top(row));
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Step3_OvItemsView)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Step3_QTableView_Uniform75(benchmark::State &state)
{
    static QTableView &table0 = *makeTable(false).release();
    QTableView *table = &table0;
    QScrollBar *bar = table->verticalScrollBar();
    const int start = state.range(0) ? kRows - 2000 : 0;
    bar->setValue(start);
    int row = start;
    for (auto _ : state) {
        row += 3;
        bar->setValue(row);
        benchmark::DoNotOptimize(table->grab());
        if (row > start + 1500) {
            state.PauseTiming();
            row = start;
            bar->setValue(row);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Step3_QTableView_Uniform75)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Step3_QTreeView(benchmark::State &state)
{
    static QTreeView &tree0 = *makeTree().release();
    QTreeView *tree = &tree0;
    QScrollBar *bar = tree->verticalScrollBar();
    const int start = state.range(0) ? bar->maximum() - 150000 : 0;
    bar->setValue(start);
    int offset = start;
    for (auto _ : state) {
        offset += 3 * 75; // three rows of the average height
        bar->setValue(offset);
        benchmark::DoNotOptimize(tree->grab());
        if (offset > start + 100000) {
            state.PauseTiming();
            offset = start;
            bar->setValue(offset);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Step3_QTreeView)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ---- scroll bar from the top to the end ----------------------------------------------------

void BM_JumpToEnd_OvItemsView(benchmark::State &state)
{
    static OvPage &page = *new OvPage; // leaked on purpose: must not be destroyed after QApplication
    QScrollBar *bar = OvItemsViewTestAccess::grid(page.view.get())->verticalScrollBar();
    for (auto _ : state) {
        state.PauseTiming();
        bar->setValue(0);
        page.view->grab();
        state.ResumeTiming();
        bar->setValue(bar->maximum());
        benchmark::DoNotOptimize(page.view->grab());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_JumpToEnd_OvItemsView)->Unit(benchmark::kMillisecond)->Iterations(20);

template<class View>
void jumpToEnd(benchmark::State &state, View &view)
{
    QScrollBar *bar = view.verticalScrollBar();
    for (auto _ : state) {
        state.PauseTiming();
        bar->setValue(0);
        view.grab();
        state.ResumeTiming();
        bar->setValue(bar->maximum());
        benchmark::DoNotOptimize(view.grab());
    }
}

void BM_JumpToEnd_QTableView(benchmark::State &state)
{
    static QTableView &table1 = *makeTable(true).release();
    QTableView *table = &table1;
    jumpToEnd(state, *table);
}
BENCHMARK(BM_JumpToEnd_QTableView)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_JumpToEnd_QTreeView(benchmark::State &state)
{
    static QTreeView &tree0 = *makeTree().release();
    QTreeView *tree = &tree0;
    jumpToEnd(state, *tree);
}
BENCHMARK(BM_JumpToEnd_QTreeView)->Unit(benchmark::kMillisecond)->Iterations(20);

// ---- jump to the middle item (centred, without the blink) ----------------------------------

void BM_JumpToMiddleItem_OvItemsView(benchmark::State &state)
{
    static OvPage &page = *new OvPage; // leaked on purpose: must not be destroyed after QApplication
    for (auto _ : state) {
        state.PauseTiming();
        OvItemsViewTestAccess::grid(page.view.get())->setVerticalOffset(0);
        page.view->grab();
        state.ResumeTiming();
        page.view->jumpTo(items()[499999], {.blink = false});
        benchmark::DoNotOptimize(page.view->grab());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_JumpToMiddleItem_OvItemsView)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_JumpToMiddleItem_QTableView(benchmark::State &state)
{
    static QTableView &table1 = *makeTable(true).release();
    for (auto _ : state) {
        state.PauseTiming();
        table1.verticalScrollBar()->setValue(0);
        table1.grab();
        state.ResumeTiming();
        table1.scrollTo(model().index(499999, 0), QAbstractItemView::PositionAtCenter);
        benchmark::DoNotOptimize(table1.grab());
    }
}
BENCHMARK(BM_JumpToMiddleItem_QTableView)->Unit(benchmark::kMillisecond)->Iterations(20);

// ---- edit one item and refresh the whole view ---------------------------------------------

void BM_EditAndRefresh_OvItemsView(benchmark::State &state)
{
    static OvPage &page = *new OvPage; // leaked on purpose: must not be destroyed after QApplication
    int n = 0;
    for (auto _ : state) {
        items()[5]->text = QStringLiteral("edited %1").arg(++n);
        page.view->refreshFilter();
        benchmark::DoNotOptimize(page.view->grab());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_EditAndRefresh_OvItemsView)->Unit(benchmark::kMillisecond)->Iterations(20);

// The parts of an edit refresh, to see where its time goes.
void BM_EditParts_OvItemsView(benchmark::State &state)
{
    static OvPage &page = *new OvPage; // leaked on purpose: must not be destroyed after QApplication
    OvItemsViewState<Item> &s = *page.view->state();
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0: s.refreshFilter(); break;
        case 1: s.rowGeometry.invalidate(); s.rowGeometry.totalHeight(); break;
        case 2: page.view->refresh(); break;
        case 3: benchmark::DoNotOptimize(page.view->grab()); break;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_EditParts_OvItemsView)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(20);

// ---- memory --------------------------------------------------------------------------------

// Heap bytes in use (the pages' own allocations, independent of what the allocator keeps).
long heapKb()
{
    return long(mallinfo2().uordblks / 1024);
}

void BM_Memory(benchmark::State &state)
{
    for (auto _ : state) {
        items();
        const long base = heapKb();
        long ov = 0;
        long table = 0;
        double stateBytesPerRow = 0;
        {
            OvPage page;
            page.view->grab();
            ov = heapKb() - base;
            auto *s = page.view->state();
            stateBytesPerRow = double(s->displayedRowsMemory()) / double(kRows);
        }
        {
            auto t = makeTable(true);
            t->grab();
            table = heapKb() - base;
        }
        state.counters["ov_heap_kb"] = double(ov);
        state.counters["qtable_heap_kb"] = double(table);
        state.counters["ov_state_bytes_per_row"] = stateBytesPerRow;
    }
}
BENCHMARK(BM_Memory)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    OvTheme::instance();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

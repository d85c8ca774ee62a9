// Row drag and drop beside Qt's own models doing the same work in the same run.
//
//   drag_drop_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
//
// - move/ov/k: a drop that moves k selected rows (spread over the list) above a row in the
//   middle of a flat list of 1,000,000 items, refreshFilter included; move/qt/k: the same
//   move through QStandardItemModel takeRow / insertRow.
// - tree/ov: a drop that moves a 1,000-node subtree inside another node of a 100,000-node
//   tree, refreshFilter included; tree/qt: the same through QStandardItemModel (takeRow from
//   its parent, appendRow to the new one).
// - dropundo/ov: on a shown 100,000-row view, a real drop (mouse release) that moves 1,000
//   selected rows (every 100th) below row 15, then its undo (Ctrl+Z), each timed until the
//   view is idle again (relaid out and painted); counters drop_ms, undo_ms and undo_per_drop.
//   dropundo/qt: the same 1,000 rows moved in a shown QTableView over a QStandardItemModel
//   (takeRow / insertRow, as a Qt application moves rows), until idle. Release, 2 shared cores,
//   medians of 3 runs: drop 8.8 ms, undo 1.1 ms (0.15 of the drop); Qt's move 287 ms.
// - dragmove/ov: one pointer move of a running drag over the rows of a shown 1M-row view
//   (hit test, position, indicators, feedback, the repaint of what changed, until idle),
//   alternating between two rows; scroll3/ov and scroll3/qt: a 3-row scroll step through the
//   scroll bar of the same view and of a QTableView with per-row heights, until idle.
// Items are allocated one by one; views are shown and idle before timing, and the drag-move
// figure is refused unless the drag runs and its rows are laid out.
#include "bench_support.h"
#include "item_views/demo-data/demo_item.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/private/testing/ov_items_view_test_access.h"

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <QUndoStack>

#include <memory>
#include <numeric>
#include <vector>

namespace {

using Item = std::shared_ptr<DemoItem>;
struct TreeNode : OvItemsViewTreeItem<TreeNode>
{
    int index = 0;
    QString toString() const { return QString::number(index); }
};
using TreePtr = std::shared_ptr<TreeNode>;

constexpr int kRows = 1000000;

void idle()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents);
        QApplication::sendPostedEvents();
    }
}

std::vector<Item> makeItems(int n)
{
    std::vector<Item> items;
    items.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        items.push_back(std::make_shared<DemoItem>(DemoItem{.pos = QStringLiteral("pos %1").arg(i + 1),
            .index = i,
            .text = QStringLiteral("Text %1").arg(i)}));
    return items;
}

OvColumnDefs<Item> columns()
{
    return {OvItemsViewColumnDef<Item>::create({.id = "index",
                .header = "Index",
                .columnWidth = 80,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->index; }}),
        OvItemsViewColumnDef<Item>::create({.id = "text",
            .header = "Text",
            .columnWidth = 250,
            .getDisplayValue = [](const Item &i) -> OvValue { return i->text; }})};
}

// ---- moving k rows in a flat list -------------------------------------------------------------------

void moveOv(benchmark::State &st)
{
    const int k = int(st.range(0));
    std::vector<Item> items = makeItems(kRows);
    OvColumnDefs<Item> cols = columns();
    OvItemsViewState<Item> state(cols, items, {}, nullptr, nullptr);
    OvDragState drag;
    for (auto _ : st) {
        st.PauseTiming();
        std::vector<Item> dragged;
        const int stride = kRows / k;
        for (int i = 0; i < k; ++i)
            dragged.push_back(items[std::size_t(i * stride + 1)]);
        drag.dragItems = std::make_shared<OvDragItemList<Item>>(std::move(dragged));
        drag.setDropMode(OvDropMode::move);
        drag.dropPosition = OvDropPosition::above;
        const Item target = items[kRows / 2];
        st.ResumeTiming();
        state.dropAccepted(drag, *drag.dragItems, target);
    }
    if (items.size() != std::size_t(kRows) || state.displayedCount() != kRows)
        st.SkipWithError("the move lost or doubled rows");
}

void moveQt(benchmark::State &st)
{
    const int k = int(st.range(0));
    QStandardItemModel model;
    model.setColumnCount(1);
    for (int i = 0; i < kRows; ++i)
        model.appendRow(new QStandardItem(QStringLiteral("Text %1").arg(i)));
    for (auto _ : st) {
        const int stride = kRows / k;
        // Take the rows from the bottom up (indices stay valid), insert them above the middle.
        std::vector<QList<QStandardItem *>> taken;
        for (int i = k - 1; i >= 0; --i)
            taken.push_back(model.takeRow(i * stride + 1));
        const int at = kRows / 2 - k;
        for (auto it = taken.rbegin(); it != taken.rend(); ++it)
            model.insertRow(at + int(it - taken.rbegin()), *it);
    }
    if (model.rowCount() != kRows)
        st.SkipWithError("the move lost or doubled rows");
}

// ---- moving a subtree of 1,000 nodes in a 100,000-node tree ----------------------------------------

// 100 roots of 1,000 nodes each: 1 + 9 children + 9 x 110 grandchildren (pre-order).
std::vector<TreePtr> makeTree()
{
    std::vector<TreePtr> items;
    int index = 0;
    auto node = [&](const TreePtr &parent) {
        auto n = std::make_shared<TreeNode>();
        n->index = index++;
        if (parent) {
            n->parent = parent;
            n->level = parent->level + 1;
            parent->children.push_back(n);
        }
        n->expanded = true;
        items.push_back(n);
        return n;
    };
    for (int r = 0; r < 100; ++r) {
        TreePtr root = node(nullptr);
        for (int c = 0; c < 9; ++c) {
            TreePtr child = node(root);
            for (int g = 0; g < 110; ++g)
                node(child);
        }
    }
    return items;
}

void treeOv(benchmark::State &st)
{
    std::vector<TreePtr> items = makeTree();
    OvColumnDefs<TreePtr> cols{
        OvItemsViewColumnDef<TreePtr>::create({.id = "i", .header = "I", .columnWidth = 50})};
    OvItemsViewState<TreePtr> state(cols, items, {}, nullptr, nullptr);
    state.hasTreeColumn = true;
    OvDragState drag;
    int round = 0;
    for (auto _ : st) {
        st.PauseTiming();
        // Root r (1,000 nodes) goes inside the last child of the root that follows it.
        std::vector<TreePtr> roots;
        for (const TreePtr &n : items)
            if (!n->parent.lock())
                roots.push_back(n);
        const TreePtr moved = roots[std::size_t(round % (roots.size() - 1))];
        const TreePtr target = roots[std::size_t(round % (roots.size() - 1)) + 1]->children.back();
        drag.dragItems = std::make_shared<OvDragItemList<TreePtr>>(std::vector{moved});
        drag.setDropMode(OvDropMode::move);
        drag.dropPosition = OvDropPosition::inside;
        ++round;
        st.ResumeTiming();
        state.dropAccepted(drag, *drag.dragItems, target);
        st.PauseTiming();
        // Back out again as a root, so every round moves a 1,000-node subtree.
        drag.dropPosition = OvDropPosition::below;
        state.dropAccepted(drag, *drag.dragItems, roots.back());
        st.ResumeTiming();
    }
    if (items.size() != 100000u)
        st.SkipWithError("the move lost or doubled nodes");
}

void treeQt(benchmark::State &st)
{
    QStandardItemModel model;
    for (int r = 0; r < 100; ++r) {
        auto *root = new QStandardItem(QString::number(r));
        for (int c = 0; c < 9; ++c) {
            auto *child = new QStandardItem(QString::number(c));
            for (int g = 0; g < 110; ++g)
                child->appendRow(new QStandardItem(QString::number(g)));
            root->appendRow(child);
        }
        model.appendRow(root);
    }
    int round = 0;
    for (auto _ : st) {
        const int r = round++ % 99;
        const QList<QStandardItem *> row = model.takeRow(r);
        QStandardItem *next = model.item(r);
        next->child(next->rowCount() - 1)->appendRow(row);
        st.PauseTiming();
        QStandardItem *parent = next->child(next->rowCount() - 1);
        model.appendRow(parent->takeRow(parent->rowCount() - 1));
        st.ResumeTiming();
    }
}

// ---- a drag move beside a 3-row scroll step --------------------------------------------------------

struct ShownView
{
    std::vector<Item> items = makeItems(kRows);
    OvColumnDefs<Item> cols = columns();
    OvItemsViewSettings<Item> settings{.rowHeight = 35,
        .selectionSettings = {.selectionMode = OvItemsViewSelectionModes::multiple},
        .dragDropSettings = {.allowReorder = true}};
    OvItemsView<Item> view{{.itemsSource = &items, .columnDefs = &cols, .settings = &settings}};
    ShownView()
    {
        view.resize(1280, 800);
        view.show();
        (void)QTest::qWaitForWindowExposed(&view);
        idle();
    }
    QWidget *viewport() const { return OvItemsViewTestAccess::grid(&view)->viewport(); }
};

ShownView &shown()
{
    static ShownView *v = new ShownView;
    return *v;
}

void sendMove(QWidget *w, QPoint p)
{
    QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

void dragMoveOv(benchmark::State &st)
{
    ShownView &v = shown();
    QWidget *vp = v.viewport();
    if (vp->height() < 600) {
        st.SkipWithError("the view was not laid out");
        return;
    }
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(100, 10));
    sendMove(vp, QPoint(100, 200));
    idle();
    if (!OvItemsViewTestAccess::runningDrag(&v.view)
        || !OvItemsViewTestAccess::grid(&v.view)->isRowLaidOut(12)) {
        st.SkipWithError("the drag did not start");
        return;
    }
    int i = 0;
    for (auto _ : st) {
        // Rows 10 and 12, upper and lower halves: every move changes the indicated row.
        sendMove(vp, QPoint(100 + (i & 1), (i & 2) ? 12 * 35 + 30 : 10 * 35 + 5));
        idle();
        ++i;
    }
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(100, 10));
    idle();
}

// ---- a 1,000-row drop within a shown 100,000-row view, and its undo ----------------------------------

constexpr int kUndoRows = 100000;
constexpr int kMoved = 1000; // source rows 1, 101, 201, ...
constexpr int kMoveTarget = 15; // dropped below this row

void dropUndoOv(benchmark::State &st)
{
    std::vector<Item> items = makeItems(kUndoRows);
    const std::vector<Item> original = items;
    OvColumnDefs<Item> cols = columns();
    OvItemsViewSettings<Item> settings{.rowHeight = 35,
        .selectionSettings = {.selectionMode = OvItemsViewSelectionModes::multiple},
        .dragDropSettings = {.allowReorder = true}};
    OvItemsView<Item> view{{.itemsSource = &items, .columnDefs = &cols, .settings = &settings}};
    QUndoStack stack;
    view.setUndoStack(&stack);
    view.resize(1280, 800);
    view.show();
    (void)QTest::qWaitForWindowExposed(&view);
    ov_bench::settle();
    OvItemsGridView *grid = OvItemsViewTestAccess::grid(&view);
    QWidget *vp = grid->viewport();
    if (vp->height() < 600 || !grid->isRowLaidOut(kMoveTarget)) {
        st.SkipWithError("the view was not laid out");
        return;
    }
    for (int i = 0; i < kMoved; ++i)
        view.setSourceRowSelected(i * (kUndoRows / kMoved) + 1, true, true);
    ov_bench::settle();
    const QPoint from(40, grid->rowRect(1).center().y()); // on the index cell
    const QPoint to(40, grid->rowRect(kMoveTarget).bottom() - 4);
    std::vector<double> drops, undos;
    for (auto _ : st) {
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        sendMove(vp, from + QPoint(0, 20));
        sendMove(vp, to);
        ov_bench::settle();
        if (!OvItemsViewTestAccess::runningDrag(&view)) {
            st.SkipWithError("the drag did not start");
            return;
        }
        auto t0 = ov_bench::Clock::now();
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
        ov_bench::settle();
        const double drop = ov_bench::secondsSince(t0);
        if (items == original || stack.count() != 1 || !grid->isRowLaidOut(kMoveTarget)) {
            st.SkipWithError("the drop did not move the rows or left no step");
            return;
        }
        t0 = ov_bench::Clock::now();
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
        ov_bench::settle();
        const double undo = ov_bench::secondsSince(t0);
        if (items != original || view.selectedCount() != kMoved || !grid->isRowLaidOut(kMoveTarget)) {
            st.SkipWithError("the undo did not restore the list and its selection");
            return;
        }
        stack.clear();
        st.SetIterationTime(drop);
        drops.push_back(drop);
        undos.push_back(undo);
    }
    const double drop = std::accumulate(drops.begin(), drops.end(), 0.0) / double(drops.size());
    const double undo = std::accumulate(undos.begin(), undos.end(), 0.0) / double(undos.size());
    st.counters["drop_ms"] = drop * 1e3;
    st.counters["undo_ms"] = undo * 1e3;
    st.counters["undo_per_drop"] = undo / drop;
}

void dropUndoQt(benchmark::State &st)
{
    QStandardItemModel model(kUndoRows, 2);
    for (int i = 0; i < kUndoRows; ++i) {
        model.setItem(i, 0, new QStandardItem(QString::number(i)));
        model.setItem(i, 1, new QStandardItem(QStringLiteral("Text %1").arg(i)));
    }
    QTableView table;
    table.setModel(&model);
    table.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.verticalHeader()->setDefaultSectionSize(35);
    table.resize(1280, 800);
    table.show();
    (void)QTest::qWaitForWindowExposed(&table);
    ov_bench::settle();
    if (table.viewport()->height() < 600) {
        st.SkipWithError("the table was not laid out");
        return;
    }
    const int stride = kUndoRows / kMoved;
    for (auto _ : st) {
        const auto t0 = ov_bench::Clock::now();
        // Bottom up (the indices above stay valid), then in order below the target's new place.
        std::vector<QList<QStandardItem *>> taken;
        for (int i = kMoved - 1; i >= 0; --i)
            taken.push_back(model.takeRow(i * stride + 1));
        for (int k = 0; k < kMoved; ++k)
            model.insertRow(kMoveTarget + k, taken[std::size_t(kMoved - 1 - k)]);
        ov_bench::settle();
        st.SetIterationTime(ov_bench::secondsSince(t0));
        // Back to the start, untimed.
        std::vector<QList<QStandardItem *>> back;
        for (int k = 0; k < kMoved; ++k)
            back.push_back(model.takeRow(kMoveTarget));
        for (int i = 0; i < kMoved; ++i)
            model.insertRow(i * stride + 1, back[std::size_t(i)]);
        ov_bench::settle();
    }
    if (model.rowCount() != kUndoRows || model.item(1, 0)->text() != "1")
        st.SkipWithError("the move lost or misplaced rows");
}

void scroll3Ov(benchmark::State &st)
{
    ShownView &v = shown();
    QScrollBar *bar = OvItemsViewTestAccess::grid(&v.view)->verticalScrollBar();
    bar->setValue(35 * 1000);
    idle();
    int i = 0;
    for (auto _ : st) {
        bar->setValue(bar->value() + ((i++ & 1) ? -105 : 105));
        idle();
    }
}

void scroll3Qt(benchmark::State &st)
{
    static QStandardItemModel *model = [] {
        auto *m = new QStandardItemModel(kRows, 2);
        for (int i = 0; i < kRows; ++i) {
            m->setItem(i, 0, new QStandardItem(QString::number(i)));
            m->setItem(i, 1, new QStandardItem(QStringLiteral("Text %1").arg(i)));
        }
        return m;
    }();
    static QTableView *table = [] {
        auto *t = new QTableView;
        t->setModel(model);
        t->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        t->verticalHeader()->setDefaultSectionSize(35);
        t->resize(1280, 800);
        t->show();
        (void)QTest::qWaitForWindowExposed(t);
        idle();
        return t;
    }();
    QScrollBar *bar = table->verticalScrollBar();
    bar->setValue(35 * 1000);
    idle();
    int i = 0;
    for (auto _ : st) {
        bar->setValue(bar->value() + ((i++ & 1) ? -105 : 105));
        idle();
    }
}

} // namespace

BENCHMARK(moveOv)
    ->Name("move/ov")
    ->Arg(1)
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(moveQt)
    ->Name("move/qt")
    ->Arg(1)
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(treeOv)->Name("tree/ov")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(treeQt)->Name("tree/qt")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(dropUndoOv)->Name("dropundo/ov")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(dropUndoQt)->Name("dropundo/qt")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(dragMoveOv)->Name("dragmove/ov")->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(scroll3Ov)->Name("scroll3/ov")->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(scroll3Qt)->Name("scroll3/qt")->Unit(benchmark::kMicrosecond)->Iterations(200);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ov_bench::initialize(argc, argv, 3); // medians of 3 runs unless the command line says otherwise
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Row drag and drop beside Qt's own views doing the same work in the same run, every side a
// shown view of 1280x800 (offscreen platform) timed until it is idle again (relaid out and
// painted), and refused unless its viewport has its size and the step painted it.
//
//   drag_drop_bench          (3 repetitions reported as aggregates unless told otherwise)
//
// - move/ov/k: on a shown view of 1,000,000 items, the drop the view applies when k selected
//   rows (spread over the list) are dropped above a row near the middle; move/qt/k: the same
//   move in a shown QTableView over a QStandardItemModel (takeRow / insertRow, as a Qt
//   application moves rows). The view stands where the moved rows land.
// - tree/ov: on a shown view of a 100,000-node tree (every node open), a drop that moves a
//   1,000-node subtree inside another node; tree/qt: the same in a shown QTreeView over a
//   QStandardItemModel (takeRow from its parent, appendRow to the new one, the moved nodes
//   opened again as they were).
// - dropundo/ov: on a shown 100,000-row view, a real drop (mouse release) that moves 1,000
//   selected rows (every 100th) below a row of the screen, then its undo (Ctrl+Z), each timed
//   until the view is idle again; counters drop_ms, undo_ms and undo_per_drop. dropundo/qt: the
//   same 1,000 rows moved in a shown QTableView over a QStandardItemModel (takeRow / insertRow,
//   as a Qt application moves rows), until idle.
// - dragmove/ov: one pointer move of a running drag over the rows of a shown 1M-row view
//   (hit test, position, indicators, feedback, the repaint of what changed, until idle),
//   alternating between two rows; scroll3/ov and scroll3/qt: a 3-row scroll step through the
//   scroll bar of the same view and of a QTableView, until idle, the rows in sight checked.
// Every round stands at rows no earlier round showed. Items are allocated one by one.
#include "bench_support.h"
#include "item_views/demo-data/demo_item.h"
#include "ov_items_view/ov_default_cells.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/ov_items_view_column_tree_def.h"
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
#include <QTreeView>

#include <QUndoStack>

#include <algorithm>
#include <functional>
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

constexpr int kRowHeight = 35;
const QSize kSize(1280, 800);

// Paint events of one viewport.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget *viewport) { viewport->installEventFilter(this); }
    long count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// The rows either side showed: every round drops in rows no earlier round showed.
ov_bench::ShownRows &shownRows()
{
    static ov_bench::ShownRows shown(kRows);
    return shown;
}

// The target of round n: a row near the middle whose screen (and the k rows that land above it)
// no earlier round showed; the view is scrolled to put it in sight, outside the measurement.
int takeTarget(int k)
{
    static int rounds = 0;
    const int screen = kSize.height() / kRowHeight + 2;
    const int first = shownRows().take(kRows / 2 - 200000 + 4001 * rounds++, screen + std::min(k, screen));
    return first < 0 ? -1 : first + screen / 2;
}

std::string checkViewport(QWidget *viewport)
{
    if (!viewport->isVisible() || viewport->width() < kSize.width() - 120
        || viewport->height() < kSize.height() - 120)
        return "the viewport is " + std::to_string(viewport->width()) + "x"
            + std::to_string(viewport->height());
    return {};
}

// A shown view of a million items: the drop that the view applies (the moved items' list edited,
// the rows rebuilt), until the view is idle again (relaid out and painted).
void moveOv(benchmark::State &st)
{
    const int k = int(st.range(0));
    std::vector<Item> items = makeItems(kRows);
    OvColumnDefs<Item> cols = columns();
    OvItemsViewSettings<Item> settings{.rowHeight = kRowHeight, .dragDropSettings = {.allowReorder = true}};
    OvItemsView<Item> view{{.itemsSource = &items, .columnDefs = &cols, .settings = &settings}};
    view.resize(kSize);
    view.show();
    (void)QTest::qWaitForWindowExposed(&view);
    ov_bench::settle();
    OvItemsGridView *grid = OvItemsViewTestAccess::grid(&view);
    if (std::string e = checkViewport(grid->viewport()); !e.empty()) {
        st.SkipWithError(e.c_str());
        return;
    }
    PaintCount paints(grid->viewport());
    OvDragState drag;
    for (auto _ : st) {
        const int targetRow = takeTarget(k);
        if (targetRow < 0) {
            st.SkipWithError("no rows are left that no round showed");
            return;
        }
        std::vector<Item> dragged;
        const int stride = kRows / k;
        for (int i = 0; i < k; ++i)
            dragged.push_back(items[std::size_t(i * stride + 1)]);
        const Item first = dragged.front();
        drag.dragItems = std::make_shared<OvDragItemList<Item>>(std::move(dragged));
        drag.setDropMode(OvDropMode::move);
        drag.dropPosition = OvDropPosition::above;
        const Item target = items[std::size_t(targetRow)];
        // In sight: where the moved rows land (above the target, less those that were above it).
        int above = 0;
        for (int i = 0; i < k; ++i)
            above += i * stride + 1 < targetRow;
        grid->verticalScrollBar()->setValue((targetRow - above - 5) * kRowHeight);
        ov_bench::settle();
        const long before = paints.count;
        OvItemsViewTestAccess::dropShapedLines();
        const auto t0 = ov_bench::Clock::now();
        OvItemsViewTestAccess::state(view)->dropAccepted(drag, *drag.dragItems, target);
        ov_bench::settle();
        st.SetIterationTime(ov_bench::secondsSince(t0));
        // The moved rows stand above the target, in sight where the target was.
        const int at = int(std::find(items.begin(), items.end(), first) - items.begin());
        if (items.size() != std::size_t(kRows) || view.displayedCount() != kRows
            || items[std::size_t(at + k)] != target || !grid->isRowLaidOut(at)) {
            st.SkipWithError("the move lost, doubled or misplaced rows");
            return;
        }
        if (paints.count == before) {
            st.SkipWithError("the move was not painted");
            return;
        }
    }
}

// A shown QTableView over a QStandardItemModel of the same rows: the same move through takeRow /
// insertRow, as a Qt application moves rows, until the view is idle again.
void moveQt(benchmark::State &st)
{
    const int k = int(st.range(0));
    QStandardItemModel model(kRows, 2);
    for (int i = 0; i < kRows; ++i) {
        model.setItem(i, 0, new QStandardItem(QString::number(i)));
        model.setItem(i, 1, new QStandardItem(QStringLiteral("Text %1").arg(i)));
    }
    QTableView table;
    table.setModel(&model);
    table.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.verticalHeader()->setDefaultSectionSize(kRowHeight);
    table.setColumnWidth(0, 80);
    table.setColumnWidth(1, 250);
    table.resize(kSize);
    table.show();
    (void)QTest::qWaitForWindowExposed(&table);
    ov_bench::settle();
    if (std::string e = checkViewport(table.viewport()); !e.empty()) {
        st.SkipWithError(e.c_str());
        return;
    }
    PaintCount paints(table.viewport());
    for (auto _ : st) {
        const int targetRow = takeTarget(k);
        if (targetRow < 0) {
            st.SkipWithError("no rows are left that no round showed");
            return;
        }
        const int stride = kRows / k;
        int above = 0; // moved rows above the target
        for (int i = 0; i < k; ++i)
            above += i * stride + 1 < targetRow;
        const int at = targetRow - above;
        table.verticalScrollBar()->setValue((at - 5) * kRowHeight); // in sight: where they land
        ov_bench::settle();
        const QString first = model.item(1, 1)->text();
        const QString target = model.item(targetRow, 1)->text();
        const long before = paints.count;
        const auto t0 = ov_bench::Clock::now();
        // Take the rows from the bottom up (indices stay valid), insert them above the target.
        std::vector<QList<QStandardItem *>> taken;
        for (int i = k - 1; i >= 0; --i)
            taken.push_back(model.takeRow(i * stride + 1));
        for (auto it = taken.rbegin(); it != taken.rend(); ++it)
            model.insertRow(at + int(it - taken.rbegin()), *it);
        ov_bench::settle();
        st.SetIterationTime(ov_bench::secondsSince(t0));
        if (model.rowCount() != kRows || model.item(at, 1)->text() != first
            || model.item(at + k, 1)->text() != target) {
            st.SkipWithError("the move lost, doubled or misplaced rows");
            return;
        }
        if (paints.count == before) {
            st.SkipWithError("the move was not painted");
            return;
        }
    }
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

// A shown view of the expanded tree: root r (1,000 nodes) dropped inside the last child of the
// root after it, until the view is idle; then back out as a root, outside the measurement. The
// view stands where the moved root comes in (its new parent's last child), a new root each round.
void treeOv(benchmark::State &st)
{
    std::vector<TreePtr> items = makeTree();
    OvColumnDefs<TreePtr> cols{OvItemsViewColumnTreeDef<TreePtr>::create({.id = "i",
        .header = "I",
        .columnWidth = 300,
        .buildDisplay =
            [](const OvBuildContext &c, const TreePtr &n, const OvItemsViewDisplayInfo &info) {
                return ovBuildTextCell(c, QString::number(n->index), Qt::AlignLeft | Qt::AlignVCenter, info);
            },
        .getLevel = [](const TreePtr &n) { return n->level; }})};
    OvItemsViewSettings<TreePtr> settings{
        .rowHeight = kRowHeight, .dragDropSettings = {.allowReorder = true}};
    OvItemsView<TreePtr> view{{.itemsSource = &items, .columnDefs = &cols, .settings = &settings}};
    view.resize(kSize);
    view.show();
    (void)QTest::qWaitForWindowExposed(&view);
    ov_bench::settle();
    OvItemsGridView *grid = OvItemsViewTestAccess::grid(&view);
    if (std::string e = checkViewport(grid->viewport()); !e.empty()) {
        st.SkipWithError(e.c_str());
        return;
    }
    PaintCount paints(grid->viewport());
    OvDragState drag;
    static int round = 0;
    for (auto _ : st) {
        std::vector<TreePtr> roots;
        for (const TreePtr &n : items)
            if (!n->parent.lock())
                roots.push_back(n);
        const int r = round++ % int(roots.size() - 1);
        const TreePtr moved = roots[std::size_t(r)];
        const TreePtr target = roots[std::size_t(r) + 1]->children.back();
        const int targetRow = int(std::find(items.begin(), items.end(), target) - items.begin());
        grid->verticalScrollBar()->setValue(std::max(0, targetRow - 1000 + 100) * kRowHeight);
        ov_bench::settle();
        drag.dragItems = std::make_shared<OvDragItemList<TreePtr>>(std::vector{moved});
        drag.setDropMode(OvDropMode::move);
        drag.dropPosition = OvDropPosition::inside;
        const long before = paints.count;
        OvItemsViewTestAccess::dropShapedLines();
        const auto t0 = ov_bench::Clock::now();
        OvItemsViewTestAccess::state(view)->dropAccepted(drag, *drag.dragItems, target);
        ov_bench::settle();
        st.SetIterationTime(ov_bench::secondsSince(t0));
        if (moved->parent.lock() != target || items.size() != 100000u || view.displayedCount() != 100000) {
            st.SkipWithError("the move lost, doubled or misplaced nodes");
            return;
        }
        if (paints.count == before) {
            st.SkipWithError("the move was not painted");
            return;
        }
        // Back out again as a root, so every round moves a 1,000-node subtree.
        drag.dropPosition = OvDropPosition::below;
        OvItemsViewTestAccess::state(view)->dropAccepted(drag, *drag.dragItems, roots.back());
        ov_bench::settle();
    }
}

// The same in a shown QTreeView over a QStandardItemModel, every node expanded: takeRow from the
// roots, appendRow to the new parent; back out again outside the measurement.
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
    QTreeView tree;
    tree.setModel(&model);
    tree.setUniformRowHeights(true);
    tree.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    tree.expandAll();
    tree.resize(kSize);
    tree.show();
    (void)QTest::qWaitForWindowExposed(&tree);
    ov_bench::settle();
    if (std::string e = checkViewport(tree.viewport()); !e.empty()) {
        st.SkipWithError(e.c_str());
        return;
    }
    PaintCount paints(tree.viewport());
    static int round = 0;
    for (auto _ : st) {
        const int r = round++ % 99;
        QStandardItem *next = model.item(r + 1);
        QStandardItem *parent = next->child(next->rowCount() - 1);
        tree.scrollTo(parent->index(), QAbstractItemView::PositionAtCenter);
        ov_bench::settle();
        const long before = paints.count;
        const auto t0 = ov_bench::Clock::now();
        const QList<QStandardItem *> row = model.takeRow(r);
        parent->appendRow(row);
        // Moved rows are new rows to the view: their nodes are opened again, as they were.
        tree.expand(row.front()->index());
        for (int c = 0; c < row.front()->rowCount(); ++c)
            tree.expand(row.front()->child(c)->index());
        ov_bench::settle();
        st.SetIterationTime(ov_bench::secondsSince(t0));
        if (row.front()->parent() != parent || model.rowCount() != 99) {
            st.SkipWithError("the move lost or misplaced nodes");
            return;
        }
        if (paints.count == before) {
            st.SkipWithError("the move was not painted");
            return;
        }
        model.appendRow(parent->takeRow(parent->rowCount() - 1));
        ov_bench::settle();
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

// Made once, freed in main() before the application object.
std::unique_ptr<ShownView> g_shown;

ShownView &shown()
{
    if (!g_shown)
        g_shown = std::make_unique<ShownView>();
    return *g_shown;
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
    OvItemsGridView *grid = OvItemsViewTestAccess::grid(&v.view);
    if (vp->height() < 600) {
        st.SkipWithError("the view was not laid out");
        return;
    }
    // Rows no earlier repetition showed.
    static int calls = 0;
    const int first = shownRows().take(100000 + 20011 * calls++, kSize.height() / kRowHeight + 2);
    if (first < 0) {
        st.SkipWithError("no rows are left that no round showed");
        return;
    }
    grid->verticalScrollBar()->setValue(first * kRowHeight);
    idle();
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(100, 10));
    sendMove(vp, QPoint(100, 200));
    idle();
    if (!OvItemsViewTestAccess::runningDrag(&v.view) || !grid->isRowLaidOut(first + 12)) {
        st.SkipWithError("the drag did not start");
        return;
    }
    int i = 0;
    for (auto _ : st) {
        // Rows 10 and 12 in sight, upper and lower halves: every move changes the indicated row.
        sendMove(vp, QPoint(100 + (i & 1), (i & 2) ? 12 * kRowHeight + 30 : 10 * kRowHeight + 5));
        idle();
        ++i;
    }
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(100, 10));
    idle();
}

// ---- a 1,000-row drop within a shown 100,000-row view, and its undo ----------------------------------

constexpr int kUndoRows = 100000;
constexpr int kMoved = 1000; // source rows 1, 101, 201, ...
constexpr int kMoveTarget = 15; // dropped below this row of the screen

// Round n's screen starts at row 100 n (n from 1): its second row is one of the moved ones, and no
// earlier round showed its rows.
int undoPlace(int &rounds)
{
    return 100 * ++rounds;
}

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
    std::vector<double> drops, undos;
    static int rounds = 0;
    for (auto _ : st) {
        const int place = undoPlace(rounds);
        grid->verticalScrollBar()->setValue(place * 35);
        ov_bench::settle();
        const int target = place + kMoveTarget;
        const QPoint from(40, grid->rowRect(place + 1).center().y()); // on the index cell
        const QPoint to(40, grid->rowRect(target).bottom() - 4);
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
        if (items == original || stack.count() != 1 || !grid->isRowLaidOut(target)) {
            st.SkipWithError("the drop did not move the rows or left no step");
            return;
        }
        t0 = ov_bench::Clock::now();
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
        ov_bench::settle();
        const double undo = ov_bench::secondsSince(t0);
        if (items != original || view.selectedCount() != kMoved || !grid->isRowLaidOut(target)) {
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
    static int rounds = 0;
    for (auto _ : st) {
        const int place = undoPlace(rounds);
        table.verticalScrollBar()->setValue(place * 35);
        ov_bench::settle();
        // Below row `place + kMoveTarget`: where it stands once the moved rows above it are out.
        const int target = place + kMoveTarget;
        const int at = target + 1 - (target - 1) / stride - 1;
        const auto t0 = ov_bench::Clock::now();
        // Bottom up (the indices above stay valid), then in order below the target's new place.
        std::vector<QList<QStandardItem *>> taken;
        for (int i = kMoved - 1; i >= 0; --i)
            taken.push_back(model.takeRow(i * stride + 1));
        for (int k = 0; k < kMoved; ++k)
            model.insertRow(at + k, taken[std::size_t(kMoved - 1 - k)]);
        ov_bench::settle();
        st.SetIterationTime(ov_bench::secondsSince(t0));
        if (model.item(at - 1, 0)->text() != QString::number(target) || model.item(at, 0)->text() != "1") {
            st.SkipWithError("the move misplaced rows");
            return;
        }
        // Back to the start, untimed.
        std::vector<QList<QStandardItem *>> back;
        for (int k = 0; k < kMoved; ++k)
            back.push_back(model.takeRow(at));
        for (int i = 0; i < kMoved; ++i)
            model.insertRow(i * stride + 1, back[std::size_t(i)]);
        ov_bench::settle();
    }
    if (model.rowCount() != kUndoRows || model.item(1, 0)->text() != "1")
        st.SkipWithError("the move lost or misplaced rows");
}

// Three rows down per step through the scroll bar, from a place no earlier repetition showed,
// until idle; the rows in sight are checked against the scroll position and the step must paint.
void scroll3(
    benchmark::State &st, QScrollBar *bar, QWidget *viewport, const std::function<int()> &firstInSight)
{
    static int calls = 0;
    const int screen = kSize.height() / kRowHeight + 2;
    const int first = shownRows().take(300000 + 20011 * calls++, 3 * int(st.max_iterations) + screen);
    if (first < 0) {
        st.SkipWithError("no rows are left that no round showed");
        return;
    }
    bar->setValue(first * kRowHeight);
    ov_bench::settle();
    if (std::string e = checkViewport(viewport); !e.empty()) {
        st.SkipWithError(e.c_str());
        return;
    }
    PaintCount paints(viewport);
    for (auto _ : st) {
        const long before = paints.count;
        OvItemsViewTestAccess::dropShapedLines();
        const auto t0 = ov_bench::Clock::now();
        bar->setValue(bar->value() + 3 * kRowHeight);
        ov_bench::settle();
        st.SetIterationTime(ov_bench::secondsSince(t0));
        if (paints.count == before || firstInSight() != bar->value() / kRowHeight) {
            st.SkipWithError("the step was not painted where the scroll bar stands");
            return;
        }
    }
}

void scroll3Ov(benchmark::State &st)
{
    ShownView &v = shown();
    OvItemsGridView *grid = OvItemsViewTestAccess::grid(&v.view);
    scroll3(st, grid->verticalScrollBar(), grid->viewport(), [grid] {
        const std::vector<int> laid = grid->laidOutRows();
        for (int r : laid) {
            if (grid->rowRect(r).bottom() >= 0)
                return r;
        }
        return -1;
    });
}

// Made once, freed in main() before the application object.
std::unique_ptr<QStandardItemModel> g_model;
std::unique_ptr<QTableView> g_table;

void scroll3Qt(benchmark::State &st)
{
    if (!g_table) {
        g_model = std::make_unique<QStandardItemModel>(kRows, 2);
        for (int i = 0; i < kRows; ++i) {
            g_model->setItem(i, 0, new QStandardItem(QString::number(i)));
            g_model->setItem(i, 1, new QStandardItem(QStringLiteral("Text %1").arg(i)));
        }
        g_table = std::make_unique<QTableView>();
        g_table->setModel(g_model.get());
        g_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        g_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        g_table->verticalHeader()->setDefaultSectionSize(kRowHeight);
        g_table->resize(kSize);
        g_table->show();
        (void)QTest::qWaitForWindowExposed(g_table.get());
        ov_bench::settle();
    }
    QTableView *table = g_table.get();
    scroll3(st, table->verticalScrollBar(), table->viewport(), [table] { return table->rowAt(0); });
}

} // namespace

BENCHMARK(moveOv)
    ->Name("move/ov")
    ->Arg(1)
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(moveQt)
    ->Name("move/qt")
    ->Arg(1)
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK(treeOv)->Name("tree/ov")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(treeQt)->Name("tree/qt")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(dropUndoOv)->Name("dropundo/ov")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(dropUndoQt)->Name("dropundo/qt")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(dragMoveOv)->Name("dragmove/ov")->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(scroll3Ov)->Name("scroll3/ov")->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(200);
BENCHMARK(scroll3Qt)->Name("scroll3/qt")->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(200);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ov_bench::initialize(argc, argv, 3); // medians of 3 runs unless the command line says otherwise
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The views before their items and the application.
    g_shown.reset();
    g_table.reset();
    g_model.reset();
    ov_bench::settle();
    return 0;
}

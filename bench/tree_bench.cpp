// A collapsed tree of 1,010,100 nodes (100 roots x 100 children x 100 grandchildren, each row
// its own height) in OvItemsView beside Qt's QTreeView over the same nodes, in the same run,
// in a 1280x800 window (offscreen platform).
//
//   tree_bench --benchmark_out=tree.json --benchmark_out_format=json
//   python3 bench/summarize.py tree.json
//
// - FirstPaint: the view made over the collapsed tree, shown, and run until idle: everything
//   up to the first painted frame of the top rows.
// - ExpandRoot: a root in sight whose children were never shown (a view made fresh for every
//   round and scrolled to put a new root third in sight, outside the measurement) expanded:
//   ours by a click on its chevron, QTreeView by expand(); the step ends when the event loop is
//   idle, so the new rows are painted.
// - ExpandAll: every node opened at once (ours: the flags set, then refreshFilter(); Qt:
//   expandAll()), the case where no collapsed node can be stepped over; each round from
//   another scroll offset, so it shows other rows.
// A first paint shows the top of the tree; every measured step starts without the lines an
// earlier one shaped (our grid keeps them across rows and views).
//
// What makes a figure count: each view is laid out before a step is measured; afterwards the
// bench checks the viewport's size, that the rows in sight are those the offset calls for with
// their own heights,
// that the scroll range is the roots' total height, and that the step painted the viewport;
// otherwise the figure is refused with SkipWithError. The Qt peer is set up as an application
// would: a small QAbstractItemModel over the same nodes, per-pixel scrolling, each row's height
// given as its size hint and setUniformRowHeights(false). Nodes are allocated one by one.
// Without --benchmark_repetitions the run uses five repetitions and reports their aggregates;
// one screenshot of each side goes to /tmp/tree-bench-<side>.png.
#include "bench_support.h"
#include "ov_items_view/ov_default_cells.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/ov_items_view_column_tree_def.h"
#include "ov_items_view/private/testing/ov_items_view_test_access.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using ov_bench::Clock;
using ov_bench::secondsSince;
using ov_bench::settle;

struct TreeNode : OvItemsViewTreeItem<TreeNode>
{
    QString text;
    int index = 0; // pre-order number
    int row = 0; // among its siblings
    int height = 0;
};
using Node = std::shared_ptr<TreeNode>;

constexpr int kRoots = 100;
constexpr int kChildren = 100;
constexpr int kGrandChildren = 100;
const QSize kSize(1280, 800);
constexpr int kTextWidth = 400;
constexpr int kIndexWidth = 100;

int heightOf(int index)
{
    return 36 + 8 * int((unsigned(index) * 2654435761u >> 16) % 3); // 36, 44 or 52 px, scattered
}

struct TreeData
{
    std::vector<Node> all; // pre-order, as the view takes it
    std::vector<Node> roots;
};

TreeData &tree()
{
    static TreeData data = [] {
        TreeData d;
        d.all.reserve(std::size_t(kRoots) * (1 + kChildren * (1 + kGrandChildren)));
        int index = 0;
        auto add = [&](const Node &parent, int level, int row) {
            auto n = std::make_shared<TreeNode>();
            n->level = level;
            n->row = row;
            n->index = index++;
            n->height = heightOf(n->index);
            n->text = QStringLiteral("Node ") + QString::number(n->index);
            if (parent) {
                n->parent = parent;
                parent->children.push_back(n);
            }
            d.all.push_back(n);
            return n;
        };
        for (int r = 0; r < kRoots; ++r) {
            Node root = add(nullptr, 0, r);
            d.roots.push_back(root);
            for (int c = 0; c < kChildren; ++c) {
                Node child = add(root, 1, c);
                for (int g = 0; g < kGrandChildren; ++g)
                    add(child, 2, g);
            }
        }
        return d;
    }();
    return data;
}

void collapseAll()
{
    for (const Node &n : tree().all)
        n->expanded = false;
}

qint64 rootsHeight()
{
    qint64 total = 0;
    for (const Node &r : tree().roots)
        total += r->height;
    return total;
}

// Receivers of paint events while recording: a step counts only when it painted the viewport.
class PaintRecorder : public QObject
{
public:
    void start() { m_receivers.clear(); }
    bool painted(const QWidget *viewport) const
    {
        return std::any_of(m_receivers.begin(), m_receivers.end(), [viewport](const QObject *o) {
            for (; o; o = o->parent()) {
                if (o == viewport)
                    return true;
            }
            return false;
        });
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_receivers.push_back(receiver);
        return false;
    }

private:
    std::vector<QObject *> m_receivers;
};

PaintRecorder *paints = nullptr; // installed on the application in main()

void shootOnce(QWidget &w, const char *side)
{
    static std::vector<std::string> done;
    if (std::find(done.begin(), done.end(), side) != done.end())
        return;
    done.emplace_back(side);
    w.grab().save(QStringLiteral("/tmp/tree-bench-%1.png").arg(QString::fromLatin1(side)));
}

// ---- our side ------------------------------------------------------------------------------------

struct Ours
{
    Ours()
    {
        columns = {
            OvItemsViewColumnTreeDef<Node>::create({
                .id = "text",
                .header = "Text",
                .columnWidth = kTextWidth,
                .buildDisplay =
                    [](const OvBuildContext &c, const Node &n, const OvItemsViewDisplayInfo &i) {
                        return ovBuildTextCell(c, n->text, Qt::AlignLeft | Qt::AlignVCenter, i);
                    },
                .getLevel = [](const Node &n) { return n->level; },
            }),
            OvItemsViewColumnDef<Node>::create({.id = "index",
                .header = "Index",
                .columnWidth = kIndexWidth,
                .getDisplayValue = [](const Node &n) -> OvValue { return n->index; }}),
        };
        settings.getRowHeight = [](const Node &n) { return double(n->height); };
    }
    void build()
    {
        view = std::make_unique<OvItemsView<Node>>(OvItemsView<Node>::Args{
            .itemsSource = &tree().all, .columnDefs = &columns, .settings = &settings});
        view->resize(kSize);
        view->show();
        settle();
    }
    ~Ours()
    {
        view.reset();
        settle();
    }
    QWidget *viewport() const { return OvItemsViewTestAccess::grid(view.get())->viewport(); }
    int displayedCount() const { return OvItemsViewTestAccess::core(view.get())->pipeline.displayedCount(); }

    // Empty when the view shows the collapsed tree as it should, with displayed row `firstRow`
    // at the top.
    std::string check(int expectedRows, int firstRow = 0) const
    {
        OvItemsGridView *grid = OvItemsViewTestAccess::grid(view.get());
        if (!grid || !grid->viewport()->isVisible())
            return "our grid is not shown";
        const QSize vp = grid->viewport()->size();
        if (vp.width() < kSize.width() - 40 || vp.height() < kSize.height() - 120)
            return "our viewport is " + std::to_string(vp.width()) + "x" + std::to_string(vp.height());
        if (displayedCount() != expectedRows)
            return "our view shows " + std::to_string(displayedCount()) + " rows, expected "
                + std::to_string(expectedRows);
        const std::vector<int> laid = grid->laidOutRows();
        // At an offset on a row's top the layout also places the row that ends there.
        if (laid.empty() || laid.front() < firstRow - 1 || laid.front() > firstRow
            || laid.size() < std::size_t(vp.height() / 52))
            return "our grid did not lay out the rows from " + std::to_string(firstRow) + " (laid out "
                + std::to_string(laid.empty() ? -1 : laid.front()) + ", " + std::to_string(laid.size())
                + " rows)";
        const OvItemsViewCore *core = OvItemsViewTestAccess::core(view.get());
        for (int r : {firstRow, firstRow + 1, firstRow + 2}) {
            if (core->pipeline.geometry.height(r)
                != tree().all[std::size_t(core->pipeline.sourceRow(r))]->height)
                return "our row " + std::to_string(r) + " does not have its node's height";
        }
        if (expectedRows == kRoots
            && grid->verticalScrollBar()->maximum() != int(rootsHeight()) - vp.height())
            return "our scroll range is " + std::to_string(grid->verticalScrollBar()->maximum())
                + ", expected " + std::to_string(rootsHeight() - vp.height());
        return {};
    }

    OvColumnDefs<Node> columns;
    OvItemsViewSettings<Node> settings;
    std::unique_ptr<OvItemsView<Node>> view;
};

// ---- Qt's side -----------------------------------------------------------------------------------

class TreeModel : public QAbstractItemModel
{
public:
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override
    {
        const std::vector<Node> &list = parent.isValid() ? node(parent)->children : tree().roots;
        if (row < 0 || row >= int(list.size()) || column < 0 || column >= 2)
            return {};
        return createIndex(row, column, list[std::size_t(row)].get());
    }
    QModelIndex parent(const QModelIndex &child) const override
    {
        if (!child.isValid())
            return {};
        const Node p = node(child)->parent.lock();
        return p ? createIndex(p->row, 0, p.get()) : QModelIndex();
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        if (parent.column() > 0)
            return 0;
        return int(parent.isValid() ? node(parent)->children.size() : tree().roots.size());
    }
    int columnCount(const QModelIndex & = {}) const override { return 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const TreeNode *n = node(index);
        switch (role) {
        case Qt::DisplayRole:
            return index.column() == 0 ? n->text : QString::number(n->index);
        case Qt::SizeHintRole:
            return QSize(-1, n->height);
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return section == 0 ? QStringLiteral("Text") : QStringLiteral("Index");
        return {};
    }

private:
    static TreeNode *node(const QModelIndex &i) { return static_cast<TreeNode *>(i.internalPointer()); }
};

struct QtSide
{
    void build()
    {
        view = std::make_unique<QTreeView>();
        view->setUniformRowHeights(false); // every row has its own height
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setModel(&model);
        view->header()->setStretchLastSection(false);
        view->header()->resizeSection(0, kTextWidth);
        view->header()->resizeSection(1, kIndexWidth);
        view->resize(kSize);
        view->show();
        settle();
    }
    ~QtSide()
    {
        view.reset();
        settle();
    }
    QWidget *viewport() const { return view->viewport(); }

    // Empty when the view shows the tree as it should, with `top` (default the first root) at
    // the top.
    std::string check(bool rootExpanded, const TreeNode *top = nullptr) const
    {
        const QSize vp = view->viewport()->size();
        if (!view->viewport()->isVisible() || vp.width() < kSize.width() - 40
            || vp.height() < kSize.height() - 120)
            return "the tree view's viewport is " + std::to_string(vp.width()) + "x"
                + std::to_string(vp.height());
        if (!top)
            top = tree().roots[0].get();
        const QModelIndex first = view->indexAt(QPoint(5, 1));
        if (!first.isValid() || first.internalPointer() != top
            || view->visualRect(first).height() != top->height)
            return "QTreeView does not show node " + std::to_string(top->index)
                + " with its height at the top";
        if (!rootExpanded && view->verticalScrollBar()->maximum() != int(rootsHeight()) - vp.height())
            return "QTreeView's scroll range is " + std::to_string(view->verticalScrollBar()->maximum());
        return {};
    }

    TreeModel model;
    std::unique_ptr<QTreeView> view;
};

// ---- figures -------------------------------------------------------------------------------------

template <class Side> void firstPaint(benchmark::State &state)
{
    tree();
    collapseAll();
    for (auto _ : state) {
        auto side = std::make_unique<Side>();
        paints->start();
        // A first paint shows the top of the tree: every one starts without the lines an
        // earlier one shaped, as in a fresh process (first_view_bench times one).
        OvItemsViewTestAccess::dropShapedLines();
        const Clock::time_point t0 = Clock::now();
        side->build();
        const double t = secondsSince(t0);
        std::string error;
        if constexpr (std::is_same_v<Side, Ours>)
            error = side->check(kRoots);
        else
            error = side->check(false);
        if (error.empty() && !paints->painted(side->viewport()))
            error = "the viewport was not painted";
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        shootOnce(*side->view, std::is_same_v<Side, Ours> ? "ours" : "qtree");
        state.SetIterationTime(t);
        state.PauseTiming();
        side.reset();
        state.ResumeTiming();
    }
}

// The top of root `r` in the collapsed tree.
qint64 rootTop(int r)
{
    qint64 top = 0;
    for (int i = 0; i < r; ++i)
        top += tree().roots[std::size_t(i)]->height;
    return top;
}

// Every round expands a root whose children no earlier round showed, scrolled to the third row
// in sight (outside the measurement): roots 2 to 80 fit there.
int nextExpandedRoot()
{
    static int next = 2;
    return next <= 80 ? next++ : -1;
}

template <class Side> void expandRoot(benchmark::State &state)
{
    tree();
    for (auto _ : state) {
        state.PauseTiming();
        collapseAll();
        auto side = std::make_unique<Side>();
        side->build();
        const int r = nextExpandedRoot();
        if (r < 0) {
            state.SkipWithError("no root is left whose children no round showed");
            break;
        }
        const int offset = int(rootTop(r - 2));
        if constexpr (std::is_same_v<Side, Ours>)
            OvItemsViewTestAccess::grid(side->view.get())->verticalScrollBar()->setValue(offset);
        else
            side->view->verticalScrollBar()->setValue(offset);
        settle();
        state.ResumeTiming();
        std::string error;
        if constexpr (std::is_same_v<Side, Ours>)
            error = side->check(kRoots, r - 2);
        else
            error = side->check(false, tree().roots[std::size_t(r - 2)].get());
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        const Node root = tree().roots[std::size_t(r)];
        paints->start();
        OvItemsViewTestAccess::dropShapedLines(); // only lines of this step count
        double t = 0;
        if constexpr (std::is_same_v<Side, Ours>) {
            const int top = int(rootTop(r)) - offset;
            const int h = root->height;
            // The chevron: 22 px, 10 px from the cell's left at level 0, centred vertically.
            const QPoint chevron(10 + 11, top + h / 2);
            QWidget *window = side->viewport()->window();
            const Clock::time_point t0 = Clock::now();
            QTest::mouseClick(
                window->windowHandle(), Qt::LeftButton, {}, side->viewport()->mapTo(window, chevron));
            settle();
            t = secondsSince(t0);
            if (side->displayedCount() != kRoots + kChildren || !root->expanded)
                error = "our root did not expand";
            else
                error = side->check(kRoots + kChildren, r - 2);
        } else {
            const QModelIndex index = side->model.index(r, 0);
            const Clock::time_point t0 = Clock::now();
            side->view->expand(index);
            settle();
            t = secondsSince(t0);
            const QModelIndex child = side->model.index(0, 0, index);
            if (!side->view->isExpanded(index) || !side->view->visualRect(child).isValid())
                error = "QTreeView did not expand the root";
            else
                error = side->check(true, tree().roots[std::size_t(r - 2)].get());
        }
        if (error.empty() && !paints->painted(side->viewport()))
            error = "the viewport was not painted";
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        shootOnce(*side->view, std::is_same_v<Side, Ours> ? "ours-expanded" : "qtree-expanded");
        state.SetIterationTime(t);
        state.PauseTiming();
        side.reset();
        collapseAll();
        state.ResumeTiming();
    }
}

// Every node opened at once on a shown view of the collapsed tree: ours by the application
// setting the flags (outside the measurement) and calling refreshFilter(), QTreeView by
// expandAll(). No row is jumped over here: the full pass tests each of the 1,010,100 rows.
// Each round starts scrolled down to another root (outside the measurement): both views keep
// the scroll offset, so the expanded tree shows other rows each round (for each side, 24 rows
// apart, more than a screen).
template <class Side> void expandAll(benchmark::State &state)
{
    TreeData &t = tree();
    static int rounds[2];
    for (auto _ : state) {
        state.PauseTiming();
        collapseAll();
        auto side = std::make_unique<Side>();
        side->build();
        const int firstRoot = 1 + 24 * rounds[std::is_same_v<Side, Ours>]++;
        if (firstRoot > 80) {
            state.SkipWithError("no place is left that no round showed");
            break;
        }
        const int offset = int(rootTop(firstRoot));
        QScrollBar *bar = nullptr;
        if constexpr (std::is_same_v<Side, Ours>)
            bar = OvItemsViewTestAccess::grid(side->view.get())->verticalScrollBar();
        else
            bar = side->view->verticalScrollBar();
        bar->setValue(offset);
        settle();
        // The node at that offset once every node is open: the pre-order rows and their heights.
        int expectedTop = 0;
        for (qint64 y = 0; y + t.all[std::size_t(expectedTop)]->height <= offset; ++expectedTop)
            y += t.all[std::size_t(expectedTop)]->height;
        state.ResumeTiming();
        std::string error;
        if constexpr (std::is_same_v<Side, Ours>)
            error = side->check(kRoots, firstRoot);
        else
            error = side->check(false, tree().roots[std::size_t(firstRoot)].get());
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        paints->start();
        OvItemsViewTestAccess::dropShapedLines(); // only lines of this step count
        double seconds = 0;
        if constexpr (std::is_same_v<Side, Ours>) {
            state.PauseTiming();
            for (const Node &n : t.all)
                n->expanded = !n->children.empty();
            state.ResumeTiming();
            const Clock::time_point t0 = Clock::now();
            side->view->refreshFilter();
            settle();
            seconds = secondsSince(t0);
            error = side->check(int(t.all.size()), expectedTop);
        } else {
            const Clock::time_point t0 = Clock::now();
            side->view->expandAll();
            settle();
            seconds = secondsSince(t0);
            error = side->check(true, t.all[std::size_t(expectedTop)].get());
        }
        if (error.empty() && bar->value() != offset)
            error = "the view did not keep its scroll offset";
        if (error.empty() && !paints->painted(side->viewport()))
            error = "the viewport was not painted";
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(seconds);
        state.PauseTiming();
        side.reset();
        collapseAll();
        state.ResumeTiming();
    }
}

BENCHMARK(firstPaint<Ours>)
    ->Name("Tree1M/FirstPaint/ours")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(firstPaint<QtSide>)
    ->Name("Tree1M/FirstPaint/qtree")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(expandRoot<Ours>)
    ->Name("Tree1M/ExpandRoot/ours")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(expandRoot<QtSide>)
    ->Name("Tree1M/ExpandRoot/qtree")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(expandAll<Ours>)
    ->Name("Tree1M/ExpandAll/ours")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(expandAll<QtSide>)
    ->Name("Tree1M/ExpandAll/qtree")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    PaintRecorder recorder;
    paints = &recorder;
    app.installEventFilter(&recorder);
    ov_bench::initialize(argc, argv, 5);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    app.removeEventFilter(&recorder);
    paints = nullptr;
    return 0;
}

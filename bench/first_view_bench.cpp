// The first view of a fresh process, beside Qt's view doing the same in a process of its own, in
// the same run (offscreen platform, a 1280x800 window):
// - tree1M_collapsed: a collapsed tree of 1,000,000 nodes (1,000 roots x 9 children x 110
//   grandchildren, 52-px rows) in OvItemsView, beside QTreeView over a small QAbstractItemModel
//   of the same nodes ("qtree", uniform row heights, per-pixel scrolling);
// - 1Mx7: a QStandardItemModel of 1,000,000 rows x 7 columns, one QStandardItem per cell, under
//   OvModelItemsView, beside QTableView ("qtable", fixed 30-px rows, no row header).
//
//   first_view_bench --benchmark_out=first.json --benchmark_out_format=json
//   python3 bench/summarize.py first.json
//
// Every sample is a child process (the binary runs itself with --child=<config>/<side>) whose
// clock starts as main() begins. It makes the QApplication, builds the data (nodes and items
// allocated one by one, untimed), then makes the view, shows it and runs the event loop until
// the pass that painted the view's viewport with rows in it has returned (the frame is in the
// window's backing store). The child answers one line "times <app> <data> <view> <total>" in
// ms, or "error <why>" when a check failed: the viewport has its full size, the top rows are in
// sight as the scroll position calls for, and the painted frame held rows. The figure is main()
// to the first painted frame less the data's own building: the application object, every
// one-time set-up the view needs (fonts, style, theme, the first text shaped) and the frame.
// The counter view_ms is the part from the view's construction on. Nothing of either library is
// touched before the view is made: the child is a fresh application.
//
// Figures are medians over five children per repetition, 3 repetitions unless told; the
// repetitions of all figures run interleaved in random order, so both sides see the same
// machine. A figure that failed a check reports the failure and no value. The first child of
// each side saves what it painted to /tmp/bench-shots/first_view_<config>_<side>.png.
#include "bench_support.h"
#include "ov_items_view/ov_default_cells.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/ov_items_view_column_tree_def.h"
#include "ov_items_view/ov_model_items_view.h"
#include "ov_items_view/private/ov_items_view_test_access.h"

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using ov_bench::Clock;

const QSize kSize(1280, 800);
const QString kShots = QStringLiteral("/tmp/bench-shots");

double msBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// ==== the child: one fresh process, one first view =================================================

// Paint events of the application, by receiver: the viewport is made with the view, after the
// filter is in place.
class PaintRecorder : public QObject
{
public:
    bool painted(const QWidget *viewport) const
    {
        return std::any_of(m_receivers.begin(), m_receivers.end(), [viewport](const QPointer<QObject> &o) {
            for (const QObject *p = o.data(); p; p = p->parent()) {
                if (p == viewport)
                    return true;
            }
            return false;
        });
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_receivers.emplace_back(receiver);
        return false;
    }

private:
    std::vector<QPointer<QObject>> m_receivers;
};

[[noreturn]] void answer(const std::string &error, double app = 0, double data = 0, double view = 0, double total = 0)
{
    if (!error.empty())
        std::printf("error %s\n", error.c_str());
    else
        std::printf("times %.4f %.4f %.4f %.4f\n", app, data, view, total);
    std::fflush(stdout);
    std::_Exit(error.empty() ? 0 : 1); // tearing a million rows down is not part of the figure
}

// Runs event-loop passes until `framed` holds after a pass (at most 30 s).
bool untilFramed(const std::function<bool()> &framed)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    const auto t0 = Clock::now();
    while (!framed()) {
        if (msBetween(t0, Clock::now()) > 30000)
            return false;
        QCoreApplication::sendPostedEvents();
        dispatcher->processEvents(QEventLoop::AllEvents);
    }
    return true;
}

std::string checkViewport(const QWidget *viewport)
{
    if (!viewport || !viewport->isVisible())
        return "the viewport is not shown";
    if (viewport->width() < kSize.width() - 40 || viewport->height() < kSize.height() - 120)
        return "the viewport is " + std::to_string(viewport->width()) + "x" + std::to_string(viewport->height());
    return {};
}

void shoot(QWidget &w, const QString &name)
{
    QDir().mkpath(kShots);
    w.grab().save(kShots + QStringLiteral("/first_view_") + name + QStringLiteral(".png"));
}

// ---- the collapsed tree ----------------------------------------------------------------------------

struct TreeNode : OvItemsViewTreeItem<TreeNode>
{
    QString text;
    QString date;
    int index = 0;
    int row = 0; // among its siblings
};
using Node = std::shared_ptr<TreeNode>;

constexpr int kTreeRowHeight = 52;
constexpr int kRoots = 1000;
constexpr int kChildren = 9;
constexpr int kGrandChildren = 110; // 1000 * (1 + 9 * (1 + 110)) = 1,000,000 nodes

struct TreeData
{
    std::vector<Node> all; // pre-order, as our view takes it
    std::vector<Node> roots;
};

TreeData makeTree()
{
    TreeData d;
    d.all.reserve(std::size_t(kRoots) * (1 + kChildren * (1 + kGrandChildren)));
    int index = 0;
    auto add = [&](const Node &parent, int level, int row) {
        auto n = std::make_shared<TreeNode>();
        n->level = level;
        n->row = row;
        n->index = index++;
        n->text = QStringLiteral("A short Text to show for item ") + QString::number(n->index);
        n->date = QStringLiteral("2024 1 1");
        if (parent) {
            n->parent = parent;
            parent->children.push_back(n);
        }
        d.all.push_back(n);
        return n;
    };
    for (int t = 0; t < kRoots; ++t) {
        Node root = add(nullptr, 0, t);
        d.roots.push_back(root);
        for (int c = 0; c < kChildren; ++c) {
            Node child = add(root, 1, c);
            for (int g = 0; g < kGrandChildren; ++g)
                add(child, 2, g);
        }
    }
    return d;
}

class TreeModel : public QAbstractItemModel
{
public:
    explicit TreeModel(const TreeData &data)
        : m_data(data)
    {
    }
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override
    {
        const std::vector<Node> &list = parent.isValid() ? node(parent)->children : m_data.roots;
        if (row < 0 || row >= int(list.size()) || column < 0 || column >= 3)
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
        return int(parent.isValid() ? node(parent)->children.size() : m_data.roots.size());
    }
    int columnCount(const QModelIndex & = {}) const override { return 3; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const TreeNode *n = node(index);
        switch (role) {
        case Qt::DisplayRole:
            return index.column() == 0 ? n->text : index.column() == 1 ? QString::number(n->index) : n->date;
        case Qt::TextAlignmentRole:
            return index.column() == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
        case Qt::SizeHintRole:
            return QSize(-1, kTreeRowHeight);
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        static const char *names[] = {"Text", "Index", "Date"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 3)
            return QString::fromLatin1(names[section]);
        return {};
    }

private:
    static TreeNode *node(const QModelIndex &i) { return static_cast<TreeNode *>(i.internalPointer()); }
    const TreeData &m_data;
};

[[noreturn]] void treeChild(bool ours, bool shot, Clock::time_point tMain)
{
    int argc = 1;
    char name[] = "first_view_bench";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    PaintRecorder paints;
    app.installEventFilter(&paints);
    const auto tApp = Clock::now();
    const TreeData data = makeTree();
    const auto tData = Clock::now();
    std::string error;
    if (ours) {
        OvColumnDefs<Node> columns{
            OvItemsViewColumnTreeDef<Node>::create({
                .id = "text",
                .header = "Text",
                .columnWidth = 400,
                .buildDisplay =
                    [](const OvBuildContext &c, const Node &n, const OvItemsViewDisplayInfo &i) {
                        return ovBuildTextCell(c, n->text, Qt::AlignLeft | Qt::AlignVCenter, i);
                    },
                .getLevel = [](const Node &n) { return n->level; },
            }),
            OvItemsViewColumnDef<Node>::create({.id = "index",
                .header = "Index",
                .columnWidth = 50,
                .getDisplayValue = [](const Node &n) -> OvValue { return n->index; }}),
            OvItemsViewColumnDef<Node>::create({.id = "date",
                .header = "Date",
                .columnWidth = 100,
                .getDisplayValue = [](const Node &n) -> OvValue { return n->date; }}),
        };
        OvItemsViewSettings<Node> settings;
        settings.rowHeight = kTreeRowHeight;
        auto items = data.all;
        OvItemsView<Node> view(
            OvItemsView<Node>::Args{.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
        view.resize(kSize);
        view.show();
        auto grid = [&view] { return OvItemsViewTestAccess::grid(&view); };
        const bool framed = untilFramed([&] {
            return grid() && paints.painted(grid()->viewport()) && grid()->lastPaintedRowCount() > 0;
        });
        const auto tFrame = Clock::now();
        if (!framed)
            answer("our tree painted no rows");
        error = checkViewport(grid()->viewport());
        const std::vector<int> laid = grid()->laidOutRows();
        if (error.empty() && (laid.empty() || laid.front() != 0 || grid()->verticalScrollBar()->value() != 0))
            error = "our tree does not show its top rows";
        if (error.empty() && view.displayedCount() != kRoots)
            error = "our tree does not show the roots alone";
        if (error.empty() && shot)
            shoot(view, QStringLiteral("tree1M_collapsed_ours"));
        if (error.empty())
            answer({}, msBetween(tMain, tApp), msBetween(tApp, tData), msBetween(tData, tFrame),
                msBetween(tMain, tFrame) - msBetween(tApp, tData));
    } else {
        TreeModel model(data);
        QTreeView view;
        view.setUniformRowHeights(true);
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.setModel(&model);
        view.header()->setStretchLastSection(false);
        const int widths[] = {400, 50, 100};
        for (int c = 0; c < 3; ++c)
            view.header()->resizeSection(c, widths[c]);
        view.resize(kSize);
        view.show();
        const bool framed = untilFramed([&] { return paints.painted(view.viewport()); });
        const auto tFrame = Clock::now();
        if (!framed)
            answer("QTreeView did not paint");
        error = checkViewport(view.viewport());
        const QModelIndex first = view.indexAt(QPoint(5, 1));
        if (error.empty() && (first != model.index(0, 0) || view.visualRect(first).height() != kTreeRowHeight))
            error = "QTreeView does not show the first root at the top";
        if (error.empty() && shot)
            shoot(view, QStringLiteral("tree1M_collapsed_qtree"));
        if (error.empty())
            answer({}, msBetween(tMain, tApp), msBetween(tApp, tData), msBetween(tData, tFrame),
                msBetween(tMain, tFrame) - msBetween(tApp, tData));
    }
    answer(error);
}

// ---- the standard item model ---------------------------------------------------------------------

constexpr int kRows = 1000000;
constexpr int kColumns = 7;
constexpr int kRowHeight = 30;
constexpr int kColumnWidth = 150;

std::unique_ptr<QStandardItemModel> makeModel()
{
    auto model = std::make_unique<QStandardItemModel>(0, kColumns);
    QStringList headers;
    for (int c = 0; c < kColumns; ++c)
        headers << QStringLiteral("Column %1").arg(c);
    model->setHorizontalHeaderLabels(headers);
    QStandardItem *root = model->invisibleRootItem();
    for (int r = 0; r < kRows; ++r) {
        QList<QStandardItem *> row;
        row.reserve(kColumns);
        auto *id = new QStandardItem;
        id->setData(r, Qt::DisplayRole);
        row << id;
        for (int c = 1; c < kColumns; ++c)
            row << new QStandardItem(QStringLiteral("row %1 text %2").arg(r).arg(c));
        root->appendRow(row);
    }
    return model;
}

[[noreturn]] void tableChild(bool ours, bool shot, Clock::time_point tMain)
{
    int argc = 1;
    char name[] = "first_view_bench";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    PaintRecorder paints;
    app.installEventFilter(&paints);
    const auto tApp = Clock::now();
    const std::unique_ptr<QStandardItemModel> model = makeModel();
    const auto tData = Clock::now();
    std::string error;
    // The model rows in sight from the top: the first and the last.
    const int lastInSight = (kSize.height() - 120) / kRowHeight;
    if (ours) {
        OvModelItemsView::Args args{.model = model.get()};
        args.settings.rowHeight = kRowHeight;
        OvModelItemsView view(std::move(args));
        for (const auto &column : view.columns())
            column->columnWidth = column->resizeWidth = kColumnWidth;
        view.resize(kSize);
        view.show();
        auto grid = [&view] { return OvItemsViewTestAccess::grid(&view); };
        const bool framed = untilFramed([&] {
            return grid() && paints.painted(grid()->viewport()) && grid()->lastPaintedRowCount() > 0;
        });
        const auto tFrame = Clock::now();
        if (!framed)
            answer("our view painted no rows");
        error = checkViewport(grid()->viewport());
        const std::vector<int> laid = grid()->laidOutRows();
        if (error.empty()
            && (laid.empty() || view.indexAt(laid.front()).row() != 0 || int(laid.size()) < lastInSight
                || view.indexAt(lastInSight).row() != lastInSight))
            error = "our view does not show the model's top rows";
        if (error.empty() && shot)
            shoot(view, QStringLiteral("1Mx7_ours"));
        if (error.empty())
            answer({}, msBetween(tMain, tApp), msBetween(tApp, tData), msBetween(tData, tFrame),
                msBetween(tMain, tFrame) - msBetween(tApp, tData));
    } else {
        QTableView view;
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.verticalHeader()->setDefaultSectionSize(kRowHeight);
        view.verticalHeader()->hide();
        view.horizontalHeader()->setDefaultSectionSize(kColumnWidth);
        view.setModel(model.get());
        view.resize(kSize);
        view.show();
        const bool framed = untilFramed([&] { return paints.painted(view.viewport()); });
        const auto tFrame = Clock::now();
        if (!framed)
            answer("QTableView did not paint");
        error = checkViewport(view.viewport());
        if (error.empty() && (view.rowAt(0) != 0 || view.rowAt(lastInSight * kRowHeight + 1) != lastInSight))
            error = "QTableView does not show the model's top rows";
        if (error.empty() && shot)
            shoot(view, QStringLiteral("1Mx7_qtable"));
        if (error.empty())
            answer({}, msBetween(tMain, tApp), msBetween(tApp, tData), msBetween(tData, tFrame),
                msBetween(tMain, tFrame) - msBetween(tApp, tData));
    }
    answer(error);
}

// ==== the parent: children per sample, the figures ==================================================

struct Sample
{
    double app = 0, data = 0, view = 0, total = 0;
    std::string error;
};

Sample runChild(const std::string &which, bool shot)
{
    QProcess child;
    QStringList args{QStringLiteral("--child=") + QString::fromStdString(which)};
    if (shot)
        args << QStringLiteral("--shot");
    child.start(QCoreApplication::applicationFilePath(), args);
    if (!child.waitForFinished(300000))
        return {.error = "the child did not finish"};
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    if (words.value(0) != "times" || words.size() != 5)
        return {.error = "child: " + words.join(' ').toStdString()};
    return {words[1].toDouble(), words[2].toDouble(), words[3].toDouble(), words[4].toDouble(), {}};
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Config
{
    const char *name;
    const char *peer;
};
const Config kConfigs[] = {{"tree1M_collapsed", "qtree"}, {"1Mx7", "qtable"}};

// Every sample by "<config>/<side>", and the failures.
std::map<std::string, std::vector<Sample>> g_samples;
std::map<std::string, std::string> g_failed;

// One repetition of a side: a child per iteration.
void freshFirstView(benchmark::State &state, const Config &config, bool ours)
{
    const std::string side = std::string(config.name) + "/" + (ours ? "ours" : config.peer);
    static std::map<std::string, bool> shot;
    std::vector<double> views, apps;
    for (auto _ : state) {
        const bool first = !std::exchange(shot[side], true);
        const Sample s = runChild(side, first);
        if (!s.error.empty()) {
            g_failed[side] = s.error;
            state.SkipWithError(s.error.c_str());
            return;
        }
        state.SetIterationTime(s.total / 1000);
        views.push_back(s.view);
        apps.push_back(s.app);
        g_samples[side].push_back(s);
    }
    state.counters["view_ms"] = median(views);
    state.counters["app_ms"] = median(apps);
}

void printSummary()
{
    std::printf("\n%-44s %14s %14s %8s %14s %14s %8s\n", "first view of a fresh process (median ms)", "ours",
        "Qt", "ratio", "ours view", "Qt view", "ratio");
    for (const Config &c : kConfigs) {
        const std::string o = std::string(c.name) + "/ours";
        const std::string q = std::string(c.name) + "/" + c.peer;
        auto figure = [](const std::string &side, double Sample::*field) {
            if (g_failed.count(side))
                return -1.0;
            std::vector<double> v;
            for (const Sample &s : g_samples[side])
                v.push_back(s.*field);
            return median(v);
        };
        auto cell = [](double v) { return v < 0 ? std::string("not measured") : std::to_string(v).substr(0, 7); };
        auto ratio = [](double a, double b) {
            return a < 0 || b <= 0 ? std::string("-") : std::to_string(a / b).substr(0, 5);
        };
        const double ot = figure(o, &Sample::total), qt = figure(q, &Sample::total);
        const double ov = figure(o, &Sample::view), qv = figure(q, &Sample::view);
        std::printf("%-44s %14s %14s %8s %14s %14s %8s\n", (std::string(c.name) + " vs " + c.peer).c_str(),
            cell(ot).c_str(), cell(qt).c_str(), ratio(ot, qt).c_str(), cell(ov).c_str(), cell(qv).c_str(),
            ratio(ov, qv).c_str());
        for (const std::string &side : {o, q}) {
            if (g_failed.count(side))
                std::printf("  %s failed: %s\n", side.c_str(), g_failed[side].c_str());
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    const auto tMain = Clock::now();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bool shot = false;
    const char *child = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--child=", 8) == 0)
            child = argv[i] + 8;
        else if (std::strcmp(argv[i], "--shot") == 0)
            shot = true;
    }
    if (child) {
        const std::string which = child;
        if (which == "tree1M_collapsed/ours" || which == "tree1M_collapsed/qtree")
            treeChild(which.ends_with("/ours"), shot, tMain);
        if (which == "1Mx7/ours" || which == "1Mx7/qtable")
            tableChild(which.ends_with("/ours"), shot, tMain);
        answer("unknown child " + which);
    }

    QCoreApplication app(argc, argv);
    for (const Config &config : kConfigs) {
        for (bool ours : {true, false}) {
            benchmark::RegisterBenchmark(
                (std::string("FreshFirstView/") + config.name + "/" + (ours ? "ours" : config.peer)).c_str(),
                [&config, ours](benchmark::State &s) { freshFirstView(s, config, ours); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(5);
        }
    }
    std::vector<char *> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(args.begin(), args.end(),
            [](const char *a) { return std::strncmp(a, "--benchmark_enable_random_interleaving", 38) == 0; }))
        args.push_back(interleave);
    ov_bench::initialize(int(args.size()), args.data(), 3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}

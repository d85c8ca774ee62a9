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
// Every sample is a child process whose clock starts as main() begins: ours is this binary run
// with --child=<config>/ours, Qt's is first_view_peer (beside this binary), a program that links
// Qt alone as a Qt application would. The child makes the QApplication, builds the data (nodes
// and items allocated one by one), then makes the view, shows it and runs the event loop until
// the pass that painted the view's viewport with rows in it has returned (the frame is in the
// window's backing store). It answers one line "times <app> <data> <view> <total>" in ms, or
// "error <why>" when a check failed: the viewport has its full size, the top rows are in sight
// as the scroll position calls for, and the painted frame held rows.
//
// The figure is main() to the first painted frame less the data's own building: the
// application object, every one-time set-up the view needs (fonts, style, theme, the first text
// shaped) and the frame; whatever of that runs beside the application's own work (ours sets the
// fonts up on a thread of its own from the application object on) is not on the way to the
// frame. The counter view_ms is the part from the view's construction on. Nothing of either
// library is called before the view is made.
//
// Figures are medians over five children per repetition, 3 repetitions unless told; the
// repetitions of all figures run interleaved in random order, so both sides see the same
// machine. A figure that failed a check reports the failure and no value. The first child of
// each side saves what it painted to /tmp/bench-shots/first_view_<config>_<side>.png.
#include "bench_support.h"
#include "first_view_common.h"
#include "ov_items_view/ov_default_cells.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/ov_items_view_column_tree_def.h"
#include "ov_items_view/ov_model_items_view.h"
#include "ov_items_view/private/testing/ov_items_view_test_access.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QScrollBar>

#include <cstring>
#include <map>

using namespace first_view;

namespace {

// ==== our children ================================================================================

[[noreturn]] void treeChild(bool shot, Marks marks)
{
    int argc = 1;
    char name[] = "first_view_bench";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    PaintRecorder paints;
    app.installEventFilter(&paints);
    marks.app = Clock::now();
    TreeData data = makeTree();
    marks.data = Clock::now();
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
    OvItemsView<Node> view(
        OvItemsView<Node>::Args{.itemsSource = &data.all, .columnDefs = &columns, .settings = &settings});
    view.resize(kSize);
    view.show();
    auto grid = [&view] { return OvItemsViewTestAccess::grid(&view); };
    const bool framed = untilFramed(
        [&] { return grid() && paints.painted(grid()->viewport()) && grid()->lastPaintedRowCount() > 0; });
    marks.frame = Clock::now();
    if (!framed)
        answer("our tree painted no rows");
    if (std::string e = checkViewport(grid()->viewport()); !e.empty())
        answer(e);
    const std::vector<int> laid = grid()->laidOutRows();
    if (laid.empty() || laid.front() != 0 || grid()->verticalScrollBar()->value() != 0
        || int(laid.size()) < (kSize.height() - 120) / kTreeRowHeight)
        answer("our tree does not show its top rows");
    if (view.displayedCount() != kRoots)
        answer("our tree does not show the roots alone");
    if (shot)
        shoot(view, QStringLiteral("tree1M_collapsed_ours"));
    marks.answerTimes();
}

[[noreturn]] void tableChild(bool shot, Marks marks)
{
    int argc = 1;
    char name[] = "first_view_bench";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    PaintRecorder paints;
    app.installEventFilter(&paints);
    marks.app = Clock::now();
    const std::unique_ptr<QStandardItemModel> model = makeModel();
    marks.data = Clock::now();
    OvModelItemsView::Args args{.model = model.get()};
    args.settings.rowHeight = kRowHeight;
    OvModelItemsView view(std::move(args));
    for (const auto &column : view.columns())
        column->columnWidth = kColumnWidth;
    view.resize(kSize);
    view.show();
    auto grid = [&view] { return OvItemsViewTestAccess::grid(&view); };
    const bool framed = untilFramed(
        [&] { return grid() && paints.painted(grid()->viewport()) && grid()->lastPaintedRowCount() > 0; });
    marks.frame = Clock::now();
    if (!framed)
        answer("our view painted no rows");
    if (std::string e = checkViewport(grid()->viewport()); !e.empty())
        answer(e);
    const std::vector<int> laid = grid()->laidOutRows();
    if (laid.empty() || view.indexAt(laid.front()).row() != 0 || int(laid.size()) < kLastInSight
        || view.indexAt(kLastInSight).row() != kLastInSight || grid()->verticalScrollBar()->value() != 0)
        answer("our view does not show the model's top rows");
    if (shot)
        shoot(view, QStringLiteral("1Mx7_ours"));
    marks.answerTimes();
}

// ==== the parent: a child per sample, the figures ===================================================

struct Sample
{
    double app = 0, data = 0, view = 0, total = 0;
    std::string error;
};

Sample runChild(const std::string &config, const std::string &side, bool shot)
{
    const QString self = QCoreApplication::applicationFilePath();
    const QString program
        = side == "ours" ? self : QFileInfo(self).absolutePath() + QStringLiteral("/first_view_peer");
    QStringList args{QStringLiteral("--child=") + QString::fromStdString(config + "/" + side)};
    if (shot)
        args << QStringLiteral("--shot");
    QProcess child;
    child.start(program, args);
    if (!child.waitForFinished(300000))
        return {.error = "the child did not finish: " + child.errorString().toStdString()};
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

// Every sample by "<config>/<side>", and the sides that failed.
std::map<std::string, std::vector<Sample>> g_samples;
std::map<std::string, std::string> g_failed;

// One repetition of a side: a child per iteration.
void freshFirstView(benchmark::State &state, const Config &config, bool ours)
{
    const std::string sideName = ours ? "ours" : config.peer;
    const std::string side = std::string(config.name) + "/" + sideName;
    static std::map<std::string, bool> shot;
    std::vector<double> views, apps;
    for (auto _ : state) {
        const Sample s = runChild(config.name, sideName, !std::exchange(shot[side], true));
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
    std::printf("\n%-36s %12s %12s %7s   %12s %12s %7s\n", "fresh process, median ms", "ours", "Qt", "ratio",
        "ours view", "Qt view", "ratio");
    for (const Config &c : kConfigs) {
        const std::string o = std::string(c.name) + "/ours";
        const std::string q = std::string(c.name) + "/" + c.peer;
        auto figure = [](const std::string &side, double Sample::*field) {
            if (g_failed.count(side) || g_samples[side].empty())
                return -1.0;
            std::vector<double> v;
            for (const Sample &s : g_samples[side])
                v.push_back(s.*field);
            return median(v);
        };
        auto cell = [](double v) {
            char b[32];
            std::snprintf(b, sizeof b, "%.2f", v);
            return v < 0 ? std::string("not measured") : std::string(b);
        };
        auto ratio = [](double a, double b) {
            char r[32];
            std::snprintf(r, sizeof r, "%.2f", a / b);
            return a < 0 || b <= 0 ? std::string("-") : std::string(r);
        };
        const double ot = figure(o, &Sample::total), qt = figure(q, &Sample::total);
        const double ov = figure(o, &Sample::view), qv = figure(q, &Sample::view);
        std::printf("%-36s %12s %12s %7s   %12s %12s %7s\n", (std::string(c.name) + " vs " + c.peer).c_str(),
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
    Marks marks;
    marks.main = Clock::now();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bool shot = false;
    std::string child;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--child=", 8) == 0)
            child = argv[i] + 8;
        else if (std::strcmp(argv[i], "--shot") == 0)
            shot = true;
    }
    if (child == "tree1M_collapsed/ours")
        treeChild(shot, marks);
    if (child == "1Mx7/ours")
        tableChild(shot, marks);
    if (!child.empty())
        answer("unknown child " + child);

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

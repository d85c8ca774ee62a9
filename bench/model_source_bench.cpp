// An items view over a Qt item model (OvModelItemsView) beside Qt's own view over the same
// model in the same run (offscreen platform, a 1280x800 window):
// - a QStandardItemModel of 1,000,000 rows x 7 columns, one QStandardItem per cell allocated
//   one by one as an application fills it, under our view and under QTableView ("qtable");
// - a QFileSystemModel of a folder of 10,000 files, under our view (a tree rooted at the folder)
//   and under QTreeView ("qtree").
//
//   model_source_bench --benchmark_out=model.json --benchmark_out_format=json
//   python3 bench/summarize.py model.json          # medians and ratios to Qt
//
// Figures (three repetitions unless --benchmark_repetitions says otherwise):
// - FirstPaint/1Mx7: a new view over the model, shown and the event loop run until idle.
// - Step3/1Mx7: the vertical scroll bar moved by three rows, then the event loop run until
//   idle (the real paint path); each step goes on from the last.
// Every repetition of every figure shows rows no earlier one showed (our grid keeps the lines it
// shaped for rows it showed); a first paint, which shows the top, starts without them.
// - ThumbJump/1Mx7: the scroll bar set to a place never shown before, run until idle.
// - DataChanged/1Mx7: the seven cells of a row in sight given new values (one dataChanged for
//   the row), run until idle: the row repainted.
// - Memory/1Mx7: what the shown view adds to the whole process's VmRSS (/proc/self/status),
//   each side in processes of its own (the binary runs itself with --rss=<side>), median of
//   three processes.
// - OpenFolder/10000: a new QFileSystemModel rooted at the folder and a view over it, shown:
//   the time until the view's first rows are painted.
// - MultiRowEdit/100k/10000: 100,000 people sorted by amount in the view, 10,000 selected, one
//   value typed and Enter (ours), the same writes through the selection of a QTableView over a
//   sorted QSortFilterProxyModel (Qt's); time until idle and the longest event-loop turn.
// What makes a figure count: the view is shown and laid out before anything is measured; the
// bench checks the viewport's size, that the rows in sight are the rows the scroll position
// calls for, and that the measured step painted the viewport, and refuses the figure
// otherwise. Scrolling goes through the vertical scroll bar on both sides. Qt's table is set up
// as an application would: per-pixel scrolling, fixed rows of the same height as ours, the same
// column widths, no row-number header (ours has none). Screenshots go to /tmp/model-bench-shots/.
//
// Medians of three runs, Release, 2 shared cores (ours / Qt): first paint 3.75 / 6.19 ms (0.61),
// 3-row step 0.67 / 1.01 ms (0.66), thumb jump 2.77 / 4.20 ms (0.66), dataChanged of a row
// 0.077 / 0.213 ms (0.36), memory the view adds +9.4 / +16.4 MB (0.57), a folder of 10,000
// files to its first painted rows 17.0 / 25.2 ms against QTreeView (0.68). A write to 10,000
// selected rows of 100,000 sorted ones: 12.7 ms, longest turn 11.7 ms, against 92.9 s, longest
// turn 93.1 s (0.00014); before the view gathered the model's notices of one turn it took 59.7 s
// with a turn of 52.5 s (Qt's 69.0 s in that run).
#include "bench_support.h"
#include "ov_items_view/ov_model_items_view.h"
#include "ov_items_view/private/testing/ov_items_view_test_access.h"
#include "ov_theme/ov_theme.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 1000000;
constexpr int kColumns = 7;
constexpr int kRowHeight = 30;
constexpr int kColumnWidth = 150;
constexpr int kFiles = 10000;
const QSize kSize(1280, 800);
const QString kShots = QStringLiteral("/tmp/model-bench-shots");
const QString kFolder = QDir::tempPath() + QStringLiteral("/ov-model-bench-10000-files");

using ov_bench::Clock;
using ov_bench::secondsSince;
using ov_bench::settle;

// ---- paints ------------------------------------------------------------------------------------

// Records the receivers of paint events while a step runs.
class PaintRecorder : public QObject
{
public:
    void start() { m_painted.clear(); }
    bool painted(const QWidget *widget) const
    {
        for (const QPointer<QObject> &receiver : m_painted) {
            if (receiver == widget)
                return true;
        }
        return false;
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted.push_back(receiver);
        return false;
    }

private:
    std::vector<QPointer<QObject>> m_painted;
};

PaintRecorder *paints = nullptr;

void shoot(QWidget &w, const QString &name)
{
    QDir().mkpath(kShots);
    w.grab().save(kShots + u'/' + name + QStringLiteral(".png"));
}

// ---- the model ---------------------------------------------------------------------------------

QStandardItemModel &model1M()
{
    static std::unique_ptr<QStandardItemModel> model;
    if (model)
        return *model;
    model = std::make_unique<QStandardItemModel>(0, kColumns);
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
    return *model;
}

// What the figures showed of the model's rows: every repetition takes a place no earlier one
// showed (our grid keeps what it shaped for rows it showed).
ov_bench::ShownRows &shownRows()
{
    static ov_bench::ShownRows shown = [] {
        ov_bench::ShownRows s(kRows);
        s.mark(0, 100); // the top: every view shows it when it is made
        return s;
    }();
    return shown;
}

// The rows a viewport shows at the top row `first`, with room for `extra` more rows below.
constexpr int kScreenRows = 800 / kRowHeight + 2;

// ---- the two views -----------------------------------------------------------------------------

struct Side
{
    virtual ~Side() = default;
    virtual QWidget &widget() = 0;
    virtual QWidget *viewport() = 0;
    virtual QScrollBar *bar() = 0;
    // The first and last model rows in sight, as the view places them.
    virtual std::pair<int, int> rowsInSight() = 0;
};

struct Ours final : Side
{
    explicit Ours(QAbstractItemModel &model)
    {
        OvModelItemsView::Args args{.model = &model};
        args.settings.rowHeight = kRowHeight;
        view = std::make_unique<OvModelItemsView>(std::move(args));
        for (const auto &column : view->columns())
            column->columnWidth = kColumnWidth;
        view->resize(kSize);
        view->show();
    }
    QWidget &widget() override { return *view; }
    OvItemsGridView *grid() { return OvItemsViewTestAccess::grid(view.get()); }
    QWidget *viewport() override { return grid() ? grid()->viewport() : nullptr; }
    QScrollBar *bar() override { return grid()->verticalScrollBar(); }
    std::pair<int, int> rowsInSight() override
    {
        // The laid-out rows that meet the viewport.
        int first = -1;
        int last = -1;
        for (int row : grid()->laidOutRows()) {
            const QRect r = grid()->rowRect(row);
            if (r.bottom() < 0 || r.top() >= viewport()->height())
                continue;
            if (first < 0)
                first = row;
            last = row;
        }
        return {first < 0 ? -1 : view->indexAt(first).row(), last < 0 ? -1 : view->indexAt(last).row()};
    }
    std::unique_ptr<OvModelItemsView> view;
};

struct QtTable final : Side
{
    explicit QtTable(QAbstractItemModel &model)
    {
        view = std::make_unique<QTableView>();
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->verticalHeader()->setDefaultSectionSize(kRowHeight);
        view->verticalHeader()->hide();
        view->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
        view->setModel(&model);
        view->resize(kSize);
        view->show();
    }
    QWidget &widget() override { return *view; }
    QWidget *viewport() override { return view->viewport(); }
    QScrollBar *bar() override { return view->verticalScrollBar(); }
    std::pair<int, int> rowsInSight() override
    {
        return {view->rowAt(0), view->rowAt(view->viewport()->height() - 1)};
    }
    std::unique_ptr<QTableView> view;
};

std::unique_ptr<Side> makeSide(bool ours, QAbstractItemModel &model)
{
    if (ours)
        return std::make_unique<Ours>(model);
    return std::make_unique<QtTable>(model);
}

// The view shows the rows its scroll bar calls for and painted its viewport since paints->start().
std::string check(Side &side, bool requirePaint = true)
{
    QWidget *vp = side.viewport();
    if (!vp || vp->width() < 1000 || vp->height() < 600)
        return "the view is not laid out at its size";
    const int first = side.bar()->value() / kRowHeight;
    const int last = std::min(kRows - 1, (side.bar()->value() + vp->height() - 1) / kRowHeight);
    const auto [shownFirst, shownLast] = side.rowsInSight();
    if (shownFirst != first || shownLast != last)
        return "rows " + std::to_string(shownFirst) + ".." + std::to_string(shownLast) + " in sight, not "
            + std::to_string(first) + ".." + std::to_string(last);
    if (requirePaint && !paints->painted(vp))
        return "the viewport was not painted";
    return {};
}

// ---- figures over the million rows ------------------------------------------------------------------

void FirstPaint(benchmark::State &state, bool ours)
{
    QStandardItemModel &model = model1M();
    settle();
    for (auto _ : state) {
        paints->start();
        // A first paint shows the top of the list: every one starts without the lines an
        // earlier one shaped, as in a fresh process (first_view_bench times one).
        OvItemsViewTestAccess::dropShapedLines();
        const Clock::time_point t0 = Clock::now();
        std::unique_ptr<Side> side = makeSide(ours, model);
        settle();
        state.SetIterationTime(secondsSince(t0));
        if (const std::string error = check(*side); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        static bool shot[2];
        if (!std::exchange(shot[ours], true))
            shoot(side->widget(), ours ? "first_paint_ours" : "first_paint_qtable");
    }
}

void Step3(benchmark::State &state, bool ours)
{
    QStandardItemModel &model = model1M();
    std::unique_ptr<Side> side = makeSide(ours, model);
    settle();
    // Away from the edges, at rows no earlier repetition showed, with room for every step.
    static int calls = 0;
    const int start = shownRows().take(1000 + 10007 * calls++, 3 * int(state.max_iterations) + kScreenRows);
    if (start < 0) {
        state.SkipWithError("no rows are left that no repetition showed");
        return;
    }
    side->bar()->setValue(kRowHeight * start);
    settle();
    for (auto _ : state) {
        paints->start();
        const Clock::time_point t0 = Clock::now();
        side->bar()->setValue(side->bar()->value() + 3 * kRowHeight);
        settle();
        state.SetIterationTime(secondsSince(t0));
        if (const std::string error = check(*side); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    shoot(side->widget(), ours ? "step3_ours" : "step3_qtable");
}

void ThumbJump(benchmark::State &state, bool ours)
{
    QStandardItemModel &model = model1M();
    std::unique_ptr<Side> side = makeSide(ours, model);
    settle();
    // Places never shown before: spread over the whole range, a new one each time.
    static int jumps = 0;
    for (auto _ : state) {
        const int row = shownRows().take(int((++jumps * 7919LL * 37) % (kRows - 100)), kScreenRows);
        if (row < 0) {
            state.SkipWithError("no rows are left that no repetition showed");
            return;
        }
        paints->start();
        const Clock::time_point t0 = Clock::now();
        side->bar()->setValue(row * kRowHeight);
        settle();
        state.SetIterationTime(secondsSince(t0));
        if (const std::string error = check(*side); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    shoot(side->widget(), ours ? "jump_ours" : "jump_qtable");
}

void DataChanged(benchmark::State &state, bool ours)
{
    QStandardItemModel &model = model1M();
    std::unique_ptr<Side> side = makeSide(ours, model);
    settle();
    // Rows no earlier repetition showed; each change goes to another row in sight.
    static int calls = 0;
    const int place = shownRows().take(5000 + 10007 * calls++, kScreenRows);
    if (place < 0) {
        state.SkipWithError("no rows are left that no repetition showed");
        return;
    }
    side->bar()->setValue(kRowHeight * place);
    settle();
    static int changes = 0;
    for (auto _ : state) {
        const int row = place + (changes % 20);
        const QString text = QStringLiteral("changed %1").arg(++changes);
        paints->start();
        const Clock::time_point t0 = Clock::now();
        {
            // New values for the row's cells, told as one change of the row.
            const QSignalBlocker quiet(&model);
            for (int c = 1; c < kColumns; ++c)
                model.item(row, c)->setText(text);
        }
        emit model.dataChanged(model.index(row, 0), model.index(row, kColumns - 1));
        settle();
        state.SetIterationTime(secondsSince(t0));
        if (const std::string error = check(*side); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
}

// ---- a multi-row edit over a sorted model ------------------------------------------------------------

constexpr int kPeople = 100000;
constexpr int kAmountColumn = 3;

// People as the Qt models page has them: id, name, city, amount, a check box; one item per cell.
std::unique_ptr<QStandardItemModel> people()
{
    auto model = std::make_unique<QStandardItemModel>(0, 5);
    model->setHorizontalHeaderLabels({"Id", "Name", "City", "Amount", "Paid"});
    for (int r = 0; r < kPeople; ++r) {
        auto *id = new QStandardItem;
        id->setData(r + 1, Qt::DisplayRole);
        auto *amount = new QStandardItem;
        amount->setData(((r * 7919) % 400000 - 100000) / 100.0, Qt::DisplayRole);
        auto *paid = new QStandardItem;
        paid->setCheckable(true);
        paid->setCheckState(r % 3 ? Qt::Checked : Qt::Unchecked);
        model->appendRow({id, new QStandardItem(QStringLiteral("Name %1").arg(r * 31 % kPeople)),
            new QStandardItem(QStringLiteral("City %1").arg(r % 977)), amount, paid});
    }
    return model;
}

// Runs the event loop until idle, as settle() does; the longest single turn in seconds.
double settleTimingTurns()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    double longest = 0;
    int quiet = 0;
    for (int round = 0; round < 10000 && quiet < 3; ++round) {
        const Clock::time_point t0 = Clock::now();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        quiet = dispatcher->processEvents(QEventLoop::AllEvents) ? 0 : quiet + 1;
        longest = std::max(longest, secondsSince(t0));
    }
    return longest;
}

// MultiRowEdit/100k/10000: 100,000 people sorted by amount, 10,000 of them selected (every tenth
// model row, another tenth each iteration). Ours: an amount typed into the edit field of a
// selected row and Enter, which writes every selected row (the view sorts by the model's values,
// as on the Qt models page). Qt's: a QTableView over a QSortFilterProxyModel sorted by amount,
// the same rows selected, the same value written to each as an application would (the selection
// mapped to source indexes, then setData each). Time: from the key press (ours) or the start of
// the writes (Qt's) until the event loop is idle; `longest_turn_ms`: the longest event-loop turn
// on the way, the time the window could not repaint. The bench checks that every selected row
// holds the value and the rows are in order of amount after each step.
void MultiRowEdit(benchmark::State &state, bool ours)
{
    std::unique_ptr<QStandardItemModel> model = people();
    std::unique_ptr<OvModelItemsView> view;
    std::unique_ptr<QSortFilterProxyModel> proxy;
    std::unique_ptr<QTableView> table;
    if (ours) {
        OvModelItemsView::Args args{.model = model.get()};
        args.sourceArgs.sortMode = OvModelRowSource::SortMode::view;
        args.settings.rowHeight = kRowHeight;
        args.settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
        view = std::make_unique<OvModelItemsView>(std::move(args));
        view->resize(kSize);
        view->show();
        settle();
        view->sortByColumn(view->columns()[kAmountColumn]->id, OvItemsViewSortDirections::asc);
    } else {
        proxy = std::make_unique<QSortFilterProxyModel>();
        proxy->setSourceModel(model.get());
        table = std::make_unique<QTableView>();
        table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table->verticalHeader()->setDefaultSectionSize(kRowHeight);
        table->verticalHeader()->hide();
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::MultiSelection);
        table->setModel(proxy.get());
        table->setSortingEnabled(true);
        table->sortByColumn(kAmountColumn, Qt::AscendingOrder);
        table->resize(kSize);
        table->show();
    }
    settle();
    QWidget *vp = ours ? OvItemsViewTestAccess::grid(view.get())->viewport() : table->viewport();
    if (vp->width() < 1000 || vp->height() < 600) {
        state.SkipWithError("the view is not laid out at its size");
        return;
    }
    std::vector<double> longest;
    int step = 0;
    for (auto _ : state) {
        const int tenth = step % 10;
        const double value = 5000.25 + step++;
        // The selection, not timed.
        if (ours) {
            OvItemsViewCore &core = *OvItemsViewTestAccess::core(view.get());
            core.selection.clear();
            for (int r = tenth; r < kPeople; r += 10)
                core.selection.add(view->source().rowKey(r));
            view->jumpToSourceRow(tenth, {.blink = false, .centerItem = true, .onlyIfNotVisible = false});
        } else {
            QItemSelection selection;
            for (int r = tenth; r < kPeople; r += 10) {
                const QModelIndex i = proxy->mapFromSource(model->index(r, 0));
                selection.select(i, i);
            }
            table->selectionModel()->select(
                selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            table->scrollTo(
                proxy->mapFromSource(model->index(tenth, 0)), QAbstractItemView::PositionAtCenter);
        }
        settle();
        QLineEdit *field = nullptr;
        if (ours) {
            OvItemsGridView *grid = OvItemsViewTestAccess::grid(view.get());
            const int row = view->rowOfSourceRow(tenth);
            QTest::mouseClick(vp, Qt::LeftButton, {}, grid->cellRect(row, kAmountColumn).center());
            settle();
            field = grid->editField();
            if (!field || view->selectedCount() != kPeople / 10) {
                state.SkipWithError("no edit field opened on a selected row");
                return;
            }
            field->setText(QString::number(value));
        }
        paints->start();
        const Clock::time_point t0 = Clock::now();
        if (ours) {
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            const QModelIndexList rows = table->selectionModel()->selectedRows(kAmountColumn);
            QList<QPersistentModelIndex> targets;
            for (const QModelIndex &i : rows)
                targets << QPersistentModelIndex(proxy->mapToSource(i));
            for (const QPersistentModelIndex &i : targets)
                model->setData(i, value, Qt::EditRole);
        }
        const double firstTurn = secondsSince(t0);
        const double turns = settleTimingTurns();
        state.SetIterationTime(secondsSince(t0));
        longest.push_back(std::max(firstTurn, turns) * 1000);
        // What the step must have done.
        for (int r = tenth; r < kPeople; r += 10) {
            if (model->index(r, kAmountColumn).data().toDouble() != value) {
                state.SkipWithError("a selected row does not hold the value");
                return;
            }
        }
        auto amountAt = [&](int row) {
            return ours ? view->indexAt(row).siblingAtColumn(kAmountColumn).data().toDouble()
                        : proxy->index(row, kAmountColumn).data().toDouble();
        };
        for (int row = 1; row < kPeople; row += 7) {
            if (amountAt(row - 1) > amountAt(row)) {
                state.SkipWithError("the rows are not in order of amount");
                return;
            }
        }
        if (!paints->painted(vp)) {
            state.SkipWithError("the viewport was not painted");
            return;
        }
    }
    std::sort(longest.begin(), longest.end());
    state.counters["longest_turn_ms"] = longest.empty() ? 0 : longest[longest.size() / 2];
    static bool shot[2];
    if (!std::exchange(shot[ours], true))
        shoot(ours ? static_cast<QWidget &>(*view) : *table, ours ? "multirow_ours" : "multirow_qtable");
}

// ---- memory -------------------------------------------------------------------------------------------

long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return 0;
}

// The child process: the model, then the side's view shown and painted; one line
// "rss <before kB> <after kB>" (or "error <text>").
int rssChild(const QString &name)
{
    QStandardItemModel &model = model1M();
    settle();
    const long before = residentKb();
    paints->start();
    std::unique_ptr<Side> side = makeSide(name == QLatin1String("ours"), model);
    settle();
    const std::string error = check(*side);
    if (!error.empty()) {
        std::printf("error %s\n", error.c_str());
        std::fflush(stdout);
        std::_Exit(1);
    }
    const long after = residentKb();
    std::printf("rss %ld %ld\n", before, after);
    std::fflush(stdout);
    std::_Exit(0); // tearing the rows down is not part of the figure
}

void Memory(benchmark::State &state, bool ours)
{
    std::vector<long> added;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--rss=%1").arg(ours ? "ours" : "qtable")});
        if (!child.waitForFinished(600000)) {
            state.SkipWithError("the memory child did not finish");
            return;
        }
        state.SetIterationTime(secondsSince(t0));
        const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
        if (words.value(0) != "rss" || words.size() != 3) {
            state.SkipWithError(("memory child: " + words.join(' ').toStdString()).c_str());
            return;
        }
        added.push_back(words[2].toLong() - words[1].toLong());
    }
    std::sort(added.begin(), added.end());
    state.counters["VmRSS_added_MB"] = added.empty() ? 0 : double(added[added.size() / 2]) / 1024.0;
}

// ---- the folder ----------------------------------------------------------------------------------------

bool makeFolder()
{
    QDir dir(kFolder);
    if (dir.exists() && dir.entryList(QDir::Files).size() == kFiles)
        return true;
    dir.removeRecursively();
    if (!QDir().mkpath(kFolder))
        return false;
    for (int i = 0; i < kFiles; ++i) {
        QFile f(dir.filePath(QStringLiteral("file%1.txt").arg(i, 5, 10, QLatin1Char('0'))));
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(QByteArray(i % 997 + 1, 'x'));
    }
    return true;
}

void OpenFolder(benchmark::State &state, bool ours)
{
    if (!makeFolder()) {
        state.SkipWithError("the folder could not be made");
        return;
    }
    for (auto _ : state) {
        paints->start();
        const Clock::time_point t0 = Clock::now();
        auto model = std::make_unique<QFileSystemModel>();
        const QModelIndex root = model->setRootPath(kFolder);
        std::unique_ptr<OvModelItemsView> view;
        std::unique_ptr<QTreeView> tree;
        QWidget *vp = nullptr;
        if (ours) {
            OvModelItemsView::Args args{.model = model.get()};
            args.sourceArgs.rootIndex = root;
            args.sourceArgs.tree = true;
            args.settings.rowHeight = kRowHeight;
            view = std::make_unique<OvModelItemsView>(std::move(args));
            view->resize(kSize);
            view->show();
        } else {
            tree = std::make_unique<QTreeView>();
            tree->setUniformRowHeights(true);
            tree->setModel(model.get());
            tree->setRootIndex(root);
            tree->resize(kSize);
            tree->show();
        }
        // Until a paint of the viewport that shows rows.
        bool done = false;
        for (int i = 0; i < 1000000 && !done && secondsSince(t0) < 60; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            vp = ours ? (OvItemsViewTestAccess::grid(view.get())
                         ? OvItemsViewTestAccess::grid(view.get())->viewport()
                         : nullptr)
                      : tree->viewport();
            if (!vp || !paints->painted(vp))
                continue;
            done = ours ? OvItemsViewTestAccess::grid(view.get())->lastPaintedRowCount() > 0
                        : tree->indexAt(QPoint(5, 5)).isValid();
            if (!done)
                paints->start(); // painted without rows: wait for the next paint
        }
        state.SetIterationTime(secondsSince(t0));
        if (!done) {
            state.SkipWithError("no rows were painted");
            return;
        }
        static bool shot[2];
        if (!std::exchange(shot[ours], true)) {
            settle();
            shoot(ours ? static_cast<QWidget &>(*view) : *tree, ours ? "folder_ours" : "folder_qtree");
        }
        view.reset();
        tree.reset();
        model.reset();
        settle();
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    OvTheme::instance();
    PaintRecorder recorder;
    paints = &recorder;
    app.installEventFilter(&recorder);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rss=", 6) == 0)
            return rssChild(QString::fromLatin1(argv[i] + 6));
    }

    struct Figure
    {
        const char *name;
        void (*fn)(benchmark::State &, bool);
        int iterations;
    };
    const Figure figures[] = {
        {"FirstPaint/1Mx7", FirstPaint, 3},
        {"Step3/1Mx7", Step3, 30},
        {"ThumbJump/1Mx7", ThumbJump, 10},
        {"DataChanged/1Mx7", DataChanged, 20},
        {"Memory/1Mx7", Memory, 1},
    };
    for (const Figure &f : figures) {
        for (bool ours : {true, false}) {
            benchmark::RegisterBenchmark((std::string(f.name) + (ours ? "/ours" : "/qtable")).c_str(),
                [fn = f.fn, ours](benchmark::State &s) { fn(s, ours); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(f.iterations);
        }
    }
    for (bool ours : {true, false}) {
        benchmark::RegisterBenchmark(ours ? "MultiRowEdit/100k/10000/ours" : "MultiRowEdit/100k/10000/qtable",
            [ours](benchmark::State &s) { MultiRowEdit(s, ours); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    for (bool ours : {true, false}) {
        benchmark::RegisterBenchmark(ours ? "OpenFolder/10000/ours" : "OpenFolder/10000/qtree",
            [ours](benchmark::State &s) { OpenFolder(s, ours); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    ov_bench::initialize(argc, argv, 3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    app.removeEventFilter(&recorder);
    paints = nullptr;
    return 0;
}

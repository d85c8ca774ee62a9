// The status side bar over the one-million-rows view, beside the same view without it and
// beside Qt's QTableView doing the same work in the same run (1280x800, offscreen platform).
// Two status categories each match 10 % of the items.
//
//   status_view_bench        (3 repetitions reported as aggregates unless told otherwise)
//
// Figures:
// - FirstPaint: construct, show, lay out and paint until the grid's viewport (and the bar) have
//   painted their first frame. The counter idle_ms runs on until the event loop is idle: the
//   bar collects the ticks for hover and tap in slices after its first frame.
// - Step3: three rows down per step through the vertical scroll bar, from a place below row
//   300,000 that no earlier repetition showed.
// - Hover: one mouse move over the bar at a new height, answered by the tick under it; Qt's
//   peer is a mouse move over its viewport with hover tracking (an indexAt per move).
// Every figure is refused (SkipWithError) unless the view is laid out as the scroll position
// calls for, its viewport has the expected size, the bar stands at the right with its ticks,
// and each measured step painted something.
#include "bench_support.h"
#include "item_views/demo-data/demo_item.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/private/testing/ov_items_view_test_access.h"
#include "ov_theme/ov_theme.h"

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Item = std::shared_ptr<DemoItem>;
constexpr int kRows = 1000000;
const QSize kSize(1280, 800);
const int kWidths[] = {110, 100, 250, 100, 250, 250, 250};

using ov_bench::Clock;
using ov_bench::secondsSince;
using ov_bench::settle;

// Paint events of one widget and its children, or, while recording, the receivers of every
// paint event (a view under construction has no viewport to watch yet).
class PaintCounter : public QObject
{
public:
    void watch(QWidget *w)
    {
        m_watched = w;
        m_recording = false;
    }
    long count() const { return m_count; }
    void record()
    {
        m_watched = nullptr;
        m_recorded.clear();
        m_recording = true;
    }
    bool recorded(QObject *receiver)
    {
        m_recording = false;
        return seen(receiver);
    }
    // While recording: whether the receiver has had a paint event.
    bool seen(QObject *receiver) const
    {
        return receiver && std::find(m_recorded.begin(), m_recorded.end(), receiver) != m_recorded.end();
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (m_recording)
            m_recorded.push_back(receiver);
        for (QObject *o = receiver; m_watched && o; o = o->parent()) {
            if (o == m_watched) {
                ++m_count;
                break;
            }
        }
        return false;
    }

private:
    QWidget *m_watched = nullptr;
    long m_count = 0;
    bool m_recording = false;
    std::vector<QObject *> m_recorded;
};
PaintCounter *paints = nullptr;

// The demo rows of the one-million-rows page, one allocation each: 35 px plus 20 per extra line.
std::vector<Item> &items1M()
{
    static std::vector<Item> items = [] {
        std::mt19937 rng(42);
        std::vector<Item> v;
        v.reserve(kRows);
        for (int i = 1; i <= kRows; ++i) {
            auto item = std::make_shared<DemoItem>();
            item->pos = QStringLiteral("pos ") + QString::number(i);
            item->index = i;
            item->text = QStringLiteral("A short Text to show for item ") + QString::number(i);
            double height = 35;
            const int lines = std::uniform_int_distribution<int>(0, 5)(rng);
            for (int j = 1; j < lines; ++j) {
                item->text += QStringLiteral("\r\nAnother Text Line with number ") + QString::number(j);
                height += 20;
            }
            item->date = QStringLiteral("2024 1 1");
            item->rowHeight = height;
            v.push_back(std::move(item));
        }
        return v;
    }();
    return items;
}

const std::vector<qint64> &tops1M()
{
    static std::vector<qint64> tops = [] {
        std::vector<qint64> t;
        qint64 top = 0;
        for (const Item &i : items1M()) {
            t.push_back(top);
            top += qint64(*i->rowHeight);
        }
        t.push_back(top);
        return t;
    }();
    return tops;
}

int rowAt(qint64 y)
{
    const auto &t = tops1M();
    return std::clamp(int(std::upper_bound(t.begin(), t.end(), y) - t.begin()) - 1, 0, kRows - 1);
}

QString cellText(int col, const DemoItem &i)
{
    switch (col) {
    case 0:
        return i.pos;
    case 1:
        return QString::number(i.index);
    case 3:
        return i.date;
    default:
        return i.text;
    }
}

struct Ours
{
    explicit Ours(bool withBar, bool settleNow = true)
    {
        for (int c = 0; c < 7; ++c) {
            columns.push_back(OvItemsViewColumnDef<Item>::create({.id = QStringLiteral("c%1").arg(c),
                .header = QStringLiteral("C%1").arg(c),
                .columnWidth = kWidths[c],
                .getDisplayValue = [c](const Item &i) -> OvValue { return cellText(c, *i); }}));
        }
        settings.getRowHeight = [](const Item &i) { return i->rowHeight.value_or(52); };
        if (withBar) {
            auto name = [](const Item &i) { return i->pos; };
            settings.statusViewSettings
                = std::make_shared<OvStatusViewSettings<Item>>(OvStatusViewSettings<Item>{
                    .itemsDef = {{.text = "Tens",
                                     .color = 0xFF2196F3,
                                     .showItem = [](const Item &i) { return i->index % 10 == 0; },
                                     .tooltipText = name},
                        {.text = "Fives",
                            .color = 0xFFF44336,
                            .showItem = [](const Item &i) { return i->index % 10 == 5; },
                            .tooltipText = name}}});
        }
        view = std::make_unique<OvItemsView<Item>>(OvItemsView<Item>::Args{
            .itemsSource = &items1M(), .columnDefs = &columns, .settings = &settings});
        view->resize(kSize);
        view->show();
        if (settleNow)
            settle();
    }
    ~Ours()
    {
        view.reset();
        settle();
    }
    OvStatusView *bar() const { return OvItemsViewTestAccess::statusBar(view.get()); }
    OvItemsGridView *grid() const { return OvItemsViewTestAccess::grid(view.get()); }

    // "" when the view shows what its scroll position calls for, else what is wrong.
    std::string check() const
    {
        OvItemsGridView *g = grid();
        const int barWidth = settings.statusViewSettings ? OvStatusView::kBarWidth : 0;
        if (settings.statusViewSettings) {
            OvStatusView *b = bar();
            if (!b || !b->isVisible()
                || b->geometry() != QRect(kSize.width() - barWidth, 0, barWidth, kSize.height()))
                return "the status bar does not stand at the right over the full height";
            if (b->tickRows(0).size() != kRows / 10 || b->tickRows(1).size() != kRows / 10)
                return "the status bar does not hold 10 % of the rows per category";
        }
        QWidget *vp = g->viewport();
        const int want = kSize.width() - barWidth
            - (g->verticalScrollBar()->isVisible() ? g->verticalScrollBar()->width() : 0);
        if (!vp->isVisible() || vp->width() != want || vp->height() < kSize.height() - 120)
            return "the grid's viewport does not have the expected size";
        const qint64 v = g->verticalScrollBar()->value();
        const std::vector<int> rows = g->laidOutRows();
        if (rows.empty() || rows.front() > rowAt(v + 1) || rows.back() < rowAt(v + vp->height() - 2))
            return "the rows in sight are not laid out";
        return {};
    }

    OvColumnDefs<Item> columns;
    OvItemsViewSettings<Item> settings;
    std::unique_ptr<OvItemsView<Item>> view;
};

class Model : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : kRows; }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : 7; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole)
            return cellText(index.column(), *items1M()[std::size_t(index.row())]);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
};

struct QtPeer
{
    explicit QtPeer(bool settleNow = true)
    {
        view = std::make_unique<QTableView>();
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setModel(&model);
        view->setMouseTracking(true);
        for (int c = 0; c < 7; ++c)
            view->horizontalHeader()->resizeSection(c, kWidths[c]);
        QHeaderView *vh = view->verticalHeader();
        vh->setSectionResizeMode(QHeaderView::Fixed);
        vh->setUpdatesEnabled(false);
        for (int r = 0; r < kRows; ++r)
            vh->resizeSection(r, int(*items1M()[std::size_t(r)]->rowHeight));
        vh->setUpdatesEnabled(true);
        view->resize(kSize);
        view->show();
        if (settleNow)
            settle();
    }
    ~QtPeer()
    {
        view.reset();
        settle();
    }
    std::string check() const
    {
        const qint64 v = view->verticalScrollBar()->value();
        const int H = view->viewport()->height();
        if (!view->viewport()->isVisible() || H < kSize.height() - 120)
            return "Qt's viewport does not have the expected size";
        if (view->rowAt(0) != rowAt(v) || view->rowAt(H - 1) != rowAt(v + H - 1))
            return "Qt does not show the rows its scroll position calls for";
        return {};
    }
    Model model;
    std::unique_ptr<QTableView> view;
};

enum class Side { noBar, bar, qtable };

// ---- first paint ----------------------------------------------------------------------------

// Runs the event loop one round at a time until every widget `painted()` names has had a
// paint event (the paint handler has run once processEvents returns); false after 10 s.
bool untilPainted(const std::function<std::vector<QWidget *>()> &painted)
{
    const auto t0 = Clock::now();
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    while (secondsSince(t0) < 10) {
        const std::vector<QWidget *> widgets = painted();
        if (std::all_of(widgets.begin(), widgets.end(), [](QWidget *w) { return paints->seen(w); }))
            return true;
        QCoreApplication::sendPostedEvents();
        dispatcher->processEvents(QEventLoop::AllEvents);
    }
    return false;
}

void firstPaint(benchmark::State &state, Side side)
{
    items1M();
    tops1M();
    settle();
    std::vector<double> idle;
    for (auto _ : state) {
        std::string error;
        paints->record();
        // A first paint shows the top of the list: every one starts without the lines an
        // earlier one shaped, as in a fresh process.
        OvItemsViewTestAccess::dropShapedLines();
        if (side == Side::qtable) {
            const auto t0 = Clock::now();
            QtPeer peer(false);
            const bool painted = untilPainted([&] { return std::vector<QWidget *>{peer.view->viewport()}; });
            state.SetIterationTime(secondsSince(t0));
            settle();
            idle.push_back(secondsSince(t0) * 1000);
            error = peer.check();
            if (error.empty() && (!painted || !paints->recorded(peer.view->viewport())))
                error = "Qt's viewport was not painted";
        } else {
            const auto t0 = Clock::now();
            Ours ours(side == Side::bar, false);
            const bool painted = untilPainted([&] {
                std::vector<QWidget *> w{ours.grid() ? ours.grid()->viewport() : nullptr};
                if (side == Side::bar)
                    w.push_back(ours.bar());
                return w;
            });
            state.SetIterationTime(secondsSince(t0));
            if (side == Side::bar && painted && ours.view->screen()) {
                // What the first frame put into the window, before the idle collection.
                static bool shot = false;
                if (!std::exchange(shot, true)) {
                    QDir().mkpath(QStringLiteral("/tmp/bench-shots"));
                    ours.view->screen()
                        ->grabWindow(ours.view->winId())
                        .save(QStringLiteral("/tmp/bench-shots/status_first_frame.png"));
                }
            }
            settle();
            idle.push_back(secondsSince(t0) * 1000);
            error = ours.check();
            if (error.empty() && (!painted || !paints->recorded(ours.grid()->viewport())))
                error = "our grid was not painted";
            if (error.empty() && side == Side::bar && !paints->seen(ours.bar()))
                error = "the status bar was not painted";
            if (error.empty() && side == Side::bar) {
                // What one collection of the ticks costs on its own, and how often the first
                // paint collected.
                state.counters["collects"] = ours.bar()->collectCount();
                ours.bar()->itemsChanged();
                const auto c0 = Clock::now();
                ours.bar()->tickRows(0);
                state.counters["collect_ms"] = secondsSince(c0) * 1000;
            }
        }
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    if (!idle.empty()) {
        std::sort(idle.begin(), idle.end());
        state.counters["idle_ms"] = idle[idle.size() / 2];
    }
}

// ---- three rows per step --------------------------------------------------------------------

// The rows some repetition showed: every repetition steps through rows no earlier one showed
// (our grid keeps the lines it shaped for rows it showed).
ov_bench::ShownRows &shownRows()
{
    static ov_bench::ShownRows shown(kRows);
    return shown;
}

template <class Fixture> void step3(benchmark::State &state, Fixture &f, QWidget *viewport, QScrollBar *bar)
{
    // Rows are 35 px or more: a screen holds at most this many.
    const int screen = viewport->height() / 35 + 2;
    static int calls = 0;
    const int start = shownRows().take(300000 + 20011 * calls++, 3 * int(state.max_iterations) + screen);
    if (start < 0) {
        state.SkipWithError("no rows are left that no repetition showed");
        return;
    }
    bar->setValue(int(tops1M()[std::size_t(start)]));
    settle();
    if (std::string e = f.check(); !e.empty()) {
        state.SkipWithError(e.c_str());
        return;
    }
    paints->watch(viewport);
    int row = start;
    for (auto _ : state) {
        row += 3;
        const long before = paints->count();
        const auto t0 = Clock::now();
        bar->setValue(int(tops1M()[std::size_t(row)]));
        settle();
        state.SetIterationTime(secondsSince(t0));
        if (paints->count() == before) {
            state.SkipWithError("a measured step painted nothing");
            return;
        }
        if (std::string e = f.check(); !e.empty()) {
            state.SkipWithError(e.c_str());
            return;
        }
    }
}

void step3Ours(benchmark::State &state, bool withBar)
{
    Ours ours(withBar);
    const int collects = withBar ? ours.bar()->collectCount() : 0;
    step3(state, ours, ours.grid()->viewport(), ours.grid()->verticalScrollBar());
    if (withBar && ours.bar()->collectCount() != collects)
        state.SkipWithError("scrolling collected the ticks again");
}

void step3Qt(benchmark::State &state)
{
    QtPeer peer;
    step3(state, peer, peer.view->viewport(), peer.view->verticalScrollBar());
}

// ---- hover ------------------------------------------------------------------------------------

// A mouse move to a new height over the widget: what the widget does to answer it.
double moveOver(QWidget *w, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    const auto t0 = Clock::now();
    QApplication::sendEvent(w, &move);
    return secondsSince(t0);
}

void hoverOurs(benchmark::State &state)
{
    Ours ours(true);
    if (std::string e = ours.check(); !e.empty()) {
        state.SkipWithError(e.c_str());
        return;
    }
    OvStatusView *bar = ours.bar();
    std::mt19937 rng(3);
    long found = 0;
    for (auto _ : state) {
        const int y = std::uniform_int_distribution<int>(OvStatusView::kTopReserve, bar->height() - 16)(rng);
        state.SetIterationTime(moveOver(bar, QPoint(12, y)));
        found += bar->tooltip() ? 1 : 0;
    }
    // Ticks cover most of the height here: nearly every move must find one.
    if (found < state.iterations() / 2)
        state.SkipWithError("hovering found no tick");
    state.counters["found"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
}

void hoverQt(benchmark::State &state)
{
    QtPeer peer;
    if (std::string e = peer.check(); !e.empty()) {
        state.SkipWithError(e.c_str());
        return;
    }
    QWidget *vp = peer.view->viewport();
    std::mt19937 rng(3);
    for (auto _ : state) {
        const int y = std::uniform_int_distribution<int>(0, vp->height() - 1)(rng);
        state.SetIterationTime(moveOver(vp, QPoint(300, y)));
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    OvTheme::instance();
    paints = new PaintCounter;
    app.installEventFilter(paints);

    auto add = [](const char *name, int iterations, std::function<void(benchmark::State &)> fn) {
        benchmark::RegisterBenchmark(name, fn)
            ->UseManualTime()
            ->Iterations(iterations)
            ->Unit(benchmark::kMillisecond);
    };
    add("FirstPaint/1M/ours", 3, [](benchmark::State &s) { firstPaint(s, Side::noBar); });
    add("FirstPaint/1M/ours_status", 3, [](benchmark::State &s) { firstPaint(s, Side::bar); });
    add("FirstPaint/1M/qtable", 2, [](benchmark::State &s) { firstPaint(s, Side::qtable); });
    add("Step3/1M/ours", 200, [](benchmark::State &s) { step3Ours(s, false); });
    add("Step3/1M/ours_status", 200, [](benchmark::State &s) { step3Ours(s, true); });
    add("Step3/1M/qtable", 200, [](benchmark::State &s) { step3Qt(s); });
    benchmark::RegisterBenchmark("Hover/1M/ours_status", hoverOurs)
        ->UseManualTime()
        ->Iterations(2000)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Hover/1M/qtable", hoverQt)
        ->UseManualTime()
        ->Iterations(2000)
        ->Unit(benchmark::kMicrosecond);

    ov_bench::initialize(argc, argv, 3); // medians of 3 runs unless the command line says otherwise
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// A database table of ten million people under the real grid (OvDatabaseRowSource), beside an
// OvItemsView over a million in-memory items and Qt's QSqlQueryModel + QTableView on the same
// SQLite file, in one run; then the same figures over a private PostgreSQL server.
//
//   database_source_bench                        # everything, with the summary at the end
//   database_source_bench --benchmark_filter=Jump
//
// Sections: files and servers, the windows, waiting for paints, the figures, memory children,
// the summary.
//
// What makes a figure count:
// - Every window is 1280x800 (offscreen platform), shown, and the event loop runs until idle
//   before anything is timed; the bench checks the viewport's size, that the rows in sight are
//   those the scroll position calls for, that they hold the table's rows, and that a paint
//   showed them; otherwise the figure is refused (SkipWithError).
// - "Painted" is a paint event of the grid's viewport. A figure for real rows waits for a paint
//   after every row in sight arrived, with no placeholder in it.
// - Scrolling goes through the vertical scroll bar on both sides.
// - Jumps and steps are timed once sampling is complete (status().positioning == sampled);
//   the cold jump to row 9,000,000 of the Qt comparison is timed from opening the file.
// - Memory is VmRSS from /proc/self/status, each side in a process of its own (the binary
//   runs itself with --child=<side>); the SQLite sides first jump and step around.
// - Figures are medians over every timed iteration of every repetition (3 unless told).
// - The 10M and 1M files are made once by the demo generator (seeded) and kept in the build
//   folder (OV_BENCH_DATA_DIR); PostgreSQL's 10M rows are made with generate_series in a
//   private server at each run.
// - Screenshots of what was painted go to /tmp/bench-shots/database_*.png.
#include "bench_support.h"
#include "item_views/demo-data/demo_database_generator.h"
#include "ov_database/ov_database_row_source.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/ov_items_view_widget.h"
#include "ov_items_view/ov_source_view_settings.h"
#include "ov_items_view/private/testing/ov_items_view_test_access.h"
#include "ov_theme/ov_theme.h"
#include "pg_test_server.h"

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>

namespace {

using ov_bench::Clock;
using ov_bench::secondsSince;
using ov_bench::settle;

constexpr int kRows10M = 10'000'000;
constexpr int kRows1M = 1'000'000;
constexpr int kFarRow = 9'000'000;
constexpr int kRowHeight = 36;
const QSize kWindow(1280, 800);
const QString kShots = QStringLiteral("/tmp/bench-shots");
constexpr int kWaitMs = 120000; // a bound for a stuck figure, far beyond any target

// Every timed sample by figure, for the summary.
std::map<std::string, std::vector<double>> &samples()
{
    static std::map<std::string, std::vector<double>> s;
    return s;
}

void record(benchmark::State &state, const std::string &figure, double seconds)
{
    state.SetIterationTime(seconds);
    samples()[figure].push_back(seconds);
}

void shoot(QWidget &w, const QString &name)
{
    QDir().mkpath(kShots);
    w.grab().save(kShots + QStringLiteral("/database_") + name + QStringLiteral(".png"));
}

// ==== files and servers ===========================================================================

QString dataDir()
{
    return QStringLiteral(OV_BENCH_DATA_DIR);
}

// The demo file of `rows` people, made once (about a minute for ten million) and kept.
QString sqliteFile(int rows)
{
    const QString existing = DemoDatabaseGenerator::existingFile(dataDir(), rows);
    if (!existing.isEmpty())
        return existing;
    std::fprintf(stderr, "making %d rows in %s ...\n", rows, qPrintable(dataDir()));
    const DemoDatabaseResult r = DemoDatabaseGenerator::generate(dataDir(), rows, {}, 20240101);
    if (!r.ok) {
        std::fprintf(stderr, "cannot make the file: %s\n", qPrintable(r.error));
        return {};
    }
    return r.filePath;
}

OvDatabaseConnection sqliteConnection(int rows)
{
    return {.driver = OvDatabaseDriver::sqlite, .filePath = sqliteFile(rows)};
}

bool g_serverStarted = false;

// Ten million people in the private server, shaped like the demo file.
OvDatabaseConnection postgresConnection()
{
    static std::optional<OvDatabaseConnection> made;
    if (made)
        return *made;
    made = OvDatabaseConnection{};
    g_serverStarted = true;
    PgTestServer *pg = PgTestServer::shared();
    if (!pg->isRunning()) {
        std::fprintf(stderr, "no PostgreSQL: %s\n", qPrintable(pg->skipReason()));
        return *made;
    }
    const OvDatabaseConnection c = pg->connection();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench_make"));
        db.setHostName(c.host);
        db.setUserName(c.userName);
        db.setDatabaseName(c.databaseName);
        if (!db.open()) {
            std::fprintf(stderr, "PostgreSQL: %s\n", qPrintable(db.lastError().text()));
            return *made;
        }
        std::fprintf(stderr, "making %d rows in PostgreSQL ...\n", kRows10M);
        QSqlQuery q(db);
        const QStringList statements{QStringLiteral("DROP TABLE IF EXISTS people"),
            QStringLiteral(
                "CREATE TABLE people (id bigint PRIMARY KEY, first_name text NOT NULL, last_name text "
                "NOT NULL, street text NOT NULL, zip text NOT NULL, city text NOT NULL, state text NOT "
                "NULL, phone text NOT NULL, mobile text NOT NULL)"),
            QStringLiteral(
                "INSERT INTO people SELECT i, (ARRAY['James','Mary','John','Patricia','Robert','Jennifer',"
                "'Michael','Linda','William','Elizabeth','David','Barbara'])[1 + (i * 7919) % 12], "
                "(ARRAY['Smith','Johnson','Williams','Brown','Jones','Garcia','Miller','Davis','Rodriguez',"
                "'Martinez','Hernandez','Lopez','Gonzalez','Wilson','Anderson','Thomas'])[1 + (i * 104729) % "
                "16] "
                "|| ((i * 31) % 997), ((i * 13) % 1000) || ' ' || (ARRAY['Main St','Oak Ave','Pine Rd',"
                "'Maple Dr','Cedar Ln','Elm St'])[1 + i % 6], (10000 + (i * 7) % 90000)::text, "
                "(ARRAY['Springfield','Riverside','Franklin','Greenville','Bristol','Clinton','Fairview',"
                "'Salem','Madison','Georgetown'])[1 + (i * 3) % 10] || ' ' || (i % 101), "
                "(ARRAY['CA','TX','FL','NY','PA','IL','OH','GA'])[1 + i % 8], '+1 ' || (200 + i % 800) || ' "
                "' "
                "|| lpad(((i * 7919) % 10000000)::text, 7, '0'), '+1 ' || (300 + i % 700) || ' ' || "
                "lpad(((i * 104729) % 10000000)::text, 7, '0') FROM generate_series(1, %1::bigint) AS s(i)")
                .arg(kRows10M),
            QStringLiteral("CREATE INDEX people_last_name ON people (last_name)"),
            QStringLiteral("CREATE INDEX people_city ON people (city)"), QStringLiteral("ANALYZE people")};
        for (const QString &s : statements) {
            if (!q.exec(s)) {
                std::fprintf(stderr, "PostgreSQL: %s\n", qPrintable(q.lastError().text()));
                return *made;
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_make"));
    made = c;
    return c;
}

// ==== the windows =================================================================================

// A view over a database table in a window of its own: the columns of the table, 36 px rows.
struct DbWindow
{
    explicit DbWindow(const OvDatabaseConnection &connection)
    {
        window.resize(kWindow);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        source = std::make_unique<OvDatabaseRowSource>(connection, QStringLiteral("people"));
        settings.rowHeight = kRowHeight;
        QObject::connect(source.get(), &OvDatabaseRowSource::opened, &window, [this, layout] {
            columns = source->columns({.widths = {{"id", 100}, {"zip", 70}, {"state", 60}}});
            view
                = new OvItemsViewWidget({.source = source.get(), .columns = &columns, .settings = &settings});
            layout->addWidget(view);
        });
        window.show();
    }
    ~DbWindow()
    {
        delete view; // before its source
        view = nullptr;
    }
    OvItemsGridView *grid() const { return view ? OvItemsViewTestAccess::grid(view) : nullptr; }
    QScrollBar *bar() const { return grid()->verticalScrollBar(); }

    QWidget window;
    std::unique_ptr<OvDatabaseRowSource> source;
    OvColumns columns;
    OvSourceViewSettings settings;
    OvItemsViewWidget *view = nullptr;
};

// The in-memory peer: a million people allocated one by one, the same nine columns and rows.
struct Person
{
    qint64 id = 0;
    int first = 0, last = 0, street = 0, city = 0, state = 0;
    int zip = 0;
    qint64 phone = 0, mobile = 0;
};
using PersonPtr = std::shared_ptr<Person>;

struct MemoryWindow
{
    MemoryWindow()
    {
        static const QStringList firsts{
            "James", "Mary", "John", "Patricia", "Robert", "Jennifer", "Michael", "Linda"};
        static const QStringList lasts{
            "Smith", "Johnson", "Williams", "Brown", "Jones", "Garcia", "Miller", "Davis"};
        static const QStringList streets{"Main St", "Oak Ave", "Pine Rd", "Maple Dr", "Cedar Ln", "Elm St"};
        static const QStringList cities{
            "Springfield", "Riverside", "Franklin", "Greenville", "Bristol", "Salem"};
        static const QStringList states{"CA", "TX", "FL", "NY", "PA", "IL", "OH", "GA"};
        std::mt19937 rng(42);
        items.reserve(kRows1M);
        for (int i = 1; i <= kRows1M; ++i) {
            auto p = std::make_shared<Person>();
            p->id = i;
            p->first = int(rng() % firsts.size());
            p->last = int(rng() % lasts.size());
            p->street = int(rng() % 1000);
            p->city = int(rng() % cities.size());
            p->state = int(rng() % states.size());
            p->zip = 10000 + int(rng() % 90000);
            p->phone = rng() % 10'000'000;
            p->mobile = rng() % 10'000'000;
            items.push_back(std::move(p));
        }
        auto column = [](const char *id, double width, std::function<OvValue(const PersonPtr &)> value) {
            return OvItemsViewColumnDef<PersonPtr>::create(
                {.id = id, .header = id, .columnWidth = width, .getDisplayValue = std::move(value)});
        };
        columns = {column("id", 100, [](const PersonPtr &p) -> OvValue { return p->id; }),
            column("first_name", 160, [](const PersonPtr &p) -> OvValue { return firsts[p->first]; }),
            column("last_name", 160, [](const PersonPtr &p) -> OvValue { return lasts[p->last]; }),
            column("street", 160,
                [](const PersonPtr &p) -> OvValue {
                    return QString::number(p->street) + u' ' + streets[p->street % streets.size()];
                }),
            column("zip", 70, [](const PersonPtr &p) -> OvValue { return QString::number(p->zip); }),
            column("city", 160, [](const PersonPtr &p) -> OvValue { return cities[p->city]; }),
            column("state", 60, [](const PersonPtr &p) -> OvValue { return states[p->state]; }),
            column("phone", 160,
                [](const PersonPtr &p) -> OvValue { return "+1 " + QString::number(p->phone); }),
            column("mobile", 160,
                [](const PersonPtr &p) -> OvValue { return "+1 " + QString::number(p->mobile); })};
        settings.rowHeight = kRowHeight;
        window.resize(kWindow);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new OvItemsView<PersonPtr>(
            {.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
        layout->addWidget(view);
        window.show();
    }
    ~MemoryWindow() { delete view; }
    OvItemsGridView *grid() const { return OvItemsViewTestAccess::grid(view); }
    QScrollBar *bar() const { return grid()->verticalScrollBar(); }

    std::vector<PersonPtr> items;
    OvColumnDefs<PersonPtr> columns;
    OvItemsViewSettings<PersonPtr> settings;
    QWidget window;
    OvItemsView<PersonPtr> *view = nullptr;
};

// ==== waiting for paints ==========================================================================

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

// Paint events of a viewport that may not exist yet: watched application-wide, so a paint that
// comes in the same pass as the view itself is counted too.
class LatePaintCount : public QObject
{
public:
    explicit LatePaintCount(std::function<QWidget *()> viewport)
        : m_viewport(std::move(viewport))
    {
        qApp->installEventFilter(this);
    }
    ~LatePaintCount() override { qApp->removeEventFilter(this); }
    long count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == m_viewport())
            ++count;
        return false;
    }

private:
    std::function<QWidget *()> m_viewport;
};

// Runs the event loop, waking for each posted event, until `done`; false after kWaitMs.
bool spinUntil(const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake; // the loop checks the clock at least this often
    wake.start(5);
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    while (!done()) {
        if (clock.elapsed() > kWaitMs)
            return false;
        QCoreApplication::sendPostedEvents();
        dispatcher->processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The rows meeting the viewport.
std::vector<int> rowsInSight(OvItemsGridView *grid)
{
    std::vector<int> rows;
    for (int r : grid->laidOutRows()) {
        if (grid->rowRect(r).intersects(grid->viewport()->rect()))
            rows.push_back(r);
    }
    return rows;
}

bool inSightLoaded(OvItemsGridView *grid, OvRowSource &source, const OvItemsViewWidget &view)
{
    const std::vector<int> rows = rowsInSight(grid);
    return !rows.empty() && std::all_of(rows.begin(), rows.end(), [&](int r) {
        return source.isRowLoaded(view.sourceRowAt(r));
    });
}

// After `act`: the seconds to the first paint of the viewport, and to the first paint after
// every row in sight arrived (no placeholder in it). Negative when it never came.
struct PaintTimes
{
    double first = -1;
    int firstPlaceholders = 0;
    double real = -1;
};

PaintTimes timePaints(OvItemsGridView *grid, OvRowSource &source, const OvItemsViewWidget &view,
    const std::function<void()> &act, const std::function<bool()> &ready = {})
{
    PaintCount paints(grid->viewport());
    PaintTimes t;
    long loadedAt = -1;
    const auto t0 = Clock::now();
    act();
    const bool ok = spinUntil([&] {
        if (paints.count > 0 && t.first < 0) {
            t.first = secondsSince(t0);
            t.firstPlaceholders = grid->lastPaintedPlaceholderCount();
        }
        if (loadedAt < 0 && (!ready || ready()) && inSightLoaded(grid, source, view))
            loadedAt = paints.count;
        if (loadedAt >= 0 && paints.count > loadedAt && grid->lastPaintedPlaceholderCount() == 0) {
            t.real = secondsSince(t0);
            return true;
        }
        return false;
    });
    if (!ok)
        t.real = -1;
    return t;
}

// The checks every figure passes before it counts: the viewport's size, the rows in sight are
// those the bar's value calls for, and the id column shows what the source holds there.
std::string checkView(OvItemsGridView *grid, OvRowSource &source, const OvItemsViewWidget &view, int idColumn)
{
    const QSize vp = grid->viewport()->size();
    if (vp.width() < 1200 || vp.height() < 600)
        return "the viewport is " + std::to_string(vp.width()) + "x" + std::to_string(vp.height());
    const std::vector<int> rows = rowsInSight(grid);
    const int expectedFirst = grid->verticalScrollBar()->value() / kRowHeight;
    const int expectedCount = (vp.height() + kRowHeight - 1) / kRowHeight;
    if (rows.empty() || rows.front() != expectedFirst || std::abs(int(rows.size()) - expectedCount) > 1)
        return "rows in sight do not follow the scroll bar";
    for (int r : rows) {
        const int s = view.sourceRowAt(r);
        if (!source.isRowLoaded(s))
            return "a row in sight is not loaded";
        const QString shown = grid->cellLines(r, idColumn).join(u'\n');
        if (shown.isEmpty()
            || shown != source.cellText(s, OvItemsViewTestAccess::core(&view)->columnAt(idColumn)))
            return "a row in sight does not show the source's id";
    }
    if (grid->lastPaintedRowCount() == 0)
        return "nothing was painted";
    return {};
}

// Opens the 10M SQLite window once for the jump, step and sort figures.
DbWindow *openWindow(std::unique_ptr<DbWindow> &slot, const OvDatabaseConnection &c, benchmark::State &state)
{
    if (!slot) {
        if ((c.driver == OvDatabaseDriver::sqlite && c.filePath.isEmpty())
            || (c.driver == OvDatabaseDriver::postgres && c.host.isEmpty())) {
            state.SkipWithError("no database");
            return nullptr;
        }
        slot = std::make_unique<DbWindow>(c);
        // Laid out, the first rows in, and sampling complete before any figure.
        if (!spinUntil([&] {
                return slot->view && slot->grid() && slot->source->isRowCountExact()
                    && slot->source->status().positioning == OvDatabaseTable::Positioning::sampled
                    && inSightLoaded(slot->grid(), *slot->source, *slot->view);
            })) {
            state.SkipWithError("the table did not open and sample in time");
            slot.reset();
            return nullptr;
        }
        settle();
    }
    return slot.get();
}

std::unique_ptr<DbWindow> g_sqlite;
std::unique_ptr<DbWindow> g_postgres;
std::unique_ptr<MemoryWindow> g_memory;

// ==== the figures =================================================================================

// Construct, open, show and lay out until the first rows are painted (no placeholder left).
void firstPaint(benchmark::State &state, int rows)
{
    const OvDatabaseConnection c = sqliteConnection(rows);
    if (c.filePath.isEmpty()) {
        state.SkipWithError("no file");
        return;
    }
    settle();
    for (auto _ : state) {
        std::unique_ptr<DbWindow> w;
        long loadedAt = -1;
        LatePaintCount paints(
            [&]() -> QWidget * { return w && w->grid() ? w->grid()->viewport() : nullptr; });
        const auto t0 = Clock::now();
        w = std::make_unique<DbWindow>(c);
        const bool ok = spinUntil([&] {
            if (!w->view || !w->grid())
                return false;
            if (loadedAt < 0 && inSightLoaded(w->grid(), *w->source, *w->view))
                loadedAt = paints.count;
            return loadedAt >= 0 && paints.count > loadedAt && w->grid()->lastPaintedPlaceholderCount() == 0;
        });
        const double t = secondsSince(t0);
        if (!ok) {
            state.SkipWithError("the first rows were never painted");
            return;
        }
        settle();
        if (std::string e = checkView(w->grid(), *w->source, *w->view, 0); !e.empty()) {
            state.SkipWithError(e.c_str());
            return;
        }
        record(state, "first_paint/sqlite_" + std::to_string(rows), t);
        static bool shot = false;
        if (!shot) {
            shoot(w->window, QStringLiteral("first_paint"));
            shot = true;
        }
    }
}

// The thumb dragged to a random far place (at least a quarter of the range away).
void thumbJump(benchmark::State &state, std::unique_ptr<DbWindow> &slot, const OvDatabaseConnection &c,
    const std::string &name)
{
    DbWindow *w = openWindow(slot, c, state);
    if (!w)
        return;
    static unsigned calls = 0;
    std::mt19937 rng(11 + calls++);
    for (auto _ : state) {
        const int max = w->bar()->maximum();
        int target = 0;
        do
            target = std::uniform_int_distribution<int>(0, max)(rng) / kRowHeight * kRowHeight;
        while (std::abs(qint64(target) - w->bar()->value()) < max / 4);
        const PaintTimes t = timePaints(w->grid(), *w->source, *w->view, [&] { w->bar()->setValue(target); });
        if (t.first < 0 || t.real < 0) {
            state.SkipWithError("the jump was not painted");
            return;
        }
        settle();
        if (std::string e = checkView(w->grid(), *w->source, *w->view, 0); !e.empty()) {
            state.SkipWithError(e.c_str());
            return;
        }
        record(state, "jump_real/" + name, t.real);
        samples()["jump_first_paint/" + name].push_back(t.first);
        if (t.firstPlaceholders > 0)
            samples()["jump_first_paint_with_placeholders/" + name].push_back(t.first);
    }
    shoot(w->window, QString::fromStdString("jump_" + name));
}

// Three rows down per step through the bar, from a place no earlier figure showed.
template <class Window>
void step3(benchmark::State &state, Window *w, OvRowSource &source, const std::string &name)
{
    static int calls = 0;
    int row = 300000 + 7000 * (calls++ % 100);
    w->bar()->setValue(row * kRowHeight);
    if (!spinUntil([&] { return inSightLoaded(w->grid(), source, *w->view); })) {
        state.SkipWithError("the start was never loaded");
        return;
    }
    settle();
    for (auto _ : state) {
        row += 3;
        // The grid keeps shaped lines across steps: every step starts without them, as on
        // the in-memory bench.
        OvItemsViewTestAccess::dropShapedLines();
        const PaintTimes t
            = timePaints(w->grid(), source, *w->view, [&] { w->bar()->setValue(row * kRowHeight); });
        if (t.real < 0) {
            state.SkipWithError("the step was not painted");
            return;
        }
        settle();
        if (std::string e = checkView(w->grid(), source, *w->view, 0); !e.empty()) {
            state.SkipWithError(e.c_str());
            return;
        }
        record(state, "step3/" + name, t.real);
    }
}

// A click on a header's sort button, as a user makes it.
void clickSort(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(12, 12));
}

// A header click on an indexed column (asc, then desc): until the rows in sight of the new
// order are painted; they are checked against the database's own ORDER BY.
void sortIndexed(benchmark::State &state, std::unique_ptr<DbWindow> &slot, const OvDatabaseConnection &c,
    const std::string &name)
{
    DbWindow *w = openWindow(slot, c, state);
    if (!w)
        return;
    int lastName = -1;
    for (int i = 0; i < int(w->columns.size()); ++i) {
        if (w->columns[i]->id == u"last_name")
            lastName = i;
    }
    OvColumnHeader *header = OvItemsViewTestAccess::header(w->view);
    if (!QSqlDatabase::contains(QStringLiteral("bench_check"))) {
        QSqlDatabase check
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_check"));
        check.setDatabaseName(c.filePath);
        check.open();
    }
    w->bar()->setValue(0);
    settle();
    for (auto _ : state) {
        // none -> asc -> desc -> none: the click to none is not timed.
        if (w->columns[lastName]->sortDef->direction == OvItemsViewSortDirections::desc) {
            clickSort(header->headerCell(lastName)->sortButton());
            spinUntil([&] { return !w->source->status().sortInProgress; });
            settle();
        }
        const bool descending = w->columns[lastName]->sortDef->direction == OvItemsViewSortDirections::asc;
        // Until the new order is in place the old one stays on screen, loaded: the figure waits
        // for the new order's rows.
        const PaintTimes t = timePaints(
            w->grid(), *w->source, *w->view, [&] { clickSort(header->headerCell(lastName)->sortButton()); },
            [&] { return !w->source->status().sortInProgress; });
        if (t.real < 0 || w->source->status().sortInProgress) {
            state.SkipWithError("the sorted rows were not painted");
            return;
        }
        settle();
        if (std::string e = checkView(w->grid(), *w->source, *w->view, 0); !e.empty()) {
            state.SkipWithError(e.c_str());
            return;
        }
        // The rows in sight are the database's first rows of that order.
        const std::vector<int> rows = rowsInSight(w->grid());
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("bench_check")));
        q.prepare(QStringLiteral("SELECT id FROM people ORDER BY last_name %1, id %1 LIMIT ?")
                      .arg(descending ? QStringLiteral("DESC") : QString()));
        q.addBindValue(int(rows.size()));
        QStringList expected, shown;
        if (q.exec())
            while (q.next())
                expected << q.value(0).toString();
        for (int r : rows)
            shown << w->grid()->cellLines(r, 0).join(u'\n');
        if (shown != expected) {
            state.SkipWithError("the rows in sight are not the database's order");
            return;
        }
        record(state, "sort_indexed/" + name, t.real);
    }
    shoot(w->window, QString::fromStdString("sorted_" + name));
    clickSort(header->headerCell(lastName)->sortButton()); // back to the table's order
    if (w->columns[lastName]->sortDef->direction != OvItemsViewSortDirections::none)
        clickSort(header->headerCell(lastName)->sortButton());
    spinUntil([&] { return !w->source->status().sortInProgress; });
}

// ==== memory and the cold far jump, each in a process of its own ==================================

std::pair<long, long> residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    long rss = 0;
    long hwm = 0;
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                rss = line.mid(6).trimmed().split(' ').value(0).toLong();
            else if (line.startsWith("VmHWM:"))
                hwm = line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return {rss, hwm};
}

[[noreturn]] void childAnswer(const std::string &error, double seconds = 0)
{
    if (!error.empty()) {
        std::printf("error %s\n", error.c_str());
        std::fflush(stdout);
        std::_Exit(1);
    }
    const auto [rss, hwm] = residentKb();
    std::printf("rss %ld %ld %.6f\n", rss, hwm, seconds);
    std::fflush(stdout);
    std::_Exit(0); // tearing millions of rows down is not part of any figure
}

// The window of an empty process: what the application costs before any table.
[[noreturn]] void emptyChild()
{
    QWidget window;
    window.resize(kWindow);
    window.show();
    settle();
    childAnswer({});
}

// Our side over a file: opened, shown, then 20 far jumps and 300 steps, each waited for.
[[noreturn]] void browseChild(int rows)
{
    DbWindow w(sqliteConnection(rows));
    if (!spinUntil([&] { return w.view && w.grid() && inSightLoaded(w.grid(), *w.source, *w.view); }))
        childAnswer("not opened");
    std::mt19937 rng(5);
    for (int i = 0; i < 20; ++i) {
        const int target
            = std::uniform_int_distribution<int>(0, w.bar()->maximum())(rng) / kRowHeight * kRowHeight;
        if (timePaints(w.grid(), *w.source, *w.view, [&] { w.bar()->setValue(target); }).real < 0)
            childAnswer("a jump was not painted");
    }
    for (int i = 0; i < 300; ++i) {
        const int target = w.bar()->value() + 3 * kRowHeight;
        if (timePaints(w.grid(), *w.source, *w.view, [&] { w.bar()->setValue(target); }).real < 0)
            childAnswer("a step was not painted");
    }
    settle();
    childAnswer(checkView(w.grid(), *w.source, *w.view, 0));
}

// From opening the 10M file to row 9,000,000 painted. Ours: the thumb at that row.
[[noreturn]] void farRowOurs()
{
    const OvDatabaseConnection c = sqliteConnection(kRows10M);
    const auto t0 = Clock::now();
    DbWindow w(c);
    if (!spinUntil([&] {
            return w.view && w.grid() && w.grid()->verticalScrollBar()->maximum() > kFarRow * kRowHeight;
        }))
        childAnswer("not opened");
    if (timePaints(w.grid(), *w.source, *w.view, [&] { w.bar()->setValue(kFarRow * kRowHeight); }).real < 0)
        childAnswer("row 9,000,000 was not painted");
    const double t = secondsSince(t0);
    settle();
    if (rowsInSight(w.grid()).front() != kFarRow)
        childAnswer("row 9,000,000 is not the first in sight");
    childAnswer(checkView(w.grid(), *w.source, *w.view, 0), t);
}

// Qt's way: QSqlQueryModel fetches until it holds the row (and the screen below it), then
// scrollTo.
[[noreturn]] void farRowQt()
{
    const QString path = sqliteFile(kRows10M);
    const auto t0 = Clock::now();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("qt_peer"));
    db.setDatabaseName(path);
    if (!db.open())
        childAnswer("cannot open the file");
    QSqlQueryModel model;
    model.setQuery(QStringLiteral("SELECT * FROM people"), db);
    QTableView view;
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(kRowHeight);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setModel(&model);
    view.resize(kWindow);
    view.show();
    // The row and a screen of rows below it, or scrollTo could not put it at the top.
    const int wanted = kFarRow + kWindow.height() / kRowHeight + 1;
    while (model.rowCount() <= wanted && model.canFetchMore())
        model.fetchMore();
    // The view takes in the fetched rows (its scroll range) when events run, as in an
    // application; scrolling before that would stop at the range of the first batch.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    PaintCount paints(view.viewport());
    view.scrollTo(model.index(kFarRow, 0), QAbstractItemView::PositionAtTop);
    if (!spinUntil([&] { return paints.count > 0 && view.rowAt(0) == kFarRow; }))
        childAnswer("Qt did not paint row 9,000,000 (first row in sight " + std::to_string(view.rowAt(0))
            + ", rows fetched " + std::to_string(model.rowCount()) + ", paints "
            + std::to_string(paints.count) + ", bar " + std::to_string(view.verticalScrollBar()->value())
            + " of " + std::to_string(view.verticalScrollBar()->maximum()) + ")");
    const double t = secondsSince(t0);
    settle();
    if (model.data(model.index(view.rowAt(0), 0)).toLongLong() != kFarRow + 1)
        childAnswer("Qt shows another row");
    childAnswer({}, t);
}

struct ChildResult
{
    long rssKb = 0;
    double seconds = 0;
    std::string error;
};

ChildResult runChild(const QString &side)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child=%1").arg(side)});
    if (!child.waitForFinished(30 * 60 * 1000))
        return {0, 0, "the child did not finish"};
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    if (words.value(0) != "rss" || words.size() != 4)
        return {0, 0, "child: " + words.join(' ').toStdString()};
    return {words[1].toLong(), words[3].toDouble(), {}};
}

void childFigure(benchmark::State &state, const char *side)
{
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const ChildResult r = runChild(QString::fromLatin1(side));
        state.SetIterationTime(secondsSince(t0));
        if (!r.error.empty()) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        samples()[std::string("rss_mb/") + side].push_back(double(r.rssKb) / 1024.0);
        if (r.seconds > 0)
            samples()[std::string("far_row/") + side].push_back(r.seconds);
        state.counters["VmRSS_MB"] = double(r.rssKb) / 1024.0;
    }
}

// ==== registration and the summary ================================================================

benchmark::internal::Benchmark *add(
    const std::string &name, int iterations, std::function<void(benchmark::State &)> fn)
{
    return benchmark::RegisterBenchmark(name.c_str(), [fn](benchmark::State &st) { fn(st); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations);
}

void registerAll()
{
    add("FirstPaint/sqlite_10M", 3, [](benchmark::State &st) { firstPaint(st, kRows10M); });
    add("ThumbJump/sqlite_10M", 10,
        [](benchmark::State &st) { thumbJump(st, g_sqlite, sqliteConnection(kRows10M), "sqlite_10M"); });
    add("Step3/sqlite_10M", 30, [](benchmark::State &st) {
        if (DbWindow *w = openWindow(g_sqlite, sqliteConnection(kRows10M), st))
            step3(st, w, *w->source, "sqlite_10M");
    });
    add("Step3/memory_1M", 30, [](benchmark::State &st) {
        if (!g_memory) {
            g_memory = std::make_unique<MemoryWindow>();
            settle();
        }
        step3(st, g_memory.get(), g_memory->view->rowSource(), "memory_1M");
    });
    add("SortIndexed/sqlite_10M", 4,
        [](benchmark::State &st) { sortIndexed(st, g_sqlite, sqliteConnection(kRows10M), "sqlite_10M"); });
    add("ThumbJump/postgres_10M", 10,
        [](benchmark::State &st) { thumbJump(st, g_postgres, postgresConnection(), "postgres_10M"); });
    add("Step3/postgres_10M", 30, [](benchmark::State &st) {
        if (DbWindow *w = openWindow(g_postgres, postgresConnection(), st))
            step3(st, w, *w->source, "postgres_10M");
    });
    for (const char *side : {"empty", "sqlite_1M", "sqlite_10M", "far_ours", "far_qt"})
        add(std::string("Process/") + side, 1, [side](benchmark::State &st) { childFigure(st, side); });
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double figure(const std::string &name)
{
    const auto it = samples().find(name);
    return it == samples().end() ? -1 : median(it->second);
}

void printSummary()
{
    std::printf("\n%-58s %12s %12s %8s\n", "figure (median)", "value", "target", "");
    auto line
        = [](const std::string &what, double value, double target, const char *unit, bool atMost = true) {
              const bool known = value >= 0;
              const bool met = known && (atMost ? value <= target : value >= target);
              std::printf("%-58s %10.3f %s %10.3f %s %s\n", what.c_str(), value, unit, target, unit,
                  !known    ? "n/a"
                      : met ? "met"
                            : "MISSED");
          };
    const double ms = 1000;
    line("first rows painted, sqlite 10M (ms)", figure("first_paint/sqlite_10000000") * ms, 150, "ms");
    line("thumb jump: first paint (placeholders), sqlite 10M (ms)",
        figure("jump_first_paint/sqlite_10M") * ms, 16, "ms");
    line("thumb jump: real rows painted, sqlite 10M (ms)", figure("jump_real/sqlite_10M") * ms, 50, "ms");
    const double stepDb = figure("step3/sqlite_10M");
    const double stepMem = figure("step3/memory_1M");
    std::printf("%-58s %10.3f ms (memory 1M %.3f ms)\n", "3-row step, sqlite 10M", stepDb * ms, stepMem * ms);
    line("3-row step ratio sqlite 10M / memory 1M", stepMem > 0 ? stepDb / stepMem : -1, 2, "x ");
    line("sort by an indexed column, first page painted (ms)", figure("sort_indexed/sqlite_10M") * ms, 300,
        "ms");
    const double empty = figure("rss_mb/empty");
    const double rss1 = figure("rss_mb/sqlite_1M");
    const double rss10 = figure("rss_mb/sqlite_10M");
    std::printf("%-58s %10.1f MB (1M %.1f MB, empty process %.1f MB)\n", "RSS after browsing 10M", rss10,
        rss1, empty);
    line("RSS 10M / RSS 1M", rss1 > 0 ? rss10 / rss1 : -1, 1.10, "x ");
    line("RSS 10M above the empty process (MB)", rss10 >= 0 && empty >= 0 ? rss10 - empty : -1, 100, "MB");
    const double farOurs = figure("far_row/far_ours");
    const double farQt = figure("far_row/far_qt");
    std::printf("%-58s %10.3f s (QSqlQueryModel + QTableView %.3f s)\n", "row 9,000,000 painted from opening",
        farOurs, farQt);
    line("time to row 9,000,000: ours / Qt", farQt > 0 ? farOurs / farQt : -1, 0.01, "x ");
    const double rssOurs = figure("rss_mb/far_ours");
    const double rssQt = figure("rss_mb/far_qt");
    std::printf("%-58s %10.1f MB (Qt %.1f MB)\n", "RSS after row 9,000,000", rssOurs, rssQt);
    line("RSS after row 9,000,000: ours / Qt", rssQt > 0 ? rssOurs / rssQt : -1, 0.1, "x ");
    const double jumpPg = figure("jump_real/postgres_10M");
    const double stepPg = figure("step3/postgres_10M");
    std::printf("%-58s %10.3f ms, 3-row step %.3f ms\n", "postgres 10M: thumb jump (real rows)", jumpPg * ms,
        stepPg * ms);
    line("postgres / sqlite thumb jump", jumpPg > 0 ? jumpPg / figure("jump_real/sqlite_10M") : -1, 2, "x ");
    line("postgres / sqlite 3-row step", stepPg > 0 ? stepPg / stepDb : -1, 2, "x ");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    OvTheme::instance();
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLatin1(argv[i]);
        if (!arg.startsWith(QStringLiteral("--child=")))
            continue;
        const QString side = arg.mid(8);
        if (side == u"empty")
            emptyChild();
        if (side == u"sqlite_1M")
            browseChild(kRows1M);
        if (side == u"sqlite_10M")
            browseChild(kRows10M);
        if (side == u"far_ours")
            farRowOurs();
        if (side == u"far_qt")
            farRowQt();
        childAnswer("unknown side");
    }
    // Both files exist before anything is timed (made once, then kept).
    if (sqliteFile(kRows1M).isEmpty() || sqliteFile(kRows10M).isEmpty())
        return 1;

    registerAll();
    ov_bench::initialize(argc, argv, 3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();

    // The views go before their sources and the application.
    g_sqlite.reset();
    g_postgres.reset();
    g_memory.reset();
    if (g_serverStarted)
        PgTestServer::shared()->destroy();
    return 0;
}

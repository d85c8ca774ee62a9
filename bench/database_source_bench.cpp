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
//   showed them; otherwise the figure is refused (SkipWithError). A figure refused in any
//   repetition reports the reason in the summary and no value, whatever other repetitions
//   measured, and no target is called met without a value.
// - "Painted" is a paint event of the grid's viewport. A figure for real rows waits for a paint
//   that began with every row in sight loaded (the paint reads them on this thread, so rows
//   that arrive in the same event-loop pass as the paint count) and painted no placeholder. A
//   paint that has not come after 10 s fails the figure.
// - Scrolling goes through the vertical scroll bar on both sides. Every repetition goes to rows
//   (and the pages around them) that no earlier one showed.
// - Jumps and steps are timed once sampling is complete (status().positioning == sampled),
//   except ThumbJumpEarly: a window opened afresh, jumped as soon as its first rows are painted
//   (refused if sampling was complete by then). The cold jump to row 9,000,000 of the Qt
//   comparison is timed from opening the file.
// - Qt's side is set up as an application would: a QTableView over QSqlTableModel (opening,
//   header sort with sorting enabled) or over QSqlQueryModel with every row fetched (the jumps,
//   in a process of its own), per-pixel scrolling, fixed 36-px rows, the same column widths.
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
#include <QSqlTableModel>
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
constexpr int kWaitMs = 120000; // opening and sampling ten million rows, far beyond any target
constexpr int kPaintWaitMs = 10000; // a paint that has not come by then is not coming

// Every timed sample by figure, for the summary.
std::map<std::string, std::vector<double>> &samples()
{
    static std::map<std::string, std::vector<double>> s;
    return s;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The figures whose check failed in some repetition, with the reason: they report the failure
// and no value, whatever samples other repetitions left.
std::map<std::string, std::string> &failures()
{
    static std::map<std::string, std::string> f;
    return f;
}

void record(benchmark::State &state, const std::string &figure, double seconds)
{
    state.SetIterationTime(seconds);
    samples()[figure].push_back(seconds);
}

// Refuses the repetition and every figure it would have given.
void fail(benchmark::State &state, std::initializer_list<std::string> figures, const std::string &why)
{
    for (const std::string &f : figures)
        failures().emplace(f, why);
    state.SkipWithError(why.c_str());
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

// Paint events of one viewport (which may not exist yet: watched application-wide, so a paint
// in the same event-loop pass as the view itself counts too), and whether every row in sight
// was loaded as the latest one began. The paint reads the rows on this thread, so a paint that
// began with them loaded painted them, whatever else arrived in the same pass.
class PaintWatch : public QObject
{
public:
    PaintWatch(std::function<QWidget *()> viewport, std::function<bool()> loaded)
        : m_viewport(std::move(viewport))
        , m_loaded(std::move(loaded))
    {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    long count = 0;
    bool lastBeganLoaded = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == m_viewport()) {
            ++count;
            lastBeganLoaded = m_loaded();
        }
        return false;
    }

private:
    std::function<QWidget *()> m_viewport;
    std::function<bool()> m_loaded;
};

// Paint events of one viewport that exists.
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

// Runs the event loop, waking for each posted event, until `done`; false after kWaitMs.
bool spinUntil(const std::function<bool()> &done, int waitMs = kWaitMs)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake; // the loop checks the clock at least this often
    wake.start(5);
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    while (!done()) {
        if (clock.elapsed() > waitMs)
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

// Whether the screen shows real rows: the latest paint began with every row in sight loaded
// and painted no placeholder, and they are loaded still.
bool realRowsPainted(
    const PaintWatch &paints, OvItemsGridView *grid, OvRowSource &source, const OvItemsViewWidget &view)
{
    return paints.count > 0 && paints.lastBeganLoaded && grid->lastPaintedRowCount() > 0
        && grid->lastPaintedPlaceholderCount() == 0 && inSightLoaded(grid, source, view);
}

// After `act`: the seconds to the first paint of the viewport, and to the first paint that
// showed every row in sight real (no placeholder in it). Negative when it never came.
struct PaintTimes
{
    double first = -1;
    int firstPlaceholders = 0;
    double real = -1;
};

PaintTimes timePaints(OvItemsGridView *grid, OvRowSource &source, const OvItemsViewWidget &view,
    const std::function<void()> &act, const std::function<bool()> &ready = {})
{
    // `ready`: what must hold besides (a new order in place): until then no paint counts as real.
    PaintWatch paints([grid] { return grid->viewport(); },
        [&] { return (!ready || ready()) && inSightLoaded(grid, source, view); });
    PaintTimes t;
    const auto t0 = Clock::now();
    act();
    const bool ok = spinUntil([&] {
        if (paints.count > 0 && t.first < 0) {
            t.first = secondsSince(t0);
            t.firstPlaceholders = grid->lastPaintedPlaceholderCount();
        }
        if (realRowsPainted(paints, grid, source, view)) {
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
            || shown != source.cellText(s, OvItemsViewTestAccess::core(&view)->columns.columnAt(idColumn)))
            return "a row in sight does not show the source's id";
    }
    if (grid->lastPaintedRowCount() == 0)
        return "nothing was painted";
    return {};
}

// Opens the 10M SQLite window once for the jump, step and sort figures; a failure refuses
// `figures`.
DbWindow *openWindow(std::unique_ptr<DbWindow> &slot, const OvDatabaseConnection &c, benchmark::State &state,
    std::initializer_list<std::string> figures)
{
    if (!slot) {
        if ((c.driver == OvDatabaseDriver::sqlite && c.filePath.isEmpty())
            || (c.driver == OvDatabaseDriver::postgres && c.host.isEmpty())) {
            fail(state, figures, "no database");
            return nullptr;
        }
        slot = std::make_unique<DbWindow>(c);
        // Laid out, the first rows in, and sampling complete before any figure.
        if (!spinUntil([&] {
                return slot->view && slot->grid() && slot->source->isRowCountExact()
                    && slot->source->status().positioning == OvDatabaseTable::Positioning::sampled
                    && inSightLoaded(slot->grid(), *slot->source, *slot->view);
            })) {
            fail(state, figures, "the table did not open and sample in time");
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

// What the figures showed of each table (by its row count and driver): every repetition takes
// places no earlier one showed, with the pages read around them (the source holds pages of 256
// rows and reads ahead).
ov_bench::ShownRows &shownRows(const std::string &table, int rows)
{
    static std::map<std::string, std::unique_ptr<ov_bench::ShownRows>> records;
    std::unique_ptr<ov_bench::ShownRows> &r = records[table];
    if (!r) {
        r = std::make_unique<ov_bench::ShownRows>(rows);
        r->mark(0, 2000); // the top: every window shows it when it opens
    }
    return *r;
}
constexpr int kPagesAround = 1280; // five pages of 256 rows

// A thumb position at least a quarter of the range from `from` whose rows (and the pages
// around them) no repetition showed, marked; -1 when a thousand tries found none.
int freshJumpTarget(ov_bench::ShownRows &shown, std::mt19937 &rng, int max, int from, int screenRows)
{
    for (int tries = 0; tries < 1000; ++tries) {
        const int target = std::uniform_int_distribution<int>(0, max)(rng) / kRowHeight * kRowHeight;
        if (std::abs(qint64(target) - from) < max / 4)
            continue;
        const int row = target / kRowHeight;
        if (shown.fresh(std::max(0, row - kPagesAround),
                std::min(shown.count() - 1, row + screenRows + kPagesAround))) {
            shown.mark(row - kPagesAround, row + screenRows + kPagesAround);
            return target;
        }
    }
    return -1;
}
constexpr int kScreenRows = 800 / kRowHeight + 2;

// Construct, open, show and lay out until the first rows are painted (no placeholder left).
void firstPaint(benchmark::State &state, int rows)
{
    const std::string figure = "first_paint/sqlite_" + std::to_string(rows);
    const OvDatabaseConnection c = sqliteConnection(rows);
    if (c.filePath.isEmpty()) {
        fail(state, {figure}, "no file");
        return;
    }
    settle();
    for (auto _ : state) {
        std::unique_ptr<DbWindow> w;
        PaintWatch paints([&]() -> QWidget * { return w && w->grid() ? w->grid()->viewport() : nullptr; },
            [&] { return inSightLoaded(w->grid(), *w->source, *w->view); });
        OvItemsViewTestAccess::dropShapedLines(); // the top rows, as in a fresh process
        const auto t0 = Clock::now();
        w = std::make_unique<DbWindow>(c);
        const bool ok = spinUntil(
            [&] { return w->view && w->grid() && realRowsPainted(paints, w->grid(), *w->source, *w->view); },
            kPaintWaitMs);
        const double t = secondsSince(t0);
        if (!ok) {
            fail(state, {figure}, "the first rows were never painted");
            return;
        }
        settle();
        if (std::string e = checkView(w->grid(), *w->source, *w->view, 0); !e.empty()) {
            fail(state, {figure}, e);
            return;
        }
        record(state, figure, t);
        static bool shot = false;
        if (!shot) {
            shoot(w->window, QStringLiteral("first_paint"));
            shot = true;
        }
    }
}

// The thumb dragged to a random far place (at least a quarter of the range away) that no
// repetition showed, once the table is sampled.
void thumbJump(benchmark::State &state, std::unique_ptr<DbWindow> &slot, const OvDatabaseConnection &c,
    const std::string &name)
{
    const std::string real = "jump_real/" + name;
    const std::string first = "jump_first_paint/" + name;
    DbWindow *w = openWindow(slot, c, state, {real, first});
    if (!w)
        return;
    static unsigned calls = 0;
    std::mt19937 rng(11 + calls++);
    ov_bench::ShownRows &shown = shownRows(name, w->source->rowCount());
    for (auto _ : state) {
        const int target = freshJumpTarget(shown, rng, w->bar()->maximum(), w->bar()->value(), kScreenRows);
        if (target < 0) {
            fail(state, {real, first}, "no place is left that no repetition showed");
            return;
        }
        OvItemsViewTestAccess::dropShapedLines();
        const PaintTimes t = timePaints(w->grid(), *w->source, *w->view, [&] { w->bar()->setValue(target); });
        if (t.first < 0 || t.real < 0) {
            fail(state, {real, first}, "the jump was not painted");
            return;
        }
        settle();
        if (std::string e = checkView(w->grid(), *w->source, *w->view, 0); !e.empty()) {
            fail(state, {real, first}, e);
            return;
        }
        record(state, real, t.real);
        samples()[first].push_back(t.first);
        if (t.firstPlaceholders > 0)
            samples()["jump_first_paint_with_placeholders/" + name].push_back(t.first);
    }
    shoot(w->window, QString::fromStdString("jump_" + name));
}

// Right after opening, before the positions are sampled: a window opened afresh, and as soon as
// its first rows are painted, the thumb to a far place (a new one each time, in the second half,
// where a read by OFFSET would have the most rows to skip). The figure is refused when sampling
// was already complete at the jump (then it is not this figure).
void thumbJumpEarly(benchmark::State &state, int rows)
{
    const std::string name = "sqlite_" + std::to_string(rows / 1000000) + "M";
    const std::string real = "jump_early_real/" + name;
    const std::string first = "jump_early_first_paint/" + name;
    const OvDatabaseConnection c = sqliteConnection(rows);
    if (c.filePath.isEmpty()) {
        fail(state, {real, first}, "no file");
        return;
    }
    static unsigned calls = 0;
    std::mt19937 rng(101 + calls++);
    ov_bench::ShownRows &shown = shownRows(name, rows);
    std::vector<double> openedFor;
    for (auto _ : state) {
        const auto opened = Clock::now();
        DbWindow w(c);
        PaintWatch paints([&]() -> QWidget * { return w.grid() ? w.grid()->viewport() : nullptr; },
            [&] { return inSightLoaded(w.grid(), *w.source, *w.view); });
        if (!spinUntil(
                [&] { return w.view && w.grid() && realRowsPainted(paints, w.grid(), *w.source, *w.view); },
                kPaintWaitMs)) {
            fail(state, {real, first}, "the table did not open");
            return;
        }
        if (w.source->status().positioning == OvDatabaseTable::Positioning::sampled) {
            fail(state, {real, first}, "sampling was complete before the jump");
            return;
        }
        const int max = w.bar()->maximum();
        int target = -1;
        for (int tries = 0; tries < 1000 && target < 0; ++tries) {
            const int t
                = (max / 2 + std::uniform_int_distribution<int>(0, max / 2)(rng)) / kRowHeight * kRowHeight;
            const int row = t / kRowHeight;
            if (shown.fresh(
                    std::max(0, row - kPagesAround), std::min(rows - 1, row + kScreenRows + kPagesAround))) {
                shown.mark(row - kPagesAround, row + kScreenRows + kPagesAround);
                target = t;
            }
        }
        if (target < 0) {
            fail(state, {real, first}, "no place is left that no repetition showed");
            return;
        }
        openedFor.push_back(secondsSince(opened) * 1000);
        OvItemsViewTestAccess::dropShapedLines();
        const PaintTimes t = timePaints(w.grid(), *w.source, *w.view, [&] { w.bar()->setValue(target); });
        if (t.first < 0 || t.real < 0) {
            fail(state, {real, first}, "the jump was not painted");
            return;
        }
        settle();
        if (std::string e = checkView(w.grid(), *w.source, *w.view, 0); !e.empty()) {
            fail(state, {real, first}, e);
            return;
        }
        record(state, real, t.real);
        samples()[first].push_back(t.first);
        static bool shot = false;
        if (!std::exchange(shot, true))
            shoot(w.window, QStringLiteral("jump_early"));
    }
    if (!openedFor.empty())
        state.counters["jumped_after_ms"] = openedFor[openedFor.size() / 2];
}

// Three rows down per step through the bar, from a place no earlier figure showed.
template <class Window>
void step3(benchmark::State &state, Window *w, OvRowSource &source, const std::string &name)
{
    const std::string figure = "step3/" + name;
    static int calls = 0;
    const int row0
        = shownRows(name, source.rowCount())
              .take(300000 + 70001 * calls++, 3 * int(state.max_iterations) + kScreenRows + 2 * kPagesAround);
    if (row0 < 0) {
        fail(state, {figure}, "no rows are left that no repetition showed");
        return;
    }
    int row = row0 + kPagesAround;
    w->bar()->setValue(row * kRowHeight);
    if (!spinUntil([&] { return inSightLoaded(w->grid(), source, *w->view); }, kPaintWaitMs)) {
        fail(state, {figure}, "the start was never loaded");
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
            fail(state, {figure}, "the step was not painted");
            return;
        }
        settle();
        if (std::string e = checkView(w->grid(), source, *w->view, 0); !e.empty()) {
            fail(state, {figure}, e);
            return;
        }
        record(state, figure, t.real);
    }
}

// A click on a header's sort button, as a user makes it.
void clickSort(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(12, 12));
}

// The first `count` last names of the table in the order of last_name (ascending or not): what
// the first rows of that order show.
QStringList firstLastNames(const QString &connectionName, bool descending, int count)
{
    QSqlQuery q(QSqlDatabase::database(connectionName));
    q.prepare(QStringLiteral("SELECT last_name FROM people ORDER BY last_name %1 LIMIT ?")
                  .arg(descending ? QStringLiteral("DESC") : QString()));
    q.addBindValue(count);
    QStringList names;
    if (q.exec())
        while (q.next())
            names << q.value(0).toString();
    return names;
}

void openCheckConnection(const QString &path)
{
    if (!QSqlDatabase::contains(QStringLiteral("bench_check"))) {
        QSqlDatabase check
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_check"));
        check.setDatabaseName(path);
        check.open();
    }
}

// A header click on an indexed column (asc, then desc): until the rows in sight of the new
// order are painted; they are checked against the database's own ORDER BY. The first page of
// an order is the top of it every time: every click starts without shaped lines.
void sortIndexed(benchmark::State &state, std::unique_ptr<DbWindow> &slot, const OvDatabaseConnection &c,
    const std::string &name)
{
    const std::string asc = "sort_indexed_asc/" + name;
    const std::string desc = "sort_indexed_desc/" + name;
    DbWindow *w = openWindow(slot, c, state, {asc, desc});
    if (!w)
        return;
    int lastName = -1;
    for (int i = 0; i < int(w->columns.size()); ++i) {
        if (w->columns[i]->id == u"last_name")
            lastName = i;
    }
    OvColumnHeader *header = OvItemsViewTestAccess::header(w->view);
    openCheckConnection(c.filePath);
    w->bar()->setValue(0);
    settle();
    for (auto _ : state) {
        // none -> asc -> desc -> none: the click to none is not timed.
        if (w->columns[lastName]->sortDef->direction == OvItemsViewSortDirections::desc) {
            clickSort(header->headerCell(lastName)->sortButton());
            spinUntil([&] { return !w->source->status().sortInProgress; }, kPaintWaitMs);
            settle();
        }
        const bool descending = w->columns[lastName]->sortDef->direction == OvItemsViewSortDirections::asc;
        const std::string figure = descending ? desc : asc;
        OvItemsViewTestAccess::dropShapedLines();
        // Until the new order is in place the old one stays on screen, loaded: the figure waits
        // for the new order's rows.
        const PaintTimes t = timePaints(
            w->grid(), *w->source, *w->view, [&] { clickSort(header->headerCell(lastName)->sortButton()); },
            [&] { return !w->source->status().sortInProgress; });
        if (t.real < 0 || w->source->status().sortInProgress) {
            fail(state, {figure}, "the sorted rows were not painted");
            return;
        }
        settle();
        if (std::string e = checkView(w->grid(), *w->source, *w->view, 0); !e.empty()) {
            fail(state, {figure}, e);
            return;
        }
        // The rows in sight are the database's first rows of that order.
        const std::vector<int> rows = rowsInSight(w->grid());
        QStringList shown;
        for (int r : rows)
            shown << w->grid()->cellLines(r, lastName).join(u'\n');
        if (shown != firstLastNames(QStringLiteral("bench_check"), descending, int(rows.size()))) {
            fail(state, {figure}, "the rows in sight are not the database's order");
            return;
        }
        record(state, figure, t.real);
    }
    shoot(w->window, QString::fromStdString("sorted_" + name));
    clickSort(header->headerCell(lastName)->sortButton()); // back to the table's order
    if (w->columns[lastName]->sortDef->direction != OvItemsViewSortDirections::none)
        clickSort(header->headerCell(lastName)->sortButton());
    spinUntil([&] { return !w->source->status().sortInProgress; }, kPaintWaitMs);
}

// ---- Qt's side: QSqlTableModel and QSqlQueryModel in a QTableView -----------------------------------

// A QTableView as an application sets one up over a SQL model: per-pixel scrolling, fixed rows
// of our height, the same column widths, in a window of the same size, shown.
void setUpQtTable(QTableView &view, QAbstractItemModel *model)
{
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(kRowHeight);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setModel(model);
    const int widths[] = {100, 160, 160, 160, 70, 160, 60, 160, 160};
    for (int c = 0; c < 9; ++c)
        view.setColumnWidth(c, widths[c]);
    view.resize(kWindow);
    view.show();
}

// "" when the table view shows, from its top, the model's rows at the scroll position.
std::string checkQtTable(QTableView &view, int firstRow)
{
    const QSize vp = view.viewport()->size();
    if (vp.width() < 1100 || vp.height() < 600)
        return "Qt's viewport is " + std::to_string(vp.width()) + "x" + std::to_string(vp.height());
    if (view.rowAt(0) != firstRow)
        return "Qt shows row " + std::to_string(view.rowAt(0)) + " at the top, not "
            + std::to_string(firstRow);
    if (!view.model()->data(view.model()->index(firstRow, 0)).isValid())
        return "Qt's first row in sight has no value";
    return {};
}

// Opening the 10M file with QSqlTableModel (setTable, select) in a QTableView: until the first
// rows are painted, as our first_paint.
void firstPaintQt(benchmark::State &state)
{
    const std::string figure = "first_paint_qt/sqlite_10000000";
    const QString path = sqliteFile(kRows10M);
    settle();
    static int opened = 0;
    for (auto _ : state) {
        const QString connection = QStringLiteral("qt_open_%1").arg(++opened);
        double t = -1;
        std::string error;
        {
            std::unique_ptr<QTableView> view;
            PaintWatch paints([&]() -> QWidget * { return view ? view->viewport() : nullptr; },
                [&] { return view && view->model()->rowCount() > 0; });
            const auto t0 = Clock::now();
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(path);
            if (!db.open()) {
                fail(state, {figure}, "cannot open the file");
                return;
            }
            QSqlTableModel model(nullptr, db);
            model.setTable(QStringLiteral("people"));
            model.select();
            view = std::make_unique<QTableView>();
            setUpQtTable(*view, &model);
            if (spinUntil([&] { return paints.count > 0 && paints.lastBeganLoaded; }, kPaintWaitMs))
                t = secondsSince(t0);
            settle();
            error = t < 0 ? "Qt's first rows were never painted" : checkQtTable(*view, 0);
            static bool shot = false;
            if (error.empty() && !std::exchange(shot, true))
                shoot(*view, QStringLiteral("first_paint_qt"));
            view.reset();
        }
        QSqlDatabase::removeDatabase(connection);
        if (!error.empty()) {
            fail(state, {figure}, error);
            return;
        }
        record(state, figure, t);
    }
}

// A click on the last_name header section of a QTableView over QSqlTableModel on the 10M file
// (sorting enabled, as an application turns it on): QSqlTableModel selects again with ORDER BY;
// until the first rows of the new order are painted. Ascending, then descending.
void sortIndexedQt(benchmark::State &state)
{
    const std::string asc = "sort_indexed_asc_qt/sqlite_10M";
    const std::string desc = "sort_indexed_desc_qt/sqlite_10M";
    const QString path = sqliteFile(kRows10M);
    openCheckConnection(path);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("qt_sort"));
    db.setDatabaseName(path);
    if (!db.open()) {
        fail(state, {asc, desc}, "cannot open the file");
        return;
    }
    {
        QSqlTableModel model(nullptr, db);
        model.setTable(QStringLiteral("people"));
        model.select();
        QTableView view;
        setUpQtTable(view, &model);
        view.setSortingEnabled(true);
        view.sortByColumn(0, Qt::AscendingOrder);
        settle();
        const int lastName = model.fieldIndex(QStringLiteral("last_name"));
        QHeaderView *header = view.horizontalHeader();
        bool descending = false;
        for (auto _ : state) {
            const std::string figure = descending ? desc : asc;
            const QPoint at(header->sectionViewportPosition(lastName) + header->sectionSize(lastName) / 2,
                header->height() / 2);
            PaintWatch paints([&] { return view.viewport(); },
                [&] { return header->sortIndicatorSection() == lastName && model.rowCount() > 0; });
            // The first click on a section sorts ascending, the next one descending.
            if (header->sortIndicatorSection() == lastName
                && header->sortIndicatorOrder() != (descending ? Qt::AscendingOrder : Qt::DescendingOrder))
                view.sortByColumn(lastName, descending ? Qt::AscendingOrder : Qt::DescendingOrder);
            settle();
            const auto t0 = Clock::now();
            QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            const bool painted
                = spinUntil([&] { return paints.count > 0 && paints.lastBeganLoaded; }, kPaintWaitMs);
            const double t = secondsSince(t0);
            settle();
            std::string error = painted ? checkQtTable(view, 0) : "Qt's sorted rows were not painted";
            if (error.empty()
                && header->sortIndicatorOrder() != (descending ? Qt::DescendingOrder : Qt::AscendingOrder))
                error = "Qt's header did not sort in the expected direction";
            if (error.empty()) {
                QStringList shown;
                const int n = view.rowAt(view.viewport()->height() - 1) + 1;
                for (int r = 0; r < n; ++r)
                    shown << model.data(model.index(r, lastName)).toString();
                if (shown != firstLastNames(QStringLiteral("bench_check"), descending, n))
                    error = "Qt's rows in sight are not the database's order";
            }
            if (!error.empty()) {
                fail(state, {figure}, error);
                break;
            }
            record(state, figure, t);
            static bool shot = false;
            if (!std::exchange(shot, true))
                shoot(view, QStringLiteral("sorted_qt"));
            descending = !descending;
        }
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("qt_sort"));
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

// One line: "rss <VmRSS kB> <VmHWM kB> <seconds>..." or "error <why>".
[[noreturn]] void childAnswer(const std::string &error, const std::vector<double> &seconds = {0})
{
    if (!error.empty()) {
        std::printf("error %s\n", error.c_str());
        std::fflush(stdout);
        std::_Exit(1);
    }
    const auto [rss, hwm] = residentKb();
    std::printf("rss %ld %ld", rss, hwm);
    for (double t : seconds)
        std::printf(" %.6f", t);
    std::printf("\n");
    std::fflush(stdout);
    std::_Exit(0); // tearing millions of rows down is not part of any figure
}

[[noreturn]] void childAnswer(const std::string &error, double seconds)
{
    childAnswer(error, std::vector<double>{seconds});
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

// Qt's thumb jump with the rows in memory: QSqlQueryModel over the 10M file, every row fetched
// (as a Qt application must before it can scroll there), in a QTableView; then ten jumps of the
// scroll bar to far places, each until painted and checked.
[[noreturn]] void jumpQtChild()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("qt_jump"));
    db.setDatabaseName(sqliteFile(kRows10M));
    if (!db.open())
        childAnswer("cannot open the file");
    QSqlQueryModel model;
    model.setQuery(QStringLiteral("SELECT * FROM people"), db);
    while (model.canFetchMore())
        model.fetchMore();
    if (model.rowCount() != kRows10M)
        childAnswer("Qt fetched " + std::to_string(model.rowCount()) + " rows");
    QTableView view;
    setUpQtTable(view, &model);
    settle();
    std::mt19937 rng(17);
    std::vector<double> times;
    QScrollBar *bar = view.verticalScrollBar();
    for (int i = 0; i < 10; ++i) {
        int target = 0;
        do
            target = std::uniform_int_distribution<int>(0, bar->maximum())(rng) / kRowHeight * kRowHeight;
        while (std::abs(qint64(target) - bar->value()) < bar->maximum() / 4);
        PaintCount paints(view.viewport());
        const auto t0 = Clock::now();
        bar->setValue(target);
        if (!spinUntil([&] { return paints.count > 0; }, kPaintWaitMs))
            childAnswer("Qt's jump was not painted");
        times.push_back(secondsSince(t0));
        settle();
        if (std::string e = checkQtTable(view, target / kRowHeight); !e.empty())
            childAnswer(e);
        if (model.data(model.index(target / kRowHeight, 0)).toLongLong() != target / kRowHeight + 1)
            childAnswer("Qt shows another row");
    }
    shoot(view, QStringLiteral("jump_qt"));
    childAnswer({}, times);
}

struct ChildResult
{
    long rssKb = 0;
    std::vector<double> seconds;
    std::string error;
};

ChildResult runChild(const QString &side)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child=%1").arg(side)});
    if (!child.waitForFinished(30 * 60 * 1000))
        return {0, {}, "the child did not finish"};
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    if (words.value(0) != "rss" || words.size() < 4)
        return {0, {}, "child: " + words.join(' ').toStdString()};
    ChildResult r{words[1].toLong(), {}, {}};
    for (qsizetype i = 3; i < words.size(); ++i)
        r.seconds.push_back(words[i].toDouble());
    return r;
}

// The figures a child gives: its memory, and for some its times.
std::string timesFigure(const std::string &side)
{
    return side == "jump_qt" ? "jump_real_qt/sqlite_10M" : "far_row/" + side;
}

void childFigure(benchmark::State &state, const char *side)
{
    const std::string rss = std::string("rss_mb/") + side;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const ChildResult r = runChild(QString::fromLatin1(side));
        // The jumps' figure is what they took; the other children report the whole child.
        state.SetIterationTime(
            std::string(side) == "jump_qt" && !r.seconds.empty() ? median(r.seconds) : secondsSince(t0));
        if (!r.error.empty()) {
            fail(state, {rss, timesFigure(side)}, r.error);
            return;
        }
        samples()[rss].push_back(double(r.rssKb) / 1024.0);
        for (double t : r.seconds) {
            if (t > 0)
                samples()[timesFigure(side)].push_back(t);
        }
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
    add("FirstPaint/sqlite_10M/ours", 3, [](benchmark::State &st) { firstPaint(st, kRows10M); });
    add("FirstPaint/sqlite_10M/qsqltable", 3, firstPaintQt);
    add("ThumbJumpEarly/sqlite_10M/ours", 3, [](benchmark::State &st) { thumbJumpEarly(st, kRows10M); });
    add("ThumbJump/sqlite_10M/ours", 10,
        [](benchmark::State &st) { thumbJump(st, g_sqlite, sqliteConnection(kRows10M), "sqlite_10M"); });
    add("ThumbJump/sqlite_10M/qsqlquery", 1, [](benchmark::State &st) { childFigure(st, "jump_qt"); });
    add("Step3/sqlite_10M/ours", 30, [](benchmark::State &st) {
        if (DbWindow *w = openWindow(g_sqlite, sqliteConnection(kRows10M), st, {"step3/sqlite_10M"}))
            step3(st, w, *w->source, "sqlite_10M");
    });
    add("Step3/memory_1M/ours", 30, [](benchmark::State &st) {
        if (!g_memory) {
            g_memory = std::make_unique<MemoryWindow>();
            settle();
        }
        step3(st, g_memory.get(), g_memory->view->rowSource(), "memory_1M");
    });
    add("SortIndexed/sqlite_10M/ours", 4,
        [](benchmark::State &st) { sortIndexed(st, g_sqlite, sqliteConnection(kRows10M), "sqlite_10M"); });
    add("SortIndexed/sqlite_10M/qsqltable", 4, sortIndexedQt);
    add("ThumbJump/postgres_10M/ours", 10,
        [](benchmark::State &st) { thumbJump(st, g_postgres, postgresConnection(), "postgres_10M"); });
    add("Step3/postgres_10M/ours", 30, [](benchmark::State &st) {
        if (DbWindow *w = openWindow(g_postgres, postgresConnection(), st, {"step3/postgres_10M"}))
            step3(st, w, *w->source, "postgres_10M");
    });
    for (const char *side : {"empty", "sqlite_1M", "sqlite_10M", "far_ours", "far_qt"})
        add(std::string("Process/") + side, 1, [side](benchmark::State &st) { childFigure(st, side); });
}

// A figure's median over every sample, or why it has none (failed in some repetition, or not
// run): a figure without a value is never compared with a target.
struct Measured
{
    double value = -1;
    std::string why;
    bool ok() const { return why.empty(); }
};

Measured figure(const std::string &name, double scale = 1)
{
    if (const auto f = failures().find(name); f != failures().end())
        return {-1, name + " failed: " + f->second};
    const auto it = samples().find(name);
    if (it == samples().end() || it->second.empty())
        return {-1, name + " not run"};
    return {median(it->second) * scale, {}};
}

Measured ratio(const Measured &a, const Measured &b)
{
    if (!a.ok())
        return a;
    if (!b.ok())
        return b;
    return b.value > 0 ? Measured{a.value / b.value, {}} : Measured{-1, "the peer's value is 0"};
}

Measured difference(const Measured &a, const Measured &b)
{
    if (!a.ok())
        return a;
    if (!b.ok())
        return b;
    return {a.value - b.value, {}};
}

void line(const std::string &what, const Measured &m, double target, const char *unit, bool atMost = true)
{
    if (!m.ok()) {
        std::printf(
            "%-62s %12s %10.3f %s   not measured (%s)\n", what.c_str(), "-", target, unit, m.why.c_str());
        return;
    }
    const bool met = atMost ? m.value <= target : m.value >= target;
    std::printf("%-62s %10.3f %s %10.3f %s   %s\n", what.c_str(), m.value, unit, target, unit,
        met ? "met" : "MISSED");
}

void info(const std::string &what, const Measured &m, const char *unit)
{
    if (!m.ok())
        std::printf("%-62s %12s   not measured (%s)\n", what.c_str(), "-", m.why.c_str());
    else
        std::printf("%-62s %10.3f %s\n", what.c_str(), m.value, unit);
}

void printSummary()
{
    std::printf("\n%-62s %12s %13s\n", "figure (median)", "value", "target");
    const double ms = 1000;
    const Measured open = figure("first_paint/sqlite_10000000", ms);
    const Measured openQt = figure("first_paint_qt/sqlite_10000000", ms);
    line("open to first rows painted, sqlite 10M", open, 150, "ms");
    info("  QSqlTableModel + QTableView", openQt, "ms");
    line("  ours / QSqlTableModel", ratio(open, openQt), 1.0, "x ");

    const Measured jumpQt = figure("jump_real_qt/sqlite_10M", ms);
    const Measured earlyFirst = figure("jump_early_first_paint/sqlite_10M", ms);
    const Measured earlyReal = figure("jump_early_real/sqlite_10M", ms);
    line("thumb jump right after opening: first paint, sqlite 10M", earlyFirst, 16, "ms");
    line("thumb jump right after opening: real rows painted", earlyReal, 50, "ms");
    info("  ours / QSqlQueryModel (rows in memory)", ratio(earlyReal, jumpQt), "x ");
    const Measured jumpFirst = figure("jump_first_paint/sqlite_10M", ms);
    const Measured jumpReal = figure("jump_real/sqlite_10M", ms);
    line("thumb jump after sampling: first paint, sqlite 10M", jumpFirst, 16, "ms");
    line("thumb jump after sampling: real rows painted", jumpReal, 50, "ms");
    info("  QSqlQueryModel + QTableView, every row fetched", jumpQt, "ms");
    line("  ours / QSqlQueryModel (rows in memory)", ratio(jumpReal, jumpQt), 1.0, "x ");

    const Measured stepDb = figure("step3/sqlite_10M", ms);
    const Measured stepMem = figure("step3/memory_1M", ms);
    info("3-row step, sqlite 10M", stepDb, "ms");
    info("3-row step, memory 1M", stepMem, "ms");
    line("3-row step ratio sqlite 10M / memory 1M", ratio(stepDb, stepMem), 2, "x ");

    const Measured sortAsc = figure("sort_indexed_asc/sqlite_10M", ms);
    const Measured sortAscQt = figure("sort_indexed_asc_qt/sqlite_10M", ms);
    const Measured sortDesc = figure("sort_indexed_desc/sqlite_10M", ms);
    const Measured sortDescQt = figure("sort_indexed_desc_qt/sqlite_10M", ms);
    line("sort by an indexed column, ascending, first page painted", sortAsc, 300, "ms");
    info("  QSqlTableModel + QTableView", sortAscQt, "ms");
    line("  ours / QSqlTableModel", ratio(sortAsc, sortAscQt), 1.0, "x ");
    line("sort by an indexed column, descending, first page painted", sortDesc, 300, "ms");
    info("  QSqlTableModel + QTableView", sortDescQt, "ms");
    info("  ours / QSqlTableModel", ratio(sortDesc, sortDescQt), "x ");

    const Measured empty = figure("rss_mb/empty");
    const Measured rss1 = figure("rss_mb/sqlite_1M");
    const Measured rss10 = figure("rss_mb/sqlite_10M");
    info("RSS after browsing 10M", rss10, "MB");
    info("RSS after browsing 1M", rss1, "MB");
    info("RSS of an empty process", empty, "MB");
    line("RSS 10M / RSS 1M", ratio(rss10, rss1), 1.10, "x ");
    line("RSS 10M above the empty process", difference(rss10, empty), 100, "MB");

    const Measured farOurs = figure("far_row/far_ours");
    const Measured farQt = figure("far_row/far_qt");
    info("row 9,000,000 painted from opening", farOurs, "s ");
    info("  QSqlQueryModel + fetchMore + QTableView", farQt, "s ");
    line("  ours / Qt", ratio(farOurs, farQt), 0.01, "x ");
    const Measured rssOurs = figure("rss_mb/far_ours");
    const Measured rssQt = figure("rss_mb/far_qt");
    info("RSS after row 9,000,000", rssOurs, "MB");
    info("  Qt", rssQt, "MB");
    line("  ours / Qt", ratio(rssOurs, rssQt), 0.1, "x ");

    const Measured jumpPg = figure("jump_real/postgres_10M", ms);
    const Measured stepPg = figure("step3/postgres_10M", ms);
    info("postgres 10M: thumb jump (real rows)", jumpPg, "ms");
    info("postgres 10M: 3-row step", stepPg, "ms");
    line("postgres / sqlite thumb jump", ratio(jumpPg, jumpReal), 2, "x ");
    line("postgres / sqlite 3-row step", ratio(stepPg, stepDb), 2, "x ");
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
        if (side == u"jump_qt")
            jumpQtChild();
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

// Faults injected under the database engine and the view over it: a file SQLite cannot read,
// damaged pages in the middle of a file, a statement the database refuses (an expression that
// fails for one row), a lock held by another connection. Each reaches an error state with the
// database's own message, the view shows it above its rows with the way out that fits, and
// the view recovers by it (Retry, Clear filter, Cancel sort) or by itself once a lock is gone.
#include "database_test_support.h"
#include "items_view_probe.h"
#include "ov_database/ov_database_row_source.h"
#include "ov_database/private/ov_database_statements.h"
#include "ov_drag_utils/ov_held_keys.h"
#include "ov_items_view/ov_items_view_widget.h"
#include "ov_items_view/ov_source_view_settings.h"
#include "ov_items_view/private/frame/ov_source_notice_bar.h"
#include "ov_items_view/private/grid/ov_items_grid_view.h"
#include "ov_items_view/private/header/ov_column_header.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QMutex>
#include <QScrollBar>
#include <QTemporaryDir>

#include <functional>

namespace {

constexpr int kRowHeight = 30;

// t: id, name, x (= id); `bad` shows x through an expression that fails for id 2995 (SQLite:
// abs() of the smallest integer overflows; PostgreSQL: a division by zero): reading the first
// rows works, a sort by x or a filter on x that reaches that row does not.
bool createTables(QSqlDatabase db, bool postgres, int rows)
{
    const QString series = postgres
        ? QStringLiteral("SELECT i FROM generate_series(1, %1) AS s(i)").arg(rows)
        : QStringLiteral(
            "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) SELECT i FROM s")
              .arg(rows);
    const QString failing = postgres
        ? QStringLiteral("1 / (id - 2995) + id")
        : QStringLiteral("CASE WHEN id = 2995 THEN abs(-9223372036854775807 - 1) ELSE id END");
    return dbtest::run(db, "DROP VIEW IF EXISTS bad") && dbtest::run(db, "DROP TABLE IF EXISTS t")
        && dbtest::run(db, "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT NOT NULL, x INTEGER)")
        && dbtest::run(db,
            QStringLiteral(
                "INSERT INTO t (id, name, x) SELECT i, 'name ' || i || ' of many rows', i FROM (%1) AS g")
                .arg(series))
        && dbtest::run(db, QStringLiteral("CREATE VIEW bad AS SELECT id, name, %1 AS x FROM t").arg(failing))
        && dbtest::run(db, "ANALYZE t"); // so that the first rows are read by the key's index
}

// A view over a source, laid out 10 rows high.
struct DbView
{
    DbView(const OvDatabaseConnection &connection, const QString &table,
        const OvDatabaseTable::Args &args = {},
        const std::function<void(OvDatabaseRowSource &)> &beforeOpen = {})
        : source(connection, table, args)
    {
        OvHeldKeys::install();
        if (beforeOpen)
            beforeOpen(source);
        EXPECT_TRUE(dbtest::waitFor([&] { return source.isOpen(); })) << source.errorString().toStdString();
        columns = source.columns();
        settings.rowHeight = kRowHeight;
        view = new OvItemsViewWidget({.source = &source, .columns = &columns, .settings = &settings});
        view->resize(640, 80 + 10 * kRowHeight);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
    }
    ~DbView() { delete view; } // before the source

    OvSourceNoticeBar *bar() const { return view->findChild<OvSourceNoticeBar *>(); }
    bool noticeShown() const { return bar() && bar()->isVisible(); }
    QString noticeText() const { return bar() ? bar()->messageLabel()->text() : QString(); }
    void press(OvSourceNotice::Action action) const
    {
        QAbstractButton *button = bar()->button(action);
        ASSERT_TRUE(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    int column(const QString &id) const
    {
        for (int c = 0; c < int(columns.size()); ++c)
            if (columns[c]->id == id)
                return c;
        return -1;
    }
    // The ids the rows laid out in sight show, once every one of them is held.
    QList<qlonglong> idsInSight() const
    {
        QList<qlonglong> ids;
        for (const int r : probe::rows(view)) {
            if (!probe::grid(view)->rowRect(r).intersects(probe::grid(view)->viewport()->rect()))
                continue;
            ids << probe::cellText(view, r, column(QStringLiteral("id"))).toLongLong();
        }
        return ids;
    }
    bool rowsInSightHeld() const
    {
        const std::vector<int> rows = probe::rows(view);
        if (rows.empty())
            return false;
        for (const int r : rows)
            if (!source.isRowLoaded(view->sourceRowAt(r)))
                return false;
        return true;
    }

    OvDatabaseRowSource source;
    OvColumns columns;
    OvSourceViewSettings settings;
    OvItemsViewWidget *view = nullptr;
};

class DatabaseFaults : public DriverTest
{
protected:
    void SetUp() override
    {
        DriverTest::SetUp();
        if (!IsSkipped()) {
            ASSERT_TRUE(createTables(reference(), postgres(), 3000));
        }
    }
};

// Overwrites `pages` pages from page `first` with a pattern SQLite cannot take for a b-tree page.
bool damagePages(const QString &path, int first, int pages)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray junk = QByteArray("\x00\x01\x02\x03\xff", 5).repeated(4096 * pages / 5);
    return file.seek(qint64(first) * 4096) && file.write(junk) == junk.size();
}

} // namespace

TEST(DatabaseFaultsSqlite, AFileSqliteCannotReadSaysWhatSqliteSays)
{
    QTemporaryDir folder;
    const QString good = folder.filePath("good.db");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fault_good");
        db.setDatabaseName(good);
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(createTables(db, false, 20000));
        db.close();
    }
    QSqlDatabase::removeDatabase("fault_good");
    const qint64 size = QFile(good).size();
    const struct
    {
        const char *name;
        std::function<bool(const QString &)> make;
        const char *sqlite; // SQLite's own words
    } cases[]{
        {"text file",
            [](const QString &path) {
                QFile f(path);
                return f.open(QIODevice::WriteOnly)
                    && f.write(QByteArray("name,city\nAna,Tampa\n").repeated(300)) > 0;
            },
            "file is not a database"},
        {"bad header",
            [&](const QString &path) {
                QFile f(path);
                return QFile::copy(good, path) && f.open(QIODevice::ReadWrite)
                    && f.write("Not a database!!") == 16;
            },
            "file is not a database"},
        {"truncated to a few bytes",
            [&](const QString &path) { return QFile::copy(good, path) && QFile::resize(path, 50); },
            "malformed"},
        {"truncated to a fifth",
            [&](const QString &path) { return QFile::copy(good, path) && QFile::resize(path, size / 5); },
            "malformed"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QString::fromUtf8(c.name) + ".db");
        ASSERT_TRUE(c.make(path));
        OvDatabaseTable table({.filePath = path}, QStringLiteral("t"));
        ASSERT_TRUE(dbtest::waitOn(table, [&] {
            return table.status().connection == OvDatabaseTable::ConnectionState::failed;
        })) << table.errorString().toStdString();
        EXPECT_TRUE(table.errorString().contains(QString::fromUtf8(c.sqlite)))
            << table.errorString().toStdString();
        EXPECT_FALSE(table.errorString().contains("no table")) << table.errorString().toStdString();
    }
}

TEST(DatabaseFaultsSqlite, AFileLockedWhileOpeningIsOpenedOnceTheLockIsGone)
{
    // The schema cannot be read while another connection holds the file: that is no missing
    // table, and the engine tries again by itself.
    QTemporaryDir folder;
    const QString path = folder.filePath("locked.db");
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fault_locked");
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open());
    ASSERT_TRUE(createTables(db, false, 100));
    ASSERT_TRUE(dbtest::run(db, "BEGIN EXCLUSIVE"));
    {
        OvDatabaseTable table({.filePath = path}, QStringLiteral("t"));
        ASSERT_TRUE(dbtest::waitOn(table,
            [&] { return table.status().connection == OvDatabaseTable::ConnectionState::disconnected; }));
        EXPECT_TRUE(table.errorString().contains("locked")) << table.errorString().toStdString();
        ASSERT_TRUE(dbtest::run(db, "COMMIT"));
        ASSERT_TRUE(dbtest::waitOn(table, [&] { return table.isRowCountExact(); }))
            << table.errorString().toStdString();
        EXPECT_EQ(table.rowCount(), 100);
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("fault_locked");
}

TEST(DatabaseFaultsSqlite, DamagedPagesShowTheNoticeAndRetryReadsThemOnceRepaired)
{
    QTemporaryDir folder;
    const QString good = folder.filePath("good.db");
    const QString shown = folder.filePath("shown.db");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fault_pages");
        db.setDatabaseName(good);
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(createTables(db, false, 20000));
        db.close();
    }
    ASSERT_TRUE(QFile::copy(good, shown));
    ASSERT_TRUE(damagePages(shown, 60, 100)); // rows from about 6,000 on
    DbView v({.filePath = shown}, QStringLiteral("t"));
    ASSERT_TRUE(dbtest::waitFor([&] { return v.rowsInSightHeld(); }));
    // Counting and sampling read every row: they fail, and say so, while the first rows show.
    ASSERT_TRUE(dbtest::waitFor([&] { return v.noticeText().contains("malformed"); }))
        << v.noticeText().toStdString();

    // Further down the rows cannot be read: placeholders stay, and the view says why instead of
    // waiting for ever. The read starts on good pages and fails midway: what it got before the
    // damage is not taken for the end of the table. (Row 10,000 lies on damaged pages: the key
    // order seeks there directly, past the good rows a read by OFFSET would have gone through.)
    probe::grid(v.view)->verticalScrollBar()->setValue(10000 * kRowHeight);
    ASSERT_TRUE(dbtest::waitFor([&] { return v.noticeText().contains("rows could not be read"); }))
        << v.noticeText().toStdString();
    EXPECT_TRUE(v.noticeText().contains("malformed")) << v.noticeText().toStdString();
    EXPECT_TRUE(v.bar()->button(OvSourceNotice::retry));
    EXPECT_FALSE(v.rowsInSightHeld());
    EXPECT_EQ(v.source.rowCount(), 20000);
    EXPECT_FALSE(v.source.status().sortInProgress);

    // A sort that has to read the whole table fails the same way; the old order stays and
    // "Sorting" ends, with Cancel sort offered.
    QTest::mouseClick(probe::header(v.view)->headerCell(v.column("name"))->sortButton(), Qt::LeftButton, {},
        QPoint(12, 12));
    ASSERT_TRUE(dbtest::waitFor([&] { return v.noticeText().contains("could not be sorted"); }))
        << v.noticeText().toStdString();
    EXPECT_FALSE(v.source.status().sortInProgress);
    EXPECT_TRUE(v.bar()->button(OvSourceNotice::cancelSort));
    v.press(OvSourceNotice::cancelSort);
    ASSERT_TRUE(dbtest::waitFor([&] { return v.source.table()->sortKeys().isEmpty(); }));

    // The table order came back, far down as before, and its rows there fail as before.
    ASSERT_TRUE(dbtest::waitFor([&] { return v.noticeText().contains("rows could not be read"); }))
        << v.noticeText().toStdString();

    // Repaired in place, with the bytes of a good copy whose change counter moved (so SQLite
    // drops what it cached of the file): Retry reads the rows in sight.
    {
        QSqlDatabase db = QSqlDatabase::database("fault_pages");
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(dbtest::run(db, "UPDATE t SET x = -1 WHERE id = 1"));
        db.close();
    }
    QSqlDatabase::removeDatabase("fault_pages");
    QFile from(good);
    QFile to(shown);
    ASSERT_TRUE(from.open(QIODevice::ReadOnly) && to.open(QIODevice::ReadWrite));
    const QByteArray bytes = from.readAll();
    ASSERT_EQ(to.write(bytes), bytes.size());
    ASSERT_TRUE(to.resize(bytes.size()));
    to.close();
    v.press(OvSourceNotice::retry);
    ASSERT_TRUE(dbtest::waitFor([&] { return !v.noticeShown() && v.rowsInSightHeld(); }))
        << v.noticeText().toStdString();
    const QList<qlonglong> ids = v.idsInSight();
    ASSERT_FALSE(ids.isEmpty());
    EXPECT_EQ(ids.front(), v.view->sourceRowAt(probe::rows(v.view).front()) + 1);
}

TEST_P(DatabaseFaults, ARefusedSortOrFilterShowsTheDatabasesMessageAndItsWayOut)
{
    DbView v(connection(), QStringLiteral("bad"), {.keyColumns = {"id"}});
    ASSERT_TRUE(dbtest::waitFor([&] { return v.rowsInSightHeld(); }));
    const QString refusal
        = postgres() ? QStringLiteral("division by zero") : QStringLiteral("integer overflow");

    // A header click: the database refuses the order (it evaluates x for every row).
    QTest::mouseClick(
        probe::header(v.view)->headerCell(v.column("x"))->sortButton(), Qt::LeftButton, {}, QPoint(12, 12));
    ASSERT_TRUE(dbtest::waitFor([&] { return v.noticeShown(); }));
    EXPECT_TRUE(v.noticeText().contains("could not be sorted")) << v.noticeText().toStdString();
    EXPECT_TRUE(v.noticeText().contains(refusal)) << v.noticeText().toStdString();
    EXPECT_TRUE(v.bar()->button(OvSourceNotice::retry));
    EXPECT_TRUE(v.bar()->button(OvSourceNotice::cancelSort));
    EXPECT_FALSE(v.bar()->button(OvSourceNotice::clearFilter));
    EXPECT_FALSE(v.source.status().sortInProgress); // "Sorting…" ends
    EXPECT_EQ(v.idsInSight().front(), 1); // the old order stays on screen
    // Retry asks the same again, and it fails the same.
    v.press(OvSourceNotice::retry);
    ASSERT_TRUE(dbtest::waitFor([&] { return v.noticeShown() && !v.source.status().sortInProgress; }));
    v.press(OvSourceNotice::cancelSort);
    ASSERT_TRUE(dbtest::waitFor([&] { return !v.noticeShown() && v.rowsInSightHeld(); }));
    EXPECT_TRUE(v.source.table()->sortKeys().isEmpty());
    EXPECT_EQ(probe::header(v.view)->headerCell(v.column("x"))->sortButton()->toolTip(),
        probe::header(v.view)->headerCell(v.column("name"))->sortButton()->toolTip()); // unsorted, as the
                                                                                       // others
    EXPECT_EQ(v.idsInSight().front(), 1);

    // A filter the database refuses: Clear filter.
    ASSERT_TRUE(
        v.source.setConditions({{.column = "x", .op = OvDatabaseCondition::greaterThan, .value = 2900}}));
    ASSERT_TRUE(dbtest::waitFor([&] { return v.noticeShown(); }));
    EXPECT_TRUE(v.noticeText().contains("filter could not be applied")) << v.noticeText().toStdString();
    EXPECT_TRUE(v.noticeText().contains(refusal));
    EXPECT_TRUE(v.bar()->button(OvSourceNotice::clearFilter));
    EXPECT_FALSE(v.bar()->button(OvSourceNotice::cancelSort));
    v.press(OvSourceNotice::clearFilter);
    ASSERT_TRUE(dbtest::waitFor([&] { return !v.noticeShown() && v.rowsInSightHeld(); }));
    EXPECT_TRUE(v.source.conditions().isEmpty());
    ASSERT_TRUE(dbtest::waitFor([&] { return v.source.isRowCountExact(); }));
    EXPECT_EQ(v.source.rowCount(), 3000);
}

// A filter or an order given before the table opened that names no column of it: the table
// shows as it is, and the notice says why with the way out (not a silent unfiltered table).
TEST_P(DatabaseFaults, AFilterOrOrderRefusedAtOpeningIsShownWithItsWayOut)
{
    struct Case
    {
        const char *name;
        OvDatabaseConditions conditions;
        OvDatabaseSortKeys sortKeys;
        OvSourceNotice::Action wayOut;
        const char *message;
    };
    const Case cases[] = {
        {"filter", {{.column = "nope", .op = OvDatabaseCondition::equals, .value = 1}}, {},
            OvSourceNotice::clearFilter, "to filter by"},
        {"order", {}, {{.column = "nope"}}, OvSourceNotice::cancelSort, "to sort by"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DbView v(connection(), QStringLiteral("t"), {}, [&](OvDatabaseRowSource &source) {
            EXPECT_TRUE(source.setConditions(c.conditions));
            EXPECT_TRUE(source.table()->setSortKeys(c.sortKeys));
        });
        ASSERT_TRUE(dbtest::waitFor([&] { return v.noticeShown() && v.rowsInSightHeld(); }));
        EXPECT_TRUE(v.noticeText().contains(c.message)) << v.noticeText().toStdString();
        EXPECT_TRUE(v.noticeText().contains("nope")) << v.noticeText().toStdString();
        EXPECT_TRUE(v.source.conditions().isEmpty()); // what the table shows, not what was asked
        EXPECT_TRUE(v.source.table()->sortKeys().isEmpty());
        EXPECT_EQ(v.idsInSight().front(), 1);
        v.press(c.wayOut);
        ASSERT_TRUE(dbtest::waitFor([&] { return !v.noticeShown() && v.rowsInSightHeld(); }))
            << v.noticeText().toStdString();
        EXPECT_EQ(v.idsInSight().front(), 1);
    }
}

TEST_P(DatabaseFaults, ALockHeldElsewhereIsWaitedOutAndCountingAndSamplingFollow)
{
    // Which counts were sent: a count that met the lock and was tried again shows twice.
    QMutex mutex;
    int counts = 0;
    ovDbSetStatementObserver([&](const QString &sql) {
        QMutexLocker lock(&mutex);
        counts += sql.startsWith(QStringLiteral("SELECT count(*) FROM")) ? 1 : 0;
    });
    auto countsSent = [&] {
        QMutexLocker lock(&mutex);
        return counts;
    };
    OvDatabaseTable table(connection(), QStringLiteral("t"), {.pageRows = 100, .sampleStride = 50});
    ASSERT_TRUE(dbtest::waitOn(table, [&] {
        return table.isRowCountExact() && table.status().positioning == OvDatabaseTable::Positioning::sampled
            && table.status().queriesInFlight == 0;
    }));
    // Another connection holds the table: SQLite's exclusive lock keeps readers out; in
    // PostgreSQL an exclusive table lock does.
    QSqlDatabase other = QSqlDatabase::cloneDatabase(reference(), QStringLiteral("locker"));
    ASSERT_TRUE(other.open());
    ASSERT_TRUE(dbtest::run(other, postgres() ? "BEGIN" : "BEGIN EXCLUSIVE"));
    if (postgres()) {
        ASSERT_TRUE(dbtest::run(other, "LOCK TABLE t IN ACCESS EXCLUSIVE MODE"));
    }
    const int before = countsSent();
    ASSERT_TRUE(table.setConditions({{.column = "x", .op = OvDatabaseCondition::lessThan, .value = 2001}}));
    ASSERT_TRUE(dbtest::waitOn(table, [&] { return table.readError().waiting; }));
    EXPECT_TRUE(table.readError().message.contains("lock")) << table.readError().message.toStdString();
    // The count met the lock and went out again.
    ASSERT_TRUE(dbtest::waitOn(table, [&] { return countsSent() >= before + 2; }));

    ASSERT_TRUE(dbtest::run(other, "COMMIT"));
    // Nobody presses Retry: the reads, the count and the sampling come back by themselves.
    ASSERT_TRUE(dbtest::waitOn(table, [&] {
        const auto s = table.status();
        return !table.readError() && !s.sortInProgress && s.rowCountExact
            && s.positioning == OvDatabaseTable::Positioning::sampled;
    })) << table.readError().message.toStdString();
    EXPECT_EQ(table.rowCount(), 2000);
    table.requestRows(1950, 1999);
    ASSERT_TRUE(dbtest::waitOn(table, [&] { return table.isRowLoaded(1999); }));
    EXPECT_EQ(table.keyOf(1999).value(0).toLongLong(), 2000);
    ovDbSetStatementObserver({});
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
}

INSTANTIATE_TEST_SUITE_P(Drivers, DatabaseFaults, OV_BOTH_DRIVERS, driverName);

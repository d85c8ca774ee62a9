// The database table engine over both drivers: a SQLite file and a private PostgreSQL server,
// each holding the same 100,000 people. Every position read is checked against the same
// ORDER BY run directly on the database.
#include "ov_database/ov_database_table.h"
#include "pg_test_server.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int kRows = 100000;
constexpr int kWaitMs = 20000; // a bound for a stuck engine, not a speed check

// Column indices of the people table.
enum { colId, colName, colCity, colScore, colNote };

// Values with quotes and comment markers: 100 rows hold the first, 100 a near miss that a
// LIKE with unescaped '%' and '_' would also find.
const QString kNasty = QStringLiteral("x'; DROP TABLE people; --%_\\");

// Fills `people`: names repeat 20 times and have no index; a city is NULL in every 11th row
// and indexed together with id; score has a CHECK constraint.
bool createPeople(QSqlDatabase &db, bool postgres)
{
    QSqlQuery q(db);
    const QString rows = postgres
        ? QStringLiteral("SELECT i FROM generate_series(1, %1) AS s(i)").arg(kRows)
        : QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s "
                         "WHERE i < %1) SELECT i FROM s")
              .arg(kRows);
    const QStringList statements{QStringLiteral("DROP TABLE IF EXISTS people"),
        QStringLiteral("CREATE TABLE people (id INTEGER PRIMARY KEY, name TEXT NOT NULL, city TEXT, "
                       "score INTEGER NOT NULL CHECK (score >= 0), note TEXT)"),
        QStringLiteral(
            "INSERT INTO people (id, name, city, score, note) SELECT i, 'n' || ((i * 7919) % 5000), "
            "CASE WHEN i % 11 = 0 THEN NULL ELSE 'c' || (i % 97) END, (i * 31) % 1000, "
            "CASE WHEN i % 1000 = 7 THEN 'x''; DROP TABLE people; --%_\\' "
            "WHEN i % 1000 = 8 THEN 'x''; DROP TABLE people; --ab\\' ELSE 'note ' || i END FROM (")
            + rows + QStringLiteral(") AS g"),
        QStringLiteral("CREATE INDEX people_city ON people (city, id)"), QStringLiteral("ANALYZE people")};
    for (const QString &s : statements)
        if (!q.exec(s)) {
            ADD_FAILURE() << s.toStdString() << ": " << q.lastError().text().toStdString();
            return false;
        }
    return true;
}

// One database per driver for the whole program, with a connection of the test's own for
// the reference queries.
struct Backend
{
    OvDatabaseConnection connection;
    QString referenceName;
    QString skip;
};

Backend &backend(OvDatabaseDriver driver)
{
    static Backend sqlite;
    static Backend postgres;
    static QTemporaryDir folder;
    Backend &b = driver == OvDatabaseDriver::sqlite ? sqlite : postgres;
    if (!b.referenceName.isEmpty() || !b.skip.isEmpty())
        return b;
    if (driver == OvDatabaseDriver::sqlite) {
        b.connection.filePath = folder.filePath(QStringLiteral("people.db"));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ref_sqlite"));
        db.setDatabaseName(b.connection.filePath);
        db.open();
        createPeople(db, false);
        b.referenceName = QStringLiteral("ref_sqlite");
    } else {
        PgTestServer *pg = PgTestServer::shared();
        if (!pg->isRunning()) {
            b.skip = pg->skipReason();
            return b;
        }
        b.connection = pg->connection();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("ref_pg"));
        db.setHostName(b.connection.host);
        db.setUserName(b.connection.userName);
        db.setDatabaseName(b.connection.databaseName);
        if (!db.open()) {
            b.skip = db.lastError().text();
            return b;
        }
        createPeople(db, true);
        b.referenceName = QStringLiteral("ref_pg");
    }
    return b;
}

QSqlDatabase reference(OvDatabaseDriver driver)
{
    QSqlDatabase db = QSqlDatabase::database(backend(driver).referenceName);
    if (!db.isOpen())
        db.open(); // after the server was stopped and started again
    return db;
}

// The ids of `count` rows from `position` on of an ORDER BY, from the database itself.
QList<qlonglong> referenceRun(OvDatabaseDriver driver, const QString &whereAndOrder,
    const QVariantList &binds, int position, int count = 1)
{
    QList<qlonglong> ids;
    QSqlQuery q(reference(driver));
    q.prepare(QStringLiteral("SELECT id FROM people ") + whereAndOrder + QStringLiteral(" LIMIT ? OFFSET ?"));
    for (qsizetype i = 0; i < binds.size(); ++i)
        q.bindValue(int(i), binds[i]);
    q.bindValue(int(binds.size()), count);
    q.bindValue(int(binds.size()) + 1, position);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    while (q.next())
        ids << q.value(0).toLongLong();
    return ids;
}

QList<qlonglong> referenceIds(OvDatabaseDriver driver, const QString &whereAndOrder,
    const QVariantList &binds, const QList<int> &positions)
{
    QList<qlonglong> ids;
    for (const int p : positions)
        ids << referenceRun(driver, whereAndOrder, binds, p).value(0, -1);
    return ids;
}

qlonglong referenceCount(OvDatabaseDriver driver, const QString &where, const QVariantList &binds)
{
    QSqlQuery q(reference(driver));
    q.prepare(QStringLiteral("SELECT count(*) FROM people ") + where);
    for (qsizetype i = 0; i < binds.size(); ++i)
        q.bindValue(int(i), binds[i]);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    return q.next() ? q.value(0).toLongLong() : -1;
}

bool waitFor(const std::function<bool()> &done)
{
    return QTest::qWaitFor(done, kWaitMs);
}

// Reads one position the way a view does: ask for it, wait until it is held.
qlonglong idAt(OvDatabaseTable &table, int row)
{
    table.requestRows(row, row + 20);
    if (!waitFor([&] { return table.isRowLoaded(row); })) {
        const auto s = table.status();
        ADD_FAILURE() << "row " << row << " never came: " << table.errorString().toStdString() << " state "
                      << int(s.connection) << " in flight " << s.queriesInFlight << " count "
                      << table.rowCount();
        return -2;
    }
    return table.keyOf(row).value(0).toLongLong();
}

std::unique_ptr<OvDatabaseTable> openPeople(
    OvDatabaseDriver driver, const OvDatabaseTable::Args &options = {})
{
    auto table
        = std::make_unique<OvDatabaseTable>(backend(driver).connection, QStringLiteral("people"), options);
    EXPECT_TRUE(waitFor([&] {
        return table->status().connection == OvDatabaseTable::ConnectionState::connected;
    })) << table->errorString().toStdString();
    return table;
}

class DatabaseTable : public ::testing::TestWithParam<OvDatabaseDriver>
{
protected:
    void SetUp() override
    {
        if (!backend(GetParam()).skip.isEmpty())
            GTEST_SKIP() << "PostgreSQL tests skipped: " << backend(GetParam()).skip.toStdString();
    }
    OvDatabaseDriver driver() const { return GetParam(); }
    bool postgres() const { return GetParam() == OvDatabaseDriver::postgres; }
};

std::string driverName(const ::testing::TestParamInfo<OvDatabaseDriver> &info)
{
    return info.param == OvDatabaseDriver::sqlite ? "sqlite" : "postgres";
}

} // namespace

// ---- connection parameters ----------------------------------------------------------------------

TEST(DatabaseConnection, ParsesUrlsAndNeverShowsThePassword)
{
    struct Case
    {
        QString url;
        bool ok;
        OvDatabaseDriver driver;
        QString host, user, password, database, file;
        int port;
    };
    const QList<Case> cases{{"postgresql://ana:s3cr%40t@db.example:6543/crm", true,
                                OvDatabaseDriver::postgres, "db.example", "ana", "s3cr@t", "crm", {}, 6543},
        {"postgres://ana@/crm?host=/run/pg%20x", true, OvDatabaseDriver::postgres, "/run/pg x", "ana", {},
            "crm", {}, 5432},
        {"postgresql://[::1]:5433/x", true, OvDatabaseDriver::postgres, "::1", {}, {}, "x", {}, 5433},
        {"postgresql://h/d?port=7000&user=bo", true, OvDatabaseDriver::postgres, "h", "bo", {}, "d", {},
            7000},
        {"/data/people.db", true, OvDatabaseDriver::sqlite, {}, {}, {}, {}, "/data/people.db", 5432},
        {"sqlite:///data/a%20b.db", true, OvDatabaseDriver::sqlite, {}, {}, {}, {}, "/data/a b.db", 5432},
        {"postgresql://h:99999/d", false}, {"postgresql://h:x/d", false}, {"mysql://h/d", false},
        {"sqlite://relative.db", false}, {"", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        const auto parsed = OvDatabaseConnection::fromUrl(c.url);
        ASSERT_EQ(bool(parsed), c.ok) << parsed.error().toStdString();
        if (!c.ok) {
            EXPECT_FALSE(parsed.error().isEmpty());
            continue;
        }
        EXPECT_EQ(parsed->driver, c.driver);
        EXPECT_EQ(parsed->host, c.host);
        EXPECT_EQ(parsed->userName, c.user);
        EXPECT_EQ(parsed->password, c.password);
        EXPECT_EQ(parsed->databaseName, c.database);
        EXPECT_EQ(parsed->filePath, c.file);
        EXPECT_EQ(parsed->port, c.port);
        if (!c.password.isEmpty()) {
            EXPECT_FALSE(parsed->displayName().contains(c.password)) << parsed->displayName().toStdString();
        }
    }
}

// ---- opening ------------------------------------------------------------------------------------

TEST_P(DatabaseTable, OpensWithColumnsKeysAndAnExactCountInTheEnd)
{
    auto table = openPeople(driver());
    const auto columns = table->columns();
    ASSERT_EQ(columns.size(), 5);
    EXPECT_EQ(columns[colId].name, "id");
    EXPECT_TRUE(columns[colId].isKey);
    EXPECT_FALSE(columns[colCity].isKey);
    ASSERT_TRUE(waitFor([&] { return table->isRowCountExact(); }));
    EXPECT_EQ(table->rowCount(), kRows);
    EXPECT_EQ(idAt(*table, 0), 1);
    EXPECT_EQ(table->value(0, colName).toString(), "n2919");

    // Names that are not tables or views of the database are refused, never reach SQL.
    OvDatabaseTable unknown(backend(driver()).connection, QStringLiteral("people; DROP TABLE people"));
    ASSERT_TRUE(
        waitFor([&] { return unknown.status().connection == OvDatabaseTable::ConnectionState::failed; }));
    EXPECT_TRUE(unknown.errorString().contains("people; DROP TABLE people"))
        << unknown.errorString().toStdString();
    EXPECT_EQ(unknown.rowCount(), 0);
    EXPECT_FALSE(unknown.setValue(0, 0, 1));
    EXPECT_EQ(referenceCount(driver(), {}, {}), kRows);

    // So are sort and filter columns that the table does not have; the order stays.
    EXPECT_FALSE(table->setSortKeys({{.column = "nope"}}));
    EXPECT_FALSE(table->setConditions({{.column = "id; --", .value = 1}}));
    EXPECT_TRUE(table->sortKeys().isEmpty());
    EXPECT_FALSE(table->status().sortInProgress);
}

TEST(DatabaseTableSqlite, TableWithoutPrimaryKeyUsesRowidAndMissingFileIsNotCreated)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("plain.db");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE plain (v TEXT)"));
        ASSERT_TRUE(q.exec("INSERT INTO plain (v) VALUES ('b'), ('a'), (NULL)"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plain"));

    OvDatabaseTable table({.filePath = path}, QStringLiteral("plain"));
    table.setSortKeys({{.column = "v"}});
    ASSERT_TRUE(waitFor([&] { return table.isRowCountExact() && table.isRowLoaded(2); }));
    ASSERT_EQ(table.columns().size(), 1); // rowid is read, not shown
    EXPECT_EQ(table.rowCount(), 3);
    // SQLite sorts NULL first; rowid breaks ties and identifies the rows.
    EXPECT_TRUE(table.value(0, 0).isNull());
    EXPECT_EQ(table.value(1, 0).toString(), "a");
    EXPECT_EQ(table.keyOf(1), QVariantList{2});
    EXPECT_EQ(table.keyOf(2), QVariantList{1});

    const QString missing = folder.filePath("missing.db");
    OvDatabaseTable absent({.filePath = missing}, QStringLiteral("plain"));
    ASSERT_TRUE(waitFor(
        [&] { return absent.status().connection == OvDatabaseTable::ConnectionState::disconnected; }));
    EXPECT_TRUE(absent.errorString().contains("does not exist"));
    EXPECT_FALSE(QFile::exists(missing));
}

// ---- positions ----------------------------------------------------------------------------------

struct OrderCase
{
    const char *name;
    OvDatabaseSortKeys sortKeys;
    OvDatabaseConditions conditions;
    QString where; // the same filter and order written directly, with `binds`
    QString order;
    QVariantList binds;
};

TEST_P(DatabaseTable, PositionsAfterJumpsSortsAndFiltersMatchTheDatabase)
{
    // Ties on the sort columns are broken by id, in the direction of the last sort key.
    const QList<OrderCase> cases{
        {"table order", {}, {}, {}, "ORDER BY id", {}},
        {"indexed, NULLs", {{.column = "city"}}, {}, {}, "ORDER BY city, id", {}},
        {"indexed descending", {{.column = "city", .descending = true}}, {}, {},
            "ORDER BY city DESC, id DESC", {}},
        {"no index, two keys", {{.column = "name"}, {.column = "score", .descending = true}}, {}, {},
            "ORDER BY name, score DESC, id DESC", {}},
        {"filtered", {{.column = "city"}},
            {{.column = "score", .op = OvDatabaseCondition::lessThan, .value = 500},
                {.column = "name", .op = OvDatabaseCondition::contains, .value = "N1"}},
            "WHERE score < ? AND lower(name) LIKE ?", "ORDER BY city, id", {500, "%n1%"}},
        {"empty cities, between", {{.column = "score"}},
            {{.column = "city", .op = OvDatabaseCondition::isEmpty},
                {.column = "score", .op = OvDatabaseCondition::between, .value = 100, .value2 = 600}},
            "WHERE city IS NULL AND score BETWEEN ? AND ?", "ORDER BY score, id", {100, 600}},
    };
    for (const OrderCase &c : cases) {
        SCOPED_TRACE(c.name);
        const qlonglong expectedCount = referenceCount(driver(), c.where, c.binds);
        const int n = int(expectedCount);
        const QList<int> positions{0, 1, 255, 256, 1023, 1024, 1025, n / 2 + 17, n - 300, n - 1, 3, n / 3};

        // First with no sample past the first row, so every position is a long skip from the
        // start (done over the keys first), then after sampling, with a stride and page size
        // that do not divide each other.
        for (const bool sampled : {false, true}) {
            SCOPED_TRACE(sampled ? "seek from samples" : "from the start");
            auto table = sampled ? openPeople(driver(), {.pageRows = 100, .sampleStride = 300})
                                 : openPeople(driver(), {.sampleStride = 1 << 30});
            ASSERT_TRUE(table->setSortKeys(c.sortKeys));
            ASSERT_TRUE(table->setConditions(c.conditions));
            ASSERT_TRUE(waitFor([&] { return table->isRowCountExact() && !table->status().sortInProgress; }));
            ASSERT_EQ(table->rowCount(), expectedCount);
            if (sampled) {
                ASSERT_TRUE(waitFor(
                    [&] { return table->status().positioning == OvDatabaseTable::Positioning::sampled; }));
            }
            QList<qlonglong> ids;
            for (const int p : positions)
                ids << idAt(*table, p);
            EXPECT_EQ(ids, referenceIds(driver(), c.where + u' ' + c.order, c.binds, positions));
            // Every row of a page came in order, not just its first.
            const int p = positions[7];
            QList<qlonglong> held;
            for (int r = p; r < qMin(n, p + 120); ++r)
                held << (table->isRowLoaded(r) ? table->keyOf(r).value(0).toLongLong() : idAt(*table, r));
            EXPECT_EQ(held, referenceRun(driver(), c.where + u' ' + c.order, c.binds, p, 120));
        }
    }
}

TEST_P(DatabaseTable, FilterValuesWithQuotesAndCommentMarkersMatchLiterally)
{
    auto table = openPeople(driver());
    struct Case
    {
        OvDatabaseCondition condition;
        int count;
    };
    const QList<Case> cases{
        {{.column = "note", .op = OvDatabaseCondition::equals, .value = kNasty}, 100},
        {{.column = "note", .op = OvDatabaseCondition::contains, .value = "--%_\\"}, 100},
        {{.column = "note", .op = OvDatabaseCondition::startsWith, .value = kNasty}, 100},
        // ASCII letters ignore case on both drivers: "X'; drop" finds "x'; DROP" (both kinds).
        {{.column = "note", .op = OvDatabaseCondition::startsWith, .value = "X'; drop table"}, 200},
        {{.column = "note", .op = OvDatabaseCondition::contains, .value = "!"}, 0},
        {{.column = "note", .op = OvDatabaseCondition::contains, .value = "'"}, 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.condition.value.toString().toStdString());
        ASSERT_TRUE(table->setConditions({c.condition}));
        ASSERT_TRUE(waitFor([&] { return table->isRowCountExact() && !table->status().sortInProgress; }));
        EXPECT_EQ(table->rowCount(), c.count);
        if (c.count == 100) {
            ASSERT_NE(idAt(*table, 99), -2);
            for (int r = 0; r < 100; ++r)
                EXPECT_EQ(table->value(r, colNote).toString(), kNasty);
        }
    }
    EXPECT_EQ(referenceCount(driver(), {}, {}), kRows); // and the table is still there
}

// ---- editing ------------------------------------------------------------------------------------

TEST_P(DatabaseTable, EditsAreCommittedOrRefusedWithTheDatabaseMessage)
{
    auto table = openPeople(driver());
    ASSERT_TRUE(table->setSortKeys({{.column = "city"}}));
    ASSERT_TRUE(waitFor([&] { return !table->status().sortInProgress; }));
    const int row = 20000;
    const qlonglong id = idAt(*table, row);
    ASSERT_GT(id, 0);
    const QVariant oldNote = table->value(row, colNote);
    const QVariant oldScore = table->value(row, colScore);
    QSignalSpy written(table.get(), &OvDatabaseTable::valueWritten);
    QSignalSpy arrived(table.get(), &OvDatabaseTable::rowsArrived);

    auto stored = [&](const char *column) {
        QSqlQuery q(reference(driver()));
        q.prepare(QStringLiteral("SELECT %1 FROM people WHERE id = ?").arg(column));
        q.addBindValue(id);
        return q.exec() && q.next() ? q.value(0) : QVariant();
    };

    // Committed: the signal says so, the database has it, and the row is read again.
    const QString edited = QStringLiteral("edited '; --");
    ASSERT_TRUE(table->setValue(row, colNote, edited));
    ASSERT_TRUE(waitFor([&] { return written.size() == 1; }));
    EXPECT_EQ(written[0][0].toInt(), row);
    EXPECT_EQ(written[0][1].toInt(), colNote);
    EXPECT_TRUE(written[0][2].toBool()) << written[0][3].toString().toStdString();
    EXPECT_EQ(stored("note").toString(), edited);
    ASSERT_TRUE(waitFor([&] { return table->value(row, colNote).toString() == edited; }));
    EXPECT_FALSE(arrived.isEmpty());

    // Refused by the CHECK constraint: the message comes back and nothing changes.
    ASSERT_TRUE(table->setValue(row, colScore, -5));
    ASSERT_TRUE(waitFor([&] { return written.size() == 2; }));
    EXPECT_FALSE(written[1][2].toBool());
    EXPECT_TRUE(written[1][3].toString().contains("CHECK", Qt::CaseInsensitive)
        || written[1][3].toString().contains("constraint", Qt::CaseInsensitive))
        << written[1][3].toString().toStdString();
    EXPECT_EQ(table->value(row, colScore), oldScore);
    EXPECT_EQ(stored("score"), oldScore);

    // A sort column: the row moves, the order is read again and keeps matching the database.
    QSignalSpy reset(table.get(), &OvDatabaseTable::rowsReset);
    ASSERT_TRUE(table->setValue(row, colCity, QStringLiteral("zzz")));
    ASSERT_TRUE(waitFor([&] { return written.size() == 3 && reset.size() == 1; }));
    EXPECT_TRUE(written[2][2].toBool());
    const qlonglong last = idAt(*table, kRows - 1);
    EXPECT_EQ(last, referenceRun(driver(), "ORDER BY city, id", {}, kRows - 1).value(0));
    if (!postgres()) { // SQLite sorts 'zzz' after every other city and NULLs first: it is last
        EXPECT_EQ(last, id);
    }

    // Put the row back as it was for the other tests.
    QSqlQuery restore(reference(driver()));
    restore.prepare("UPDATE people SET note = ?, city = ? WHERE id = ?");
    restore.addBindValue(oldNote);
    restore.addBindValue(QStringLiteral("c%1").arg(id % 97));
    restore.addBindValue(id);
    ASSERT_TRUE(restore.exec());
    EXPECT_FALSE(table->setValue(kRows + 5, colNote, "x")); // not held: nothing sent
}

// ---- order changes ------------------------------------------------------------------------------

TEST_P(DatabaseTable, ASecondOrderCancelsTheFirstAndTheOldOrderStaysReadable)
{
    auto table = openPeople(driver());
    ASSERT_EQ(idAt(*table, 500), referenceRun(driver(), "ORDER BY id", {}, 500).value(0));
    QSignalSpy reset(table.get(), &OvDatabaseTable::rowsReset);

    ASSERT_TRUE(table->setSortKeys({{.column = "name"}})); // no index: a full sort
    EXPECT_TRUE(table->status().sortInProgress);
    // Until the new order has its first page the old one is what rows show.
    EXPECT_TRUE(table->isRowLoaded(500));
    EXPECT_EQ(table->keyOf(500).value(0).toLongLong(), 501);
    ASSERT_TRUE(table->setSortKeys({{.column = "city", .descending = true}}));
    ASSERT_TRUE(waitFor([&] { return !table->status().sortInProgress; }));
    EXPECT_EQ(reset.size(), 1); // the abandoned order never showed
    EXPECT_EQ(table->sortKeys().size(), 1);
    const QList<int> positions{0, 9000, 9100, 99999};
    QList<qlonglong> ids;
    for (const int p : positions)
        ids << idAt(*table, p);
    EXPECT_EQ(ids, referenceIds(driver(), "ORDER BY city DESC, id DESC", {}, positions));
    EXPECT_EQ(reset.size(), 1);
}

TEST_P(DatabaseTable, DestroyingWhileQueriesRunReturnsCleanly)
{
    // Sorting without an index, counting and sampling are under way at each destruction, at
    // different moments.
    for (int turns = 0; turns < 6; ++turns) {
        auto table
            = std::make_unique<OvDatabaseTable>(backend(driver()).connection, QStringLiteral("people"));
        table->setSortKeys({{.column = "name", .descending = true}});
        table->setConditions({{.column = "note", .op = OvDatabaseCondition::contains, .value = "1"}});
        table->requestRows(90000, 90050);
        for (int i = 0; i < turns * 3; ++i)
            QTest::qWait(turns);
        table->requestRows(50000, 50050);
        table.reset();
    }
    EXPECT_EQ(referenceCount(driver(), {}, {}), kRows);
}

TEST(DatabaseTableSqlite, CacheStaysWithinItsBudgetWhileScrolling)
{
    auto table = openPeople(OvDatabaseDriver::sqlite, {.pageRows = 50, .cachePages = 6, .prefetchPages = 2});
    ASSERT_TRUE(waitFor([&] { return table->isRowCountExact(); }));
    for (int row = 0; row < 5000; row += 37) {
        EXPECT_EQ(idAt(*table, row), row + 1);
        // The window (20 rows: one or two pages) and its prefetch fit in the budget of 6.
        EXPECT_LE(table->status().pagesHeld, 6);
    }
    EXPECT_FALSE(table->isRowLoaded(0)); // long gone
    EXPECT_LE(table->status().rowsHeld, 6 * 50);
}

// ---- lost connections ---------------------------------------------------------------------------

TEST_P(DatabaseTable, ALostConnectionIsReportedAndRecovered)
{
    // SQLite: a copy of the file that is removed and put back; PostgreSQL: the server stopped
    // at once (every connection dropped) and started again.
    QTemporaryDir folder;
    OvDatabaseConnection connection = backend(driver()).connection;
    if (!postgres()) {
        connection.filePath = folder.filePath("copy.db");
        ASSERT_TRUE(QFile::copy(backend(driver()).connection.filePath, connection.filePath));
    }
    OvDatabaseTable table(connection, QStringLiteral("people"));
    ASSERT_TRUE(waitFor([&] { return table.isRowCountExact(); }));
    ASSERT_EQ(idAt(table, 100), 101);
    QSignalSpy status(&table, &OvDatabaseTable::statusChanged);

    if (postgres())
        PgTestServer::shared()->stop();
    else
        ASSERT_TRUE(QFile::rename(connection.filePath, connection.filePath + ".away"));
    table.requestRows(70000, 70020); // scrolling on
    ASSERT_TRUE(
        waitFor([&] { return table.status().connection == OvDatabaseTable::ConnectionState::disconnected; }));
    EXPECT_FALSE(table.errorString().isEmpty());
    EXPECT_FALSE(table.isRowLoaded(70000));
    EXPECT_EQ(table.keyOf(100), QVariantList{101}); // held rows stay readable
    // Asking again while it is down fails again. The outcome is what the engine reports after
    // the request, not the state at some later poll: a read may start the next attempt a
    // second after a failure, and a poll can fall into it.
    QList<OvDatabaseTable::ConnectionState> reported;
    const auto record = QObject::connect(
        &table, &OvDatabaseTable::statusChanged, [&] { reported << table.status().connection; });
    table.reconnect();
    ASSERT_TRUE(waitFor([&] { return reported.contains(OvDatabaseTable::ConnectionState::disconnected); }));
    QObject::disconnect(record);
    EXPECT_EQ(reported.count(OvDatabaseTable::ConnectionState::connected), 0);

    if (postgres())
        ASSERT_TRUE(PgTestServer::shared()->start());
    else
        ASSERT_TRUE(QFile::rename(connection.filePath + ".away", connection.filePath));
    table.reconnect();
    ASSERT_TRUE(
        waitFor([&] { return table.status().connection == OvDatabaseTable::ConnectionState::connected; }));
    EXPECT_EQ(idAt(table, 70000), 70001);
    EXPECT_FALSE(status.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Drivers, DatabaseTable,
    ::testing::Values(OvDatabaseDriver::sqlite, OvDatabaseDriver::postgres), driverName);

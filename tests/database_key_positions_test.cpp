// Positions of the table's own order read by key, over both drivers: a far position asked for
// right after opening (before any sample reaches it) is read by a seek on the integer key, never
// by skipping rows with OFFSET; where every key between the first and the last is there the rows
// are exact at once and the positions need no samples; where keys are missing the rows read from
// an estimated key are read again in place once the samples reach them. Sampling starts before
// the count. Every position is checked against the same ORDER BY run on the database, and every
// statement the engine runs is seen through the worker's observer.
#include "database_test_support.h"
#include "ov_database/ov_database_table.h"
#include "ov_database/private/ov_database_sql.h"
#include "ov_database/private/ov_database_worker.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>
#include <mutex>

namespace {

constexpr int kRows = 60000;
constexpr int kStride = 16; // many samples: the pass is still under way when the far rows come

// Three tables of kRows rows each, analysed (so the count starts from the database's estimate):
// "dense" with ids 1..kRows, "gaps" with ids 1..kRows * 4 / 3 less the block of a quarter in the
// middle, and (SQLite) "plain" with no primary key, keyed by its rowid.
bool createTables(QSqlDatabase &db, bool postgres)
{
    QSqlQuery q(db);
    auto series = [postgres](int from, int to) {
        return postgres ? QStringLiteral("SELECT i FROM generate_series(%1, %2) AS s(i)").arg(from).arg(to)
                        : QStringLiteral("WITH RECURSIVE s(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM s "
                                         "WHERE i < %2) SELECT i FROM s")
                              .arg(from)
                              .arg(to);
    };
    const int gapFirst = kRows / 3 + 1;
    const int gapLast = gapFirst + kRows / 3 - 1; // a third of kRows * 4 / 3: a quarter
    QStringList statements{QStringLiteral("DROP TABLE IF EXISTS dense"),
        QStringLiteral("DROP TABLE IF EXISTS gaps"),
        QStringLiteral("CREATE TABLE dense (id INTEGER PRIMARY KEY, name TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE gaps (id INTEGER PRIMARY KEY, name TEXT NOT NULL)"),
        QStringLiteral("INSERT INTO dense (id, name) SELECT i, 'n' || i FROM (") + series(1, kRows)
            + QStringLiteral(") AS g"),
        QStringLiteral("INSERT INTO gaps (id, name) SELECT i, 'n' || i FROM (") + series(1, kRows * 4 / 3)
            + QStringLiteral(") AS g WHERE i < %1 OR i > %2").arg(gapFirst).arg(gapLast),
        QStringLiteral("ANALYZE dense"), QStringLiteral("ANALYZE gaps")};
    if (!postgres)
        statements << QStringLiteral("DROP TABLE IF EXISTS plain")
                   << QStringLiteral("CREATE TABLE plain (name TEXT NOT NULL)")
                   << QStringLiteral("INSERT INTO plain (name) SELECT 'n' || i FROM (") + series(1, kRows)
                + QStringLiteral(") AS g")
                   << QStringLiteral("ANALYZE plain");
    for (const QString &s : statements)
        if (!q.exec(s)) {
            ADD_FAILURE() << s.toStdString() << ": " << q.lastError().text().toStdString();
            return false;
        }
    return true;
}

// The three tables, made once per driver in the shared test database.
bool tablesMade(OvDatabaseDriver driver)
{
    static bool made[2] = {};
    bool &done = made[driver == OvDatabaseDriver::postgres];
    if (!done) {
        QSqlDatabase db = dbtest::reference(driver);
        done = createTables(db, driver == OvDatabaseDriver::postgres);
    }
    return done;
}

// The key of the row at `position` of the table's key order, from the database itself.
qlonglong referenceKey(OvDatabaseDriver driver, const QString &table, const QString &key, int position)
{
    QSqlQuery q(dbtest::reference(driver));
    q.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 LIMIT 1 OFFSET ?").arg(key, table));
    q.addBindValue(position);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    return q.next() ? q.value(0).toLongLong() : -1;
}

// Every statement the engine's worker runs.
class Statements
{
public:
    Statements()
    {
        OvDatabaseWorker::setStatementObserver([this](const OvDbStatement &s) {
            std::lock_guard lock(m_mutex);
            m_seen.push_back(s);
        });
    }
    ~Statements() { OvDatabaseWorker::setStatementObserver({}); }
    std::vector<OvDbStatement> seen() const
    {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<OvDbStatement> m_seen;
};

// The rows a statement skips (OFFSET) or counts through to learn a skip; 0 for others.
int skipped(const OvDbStatement &s)
{
    if (s.sql.contains(QStringLiteral("OFFSET ?")) && !s.binds.isEmpty())
        return s.binds.back().toInt();
    if (s.sql.startsWith(QStringLiteral("SELECT count(*) FROM (SELECT 1")) && !s.binds.isEmpty())
        return s.binds.back().toInt();
    return 0;
}

// The table's count (not a capped count of a branch, nor the look at sqlite_master on opening).
bool isFullCount(const OvDbStatement &s, const QString &table)
{
    return s.sql.startsWith(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table));
}

// A sampling step: the order's key alone, one row.
bool isSampleStep(const OvDbStatement &s, const QString &key)
{
    return s.sql.startsWith(QStringLiteral("SELECT \"%1\" FROM ").arg(key)) && s.binds.size() >= 2
        && s.binds[s.binds.size() - 2].toInt() == 1;
}

struct Table
{
    const char *name;
    const char *key; // as the reference query and the statements name it
    bool dense;
};

class DatabaseKeyPositions : public ::testing::TestWithParam<std::tuple<OvDatabaseDriver, Table>>
{
protected:
    void SetUp() override
    {
        if (!dbtest::skipReason(driver()).isEmpty())
            GTEST_SKIP() << "PostgreSQL tests skipped: " << dbtest::skipReason(driver()).toStdString();
        if (driver() == OvDatabaseDriver::postgres && QLatin1String(table().name) == QLatin1String("plain"))
            GTEST_SKIP() << "PostgreSQL tables have no rowid";
        ASSERT_TRUE(tablesMade(driver()));
    }
    OvDatabaseDriver driver() const { return std::get<0>(GetParam()); }
    const Table &table() const { return std::get<1>(GetParam()); }
};

void PrintTo(const Table &table, std::ostream *os)
{
    *os << table.name;
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<OvDatabaseDriver, Table>> &info)
{
    return std::string(std::get<0>(info.param) == OvDatabaseDriver::sqlite ? "sqlite_" : "postgres_")
        + std::get<1>(info.param).name;
}

} // namespace

// Far positions asked for as soon as the table is open: the rows come by key, exact where every
// key is there, exact in the end everywhere; nothing skips rows by OFFSET, and the sampling
// starts before the count.
TEST_P(DatabaseKeyPositions, FarRowsRightAfterOpeningComeByKeyAndEndExact)
{
    Statements statements;
    OvDatabaseTable engine(
        dbtest::connection(driver()), QString::fromLatin1(table().name), {.sampleStride = kStride});
    ASSERT_TRUE(dbtest::waitFor([&] {
        return engine.status().connection == OvDatabaseTable::ConnectionState::connected;
    })) << engine.errorString().toStdString();
    ASSERT_GT(engine.rowCount(), kRows / 2) << "the count starts from the database's estimate";
    ASSERT_NE(engine.status().positioning, OvDatabaseTable::Positioning::sampled);

    const QString key = QString::fromLatin1(table().key);
    const QList<int> positions{kRows * 7 / 10, kRows - 300, kRows / 2 + 5};
    for (const int p : positions) {
        engine.requestRows(p, p + 20);
        ASSERT_TRUE(dbtest::waitFor([&] { return engine.isRowLoaded(p); })) << "row " << p << " never came";
        if (table().dense) {
            EXPECT_EQ(engine.keyOf(p).value(0).toLongLong(), referenceKey(driver(), table().name, key, p))
                << "with every key there, the first rows read are the right ones at " << p;
        }
    }
    // In the end every position shows the row the database has there (rows read from an
    // estimated key are read again in place), and positions are known.
    ASSERT_TRUE(dbtest::waitFor(
        [&] { return engine.status().positioning == OvDatabaseTable::Positioning::sampled; }));
    for (const int p : positions) {
        const qlonglong expected = referenceKey(driver(), table().name, key, p);
        engine.requestRows(p, p + 20);
        EXPECT_TRUE(dbtest::waitFor([&] {
            return engine.isRowLoaded(p) && engine.keyOf(p).value(0).toLongLong() == expected;
        })) << "row "
            << p << " shows key " << engine.keyOf(p).value(0).toLongLong() << ", the database has "
            << expected;
    }

    // Everything the engine had to do, done.
    ASSERT_TRUE(dbtest::waitFor([&] { return engine.status().queriesInFlight == 0; }));
    const std::vector<OvDbStatement> seen = statements.seen();
    int firstSample = -1;
    int firstCount = -1;
    int samples = 0;
    for (int i = 0; i < int(seen.size()); ++i) {
        EXPECT_LT(skipped(seen[std::size_t(i)]), OvDatabaseSql::kKeysFirstSkip)
            << "a far read skipped rows: " << seen[std::size_t(i)].sql.toStdString();
        if (isSampleStep(seen[std::size_t(i)], key)) {
            ++samples;
            if (firstSample < 0)
                firstSample = i;
        }
        if (isFullCount(seen[std::size_t(i)], QString::fromLatin1(table().name)) && firstCount < 0)
            firstCount = i;
    }
    ASSERT_GE(firstCount, 0) << "the count ran";
    EXPECT_GE(firstSample, 0);
    EXPECT_LT(firstSample, firstCount) << "sampling starts before the count";
    if (table().dense) {
        EXPECT_LT(samples, kRows / kStride / 2)
            << "with every key there, the positions need no sampling pass";
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, DatabaseKeyPositions,
    ::testing::Combine(::testing::Values(OvDatabaseDriver::sqlite, OvDatabaseDriver::postgres),
        ::testing::Values(
            Table{"dense", "id", true}, Table{"gaps", "id", false}, Table{"plain", "rowid", true})),
    caseName);

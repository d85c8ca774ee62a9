// The demo database file: its table, indexes and statistics, its progress, and a stopped
// generation that leaves nothing behind.
#include "item_views/demo-data/demo_database_generator.h"
#include "ov_database/ov_database_table.h"
#include "ov_random_data_generators/addresses/ov_random_address_generator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Generates demo databases in temporary folders and checks what is on disk during and after the
// run. The first test lets a generation finish, inspects the file with plain SQL and then opens it
// through OvDatabaseTable, which reports its row count with a delay. The second stops one
// generation from its progress callback and makes another fail. Leftovers are looked for with a
// listing that includes hidden files, so a temporary file with a dot name would show up as well.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

TEST(DemoDatabaseGenerator, WritesPeopleWithIndexesAndStatisticsUnderTheFinalNameOnlyWhenWhole)
{
    QTemporaryDir folder;
    const QString sub = folder.filePath("data/db"); // created when missing
    // Asked before the folder exists: the answer has to be an empty path.
    EXPECT_TRUE(DemoDatabaseGenerator::existingFile(sub, 25000).isEmpty());
    QList<qint64> reports;
    const auto result = DemoDatabaseGenerator::generate(
        sub, 25000,
        [&](qint64 done, qint64 total) {
            EXPECT_EQ(total, 25000);
            // No file under the final name while it is written.
            EXPECT_TRUE(DemoDatabaseGenerator::existingFile(sub, 25000).isEmpty());
            reports << done;
            // Returning true lets the generation go on; the next test returns false to stop it.
            return true;
        },
        7);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // One report per 10000 rows, and a last one for the remaining 5000.
    EXPECT_EQ(reports, (QList<qint64>{10000, 20000, 25000}));
    EXPECT_EQ(result.filePath, DemoDatabaseGenerator::existingFile(sub, 25000));
    EXPECT_EQ(filesIn(sub), QStringList{"people-25000.sqlite"});

    {
        // The block ends the lives of db and the query before removeDatabase() below, since Qt
        // warns about a connection that is still in use when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("generated"));
        db.setDatabaseName(result.filePath);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(
            q.exec("SELECT count(*), min(id), max(id), count(DISTINCT last_name), count(DISTINCT city) "
                   "FROM people"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 25000);
        EXPECT_EQ(q.value(1).toInt(), 1);
        EXPECT_EQ(q.value(2).toInt(), 25000);
        // Equality holds only if each last name in the list was drawn at least once and the list
        // has no duplicates.
        EXPECT_EQ(q.value(3).toInt(), RandomAddressGenerator::_lastNamesUs().size());
        EXPECT_GT(q.value(4).toInt(), 80); // of 92 names, some twice
        const QRegularExpression phone(QStringLiteral("^\\+1 \\d{3} \\d{7}$"));
        // Five digits without a leading zero, so 10000 to 99999.
        const QRegularExpression zip(QStringLiteral("^[1-9]\\d{4}$"));
        // Samples 25 rows spread over the table, ids 997, 1994 and so on up to 24925.
        ASSERT_TRUE(
            q.exec("SELECT first_name, last_name, street, zip, city, state, phone, mobile FROM people "
                   "WHERE id % 997 = 0"));
        while (q.next()) {
            EXPECT_TRUE(RandomAddressGenerator::_firstNamesUs().contains(q.value(0).toString()));
            EXPECT_TRUE(RandomAddressGenerator::_lastNamesUs().contains(q.value(1).toString()));
            EXPECT_TRUE(zip.match(q.value(3).toString()).hasMatch());
            EXPECT_TRUE(RandomAddressGenerator::_statesUs().contains(q.value(5).toString()));
            EXPECT_TRUE(phone.match(q.value(6).toString()).hasMatch()) << q.value(6).toString().toStdString();
        }
        // Sorting by last name or city is served by an index.
        for (const char *column : {"last_name", "city"}) {
            // Column 3 of the plan is its readable text. SQLite mentions a TEMP B-TREE there when
            // it has to sort rows itself, even if only for the trailing id.
            ASSERT_TRUE(q.exec(
                QStringLiteral("EXPLAIN QUERY PLAN SELECT id FROM people ORDER BY %1, id").arg(column)));
            QString plan;
            while (q.next())
                plan += q.value(3).toString();
            EXPECT_FALSE(plan.contains("TEMP B-TREE")) << plan.toStdString();
        }
        // sqlite_stat1 is the table ANALYZE fills; without it the query itself would fail.
        ASSERT_TRUE(q.exec("SELECT count(*) FROM sqlite_stat1 WHERE tbl = 'people'"));
        ASSERT_TRUE(q.next());
        EXPECT_GT(q.value(0).toInt(), 0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("generated"));

    // The engine opens it with a count at once.
    OvDatabaseTable table({.filePath = result.filePath}, DemoDatabaseGenerator::tableName());
    // qWaitFor runs the event loop while it waits. The first count may be an estimate, so only a
    // lower bound is checked before the exact one arrives.
    ASSERT_TRUE(QTest::qWaitFor([&] { return table.rowCount() > 0; }, 60000));
    EXPECT_GT(table.rowCount(), 20000); // the statistics' estimate or the exact count
    ASSERT_TRUE(QTest::qWaitFor([&] { return table.isRowCountExact(); }, 60000));
    EXPECT_EQ(table.rowCount(), 25000);
}

TEST(DemoDatabaseGenerator, AStoppedGenerationLeavesNoFile)
{
    QTemporaryDir folder;
    int calls = 0;
    // The report at 10000 returns true and the one at 20000 returns false, so the callback runs
    // twice and never sees 50000.
    const auto result = DemoDatabaseGenerator::generate(folder.path(), 50000, [&](qint64 done, qint64) {
        ++calls;
        return done < 20000;
    });
    EXPECT_FALSE(result.ok);
    // A stop is told apart from a failure by this flag and by the empty error text.
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(result.error.isEmpty());
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(filesIn(folder.path()).isEmpty()) << filesIn(folder.path()).join(", ").toStdString();
    EXPECT_TRUE(DemoDatabaseGenerator::existingFile(folder.path(), 50000).isEmpty());

    // A generation that cannot write fails with a reason and leaves nothing either.
    QFile blocker(folder.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto failed = DemoDatabaseGenerator::generate(folder.filePath("file/below"), 10);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.cancelled);
    EXPECT_FALSE(failed.error.isEmpty());
}

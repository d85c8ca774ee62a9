// Every row of a table appears exactly once, in the order the same ORDER BY gives when the
// database runs it directly: random sort keys (the key column anywhere among them, or not at
// all), random directions, columns full of NULLs and ties, and pages read in random order from
// far apart, before and after sampling; also through the export reader, which pages through
// the order by seeking strictly after the last row read. Over SQLite and the private
// PostgreSQL server, each with its own NULL placement.
#include "database_test_support.h"
#include "ov_database/ov_database_table.h"
#include "ov_database/private/ov_database_export_reader.h"
#include "ov_database/private/ov_database_types.h"
#include "ov_items_view/ov_items_view_column_def_base.h"

#include <QTest>

#include <algorithm>
#include <random>

namespace {

constexpr int kRows = 600;
constexpr int kPageRows = 8;

// id, then three columns with NULLs and many ties: a (5 values), b (4 texts), c (reals).
bool createTable(QSqlDatabase db, bool postgres)
{
    std::mt19937 random(20240611);
    const QString real = postgres ? QStringLiteral("double precision") : QStringLiteral("REAL");
    if (!dbtest::run(db, QStringLiteral("DROP TABLE IF EXISTS seek"))
        || !dbtest::run(db,
            QStringLiteral("CREATE TABLE seek (id INTEGER PRIMARY KEY, a INTEGER, b TEXT, c %1)").arg(real)))
        return false;
    db.transaction();
    const QStringList texts{"ant", "Bee", "cat", "ant b"};
    for (int id = 1; id <= kRows; ++id) {
        auto maybe = [&](const QVariant &v, int nullPercent) {
            return int(random() % 100) < nullPercent ? QVariant() : v;
        };
        const QVariant a = maybe(int(random() % 5), 25);
        const QVariant b = maybe(texts[int(random() % texts.size())], 30);
        const QVariant c = maybe(double(int(random() % 7)) / 4, 40);
        if (!dbtest::run(
                db, QStringLiteral("INSERT INTO seek (id, a, b, c) VALUES (?, ?, ?, ?)"), {id, a, b, c}))
            return false;
    }
    db.commit();
    return dbtest::run(db, QStringLiteral("CREATE INDEX seek_a ON seek (a, id)"))
        && dbtest::run(db, QStringLiteral("CREATE INDEX seek_b ON seek (b)"));
}

struct Order
{
    OvDatabaseSortKeys keys;
    QString sql; // the same total order as ORDER BY text
};

// Up to three of id, a, b, c in random directions; the engine then adds id (in the direction
// of the last key) unless it is among them.
Order randomOrder(std::mt19937 &random)
{
    QStringList columns{"id", "a", "b", "c"};
    std::shuffle(columns.begin(), columns.end(), random);
    const int n = 1 + int(random() % 3);
    Order order;
    QStringList parts;
    bool descending = false;
    for (int i = 0; i < n; ++i) {
        descending = (random() % 2) != 0;
        order.keys.append({.column = columns[i], .descending = descending});
        parts << columns[i] + (descending ? QStringLiteral(" DESC") : QString());
    }
    if (!columns.mid(0, n).contains(QStringLiteral("id")))
        parts << (descending ? QStringLiteral("id DESC") : QStringLiteral("id"));
    order.sql = parts.join(QStringLiteral(", "));
    return order;
}

QList<qlonglong> referenceIds(QSqlDatabase db, const QString &order)
{
    QList<qlonglong> ids;
    for (const QVariantList &row : dbtest::rows(db, QStringLiteral("SELECT id FROM seek ORDER BY ") + order))
        ids << row.value(0).toLongLong();
    return ids;
}

class DatabaseOrder : public DriverTest
{
protected:
    void SetUp() override
    {
        DriverTest::SetUp();
        if (!IsSkipped()) {
            ASSERT_TRUE(createTable(reference(), postgres()));
        }
    }
};

} // namespace

TEST_P(DatabaseOrder, EveryRowOnceInTheDatabasesOrderForRandomOrdersAndJumps)
{
    std::mt19937 random(postgres() ? 77 : 78);
    // The case that lost a row: the key first, then a column with NULLs.
    QList<Order> orders{{{{.column = "id"}, {.column = "a"}}, "id, a"},
        {{{.column = "a", .descending = true}, {.column = "id"}, {.column = "b"}}, "a DESC, id, b"}};
    for (int i = 0; i < 24; ++i)
        orders << randomOrder(random);

    for (const Order &order : std::as_const(orders)) {
        const QList<qlonglong> expected = referenceIds(reference(), order.sql);
        ASSERT_EQ(expected.size(), kRows);
        // Samples every 29 rows: positions read from a sample skip up to 28 rows, pages held
        // just above serve as anchors one row away; three pages held at most, so most reads
        // start from a sample or the start.
        for (const bool sampled : {false, true}) {
            SCOPED_TRACE((order.sql + (sampled ? " (after sampling)" : " (before sampling)")).toStdString());
            OvDatabaseTable table(connection(), QStringLiteral("seek"),
                {.pageRows = kPageRows,
                    .cachePages = 3,
                    .prefetchPages = 0,
                    .sampleStride = sampled ? 29 : 1 << 30});
            ASSERT_TRUE(table.setSortKeys(order.keys));
            ASSERT_TRUE(dbtest::waitOn(table, [&] {
                const auto s = table.status();
                return s.rowCountExact && !s.sortInProgress
                    && (!sampled || s.positioning == OvDatabaseTable::Positioning::sampled);
            })) << table.errorString().toStdString();
            ASSERT_EQ(table.rowCount(), kRows);

            QList<int> pages;
            for (int p = 0; p < kRows / kPageRows; ++p)
                pages << p;
            std::shuffle(pages.begin(), pages.end(), random);
            // Half the pages come right after the page above them (read just before), half
            // from far away.
            for (int i = 1; i < pages.size(); i += 2) {
                if (pages[i - 1] + 1 < kRows / kPageRows)
                    pages[i] = pages[i - 1] + 1;
            }
            QList<qlonglong> shown(kRows, -1);
            for (const int p : std::as_const(pages)) {
                const int first = p * kPageRows;
                table.requestRows(first, first + kPageRows - 1);
                ASSERT_TRUE(dbtest::waitOn(table, [&] { return table.isRowLoaded(first + kPageRows - 1); }))
                    << "page " << p << ": " << table.errorString().toStdString();
                for (int r = first; r < first + kPageRows; ++r)
                    shown[r] = table.keyOf(r).value(0).toLongLong();
            }
            for (int p = 0; p < kRows / kPageRows; ++p) { // pages a jump never reached
                if (shown[p * kPageRows] >= 0)
                    continue;
                table.requestRows(p * kPageRows, p * kPageRows + kPageRows - 1);
                ASSERT_TRUE(
                    dbtest::waitOn(table, [&] { return table.isRowLoaded(p * kPageRows + kPageRows - 1); }));
                for (int r = p * kPageRows; r < (p + 1) * kPageRows; ++r)
                    shown[r] = table.keyOf(r).value(0).toLongLong();
            }
            ASSERT_EQ(shown, expected);
        }
    }
}

TEST_P(DatabaseOrder, TheExportReaderPagesThroughEveryRowOnce)
{
    std::mt19937 random(postgres() ? 5 : 6);
    QList<Order> orders{{{{.column = "id"}, {.column = "c"}}, "id, c"}};
    for (int i = 0; i < 12; ++i)
        orders << randomOrder(random);
    for (const Order &order : std::as_const(orders)) {
        SCOPED_TRACE(order.sql.toStdString());
        OvDatabaseTable table(connection(), QStringLiteral("seek"));
        ASSERT_TRUE(table.setSortKeys(order.keys));
        ASSERT_TRUE(
            dbtest::waitOn(table, [&] { return table.readSnapshot() && !table.status().sortInProgress; }));
        // Pages of 7 rows, each read "strictly after the last row read"; SQLite too, instead
        // of its one stepping statement.
        OvDatabaseExportReader reader(
            table.readSnapshot(), {QStringLiteral("id")}, {.pageRows = 7, .streamSqlite = false});
        QString error;
        ASSERT_TRUE(reader.open(&error)) << error.toStdString();
        const auto id = OvItemsViewColumnDefBase::create({.id = "id", .header = "id"});
        QList<qlonglong> ids;
        while (const OvRowSource *rows = reader.read(7, &error)) {
            if (rows->rowCount() == 0)
                break;
            for (int r = 0; r < rows->rowCount(); ++r)
                ids << rows->cellValue(r, *id).toText().toLongLong();
        }
        reader.close();
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_EQ(ids, referenceIds(reference(), order.sql));
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, DatabaseOrder, OV_BOTH_DRIVERS, driverName);

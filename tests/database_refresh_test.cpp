// Other writers: rows another connection deletes, changes or inserts are read again by
// refresh(), by a refresh timer the application sets, and by the view when the focus comes
// back into it; the rows in sight and the count then equal the table's as a query run directly
// says, and what others did not touch is not read again (SQLite).
#include "database_test_support.h"
#include "items_view_probe.h"
#include "ov_database/ov_database_row_source.h"
#include "ov_database/private/ov_database_statements.h"
#include "ov_drag_utils/ov_held_keys.h"
#include "ov_items_view/ov_items_view_widget.h"
#include "ov_items_view/ov_source_view_settings.h"
#include "ov_items_view/private/grid/ov_items_grid_view.h"

#include <QDeadlineTimer>
#include <QLineEdit>
#include <QMutex>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QThread>
#include <QVBoxLayout>

#include <atomic>

namespace {

constexpr int kRows = 4000;
constexpr int kRowHeight = 30;

bool createTable(QSqlDatabase db, bool postgres)
{
    const QString series = postgres
        ? QStringLiteral("SELECT i FROM generate_series(1, %1) AS s(i)").arg(kRows)
        : QStringLiteral(
            "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) SELECT i FROM s")
              .arg(kRows);
    return dbtest::run(db, "DROP TABLE IF EXISTS w")
        && dbtest::run(db, "CREATE TABLE w (id INTEGER PRIMARY KEY, name TEXT NOT NULL)")
        && dbtest::run(db, QStringLiteral("INSERT INTO w SELECT i, 'name ' || i FROM (%1) AS g").arg(series));
}

// What the table holds from `position` on, `count` ids, in id order.
QList<qlonglong> referenceIds(QSqlDatabase db, int position, int count)
{
    QList<qlonglong> ids;
    for (const QVariantList &row :
        dbtest::rows(db, "SELECT id FROM w ORDER BY id LIMIT ? OFFSET ?", {count, position}))
        ids << row.value(0).toLongLong();
    return ids;
}

QList<qlonglong> heldIds(const OvDatabaseTable &table, int first, int count)
{
    QList<qlonglong> ids;
    for (int r = first; r < first + count; ++r)
        ids << (table.isRowLoaded(r) ? table.keyOf(r).value(0).toLongLong() : -1);
    return ids;
}

// What other connections do meanwhile: rows in sight and above them deleted, one renamed.
void writeElsewhere(QSqlDatabase db)
{
    ASSERT_TRUE(dbtest::run(db, "DELETE FROM w WHERE id BETWEEN 60 AND 159"));
    ASSERT_TRUE(dbtest::run(db, "UPDATE w SET name = 'renamed elsewhere' WHERE id = 230"));
}

class DatabaseRefresh : public DriverTest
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

TEST_P(DatabaseRefresh, RefreshReadsTheRowsInSightAndTheCountAgain)
{
    QMutex mutex;
    QStringList sent;
    ovDbSetStatementObserver([&](const QString &sql) {
        QMutexLocker lock(&mutex);
        sent << sql;
    });
    auto takeSent = [&] {
        QMutexLocker lock(&mutex);
        return std::exchange(sent, {});
    };
    OvDatabaseTable table(connection(), QStringLiteral("w"), {.pageRows = 50, .sampleStride = 100});
    ASSERT_TRUE(dbtest::waitOn(table, [&] { return table.isRowCountExact(); }));
    table.requestRows(100, 130);
    ASSERT_TRUE(
        dbtest::waitOn(table, [&] { return table.isRowLoaded(130) && table.status().queriesInFlight == 0; }));
    ASSERT_EQ(heldIds(table, 100, 31), referenceIds(reference(), 100, 31));

    // Nothing changed: the database says so, and nothing is read again.
    takeSent();
    table.refresh();
    ASSERT_TRUE(dbtest::waitOn(table, [&] { return !table.status().refreshing; }));
    EXPECT_EQ(takeSent(),
        QStringList{postgres() ? "SELECT CAST(txid_current_snapshot() AS text)" : "PRAGMA data_version"});
    ASSERT_TRUE(dbtest::waitOn(
        table, [&] { return table.status().queriesInFlight == 0 && table.isRowCountExact(); }));

    writeElsewhere(reference());
    // Until then the view keeps what it read: the rows in sight are the old ones.
    EXPECT_EQ(table.keyOf(100).value(0).toLongLong(), 101);
    QSignalSpy reset(&table, &OvDatabaseTable::rowsReset);
    QSignalSpy counts(&table, &OvDatabaseTable::rowCountChanged);
    table.refresh();
    ASSERT_TRUE(dbtest::waitOn(table,
        [&] { return !table.status().refreshing && table.isRowCountExact() && table.isRowLoaded(130); }));
    EXPECT_EQ(table.rowCount(), kRows - 100);
    EXPECT_EQ(heldIds(table, 100, 31), referenceIds(reference(), 100, 31));
    EXPECT_EQ(table.value(129, 1).toString(), "renamed elsewhere"); // id 230, 100 rows further up now
    EXPECT_TRUE(reset.isEmpty()); // the rows changed in place: nothing is laid out afresh
    ASSERT_FALSE(counts.isEmpty());
    EXPECT_EQ(counts.back()[1].toInt(), kRows - 100);

    // A transaction that began writing before a refresh and commits after it (on PostgreSQL
    // while a later one committed before): the next refresh still sees what it did.
    QSqlDatabase other = QSqlDatabase::cloneDatabase(reference(), QStringLiteral("writer"));
    ASSERT_TRUE(other.open());
    ASSERT_TRUE(other.transaction());
    ASSERT_TRUE(dbtest::run(other, "DELETE FROM w WHERE id BETWEEN 3001 AND 3100"));
    if (postgres()) { // SQLite has one writer at a time
        ASSERT_TRUE(dbtest::run(reference(), "UPDATE w SET name = 'later writer' WHERE id = 3500"));
    }
    table.refresh();
    ASSERT_TRUE(dbtest::waitOn(table, [&] {
        return !table.status().refreshing && table.isRowCountExact() && table.status().queriesInFlight == 0;
    }));
    EXPECT_EQ(table.rowCount(), kRows - 100);
    ASSERT_TRUE(other.commit());
    table.refresh();
    ASSERT_TRUE(dbtest::waitOn(table, [&] {
        return table.isRowCountExact() && table.rowCount() == kRows - 200;
    })) << table.rowCount();
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("writer"));

    // An edit of a row that is gone since it was read says so.
    table.requestRows(3750, 3799);
    ASSERT_TRUE(dbtest::waitOn(table, [&] { return table.isRowLoaded(3799); }));
    const qlonglong last = table.keyOf(3799).value(0).toLongLong();
    ASSERT_TRUE(dbtest::run(reference(), "DELETE FROM w WHERE id = ?", {last}));
    QSignalSpy written(&table, &OvDatabaseTable::valueWritten);
    ASSERT_TRUE(table.setValue(3799, 1, QStringLiteral("too late")));
    ASSERT_TRUE(dbtest::waitOn(table, [&] { return written.size() == 1; }));
    EXPECT_FALSE(written[0][2].toBool());
    EXPECT_EQ(written[0][3].toString(), "The row is no longer in the table.");
    ovDbSetStatementObserver({});
}

TEST_P(DatabaseRefresh, ARefreshIntervalFollowsOtherWritersByItself)
{
    OvDatabaseTable table(connection(), QStringLiteral("w"), {.pageRows = 50});
    ASSERT_TRUE(dbtest::waitOn(table, [&] { return table.isRowCountExact(); }));
    table.requestRows(100, 130);
    ASSERT_TRUE(dbtest::waitOn(table, [&] { return table.isRowLoaded(130); }));
    table.setRefreshInterval(100);
    EXPECT_EQ(table.refreshInterval(), 100);
    writeElsewhere(reference());
    ASSERT_TRUE(dbtest::waitOn(table, [&] {
        return table.isRowCountExact() && table.rowCount() == kRows - 100 && table.isRowLoaded(130)
            && table.keyOf(100).value(0).toLongLong() == 201;
    }));
    EXPECT_EQ(heldIds(table, 100, 31), referenceIds(reference(), 100, 31));
    table.setRefreshInterval(0);
    EXPECT_EQ(table.refreshInterval(), 0);
}

// A refresh asked for while a check for changes is under way: that check may have looked before
// the caller's change, so the change is seen by a check that follows it, not dropped with it.
TEST_P(DatabaseRefresh, ARefreshAskedForDuringACheckSeesTheChangeMadeMeanwhile)
{
    std::atomic<bool> checking = false;
    const QString check = postgres() ? "SELECT CAST(txid_current_snapshot() AS text)" : "PRAGMA data_version";
    ovDbSetStatementObserver([&](const QString &sql) {
        if (sql == check)
            checking = true;
    });
    const auto noObserver = qScopeGuard([] { ovDbSetStatementObserver({}); });
    OvDatabaseTable table(connection(), QStringLiteral("w"), {.pageRows = 50, .sampleStride = 100});
    ASSERT_TRUE(dbtest::waitOn(table, [&] { return table.isRowCountExact(); }));
    table.requestRows(100, 130);
    ASSERT_TRUE(
        dbtest::waitOn(table, [&] { return table.isRowLoaded(130) && table.status().queriesInFlight == 0; }));

    table.refresh();
    // The check runs on the worker; its answer waits in this thread's queue, unread, while the
    // change is made and the caller asks again. (Should the check be slower, it sees the change
    // itself, and the test still holds.)
    QDeadlineTimer started(10000);
    while (!checking && !started.hasExpired())
        QThread::msleep(1);
    ASSERT_TRUE(checking);
    QThread::msleep(300);
    writeElsewhere(reference());
    table.refresh();
    ASSERT_TRUE(dbtest::waitOn(table, [&] {
        return !table.status().refreshing && table.isRowCountExact() && table.rowCount() == kRows - 100
            && table.isRowLoaded(130);
    })) << table.rowCount();
    EXPECT_EQ(heldIds(table, 100, 31), referenceIds(reference(), 100, 31));
}

TEST_P(DatabaseRefresh, TheViewReadsTheRowsInSightAgainWhenTheFocusComesBack)
{
    OvHeldKeys::install();
    OvDatabaseRowSource source(connection(), QStringLiteral("w"), {.pageRows = 50});
    ASSERT_TRUE(dbtest::waitFor([&] { return source.isOpen(); }));
    QWidget window; // with the view in it, gone before the source
    auto *layout = new QVBoxLayout(&window);
    auto *elsewhere = new QLineEdit(&window);
    layout->addWidget(elsewhere);
    OvColumns columns = source.columns();
    OvSourceViewSettings settings;
    settings.rowHeight = kRowHeight;
    auto *view = new OvItemsViewWidget({.source = &source, .columns = &columns, .settings = &settings});
    layout->addWidget(view, 1);
    window.resize(500, 420);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    // The scroll range is the whole table's only once the count is exact.
    ASSERT_TRUE(dbtest::waitFor([&] { return source.isRowCountExact(); }));
    probe::grid(view)->verticalScrollBar()->setValue(100 * kRowHeight);
    auto firstShown = [&] { return probe::cellText(view, probe::rows(view).front(), 0); };
    auto settled = [&] {
        for (const int r : probe::rows(view))
            if (!source.isRowLoaded(view->sourceRowAt(r)))
                return false;
        return !probe::rows(view).empty();
    };
    ASSERT_TRUE(dbtest::waitFor([&] { return settled() && source.isRowCountExact(); }));
    const int firstRow = view->sourceRowAt(probe::rows(view).front());
    ASSERT_EQ(firstShown().toLongLong(), firstRow + 1);

    elsewhere->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(dbtest::waitFor([&] { return elsewhere->hasFocus(); }));
    writeElsewhere(reference());
    // A click into the grid: focus comes back into the view, and the rows in sight are the
    // table's again; the first row in sight stays where it was.
    probe::clickCell(view, probe::rows(view).front(), 1);
    ASSERT_TRUE(dbtest::waitFor([&] {
        return settled() && source.isRowCountExact() && source.rowCount() == kRows - 100
            && firstShown().toLongLong() == referenceIds(reference(), firstRow, 1).value(0);
    })) << firstShown().toStdString();
    EXPECT_EQ(view->sourceRowAt(probe::rows(view).front()), firstRow);
    QList<qlonglong> shown;
    for (const int r : probe::rows(view))
        shown << probe::cellText(view, r, 0).toLongLong();
    EXPECT_EQ(shown, referenceIds(reference(), firstRow, int(shown.size())));
}

INSTANTIATE_TEST_SUITE_P(Drivers, DatabaseRefresh, OV_BOTH_DRIVERS, driverName);

// A database table under the real grid, over both drivers (a SQLite file and a private
// PostgreSQL server, each with the same 100,000 people): what the view shows after jumps
// through the scroll bar, header sorts and filters is compared with the same query run on the
// database; edits are typed into cells; the server goes away under a scrolling view.
#include "items_view_probe.h"
#include "ov_database/ov_database_row_source.h"
#include "ov_items_view/ov_held_keys.h"
#include "ov_items_view/ov_items_view_widget.h"
#include "ov_items_view/ov_source_view_settings.h"
#include "pg_test_server.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int kRows = 100000;
constexpr int kWaitMs = 20000; // a bound for a stuck view, not a speed check
constexpr int kRowHeight = 30;

// Names repeat and have no index; city is NULL in every 11th row and indexed with id; score
// has a CHECK constraint; 100 notes hold quotes and comment markers, 100 a near miss.
const QString kNasty = QStringLiteral("x'; DROP TABLE people; --%_\\");

bool createPeople(QSqlDatabase &db, bool postgres)
{
    QSqlQuery q(db);
    const QString rows = postgres
        ? QStringLiteral("SELECT i FROM generate_series(1, %1) AS s(i)").arg(kRows)
        : QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) "
                         "SELECT i FROM s")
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
    for (const QString &s : statements) {
        if (!q.exec(s)) {
            ADD_FAILURE() << s.toStdString() << ": " << q.lastError().text().toStdString();
            return false;
        }
    }
    return true;
}

struct Backend
{
    OvDatabaseConnection connection;
    QString referenceName; // the test's own connection for reference queries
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
    QSqlDatabase db;
    if (driver == OvDatabaseDriver::sqlite) {
        b.connection.filePath = folder.filePath(QStringLiteral("people.db"));
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ref_sqlite"));
        db.setDatabaseName(b.connection.filePath);
    } else {
        PgTestServer *pg = PgTestServer::shared();
        if (!pg->isRunning()) {
            b.skip = pg->skipReason();
            return b;
        }
        b.connection = pg->connection();
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("ref_pg"));
        db.setHostName(b.connection.host);
        db.setUserName(b.connection.userName);
        db.setDatabaseName(b.connection.databaseName);
    }
    if (!db.open() || !createPeople(db, driver == OvDatabaseDriver::postgres)) {
        b.skip = QStringLiteral("cannot create the table: ") + db.lastError().text();
        return b;
    }
    b.referenceName = db.connectionName();
    return b;
}

QSqlDatabase reference(OvDatabaseDriver driver)
{
    QSqlDatabase db = QSqlDatabase::database(backend(driver).referenceName);
    if (!db.isOpen())
        db.open(); // after the server was stopped and started again
    return db;
}

// `count` ids from `position` on, of the query the database runs itself.
QList<qlonglong> referenceIds(
    OvDatabaseDriver driver, const QString &whereAndOrder, const QVariantList &binds, int position, int count)
{
    QSqlQuery q(reference(driver));
    q.prepare(QStringLiteral("SELECT id FROM people ") + whereAndOrder + QStringLiteral(" LIMIT ? OFFSET ?"));
    for (qsizetype i = 0; i < binds.size(); ++i)
        q.bindValue(int(i), binds[i]);
    q.bindValue(int(binds.size()), count);
    q.bindValue(int(binds.size()) + 1, position);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    QList<qlonglong> ids;
    while (q.next())
        ids << q.value(0).toLongLong();
    return ids;
}

QVariant stored(OvDatabaseDriver driver, const QString &column, qlonglong id)
{
    QSqlQuery q(reference(driver));
    q.prepare(QStringLiteral("SELECT %1 FROM people WHERE id = ?").arg(column));
    q.addBindValue(id);
    return q.exec() && q.next() ? q.value(0) : QVariant();
}

bool waitFor(const std::function<bool()> &done)
{
    return QTest::qWaitFor(done, kWaitMs);
}

// A view over the people table, laid out 12 rows high.
struct DbView
{
    explicit DbView(const OvDatabaseConnection &connection)
        : source(connection, QStringLiteral("people"))
    {
        OvHeldKeys::install();
        EXPECT_TRUE(waitFor([&] { return source.isOpen(); })) << source.errorString().toStdString();
        columns = source.columns({.editable = {"name", "score"}, .widths = {{"note", 320}}});
        settings.rowHeight = kRowHeight;
        settings.multiLineEdit = false;
        view = new OvItemsViewWidget({.source = &source, .columns = &columns, .settings = &settings});
        view->resize(760, 56 + 12 * kRowHeight + 20);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
    }
    ~DbView() { delete view; } // before the source

    OvItemsGridView *grid() const { return probe::grid(view); }
    QScrollBar *bar() const { return grid()->verticalScrollBar(); }
    int column(const QString &id) const
    {
        for (int c = 0; c < int(columns.size()); ++c) {
            if (columns[c]->id == id)
                return c;
        }
        return -1;
    }
    // The rows that meet the viewport.
    std::vector<int> rowsInSight() const
    {
        std::vector<int> rows;
        for (int r : probe::rows(view)) {
            if (grid()->rowRect(r).intersects(grid()->viewport()->rect()))
                rows.push_back(r);
        }
        return rows;
    }
    // Every row in sight holds its values and shows them (the view lays out what the source
    // announced one turn of the event loop later).
    bool settled() const
    {
        if (source.status().sortInProgress)
            return false;
        const std::vector<int> rows = rowsInSight();
        if (rows.empty())
            return false;
        const int id = column("id");
        for (int r : rows) {
            const int s = view->sourceRowAt(r);
            if (!source.isRowLoaded(s) || probe::cellText(view, r, id) != source.cellText(s, *columns[id]))
                return false;
        }
        grid()->viewport()->repaint();
        return grid()->lastPaintedPlaceholderCount() == 0;
    }
    void settle()
    {
        ASSERT_TRUE(waitFor([&] { return settled(); })) << source.errorString().toStdString();
    }
    // The id column's texts of the rows in sight, from the first one.
    QList<qlonglong> shownIds(int *firstRow = nullptr) const
    {
        const std::vector<int> rows = rowsInSight();
        if (firstRow)
            *firstRow = rows.empty() ? -1 : rows.front();
        QList<qlonglong> ids;
        for (int r : rows)
            ids << probe::cellText(view, r, column("id")).toLongLong();
        return ids;
    }
    void jumpTo(int row)
    {
        bar()->setValue(row * kRowHeight);
        settle();
    }
    void clickSort(const QString &id, bool shift = false)
    {
        QWidget *button = probe::header(view)->headerCell(column(id))->sortButton();
        if (shift)
            QTest::keyPress(button, Qt::Key_Shift);
        QTest::mouseClick(button, Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::NoModifier, QPoint(12, 12));
        if (shift)
            QTest::keyRelease(button, Qt::Key_Shift);
    }
    void edit(int row, const QString &id, const QString &text)
    {
        probe::clickCell(view, row, column(id));
        QLineEdit *field = probe::editField(view);
        ASSERT_TRUE(field);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        if (QLineEdit *next = probe::editField(view))
            QTest::keyClick(next, Qt::Key_Escape); // Enter opened the row below
    }

    OvDatabaseRowSource source;
    OvColumns columns;
    OvSourceViewSettings settings;
    OvItemsViewWidget *view = nullptr;
};

class DatabaseRowSource : public ::testing::TestWithParam<OvDatabaseDriver>
{
protected:
    void SetUp() override
    {
        if (!backend(GetParam()).skip.isEmpty())
            GTEST_SKIP() << "skipped: " << backend(GetParam()).skip.toStdString();
    }
    OvDatabaseDriver driver() const { return GetParam(); }
    bool postgres() const { return GetParam() == OvDatabaseDriver::postgres; }
    const OvDatabaseConnection &connection() const { return backend(GetParam()).connection; }
};

std::string driverName(const ::testing::TestParamInfo<OvDatabaseDriver> &info)
{
    return info.param == OvDatabaseDriver::sqlite ? "sqlite" : "postgres";
}

} // namespace

// ---- what is shown ------------------------------------------------------------------------------

TEST_P(DatabaseRowSource, JumpsSortsAndFiltersShowWhatTheDatabaseAnswers)
{
    DbView v(connection());
    ASSERT_TRUE(waitFor([&] { return v.source.isRowCountExact(); }));
    EXPECT_EQ(v.view->displayedCount(), kRows);
    v.settle();
    int first = -1;
    EXPECT_EQ(v.shownIds(&first), referenceIds(driver(), "ORDER BY id", {}, 0, int(v.shownIds().size())));
    EXPECT_EQ(first, 0);

    struct Step
    {
        const char *name;
        std::function<void()> act; // header clicks or a filter
        QString whereAndOrder; // the same query written directly
        QVariantList binds;
    };
    const QList<Step> steps{
        {"indexed sort, NULLs", [&] { v.clickSort("city"); }, "ORDER BY city, id", {}},
        {"descending", [&] { v.clickSort("city"); }, "ORDER BY city DESC, id DESC", {}},
        {"no index, Shift adds a key",
            [&] {
                v.clickSort("name");
                v.clickSort("score", true);
                v.clickSort("score", true);
            },
            "ORDER BY name, score DESC, id DESC", {}},
        {"filtered",
            [&] {
                v.source.setConditions(
                    {{.column = "score", .op = OvDatabaseCondition::lessThan, .value = 500},
                        {.column = "name", .op = OvDatabaseCondition::startsWith, .value = "N1"}});
            },
            "WHERE score < ? AND lower(name) LIKE ? ORDER BY name, score DESC, id DESC", {500, "n1%"}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        ASSERT_TRUE(waitFor([&] { return v.source.isRowCountExact() && !v.source.status().sortInProgress; }));
        QSqlQuery count(reference(driver()));
        count.prepare("SELECT count(*) FROM people " + step.whereAndOrder.section("ORDER BY", 0, 0));
        for (qsizetype i = 0; i < step.binds.size(); ++i)
            count.bindValue(int(i), step.binds[i]);
        ASSERT_TRUE(count.exec() && count.next());
        const int n = count.value(0).toInt();
        ASSERT_EQ(v.view->displayedCount(), n);
        // Jumps through the scroll bar: the rows in sight are the rows at those positions.
        for (const int row : {0, n / 2 + 7, n / 3, n - 5}) {
            v.jumpTo(row);
            int shownFirst = -1;
            const QList<qlonglong> ids = v.shownIds(&shownFirst);
            ASSERT_FALSE(ids.isEmpty());
            EXPECT_EQ(
                ids, referenceIds(driver(), step.whereAndOrder, step.binds, shownFirst, int(ids.size())))
                << "at row " << row;
        }
    }
}

// ---- export --------------------------------------------------------------------------------------

// "Export as CSV…" of a view that holds a screenful of the 100,000 rows: every row, in the order
// and with the filter shown, each cell as the view shows it; of the selection (rows held, found
// again by key, and rows never held, found by place), exactly the selected rows.
TEST_P(DatabaseRowSource, ExportWritesEveryShownRowFromTheDatabase)
{
    DbView v(connection());
    v.settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
    v.view->refresh();
    v.settle();
    QTemporaryDir folder;
    struct Step
    {
        const char *name;
        std::function<void()> act;
        QString whereAndOrder; // the same rows queried directly
        QVariantList binds;
        bool selectedOnly = false;
    };
    const QList<Step> steps{
        {"indexed order with NULLs, descending",
            [&] {
                v.clickSort("city");
                v.clickSort("city");
            },
            "ORDER BY city DESC, id DESC", {}},
        {"no index, filtered",
            [&] {
                v.clickSort("name");
                v.source.setConditions(
                    {{.column = "score", .op = OvDatabaseCondition::lessThan, .value = 300}});
            },
            "WHERE score < ? ORDER BY name, id", {300}},
        {"every row selected, few held",
            [&] {
                probe::clickCell(v.view, 1, v.column("id")); // not editable: no field opens
                QTest::keyClick(v.grid(), Qt::Key_A, Qt::ControlModifier);
            },
            "WHERE score < ? ORDER BY name, id", {300}, true},
    };
    const QStringList names{"id", "name", "city", "score", "note"};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        ASSERT_TRUE(waitFor([&] { return v.source.isRowCountExact() && !v.source.status().sortInProgress; }));
        v.settle();
        const int shown = v.view->displayedCount();
        ASSERT_FALSE(v.source.isRowLoaded(shown - 1)); // most rows are not at hand

        QSqlQuery q(reference(driver()));
        q.prepare("SELECT " + names.join(", ") + " FROM people " + step.whereAndOrder);
        for (qsizetype i = 0; i < step.binds.size(); ++i)
            q.bindValue(int(i), step.binds[i]);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        QStringList expected{names.join(',')};
        while (q.next()) {
            QStringList fields;
            for (int c = 0; c < names.size(); ++c)
                fields << (q.value(c).isNull() ? QString() : q.value(c).toString());
            expected << fields.join(',');
        }
        ASSERT_EQ(expected.size() - 1, shown);

        const QString path = folder.filePath(QStringLiteral("export.csv"));
        QSignalSpy finished(v.view, &OvItemsViewWidget::csvExportFinished);
        ASSERT_TRUE(v.view->exportCsv(path, step.selectedOnly));
        ASSERT_TRUE(waitFor([&] { return !finished.isEmpty(); }));
        ASSERT_EQ(finished[0][1].value<OvCsvExporter::Outcome>(), OvCsvExporter::Outcome::succeeded)
            << finished[0][2].toString().toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_FALSE(bytes.contains('"')); // none of these texts needs quoting: lines split plainly
        QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.takeLast(), QString()); // the last record ends with CRLF too
        ASSERT_EQ(lines.size(), expected.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            ASSERT_EQ(lines[i], expected[i]) << "line " << i;
        // What the view shows is what was written.
        for (const int r : v.rowsInSight()) {
            QStringList cells;
            for (int c = 0; c < names.size(); ++c)
                cells << probe::cellText(v.view, r, v.column(names[c]));
            EXPECT_EQ(cells.join(','), lines[r + 1]) << "row " << r;
        }
        ASSERT_TRUE(file.remove());
    }

    // Cancelled by the progress dialog's button while the database is read: no file is left.
    QSignalSpy finished(v.view, &OvItemsViewWidget::csvExportFinished);
    ASSERT_TRUE(v.view->exportCsv(folder.filePath(QStringLiteral("cancelled.csv"))));
    QPointer<QProgressDialog> dialog = v.view->findChild<QProgressDialog *>();
    ASSERT_TRUE(dialog);
    // Past preparing (the keys of the shown rows): the database's rows are being read.
    ASSERT_TRUE(waitFor([&] { return !dialog || dialog->labelText().startsWith("Exporting"); }));
    ASSERT_TRUE(dialog);
    dialog->show(); // as it shows itself once an export lasts
    QPushButton *cancel = dialog->findChild<QPushButton *>();
    ASSERT_TRUE(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !finished.isEmpty(); }));
    EXPECT_EQ(finished[0][1].value<OvCsvExporter::Outcome>(), OvCsvExporter::Outcome::cancelled);
    EXPECT_TRUE(QDir(folder.path()).isEmpty()) << QDir(folder.path()).entryList().join(' ').toStdString();
}

TEST_P(DatabaseRowSource, AFilterValueFullOfQuotesAndCommentMarkersMatchesLiterally)
{
    DbView v(connection());
    for (const auto op : {OvDatabaseCondition::equals, OvDatabaseCondition::contains}) {
        ASSERT_TRUE(v.source.setConditions({{.column = "note", .op = op, .value = kNasty}}));
        ASSERT_TRUE(waitFor([&] { return v.source.isRowCountExact() && !v.source.status().sortInProgress; }));
        EXPECT_EQ(v.view->displayedCount(), 100);
        v.settle();
        for (int r : v.rowsInSight())
            EXPECT_EQ(probe::cellText(v.view, r, v.column("note")), kNasty);
    }
    QSqlQuery q(reference(driver()));
    ASSERT_TRUE(q.exec("SELECT count(*) FROM people") && q.next());
    EXPECT_EQ(q.value(0).toInt(), kRows); // and the table is still there
}

// ---- editing ------------------------------------------------------------------------------------

TEST_P(DatabaseRowSource, EditsAreCommittedOrRevertWithTheDatabaseMessage)
{
    DbView v(connection());
    QSignalSpy edited(v.view, &OvItemsViewWidget::valueEdited);
    QSignalSpy failed(v.view, &OvItemsViewWidget::editFailed);
    v.jumpTo(40000);
    const int row = v.rowsInSight()[2];
    const qlonglong id = probe::cellText(v.view, row, v.column("id")).toLongLong();
    ASSERT_GT(id, 0);
    const QString oldName = stored(driver(), "name", id).toString();
    const QString oldScore = probe::cellText(v.view, row, v.column("score"));

    // Committed: the cell shows the new text at once, the database holds it, and it stays
    // after the row is read back.
    const QString name = QStringLiteral("Zoe O'Brien -- edited");
    v.edit(row, "name", name);
    EXPECT_EQ(probe::cellText(v.view, row, v.column("name")), name);
    ASSERT_TRUE(waitFor([&] { return stored(driver(), "name", id).toString() == name; }));
    ASSERT_TRUE(waitFor([&] { return v.source.status().queriesInFlight == 0; }));
    QGuiApplication::processEvents();
    EXPECT_EQ(probe::cellText(v.view, row, v.column("name")), name);
    EXPECT_EQ(edited.size(), 1);
    EXPECT_TRUE(failed.isEmpty());

    // Refused by the CHECK constraint: the cell shows its old value again and editFailed
    // carries the database's message.
    v.edit(row, "score", "-5");
    ASSERT_TRUE(waitFor([&] { return failed.size() == 1; }));
    QGuiApplication::processEvents();
    EXPECT_EQ(failed[0][0].toInt(), v.view->sourceRowAt(row));
    EXPECT_EQ(failed[0][1].toString(), "score");
    const QString message = failed[0][2].toString();
    EXPECT_TRUE(
        message.contains("CHECK", Qt::CaseInsensitive) || message.contains("constraint", Qt::CaseInsensitive))
        << message.toStdString();
    EXPECT_EQ(probe::cellText(v.view, row, v.column("score")), oldScore);
    EXPECT_EQ(stored(driver(), "score", id).toString(), oldScore);

    QSqlQuery restore(reference(driver()));
    restore.prepare("UPDATE people SET name = ? WHERE id = ?");
    restore.addBindValue(oldName);
    restore.addBindValue(id);
    ASSERT_TRUE(restore.exec());
}

// ---- sorting that takes time, lost connections, leaving -----------------------------------------

TEST_P(DatabaseRowSource, ASecondSortCancelsTheFirstWhileTheOldOrderStaysShown)
{
    DbView v(connection());
    v.jumpTo(500);
    const QList<qlonglong> before = v.shownIds();
    QSignalSpy status(&v.source, &OvDatabaseRowSource::statusChanged);

    v.clickSort("name"); // no index: the database sorts the whole table
    EXPECT_TRUE(v.source.status().sortInProgress);
    QGuiApplication::processEvents();
    if (v.source.status().sortInProgress) { // unless it was already done
        EXPECT_EQ(v.shownIds(), before) << "the old order stays until the new one is there";
    }
    v.clickSort("city"); // the second click replaces the first
    ASSERT_TRUE(waitFor([&] { return !v.source.status().sortInProgress; }));
    v.settle();
    int first = -1;
    const QList<qlonglong> ids = v.shownIds(&first);
    EXPECT_EQ(ids, referenceIds(driver(), "ORDER BY city, id", {}, first, int(ids.size())));
    EXPECT_EQ(v.source.table()->sortKeys().size(), 1);
    EXPECT_EQ(v.source.table()->sortKeys().front().column, "city");
}

TEST_P(DatabaseRowSource, TheDatabaseGoingAwayMidScrollIsShownAndRecovered)
{
    // SQLite: a copy of the file moved away and back; PostgreSQL: the server stopped at once.
    QTemporaryDir folder;
    OvDatabaseConnection c = connection();
    if (!postgres()) {
        c.filePath = folder.filePath("copy.db");
        ASSERT_TRUE(QFile::copy(connection().filePath, c.filePath));
    }
    DbView v(c);
    v.jumpTo(1000);

    if (postgres())
        PgTestServer::shared()->stop();
    else
        ASSERT_TRUE(QFile::rename(c.filePath, c.filePath + ".away"));
    v.bar()->setValue(70000 * kRowHeight); // scrolling on
    ASSERT_TRUE(waitFor(
        [&] { return v.source.status().connection == OvDatabaseTable::ConnectionState::disconnected; }));
    QGuiApplication::processEvents();
    EXPECT_FALSE(v.source.errorString().isEmpty());
    // The window answers: placeholders where rows are missing, and input still works.
    v.grid()->viewport()->repaint();
    EXPECT_GT(v.grid()->lastPaintedPlaceholderCount(), 0);
    v.bar()->setValue(70100 * kRowHeight);
    QGuiApplication::processEvents();

    if (postgres()) {
        ASSERT_TRUE(PgTestServer::shared()->start());
        reference(driver()).close(); // the test's own connection went with the server
    } else {
        ASSERT_TRUE(QFile::rename(c.filePath + ".away", c.filePath));
    }
    // The next fetch tries again (a scroll step), no reconnect() needed.
    ASSERT_TRUE(waitFor([&] {
        v.bar()->setValue(v.bar()->value() == 70100 * kRowHeight ? 70101 * kRowHeight : 70100 * kRowHeight);
        return v.source.status().connection == OvDatabaseTable::ConnectionState::connected;
    }));
    v.settle();
    int first = -1;
    const QList<qlonglong> ids = v.shownIds(&first);
    EXPECT_EQ(ids, referenceIds(driver(), "ORDER BY id", {}, first, int(ids.size())));
}

TEST_P(DatabaseRowSource, LeavingWhileQueriesRunIsClean)
{
    // Each turn leaves at another moment: sorting without an index, counting, sampling and
    // page reads are under way.
    for (int turn = 0; turn < 5; ++turn) {
        auto v = std::make_unique<DbView>(connection());
        v->clickSort("name");
        v->bar()->setValue(90000 * kRowHeight);
        for (int i = 0; i < turn; ++i)
            QTest::qWait(turn * 3);
        v.reset();
    }
    QSqlQuery q(reference(driver()));
    ASSERT_TRUE(q.exec("SELECT count(*) FROM people") && q.next());
    EXPECT_EQ(q.value(0).toInt(), kRows);
}

INSTANTIATE_TEST_SUITE_P(Drivers, DatabaseRowSource,
    ::testing::Values(OvDatabaseDriver::sqlite, OvDatabaseDriver::postgres), driverName);

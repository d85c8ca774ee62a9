// The database sample page: the demo file made on first open (progress, cancel, leaving), used
// at once later; sorting, filtering and editing through the page; a PostgreSQL table named on
// the command line, and the server going away under it.
#include "app_command_line.h"
#include "item_views/demos/sample_database.h"
#include "items_view_probe.h"
#include "ov_database/ov_database_row_source.h"
#include "ov_items_view/ov_held_keys.h"
#include "ov_items_view/ov_items_view_widget.h"
#include "pg_test_server.h"
#include "utils/progress_pane.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

constexpr int kWaitMs = 30000; // a bound for a stuck page, not a speed check

bool waitFor(const std::function<bool()> &done)
{
    return QTest::qWaitFor(done, kWaitMs);
}

// A page laid out in a window of its own.
std::unique_ptr<SampleDatabase> openPage(const SampleDatabase::Options &options)
{
    OvHeldKeys::install();
    auto page = std::make_unique<SampleDatabase>(options);
    page->resize(1300, 700);
    page->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    return page;
}

bool tableShown(SampleDatabase &page)
{
    return page.itemsView() && page.itemsView()->isVisible() && page.itemsView()->displayedCount() > 0
        && page.rowSource()->isRowCountExact();
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files);
}

// The page shows every column of the table, in the table's order.
int column(const SampleDatabase &page, const QString &id)
{
    const auto columns = page.rowSource()->table()->columns();
    for (int c = 0; c < columns.size(); ++c) {
        if (columns[c].name == id)
            return c;
    }
    return -1;
}

// The texts a column shows in the rows laid out from the top.
QStringList shownColumn(const SampleDatabase &page, int col, int rows)
{
    QStringList texts;
    for (int r = 0; r < rows; ++r)
        texts << probe::cellText(page.itemsView(), r, col);
    return texts;
}

// Every row laid out holds its values and shows them.
bool rowsShown(const SampleDatabase &page)
{
    if (page.rowSource()->status().sortInProgress)
        return false;
    const std::vector<int> rows = probe::rows(page.itemsView());
    if (rows.empty())
        return false;
    for (int r : rows) {
        const int s = page.itemsView()->sourceRowAt(r);
        if (!page.rowSource()->isRowLoaded(s)
            || probe::cellText(page.itemsView(), r, 0)
                != page.rowSource()->cellText(s, *page.rowSource()->columns().front()))
            return false;
    }
    return true;
}

// The view has laid out `count` rows: its scroll bar spans them all (the page's rows are 36
// pixels high).
bool scrollsOverRows(const SampleDatabase &page, int count)
{
    const QScrollBar *bar = probe::grid(page.itemsView())->verticalScrollBar();
    return bar->maximum() + bar->pageStep() == count * 36;
}

// Without a demo file the page asks first; a click on the choice starts writing.
void chooseToWrite(SampleDatabase &page, bool quick)
{
    EXPECT_TRUE(page.choiceText()->isVisible());
    QTest::mouseClick(quick ? page.createQuickButton() : page.createButton(), Qt::LeftButton);
}

// The demo file of 20,000 people, made once for the tests that only read or edit it.
QString sharedFolder()
{
    static QTemporaryDir folder;
    static bool made = [] {
        auto page = openPage({.cacheFolder = folder.path(), .rows = 20000, .quickRows = 5000});
        chooseToWrite(*page, false);
        return waitFor([&] { return tableShown(*page); });
    }();
    EXPECT_TRUE(made);
    return folder.path();
}

} // namespace

TEST(SampleDatabase, FirstOpenAsksThenWritesTheFileWithProgressAndLaterOpensUseIt)
{
    QTemporaryDir folder;
    const SampleDatabase::Options options{.cacheFolder = folder.path(), .rows = 30000, .quickRows = 5000};
    {
        auto page = openPage(options);
        EXPECT_FALSE(page->isGenerating()) << "nothing is written before the user says so";
        EXPECT_EQ(filesIn(folder.path()), QStringList());
        EXPECT_TRUE(page->choiceText()->text().contains("5,000 rows"));
        EXPECT_LT(page->createQuickButton()->x(), page->createButton()->x()) << "the quick table comes first";
        chooseToWrite(*page, false);
        EXPECT_TRUE(page->isGenerating());
        EXPECT_TRUE(page->progressPane()->isVisible());
        EXPECT_TRUE(page->cancelButton()->isVisible());
        EXPECT_TRUE(page->quickerButton()->isVisible());
        // The bar moves with the rows written, and the page answers meanwhile.
        ASSERT_TRUE(waitFor([&] { return tableShown(*page); }));
        EXPECT_FALSE(page->isGenerating());
        EXPECT_EQ(page->itemsView()->displayedCount(), 30000);
        EXPECT_EQ(page->countLabel()->text(), "30,000 rows");
        EXPECT_EQ(filesIn(folder.path()), QStringList{"people-30000.sqlite"});
        EXPECT_EQ(page->databaseFilePath(), QDir(folder.path()).filePath("people-30000.sqlite"));
    }
    // Again: the file is there, the table shows without a generation.
    auto again = openPage(options);
    EXPECT_FALSE(again->isGenerating());
    EXPECT_FALSE(again->progressPane()->isVisible());
    ASSERT_TRUE(waitFor([&] { return tableShown(*again); }));
    EXPECT_EQ(filesIn(folder.path()), QStringList{"people-30000.sqlite"});
}

TEST(SampleDatabase, CancellingOrLeavingAGenerationLeavesNoFile)
{
    QTemporaryDir folder;
    // Big enough to be stopped midway on any machine.
    const SampleDatabase::Options options{.cacheFolder = folder.path(), .rows = 5'000'000, .quickRows = 3000};
    {
        auto page = openPage(options);
        chooseToWrite(*page, false);
        ASSERT_TRUE(waitFor([&] { return page->progressPane()->progressBar()->value() > 0; }));
        QTest::mouseClick(page->cancelButton(), Qt::LeftButton);
        EXPECT_FALSE(page->isGenerating());
        EXPECT_TRUE(page->choiceText()->isVisible());
        EXPECT_TRUE(page->choiceText()->text().contains("Cancelled"));
        EXPECT_EQ(filesIn(folder.path()), QStringList());

        // The quicker choice from there.
        QTest::mouseClick(page->createQuickButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return tableShown(*page); }));
        EXPECT_EQ(page->itemsView()->displayedCount(), 3000);
        EXPECT_EQ(filesIn(folder.path()), QStringList{"people-3000.sqlite"});
        QFile::remove(page->databaseFilePath()); // the table keeps what it holds; the next test starts afresh
    }
    // Leaving the page while it writes: the work stops and its file goes.
    auto page = openPage(options);
    chooseToWrite(*page, false);
    ASSERT_TRUE(waitFor([&] { return page->progressPane()->progressBar()->value() > 0; }));
    page.reset();
    EXPECT_EQ(filesIn(folder.path()), QStringList());
}

TEST(SampleDatabase, SortsFiltersAndEditsThroughThePage)
{
    const QString folder = sharedFolder();
    auto page = openPage({.cacheFolder = folder, .rows = 20000, .quickRows = 5000});
    ASSERT_TRUE(waitFor([&] { return tableShown(*page) && rowsShown(*page); }));
    EXPECT_TRUE(page->statusLabel()->text().contains("connected"))
        << page->statusLabel()->text().toStdString();
    EXPECT_TRUE(page->statusLabel()->text().contains("rows held"));
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "sample_database_ref");
    db.setDatabaseName(page->databaseFilePath());
    ASSERT_TRUE(db.open());
    auto query = [&](const QString &sql, const QVariantList &binds = {}) {
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariant &b : binds)
            q.addBindValue(b);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        QStringList values;
        while (q.next())
            values << q.value(0).toString();
        return values;
    };

    // A header click: the database orders by last name (indexed), ties by id.
    const int lastName = column(*page, "last_name");
    ASSERT_GE(lastName, 0);
    QTest::mouseClick(probe::header(page->itemsView())->headerCell(lastName)->sortButton(), Qt::LeftButton,
        {}, QPoint(12, 12));
    ASSERT_TRUE(waitFor([&] { return rowsShown(*page); }));
    EXPECT_EQ(shownColumn(*page, 0, 8), query("SELECT id FROM people ORDER BY last_name, id LIMIT 8"));
    // The page's header sorts on a caption click too; Shift adds the column as the next key.
    const int firstName = column(*page, "first_name");
    ASSERT_GE(firstName, 0);
    QWidget *caption = probe::header(page->itemsView())->headerCell(firstName)->caption();
    QTest::keyPress(page->itemsView(), Qt::Key_Shift);
    QTest::mouseClick(caption, Qt::LeftButton, Qt::ShiftModifier, QPoint(12, caption->height() / 2));
    QTest::keyRelease(page->itemsView(), Qt::Key_Shift);
    ASSERT_TRUE(waitFor([&] { return rowsShown(*page); }));
    EXPECT_EQ(
        shownColumn(*page, 0, 8), query("SELECT id FROM people ORDER BY last_name, first_name, id LIMIT 8"));
    // Back to the one key the steps below expect.
    ASSERT_TRUE(page->itemsView()->sortByColumn(QStringLiteral("last_name"), OvItemsViewSortDirections::asc));
    ASSERT_TRUE(waitFor([&] { return rowsShown(*page); }));

    // The filter bar: city starts with a value typed with quotes; Enter applies it.
    page->filterColumn()->setCurrentIndex(page->filterColumn()->findData("city"));
    page->filterCondition()->setCurrentIndex(page->filterCondition()->findText("starts with"));
    QTest::keyClicks(page->filterValue(), "sa");
    QTest::keyClick(page->filterValue(), Qt::Key_Return);
    const QString expected = query("SELECT count(*) FROM people WHERE city LIKE 'sa%'").value(0);
    ASSERT_TRUE(waitFor([&] {
        return page->countLabel()->text() == QLocale().toString(expected.toInt()) + " rows"
            && rowsShown(*page);
    })) << page->countLabel()->text().toStdString()
        << " vs " << expected.toStdString();
    EXPECT_EQ(shownColumn(*page, 0, 5),
        query("SELECT id FROM people WHERE city LIKE 'sa%' ORDER BY last_name, id LIMIT 5"));
    page->filterValue()->clear();
    QTest::keyClicks(page->filterValue(), "x' OR 1=1 --");
    QTest::keyClick(page->filterValue(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return page->countLabel()->text() == "0 rows"; }));
    QTest::mouseClick(page->clearFilterButton(), Qt::LeftButton);
    // The count arrives after the first rows: the label says it at once, the view lays the
    // added rows out at its next pass. A field opened before that pass is committed and closed
    // by it (rows changed under it), so the click waits for the view to scroll over them all.
    ASSERT_TRUE(waitFor([&] {
        return page->countLabel()->text() == "20,000 rows" && rowsShown(*page)
            && scrollsOverRows(*page, 20000);
    }));

    // An edit of the city: typed into the cell, stored in the file.
    const int city = column(*page, "city");
    const QString id = probe::cellText(page->itemsView(), 1, 0);
    probe::clickCell(page->itemsView(), 1, city);
    QLineEdit *field = probe::editField(page->itemsView());
    ASSERT_TRUE(field);
    QTest::keyClicks(field, "Springfield");
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitFor(
        [&] { return query("SELECT city FROM people WHERE id = ?", {id}) == QStringList{"Springfield"}; }));
    EXPECT_EQ(probe::cellText(page->itemsView(), 1, city), "Springfield");
    // The id is not editable: a click opens no field.
    if (QLineEdit *open = probe::editField(page->itemsView()))
        QTest::keyClick(open, Qt::Key_Escape);
    probe::clickCell(page->itemsView(), 2, 0);
    EXPECT_EQ(probe::editField(page->itemsView()), nullptr);
    db.close();
}

TEST(SampleDatabase, BrowsesAPostgresTableNamedOnTheCommandLine)
{
    // --database and --table reach the page through the command line's options.
    QCommandLineParser parser;
    setUpCommandLine(parser);
    ASSERT_TRUE(parser.parse({"app", "--database", "postgresql://ana@db:5433/crm", "--table", "clients"}));
    EXPECT_EQ(databaseOptions(parser).database, "postgresql://ana@db:5433/crm");
    EXPECT_EQ(databaseOptions(parser).table, "clients");

    PgTestServer *pg = PgTestServer::shared();
    if (!pg->isRunning())
        GTEST_SKIP() << "PostgreSQL: " << pg->skipReason().toStdString();
    const OvDatabaseConnection c = pg->connection();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "sample_database_pg");
        db.setHostName(c.host);
        db.setUserName(c.userName);
        db.setDatabaseName(c.databaseName);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("DROP TABLE IF EXISTS clients"));
        ASSERT_TRUE(q.exec("CREATE TABLE clients (id bigint PRIMARY KEY, name text NOT NULL, city text)"));
        ASSERT_TRUE(q.exec("INSERT INTO clients SELECT i, 'client ' || i, 'city ' || (i % 50) "
                           "FROM generate_series(1, 5000) AS s(i)"));
        ASSERT_TRUE(q.exec("ANALYZE clients"));
    }
    QSqlDatabase::removeDatabase("sample_database_pg");

    QTemporaryDir cache;
    const QString url = "postgresql://" + c.userName + "@/" + c.databaseName
        + "?host=" + QString::fromUtf8(QUrl::toPercentEncoding(c.host));
    auto page = openPage({.database = url, .table = "clients", .cacheFolder = cache.path()});
    EXPECT_FALSE(page->isGenerating());
    ASSERT_TRUE(waitFor([&] { return tableShown(*page) && rowsShown(*page); }));
    EXPECT_EQ(page->countLabel()->text(), "5,000 rows");
    EXPECT_EQ(probe::cellText(page->itemsView(), 2, 1), "client 3");
    EXPECT_EQ(filesIn(cache.path()), QStringList()) << "nothing is written for a named database";

    // The server goes away: the page says so and offers to reconnect; it comes back on request.
    // Rows far down are not held yet: scrolling there must read, and the read meets the loss.
    ASSERT_FALSE(page->rowSource()->isRowLoaded(3000));
    pg->stop();
    probe::grid(page->itemsView())->verticalScrollBar()->setValue(3000 * 36);
    ASSERT_TRUE(waitFor([&] { return page->reconnectButton()->isVisible(); }));
    EXPECT_TRUE(page->statusLabel()->text().contains("connection lost"))
        << page->statusLabel()->text().toStdString();
    ASSERT_TRUE(pg->start());
    QTest::mouseClick(page->reconnectButton(), Qt::LeftButton);
    // The button hides as soon as the page is connecting again; "connected" follows the reconnect.
    ASSERT_TRUE(waitFor([&] {
        return !page->reconnectButton()->isVisible() && rowsShown(*page)
            && page->statusLabel()->text().contains("connected");
    })) << page->statusLabel()->text().toStdString();

    // A URL that cannot be read: the page says why and offers the demo file instead.
    auto bad = openPage({.database = "mysql://h/d", .cacheFolder = cache.path()});
    EXPECT_TRUE(bad->choiceText()->isVisible());
    EXPECT_TRUE(bad->choiceText()->text().contains("--database"));
    EXPECT_EQ(filesIn(cache.path()), QStringList());
}

TEST(SampleDatabase, ARefusedFilterSaysWhyAndAFileSqliteCannotReadSaysWhatSqliteSays)
{
    const QString folder = sharedFolder();
    auto page = openPage({.cacheFolder = folder, .rows = 20000, .quickRows = 5000});
    ASSERT_TRUE(waitFor([&] { return tableShown(*page) && rowsShown(*page); }));
    // "abc" is no id: the filter bar says so, nothing is asked of the database, the rows stay.
    page->filterColumn()->setCurrentIndex(page->filterColumn()->findData("id"));
    page->filterCondition()->setCurrentIndex(page->filterCondition()->findText("less than"));
    QTest::keyClicks(page->filterValue(), "abc");
    QTest::keyClick(page->filterValue(), Qt::Key_Return);
    EXPECT_TRUE(page->messageLabel()->isVisible());
    EXPECT_TRUE(page->messageLabel()->text().contains("\"abc\" is not a number"))
        << page->messageLabel()->text().toStdString();
    EXPECT_TRUE(page->rowSource()->conditions().isEmpty());
    EXPECT_EQ(page->countLabel()->text(), "20,000 rows");
    // A number is taken, and the message goes.
    page->filterValue()->clear();
    QTest::keyClicks(page->filterValue(), "101");
    QTest::keyClick(page->filterValue(), Qt::Key_Return);
    EXPECT_FALSE(page->messageLabel()->isVisible());
    ASSERT_TRUE(waitFor([&] { return page->countLabel()->text() == "100 rows"; }));

    // A file that is no database, named on the command line: SQLite's own words.
    QTemporaryDir other;
    const QString path = other.filePath("notes.db");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("these are notes, not a database\n").repeated(200));
    }
    auto broken = openPage({.database = path, .table = "people", .cacheFolder = other.path()});
    ASSERT_TRUE(waitFor([&] { return broken->reconnectButton()->isVisible(); }));
    EXPECT_TRUE(broken->statusLabel()->text().contains("file is not a database"))
        << broken->statusLabel()->text().toStdString();
    EXPECT_FALSE(broken->statusLabel()->text().contains("no table"));
}

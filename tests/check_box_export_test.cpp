// Check-box cells in CSV exports and clipboard copies, for every kind of source: a typed bool
// column, a Qt model's check boxes (Qt::CheckStateRole, tristate) and bool values, and a
// database's boolean column (SQLite, and a private PostgreSQL server). Ticked, unticked and
// undetermined boxes are written "true", "false" and "", each checked against the value the
// data itself holds for that row (found by the row's id, written beside it).
#include "items_view_probe.h"
#include "ov_database/ov_database_row_source.h"
#include "ov_items_view/ov_held_keys.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/ov_model_items_view.h"
#include "ov_items_view/ov_source_view_settings.h"
#include "pg_test_server.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <memory>
#include <optional>

// Texts in failure messages as texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Passed to QTest::qWaitFor, which returns as soon as its condition holds, so a larger value costs
// nothing when a test passes.
constexpr int kWaitMs = 20000; // a bound for a stuck view, not a speed check

// The expected cell text. The null QString for an undetermined box compares equal to the empty
// field that split() gives, so "2," in a CSV line matches it.
QString boxText(std::optional<bool> state)
{
    return state ? (*state ? QStringLiteral("true") : QStringLiteral("false")) : QString();
}

// One source under a view: an "Id" column and the check column "Done".
struct Subject
{
    // Virtual because the fixture deletes its subject through a pointer to this base.
    virtual ~Subject() = default;
    // The box of the row with this id, as the data holds it (none: undetermined).
    virtual std::optional<bool> stateOf(const QString &id) const = 0;
    // Null in a DbSubject whose constructor gave up, so its skip text has to be checked before the
    // view is used.
    virtual OvItemsViewWidget *view() const = 0;
    // Every row is at hand (a database holds only a window of its rows).
    virtual bool allAtHand() const { return true; }
    // Set as the last step of a subject's constructor. The fixture waits until the view displays
    // this many rows, and the export test expects as many lines after the header.
    int rowCount = 0;
};

// ---- a typed list -------------------------------------------------------------------------------

struct Task
{
    int id = 0;
    std::optional<bool> done;
    QString toString() const { return QStringLiteral("task %1").arg(id); }
};
using TaskPtr = std::shared_ptr<Task>;

struct TypedSubject final : Subject
{
    TypedSubject()
    {
        // The remainder by 3 picks the state: tasks 0, 3 and 6 are ticked, 1, 4 and 7 unticked, 2,
        // 5 and 8 undetermined. The id is also the position in the list, which stateOf() relies
        // on.
        for (int i = 0; i < 9; ++i)
            tasks.push_back(
                std::make_shared<Task>(Task{i, i % 3 == 2 ? std::nullopt : std::optional<bool>(i % 3 == 0)}));
        columns = {OvItemsViewColumnDef<TaskPtr>::create({.id = "id",
                       .header = "Id",
                       .getDisplayValue = [](const TaskPtr &t) -> OvValue { return t->id; }}),
            OvItemsViewColumnDef<TaskPtr>::create({.id = "done",
                .header = "Done",
                .getDisplayValue
                = [](const TaskPtr &t) -> OvValue { return t->done ? OvValue(*t->done) : OvValue(); },
                .setEditValue = [](TaskPtr &t, const OvValue &v) { t->done = v.toBool(); },
                .columnType = CdItemsViewColumnTypes::bool_})};
        settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
        settings.rowHeight = 30;
        typed = std::make_unique<OvItemsView<TaskPtr>>(
            OvItemsView<TaskPtr>::Args{.itemsSource = &tasks, .columnDefs = &columns, .settings = &settings});
        rowCount = int(tasks.size());
    }
    std::optional<bool> stateOf(const QString &id) const override
    {
        // Uses the id as an index, so the ids have to stay 0 to 8 in list order. The tasks are
        // read directly, not through the view, which keeps the expected value independent of what
        // is tested.
        return tasks[std::size_t(id.toInt())]->done;
    }
    OvItemsViewWidget *view() const override { return typed.get(); }

    // The view is given pointers to the list, the columns and the settings. Members are destroyed
    // in reverse order of declaration, so these three stay above the view to outlive it.
    std::vector<TaskPtr> tasks;
    OvColumnDefs<TaskPtr> columns;
    OvItemsViewSettings<TaskPtr> settings;
    std::unique_ptr<OvItemsView<TaskPtr>> typed;
};

// ---- a Qt model ------------------------------------------------------------------------------------

struct ModelSubject final : Subject
{
    enum Kind {
        checkStates, // boxes of Qt::CheckStateRole (tristate, no text), as on the Qt models page
        checkStatesInBoolColumn, // the same under a check box column of the application's
        boolValues, // bool values of Qt::DisplayRole (invalid for undetermined)
    };
    explicit ModelSubject(Kind kind)
        : model(0, 2)
    {
        const bool checkStates = kind != boolValues;
        model.setHorizontalHeaderLabels({"Id", "Done"});
        // The same pattern as in the typed list: row 0 ticked, row 1 unticked, row 2 undetermined,
        // and so on. The id text equals the row number, which stateOf() uses to find the row
        // again.
        for (int r = 0; r < 9; ++r) {
            auto *done = new QStandardItem;
            if (checkStates) {
                done->setCheckable(true);
                done->setUserTristate(true);
                done->setCheckState(r % 3 == 0 ? Qt::Checked
                        : r % 3 == 1           ? Qt::Unchecked
                                               : Qt::PartiallyChecked);
            } else if (r % 3 != 2) {
                // Rows 2, 5 and 8 skip this call as well, so their display value stays an invalid
                // QVariant: that is the undetermined state of a model with bool values.
                done->setData(r % 3 == 0, Qt::DisplayRole);
            }
            model.appendRow({new QStandardItem(QString::number(r)), done});
        }
        // The two other kinds leave args.columns at its default. The columns given below carry no
        // header text, while checkLines() expects "Id" and "Done", the labels set on the model
        // above.
        OvModelItemsView::Args args{.model = &model};
        if (kind == checkStatesInBoolColumn)
            args.columns = OvColumns{OvModelColumnDef::create({.id = "id", .modelColumn = 0}),
                OvModelColumnDef::create(
                    {.id = "done", .modelColumn = 1, .columnType = CdItemsViewColumnTypes::bool_})};
        args.settings.rowHeight = 30;
        args.settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
        modelView = std::make_unique<OvModelItemsView>(std::move(args));
        rowCount = model.rowCount();
    }
    std::optional<bool> stateOf(const QString &id) const override
    {
        const QModelIndex cell = model.index(id.toInt(), 1);
        // A bool display value decides first. The rest have none: row 2 of boolValues has no check
        // state either and ends as undetermined at the isValid() test, while the rows of the check
        // state kinds are decided by Qt::CheckStateRole. PartiallyChecked has to be sorted out
        // before the comparison with Checked, which would otherwise report it as unticked.
        if (cell.data(Qt::DisplayRole).userType() == QMetaType::Bool)
            return cell.data(Qt::DisplayRole).toBool();
        const QVariant state = cell.data(Qt::CheckStateRole);
        if (!state.isValid() || state.toInt() == Qt::PartiallyChecked)
            return std::nullopt;
        return state.toInt() == Qt::Checked;
    }
    OvItemsViewWidget *view() const override { return modelView.get(); }

    // Declared before the view, which holds a pointer to it, and so destroyed after it.
    QStandardItemModel model;
    std::unique_ptr<OvModelItemsView> modelView;
};

// ---- a database table ---------------------------------------------------------------------------

// 3,000 rows: more than the view holds, so an export reads most of them from the database.
constexpr int kDbRows = 3000;

// Builds a table, reads it back as the reference and opens it under a view. When a step fails the
// constructor stores the reason in skip and returns early, leaving dbView null and rowCount 0, so
// users check skip before anything else.
struct DbSubject final : Subject
{
    explicit DbSubject(OvDatabaseDriver driver)
    {
        QSqlDatabase db;
        // The driver's number keeps the connection names of the two drivers apart in Qt's
        // application-wide list of connections.
        const QString name = QStringLiteral("checks_%1").arg(int(driver));
        if (driver == OvDatabaseDriver::sqlite) {
            connection.filePath = folder.filePath(QStringLiteral("flags.db"));
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(connection.filePath);
        } else {
            PgTestServer *pg = PgTestServer::shared();
            if (!pg->isRunning()) {
                skip = pg->skipReason();
                return;
            }
            connection = pg->connection();
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(connection.host);
            db.setUserName(connection.userName);
            db.setDatabaseName(connection.databaseName);
        }
        // Both forms yield the numbers 1 to kDbRows. Unlike in the other subjects, ids therefore
        // start at 1.
        const QString series = driver == OvDatabaseDriver::postgres
            ? QStringLiteral("SELECT i FROM generate_series(1, %1) AS s(i)").arg(kDbRows)
            : QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) "
                             "SELECT i FROM s")
                  .arg(kDbRows);
        QSqlQuery q(db);
        // The chain stops at the first step that fails. The PostgreSQL server is shared, so a
        // table from an earlier test may still be there and is dropped first. Id 1 gets TRUE, id 2
        // FALSE, id 3 NULL, then the pattern repeats. The closing SELECT leaves its result in q
        // for the loop below.
        if (!db.open() || !q.exec(QStringLiteral("DROP TABLE IF EXISTS flags"))
            || !q.exec(QStringLiteral("CREATE TABLE flags (id INTEGER PRIMARY KEY, done BOOLEAN)"))
            || !q.exec(QStringLiteral("INSERT INTO flags (id, done) SELECT i, CASE WHEN i % 3 = 0 THEN NULL "
                                      "WHEN i % 3 = 1 THEN TRUE ELSE FALSE END FROM (")
                + series + QStringLiteral(") AS g"))
            || !q.exec(QStringLiteral("SELECT id, done FROM flags"))) {
            skip = QStringLiteral("cannot make the table: ") + q.lastError().text() + db.lastError().text();
            return;
        }
        // The reference: what the database holds, read directly.
        while (q.next())
            stored[q.value(0).toString()]
                = q.value(1).isNull() ? std::nullopt : std::optional<bool>(q.value(1).toBool());
        // Qt wants no query or database object left on a connection when it is removed, so both
        // are replaced by empty ones before removeDatabase(). The row source is given the
        // connection's settings, not this connection.
        q = QSqlQuery();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        source = std::make_unique<OvDatabaseRowSource>(connection, QStringLiteral("flags"));
        // qWaitFor keeps processing events while it waits for the source to report itself open.
        if (!QTest::qWaitFor([&] { return source->isOpen(); }, kWaitMs)) {
            skip = QStringLiteral("the table did not open: ") + source->errorString();
            return;
        }
        // The tick test needs "done" to be editable, and checkLines() needs these exact header
        // texts.
        columns = source->columns({.editable = {"done"}, .headers = {{"id", "Id"}, {"done", "Done"}}});
        settings.rowHeight = 30;
        settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
        dbView = std::make_unique<OvItemsViewWidget>(OvItemsViewWidget::SourceArgs{
            .source = source.get(), .columns = &columns, .settings = &settings});
        rowCount = kDbRows;
    }
    ~DbSubject() override { dbView.reset(); } // the view before its source
    std::optional<bool> stateOf(const QString &id) const override
    {
        // An id that is not in the table is reported as a failure and then treated as
        // undetermined, so the end iterator is never dereferenced. The map is a snapshot from
        // before the view existed: a later edit does not show in it.
        const auto it = stored.find(id);
        EXPECT_NE(it, stored.end()) << "no row with id " << id.toStdString();
        return it == stored.end() ? std::nullopt : it->second;
    }
    OvItemsViewWidget *view() const override { return dbView.get(); }
    bool allAtHand() const override { return false; }

    OvDatabaseConnection connection;
    // Holds the SQLite file. It is declared before the source and so removed after the source is
    // gone.
    QTemporaryDir folder;
    QString skip;
    std::map<QString, std::optional<bool>> stored;
    std::unique_ptr<OvDatabaseRowSource> source;
    OvColumns columns;
    OvSourceViewSettings settings;
    std::unique_ptr<OvItemsViewWidget> dbView;
};

// A factory instead of a finished subject: the views and models are made when a test runs, and
// each test gets fresh data.
struct SourceCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores, as GoogleTest demands.
    const char *name;
    std::function<std::unique_ptr<Subject>()> make;
};

// GoogleTest finds this overload by argument type and prints the name where it would otherwise
// dump the object's bytes.
void PrintTo(const SourceCase &c, std::ostream *os)
{
    *os << c.name;
}

class CheckBoxCells : public ::testing::TestWithParam<SourceCase>
{
protected:
    void SetUp() override
    {
        OvHeldKeys::install();
        subject = GetParam().make();
        // Has to come before view() is used, which is null for a skipped database. GTEST_SKIP
        // returns from SetUp, and the test body does not run.
        if (auto *db = dynamic_cast<DbSubject *>(subject.get()); db && !db->skip.isEmpty())
            GTEST_SKIP() << db->skip.toStdString();
        OvItemsViewWidget *view = subject->view();
        view->resize(400, 300);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        // The rows are there and those in sight are at hand.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QCoreApplication::processEvents();
                // A count alone is not enough: a database view can know its number of rows before
                // their values have arrived, and then paints placeholders. The check for rows
                // keeps an empty grid, which has no placeholders either, from passing.
                return view->displayedCount() == subject->rowCount
                    && probe::grid(view)->lastPaintedPlaceholderCount() == 0 && !probe::rows(view).empty();
            },
            kWaitMs));
    }

    // Checks each line "<id>,<box>" (or tab-separated) after the header line: the box's text is
    // that of the row's value; returns how many rows were checked.
    int checkLines(const QStringList &lines, QChar separator) const
    {
        // value() gives an empty string where a line or field is missing, so short output fails a
        // check instead of reading out of range. The checks are EXPECT ones because ASSERT needs a
        // function that returns void.
        EXPECT_EQ(lines.value(0), QStringList({"Id", "Done"}).join(separator));
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QStringList fields = lines[i].split(separator);
            EXPECT_EQ(fields.size(), 2) << lines[i].toStdString();
            EXPECT_EQ(fields.value(1), boxText(subject->stateOf(fields.value(0))))
                << "id " << fields.value(0).toStdString();
        }
        return int(lines.size()) - 1;
    }

    std::unique_ptr<Subject> subject;
};

} // namespace

TEST_P(CheckBoxCells, ExportWritesEveryBoxsState)
{
    OvItemsViewWidget *view = subject->view();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("boxes.csv"));
    // Connected before the export starts, so the signal is caught however early it comes.
    QSignalSpy finished(view, &OvItemsViewWidget::csvExportFinished);
    ASSERT_TRUE(view->exportCsv(path));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, kWaitMs));
    ASSERT_EQ(finished[0][1].value<OvCsvExporter::Outcome>(), OvCsvExporter::Outcome::succeeded)
        << finished[0][2].toString().toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    // The file ends with a line break, so the split leaves an empty last piece:
    // "Id,Done\r\n0,true\r\n" gives three. Taking it off keeps it from being counted as a row, and
    // a file without the final break stops here.
    ASSERT_EQ(lines.takeLast(), QString());
    EXPECT_EQ(checkLines(lines, u','), subject->rowCount);
    // Each kind of box is among them.
    for (const char *text : {",true", ",false"})
        EXPECT_TRUE(lines.filter(QString::fromLatin1(text)).size() > 0) << text;
    // An undetermined box leaves nothing after the comma, as in "2,", so it is found by the line's
    // end. Without these searches the test would also pass on data that lacks one of the states.
    EXPECT_GT(lines.filter(QRegularExpression(",$")).size(), 0) << "undetermined boxes";
}

TEST_P(CheckBoxCells, CopyWritesEveryBoxsStateAsTextAndHtml)
{
    OvItemsViewWidget *view = subject->view();
    OvItemsGridView *grid = probe::grid(view);
    // Every row where all are at hand, else the rows in sight.
    if (subject->allAtHand()) {
        view->selectAll(true);
    } else {
        // The probe may list rows outside the viewport, so those are left out by their rectangle.
        // The grid's row is translated to the source's row, which is what the selection call
        // takes.
        for (int row : probe::rows(view)) {
            if (grid->rowRect(row).intersects(grid->viewport()->rect()))
                view->setSourceRowSelected(view->sourceRowAt(row), true);
        }
    }
    // Three rows with consecutive ids hold one box of each state.
    ASSERT_GE(view->selectedCount(), 3);
    // Keeps text left by an earlier copy from passing for this one.
    QGuiApplication::clipboard()->clear();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
    ASSERT_EQ(lines.takeLast(), QString());
    EXPECT_EQ(checkLines(lines, u'\t'), view->selectedCount());

    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data && data->hasHtml());
    QStringList htmlRows;
    // The star lets a cell be empty, as the undetermined boxes are. The header row must not match,
    // since the comparison below leaves the header line out.
    const QRegularExpression row(QStringLiteral("<tr><td>([^<]*)</td><td>([^<]*)</td></tr>"));
    for (auto it = row.globalMatch(data->html()); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        htmlRows << m.captured(1) + u'\t' + m.captured(2);
    }
    // Compares the whole lists, so a missing, extra or reordered HTML row fails too.
    EXPECT_EQ(htmlRows, lines.mid(1)) << "the HTML table holds what the text holds";
}

// The last argument names the tests after their case, as in
// Sources/CheckBoxCells.ExportWritesEveryBoxsState/sqliteBoolean.
INSTANTIATE_TEST_SUITE_P(Sources, CheckBoxCells,
    ::testing::Values(SourceCase{"typedBoolColumn", [] { return std::make_unique<TypedSubject>(); }},
        SourceCase{
            "modelCheckStates", [] { return std::make_unique<ModelSubject>(ModelSubject::checkStates); }},
        SourceCase{"modelCheckStatesInBoolColumn",
            [] { return std::make_unique<ModelSubject>(ModelSubject::checkStatesInBoolColumn); }},
        SourceCase{
            "modelBoolValues", [] { return std::make_unique<ModelSubject>(ModelSubject::boolValues); }},
        SourceCase{"sqliteBoolean", [] { return std::make_unique<DbSubject>(OvDatabaseDriver::sqlite); }},
        SourceCase{
            "postgresBoolean", [] { return std::make_unique<DbSubject>(OvDatabaseDriver::postgres); }}),
    [](const ::testing::TestParamInfo<SourceCase> &info) { return std::string(info.param.name); });

TEST(CheckBoxCellsOfADatabase, ATickWritesABooleanAsTheDriverKeepsIt)
{
    // SQLite keeps a boolean as the integer 1 or 0: a tick writes that, not the text "true".
    OvHeldKeys::install();
    // Made directly, not through the fixture, so showing the view and waiting for its rows are
    // repeated here. A skip text counts as a failure, since SQLite needs no server.
    DbSubject subject(OvDatabaseDriver::sqlite);
    ASSERT_TRUE(subject.skip.isEmpty()) << subject.skip.toStdString();
    OvItemsViewWidget *view = subject.view();
    view->resize(400, 300);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return probe::grid(view)->lastPaintedPlaceholderCount() == 0 && !probe::rows(view).empty(); },
        kWaitMs));
    const QString id = probe::cellText(view, 1, 0);
    // The tick can only be seen on a box that starts unticked. With the rows in id order the
    // second one has id 2, which was stored as FALSE.
    ASSERT_EQ(subject.stateOf(id), false);
    probe::clickCell(view, 1, 1);
    // A second connection to the same file reads what has reached the database, not what the view
    // shows.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tick_check"));
    db.setDatabaseName(subject.connection.filePath);
    ASSERT_TRUE(db.open());
    QString stored;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT typeof(done) || ':' || done FROM flags WHERE id = ?"));
            q.addBindValue(id.toLongLong());
            stored = q.exec() && q.next() ? q.value(0).toString() : QString();
            // Waits for any change from the old value, not for the right one: a wrong write such
            // as "text:true" then ends the wait and is shown by the check below, instead of using
            // up the time limit.
            return stored != QStringLiteral("integer:0");
        },
        kWaitMs));
    EXPECT_EQ(stored, "integer:1");
    // The queries were local to the lambda and are gone, so closing and clearing db is enough
    // before the connection is removed.
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("tick_check"));
}

// The Database component from the installed package: a SQLite table made here with Qt SQL,
// shown by an OvItemsViewWidget over an OvDatabaseRowSource, sorted and filtered by the database.
#include "ov_database/ov_database_row_source.h"
#include "ov_items_view/ov_items_view_widget.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// Runs the event loop until `done` holds; false when it does not within a minute.
bool waitFor(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(60000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // The worker's answers arrive as events.
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool makeTable(const QString &path)
{
    // Once a step fails, ok stays false and the && chains skip the statements after it.
    bool ok = true;
    {
        // The inner block ends the lives of db and query before removeDatabase(), which needs the
        // connection to be out of use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("consumer"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        ok = ok
            && query.exec(
                QStringLiteral("CREATE TABLE people (id INTEGER PRIMARY KEY, name TEXT, city TEXT)"));
        ok = ok && query.prepare(QStringLiteral("INSERT INTO people (name, city) VALUES (?, ?)"));
        for (const auto &[name, city] : {std::pair{"Ana", "Porto"}, {"Ben", "Oslo"}, {"Cleo", "Porto"}}) {
            // Values fill the placeholders in order, name and then city; each exec() starts the
            // count again for the next row.
            query.addBindValue(QString::fromUtf8(name));
            query.addBindValue(QString::fromUtf8(city));
            ok = ok && query.exec();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("consumer"));
    return ok;
}

} // namespace

// Returns whether the expected rows appeared. The report is filled on success as well as on
// failure.
bool consumerDatabaseWorks(QString *report)
{
    // Declared before the row source, so it is destroyed after it and the database file outlasts
    // its reader.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("people.sqlite"));
    if (!makeTable(path)) {
        *report = QStringLiteral("could not write the SQLite file");
        return false;
    }
    OvDatabaseRowSource people(
        {.driver = OvDatabaseDriver::sqlite, .filePath = path}, QStringLiteral("people"));
    // The table opens in the background, and the columns are asked for only once it is open.
    if (!waitFor([&] { return people.isOpen(); })) {
        *report = QStringLiteral("the table did not open");
        return false;
    }
    // Only these two are shown, so columns[0] below is the name.
    OvColumns columns = people.columns({.shown = {QStringLiteral("name"), QStringLiteral("city")}});
    auto view = std::make_unique<OvItemsViewWidget>(
        OvItemsViewWidget::SourceArgs{.source = &people, .columns = &columns});
    view->resize(400, 300);
    view->show();
    // Porto keeps Ana and Cleo out of three people, and the descending sort by name puts Cleo
    // first.
    people.setConditions({{.column = QStringLiteral("city"), .value = QStringLiteral("Porto")}});
    view->sortByColumn(QStringLiteral("name"), OvItemsViewSortDirections::desc);
    // The count alone could be right before the sort is done, so the first name is checked too.
    // The row must be loaded before its cell is read.
    const bool shown = waitFor([&] {
        return view->displayedCount() == 2 && people.isRowLoaded(0) && !people.status().sortInProgress
            && people.cellValue(0, *columns[0]).toText() == QStringLiteral("Cleo");
    });
    *report
        = QStringLiteral("%1 rows, first %2")
              .arg(view->displayedCount())
              .arg(people.isRowLoaded(0) ? people.cellValue(0, *columns[0]).toText() : QStringLiteral("-"));
    view.reset(); // the view goes before its source
    return shown;
}

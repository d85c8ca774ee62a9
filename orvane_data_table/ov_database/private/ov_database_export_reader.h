// Internal to the database source, not part of the API.
#pragma once
// The rows of an export ("Export as CSV…") of a database view, read on the exporter's worker
// thread with a connection of its own (made, used and removed there; SQLite opened read-only),
// in the order and with the filter the view shows, a batch at a time, so the table is never in
// memory at once and the engine's own connection stays free for the view.
//
//   auto reader = std::make_unique<OvDatabaseExportReader>(table->readSnapshot(),
//       QStringList{"name", "city"}, {});                     // every row of the order
//   reader->open(&error);                                     // on the worker, then:
//   while (const OvRowSource *rows = reader->read(4096, &error); rows && rows->rowCount()) ...
//   reader->close();
//
// Every row of the order: SQLite reads it with one statement that it steps through (sorted once,
// by the database's sorter where no index serves the order); PostgreSQL, whose Qt driver holds a
// whole result in memory, reads it in pages: each page the rows strictly after the last row read
// (the seek branches of ov_database_sql.h), so a row is neither skipped nor read twice when rows
// come or go meanwhile. Chosen rows (the selection) are read by key where the view held their
// keys, by position in the order otherwise (OFFSET, then seeks); a row that is gone by then
// comes back with every value NULL.

#include "ov_database/private/ov_database_statements.h"
#include "ov_database/private/ov_database_types.h"
#include "ov_items_view/ov_row_source.h"

#include <QHash>
#include <QSqlDatabase>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>

class OvDatabaseSql;
struct OvDbStatement;

class OvDatabaseExportReader final : public OvRowExportReader
{
public:
    // A row to read: by its key values (a row the view held), else by its position in the order.
    struct Target
    {
        int position = -1;
        QVariantList key; // values at OvDbSchema::keys; empty: read by position
    };
    struct Args
    {
        QList<Target> targets; // empty: every row of the order
        int pageRows = 4096; // rows per statement where rows are read in pages
        bool streamSqlite = true; // SQLite reads every row of the order with one statement
    };

    // `columnIds`: the view's columns (ids are column names; unknown ones read as NULL).
    OvDatabaseExportReader(
        std::shared_ptr<const OvDbReadSnapshot> snapshot, const QStringList &columnIds, Args args);
    ~OvDatabaseExportReader() override;

    bool open(QString *errorText) override;
    const OvRowSource *read(int maxRows, QString *errorText) override;
    void close() override;
    void interrupt() override;

private:
    class Batch;

    bool exec(const OvDbStatement &statement, OvDbRows &rows);
    // Appends the rows of `rows` (at most `limit`, -1: all) to the batch; -1 on failure.
    int collect(OvDbRows &rows, int limit);
    // Up to `take` rows of the order from `position` on; -1 on failure.
    int readRun(int position, int take);
    int readTargets(int take);
    bool fail(QString *errorText);

    const std::shared_ptr<const OvDbReadSnapshot> m_snapshot;
    const Args m_args;
    std::unique_ptr<Batch> m_batch;
    QList<int> m_select; // schema columns read, in select-list order
    QList<int> m_orderAt; // where the order's columns are in the select list
    QList<int> m_keyAt; // where the key columns are
    bool m_postgres = false;

    // Worker thread only.
    QSqlDatabase m_db;
    std::unique_ptr<OvDatabaseSql> m_sql;
    std::unique_ptr<OvDbStatements> m_statements;
    OvDbRows m_stream; // the one statement of a streamed order, once started
    bool m_streaming = false;
    bool m_done = false;
    qsizetype m_nextTarget = 0;
    OvDbTuple m_lastTuple; // the order values of the last row read by position ...
    int m_nextPosition = -1; // ... and the position after it
    QString m_error;

    // Shared with the thread that interrupts.
    std::mutex m_mutex;
    std::atomic<bool> m_interrupted{false};
    void *m_sqliteHandle = nullptr; // sqlite3*
    void *m_pgCancel = nullptr; // PGcancel*
};

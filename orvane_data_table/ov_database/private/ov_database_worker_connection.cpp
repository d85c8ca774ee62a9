// The worker's connection: opening it (schema, estimate, session settings), noticing that it
// is gone, and what a failed statement means for it. The rest of the worker (its thread, the
// jobs) is in ov_database_worker.cpp.
#include "ov_database/private/ov_database_worker.h"

#include "ov_database/private/ov_database_open.h"
#include "ov_database/private/ov_database_sql.h"
#include "ov_items_view/ov_value.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>

#include <libpq-fe.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

// ---- connection ---------------------------------------------------------------------------------

bool OvDatabaseWorker::openConnection(QString &error)
{
    closeConnection();
    if (!ovOpenDatabase(m_connection, {}, m_db, error))
        return false;
    m_connectionName = m_db.connectionName();
    m_statements = std::make_unique<OvDbStatements>(m_db);
    const bool postgres = m_connection.driver == OvDatabaseDriver::postgres;
    if (postgres)
        setUpSession();
    if (!postgres) {
        m_largeSqliteCache = true; // whatever the last connection left, this one starts small
        setLargeSqliteCache(false);
    }
    std::lock_guard lock(m_mutex);
    m_sqliteHandle = ovSqliteHandle(m_db);
    if (PGconn *pg = ovPgHandle(m_db))
        m_pgCancel = PQgetCancel(pg);
    return true;
}

void OvDatabaseWorker::setLargeSqliteCache(bool large)
{
    if (m_connection.driver != OvDatabaseDriver::sqlite || large == m_largeSqliteCache)
        return;
    // SQLite's sorter keeps as much in memory as the page cache may hold. Browsing needs a
    // few pages per read, so the cache stays small and memory flat however large the table
    // is; only the one statement that sorts a whole table (an order no index serves) gets a
    // large one, which keeps the sort in memory instead of spilling to temporary files: ten
    // times faster on millions of rows. Its pages go back to the system afterwards.
    exec({large ? QStringLiteral("PRAGMA cache_size = -131072") : QStringLiteral("PRAGMA cache_size = -8192"),
        {}});
    m_largeSqliteCache = large;
#ifdef __GLIBC__
    if (!large)
        malloc_trim(0);
#endif
}

void OvDatabaseWorker::closeConnection()
{
    {
        std::lock_guard lock(m_mutex);
        m_connected = false;
        m_sqliteHandle = nullptr;
        if (m_pgCancel)
            PQfreeCancel(static_cast<PGcancel *>(m_pgCancel));
        m_pgCancel = nullptr;
    }
    m_statements.reset(); // the statements go before their connection
    if (m_connectionName.isEmpty())
        return;
    ovCloseDatabase(m_db);
    m_connectionName.clear();
}

bool OvDatabaseWorker::connectionGone(QString &why)
{
    if (!m_db.isOpen()) {
        why = QCoreApplication::translate("OvDatabase", "The connection is closed.");
        return true;
    }
    if (m_connection.driver == OvDatabaseDriver::sqlite) {
        if (QFileInfo(m_connection.filePath).isFile())
            return false;
        why = QCoreApplication::translate("OvDatabase", "The database file %1 was removed.")
                  .arg(m_connection.filePath);
        return true;
    }
    PGconn *pg = ovPgHandle(m_db);
    if (pg && PQstatus(pg) == CONNECTION_OK)
        return false;
    why = QCoreApplication::translate("OvDatabase", "The connection to the server was lost.");
    return true;
}

bool OvDatabaseWorker::serverAnswers()
{
    // A refusal with a SQLSTATE (say, inside a failed transaction) is an answer too.
    const OvDbError failed = m_error;
    const bool answered = exec({QStringLiteral("SELECT 1"), {}}) || !m_error.code.isEmpty();
    m_error = failed;
    return answered;
}

bool OvDatabaseWorker::readSchema(QString &error, bool &tableMissing)
{
    tableMissing = false;
    if (m_connection.driver == OvDatabaseDriver::sqlite) {
        // QSqlDatabase::tables() answers an empty list when SQLite cannot read the schema (a
        // file that is no database, a damaged one, one locked elsewhere): ask SQLite itself.
        OvDbRows rows;
        if (!exec({QStringLiteral("SELECT count(*) FROM sqlite_master"), {}}, rows)) {
            tableMissing = !m_error.busy; // a lock passes; a damaged file stays as it is
            error = m_error.busy ? m_error.text
                                 : QCoreApplication::translate(
                                     "OvDatabase", "The file %1 cannot be read as a SQLite database: %2")
                                       .arg(m_connection.filePath, m_error.text);
            return false;
        }
    }
    const QStringList tables = m_db.tables(QSql::AllTables);
    if (!tables.contains(m_table)) {
        tableMissing = true;
        error = QCoreApplication::translate("OvDatabase", "There is no table or view named \"%1\".")
                    .arg(m_table.left(200));
        return false;
    }
    if (m_schemaKnown)
        return true;

    OvDbSchema schema;
    schema.table = m_table;
    const QSqlRecord record = m_db.record(m_table);
    for (int i = 0; i < record.count(); ++i)
        schema.columns.append({record.fieldName(i), record.field(i).metaType(), false});
    schema.visibleCount = int(schema.columns.size());
    if (schema.columns.isEmpty()) {
        tableMissing = true;
        error = QCoreApplication::translate("OvDatabase", "The table \"%1\" has no columns that can be read.")
                    .arg(m_table);
        return false;
    }

    QStringList keyNames = m_requestedKeys;
    if (keyNames.isEmpty()) {
        const QSqlIndex primary = m_db.primaryIndex(m_table);
        for (int i = 0; i < primary.count(); ++i)
            keyNames << primary.fieldName(i);
    }
    for (const QString &name : keyNames) {
        const int index = schema.indexOf(name);
        if (index < 0) {
            tableMissing = true;
            error = QStringLiteral("\"%1\" is not a column of \"%2\".").arg(name.left(200), m_table);
            return false;
        }
        schema.keys << index;
    }
    if (schema.keys.isEmpty()) {
        const bool isView = m_db.tables(QSql::Views).contains(m_table);
        if (m_connection.driver != OvDatabaseDriver::sqlite || isView) {
            tableMissing = true;
            error = QStringLiteral("\"%1\" has no primary key: name the columns that identify a row.")
                        .arg(m_table);
            return false;
        }
        // Every ordinary SQLite table has a rowid under one of these names, unless a column took it.
        for (const QString &alias :
            {QStringLiteral("rowid"), QStringLiteral("_rowid_"), QStringLiteral("oid")}) {
            const bool taken = std::any_of(schema.columns.begin(), schema.columns.end(),
                [&](const OvDbColumn &c) { return c.name.compare(alias, Qt::CaseInsensitive) == 0; });
            if (!taken) {
                schema.columns.append({alias, QMetaType(QMetaType::LongLong), true});
                schema.keys << int(schema.columns.size() - 1);
                break;
            }
        }
        if (schema.keys.isEmpty()) {
            tableMissing = true;
            error = QStringLiteral("\"%1\" has no primary key: name the columns that identify a row.")
                        .arg(m_table);
            return false;
        }
    }
    m_schema = schema;
    m_schemaKnown = true;
    return true;
}

qint64 OvDatabaseWorker::estimatedRows()
{
    const bool postgres = m_connection.driver == OvDatabaseDriver::postgres;
    // PostgreSQL: reltuples is -1 until the table was first vacuumed or analysed. SQLite: the
    // table sqlite_stat1 is there only after ANALYZE (else the statement fails); the first
    // number of stat is the table's row count.
    const OvDbStatement statement = postgres
        ? OvDbStatement{QStringLiteral("SELECT reltuples FROM pg_class WHERE oid = to_regclass(?)"),
            {m_db.driver()->escapeIdentifier(m_table, QSqlDriver::TableName)}}
        : OvDbStatement{
            QStringLiteral("SELECT stat FROM sqlite_stat1 WHERE tbl = ? ORDER BY idx IS NOT NULL LIMIT 1"),
            {m_table}};
    OvDbRows rows;
    if (!exec(statement, rows) || !rows.next())
        return -1;
    bool ok = false;
    const qint64 count = postgres ? qint64(rows.value(0).toDouble(&ok))
                                  : rows.value(0).toString().section(u' ', 0, 0).toLongLong(&ok);
    return ok && count >= 0 ? count : -1;
}

QString OvDatabaseWorker::dataVersion()
{
    // SQLite: a number that moves when another connection commits to the file. PostgreSQL: the
    // current snapshot, "xmin:xmax:transactions in progress"; it stays the same only while no
    // transaction began writing (only writers get an id, which moves xmax) and none of those in
    // progress ended (which moves xmin or the list). Any write to the database moves it (to
    // another table, too: then the rows are read again for nothing, which is safe).
    const QString sql = m_connection.driver == OvDatabaseDriver::sqlite
        ? QStringLiteral("PRAGMA data_version")
        : QStringLiteral("SELECT CAST(txid_current_snapshot() AS text)");
    OvDbRows rows;
    if (!exec({sql, {}}, rows) || !rows.next())
        return {};
    return rows.value(0).toString();
}

void OvDatabaseWorker::setUpSession()
{
    // A lock held elsewhere (a long write, ALTER TABLE) makes a statement fail after a second,
    // as SQLite's busy timeout does, instead of holding up every read behind it; the engine
    // tries again. Values are never part of a statement's text; PostgreSQL still writes bound
    // values beside each statement it logs unless log_parameter_max_length is 0, which a
    // session may set only where the server allows it (a superuser, or GRANT SET ON
    // PARAMETER); elsewhere the server's own setting stands.
    exec({QStringLiteral("SET lock_timeout = '1s'"), {}});
    exec({QStringLiteral("SET log_parameter_max_length = 0"), {}});
}

void OvDatabaseWorker::connectJob()
{
    QString error;
    if (!openConnection(error)) {
        m_sink->disconnected(error);
        return;
    }
    const bool first = !m_schemaKnown;
    bool tableMissing = false;
    if (!readSchema(error, tableMissing)) {
        closeConnection();
        if (tableMissing)
            m_sink->openFailed(error);
        else
            m_sink->disconnected(error);
        return;
    }
    m_sql = std::make_unique<OvDatabaseSql>(
        m_schema, m_db.driver(), m_connection.driver == OvDatabaseDriver::postgres);
    // What every read from here on sees; a refresh compares with it.
    m_dataVersion = dataVersion();
    {
        std::lock_guard lock(m_mutex);
        m_connected = true;
    }
    readKeyRange();
    if (first)
        m_sink->opened(m_schema, estimatedRows());
    else
        m_sink->reconnected();
}

void OvDatabaseWorker::readKeyRange()
{
    if (m_schema.keys.size() != 1 || !ovIsIntegerMetaType(m_schema.columns[m_schema.keys.front()].type.id()))
        return;
    // Both ends come from the key's index, whatever the table's size.
    OvDbRows rows;
    if (!exec(m_sql->keyRange(), rows) || !rows.next())
        return; // positions then come from samples alone
    bool firstOk = false;
    bool lastOk = false;
    const qint64 first = rows.value(0).toLongLong(&firstOk);
    const qint64 last = rows.value(1).toLongLong(&lastOk);
    rows.finish();
    if (firstOk && lastOk)
        m_sink->keyRangeRead(first, last);
    else
        m_sink->keyRangeRead(1, 0); // NULLs: no rows
}

OvDatabaseWorker::Failure OvDatabaseWorker::classifyFailure()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stop)
            return Failure::dropped;
    }
    // The connection comes first: a statement that was interrupted while the server went away
    // must still report the loss, or the worker would carry on as if connected. PostgreSQL
    // says it is going away (class 08, 57P01..57P03) before libpq has seen the socket close.
    QString why;
    const QString &code = m_error.code;
    const bool serverLeaving = m_connection.driver == OvDatabaseDriver::postgres
        && (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01")
            || code == QLatin1String("57P02") || code == QLatin1String("57P03"));
    // Every answer of the server carries a SQLSTATE. A failure without one is libpq's own: it
    // could not send or read, and it does not always mark the connection bad at once (a write
    // into a socket the server has just closed). A trivial statement tells: a live connection
    // answers it.
    const bool gone = connectionGone(why);
    const bool noAnswer
        = !gone && m_connection.driver == OvDatabaseDriver::postgres && code.isEmpty() && !serverAnswers();
    if (gone || serverLeaving || noAnswer) {
        if (why.isEmpty())
            why = QCoreApplication::translate("OvDatabase", "The server ended the connection.");
        closeConnection();
        m_sink->disconnected(m_error.text.isEmpty() ? why : why + u' ' + m_error.text);
        return Failure::lost;
    }
    // A cancel meant for a statement that had just ended can reach the next one (PostgreSQL
    // SQLSTATE 57014): that statement is dropped like an interrupted one and asked for again.
    std::lock_guard lock(m_mutex);
    if (m_interrupted || m_error.code == QLatin1String("57014")
        || (m_connection.driver == OvDatabaseDriver::sqlite
            && (m_error.code.toInt() & 0xff) == 9)) // interrupted
        return Failure::dropped;
    return Failure::statement;
}

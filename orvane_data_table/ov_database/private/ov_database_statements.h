// Internal to the database source, not part of the API.
#pragma once
// Running the statements of ov_database_sql on one connection, the same way for every reader
// (the engine's worker, an export), each statement prepared once per text.
//
//   OvDbStatements statements(db);                          // on the thread that opened db
//   OvDbRows rows;
//   if (!statements.exec(sql.count(viewDef), rows)) report(statements.error().text);
//   while (rows.next()) use(rows.value(0));
//
// SQLite goes through Qt's driver, which binds every value with sqlite3_bind_*: the SQL text
// never holds one. Qt's PostgreSQL driver does not: it runs a prepared statement as
// `EXECUTE name ('value', ...)`, so values would stand in the statement text the server logs
// and shows in pg_stat_activity. PostgreSQL statements therefore go to libpq directly, on the
// driver's own connection (QSqlDriver::handle()): PQprepare once per text and parameter types,
// then PQexecPrepared with the values as parameters. Results come back as text and are read
// into the QVariant types Qt's driver gives (QPSQL's qDecodePSQLType), except where that form
// would lose digits that a seek compares again: numeric, timestamps, times and intervals come
// as the server's exact text.
//
// Values bind by their QVariant type: an invalid or null QVariant is SQL NULL, any string
// (a null QString too) is text, so "equals QString()" looks for "", not for NULL.

#include <QByteArray>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>

struct OvDbStatement;
struct pg_result;

struct OvDbError
{
    QString text; // the database's own message, for the user
    QString code; // SQLite: the result code; PostgreSQL: the SQLSTATE (empty: libpq's own failure)
    // Another connection holds a lock (SQLite busy or locked; PostgreSQL lock timeout, deadlock,
    // serialization failure): the same statement may well succeed later.
    bool busy = false;
    // The engine's count of retries when the failed job was taken: a failure of a statement that
    // began before the last retry says nothing of the data as it is now.
    quint64 attempt = 0;
};

// The rows of one statement, read forwards. Valid until the next statement of the same
// OvDbStatements runs.
class OvDbRows
{
public:
    OvDbRows() = default;
    OvDbRows(OvDbRows &&other) noexcept;
    OvDbRows &operator=(OvDbRows &&other) noexcept;
    OvDbRows(const OvDbRows &) = delete;
    OvDbRows &operator=(const OvDbRows &) = delete;
    ~OvDbRows();

    bool next();
    QVariant value(int column) const;
    int columnCount() const;
    // After next() answered false: whether the statement failed while stepping (an interrupt,
    // a damaged page), with `error`.
    bool failed(OvDbError *error = nullptr) const;
    // Ends the statement (SQLite: releases its read lock at once).
    void finish();

private:
    friend class OvDbStatements;
    QSqlQuery *m_query = nullptr; // SQLite
    pg_result *m_result = nullptr; // PostgreSQL, owned
    int m_row = -1;
};

class OvDbStatements
{
public:
    // `db` is open on the calling thread and outlives this object.
    explicit OvDbStatements(QSqlDatabase &db);
    ~OvDbStatements();

    // Runs `statement`; false with error(). `rows` holds the result on success.
    bool exec(const OvDbStatement &statement, OvDbRows &rows);
    bool exec(const OvDbStatement &statement);
    // Rows written by the last statement (UPDATE).
    int rowsAffected() const { return m_rowsAffected; }
    const OvDbError &error() const { return m_error; }
    // Forgets the prepared statements (before the connection closes).
    void clear();

private:
    bool execSqlite(const OvDbStatement &statement, OvDbRows &rows);
    bool execPostgres(const OvDbStatement &statement, OvDbRows &rows);
    void setPgError(pg_result *result);

    QSqlDatabase &m_db;
    const bool m_postgres;
    QHash<QString, QSqlQuery> m_sqlite; // by SQL text
    QHash<QByteArray, QByteArray> m_pgNames; // by SQL text and parameter types
    quint64 m_pgSerial = 0; // names of prepared statements, unique in the session
    int m_rowsAffected = 0;
    OvDbError m_error;
};

// "?" placeholders as PostgreSQL's "$1", "$2" ... ("?" inside quotes stays).
QString ovDbNumberedPlaceholders(const QString &sql);

// For tests: every statement text any reader runs (as sent to the database), from whichever
// thread runs it. An empty function stops it.
void ovDbSetStatementObserver(std::function<void(const QString &sql)> observer);

#pragma once
// Where a database table lives: the driver and how to reach it.
//
//   OvDatabaseConnection file{.driver = OvDatabaseDriver::sqlite, .filePath = "/data/people.db"};
//   auto server = OvDatabaseConnection::fromUrl("postgresql://ana@db.example:5432/crm");
//   if (!server)
//       qWarning() << server.error();                         // never contains the password
//
// The password is optional. Left empty, the PostgreSQL client library looks for one itself:
// the PGPASSWORD environment variable, then the user's ~/.pgpass file. It is never part of
// displayName(), of an error text or of anything written out; keep it out of settings files
// and layouts on your side too.

#include "ov_data_table_export.h"

#include <QString>

// Which Qt SQL driver reaches the table; it decides which fields of OvDatabaseConnection count.
enum class OvDatabaseDriver {
    sqlite, // Qt's QSQLITE driver, a file on disk
    postgres, // Qt's QPSQL driver, a PostgreSQL server
};

// A plain record, read when a table opens (and again on every reconnect); nothing in it is
// checked before then.
struct OV_DATA_TABLE_EXPORT OvDatabaseConnection
{
    OvDatabaseDriver driver = OvDatabaseDriver::sqlite; // default: SQLite
    QString filePath{}; // SQLite: the database file; it must exist (it is never created)
    QString host{}; // PostgreSQL: host name, address, or the folder of a Unix socket ("/run/x")
    int port = 5432; // PostgreSQL: the TCP port; with a socket folder, the socket file's number
    QString userName{}; // empty: the client library's default (the login name)
    QString password{}; // see above; never shown or stored
    QString databaseName{}; // empty: the client library's default (the user name)
    int connectTimeoutSeconds = 5; // PostgreSQL: how long one attempt to reach the server may take

    // The outcome of fromUrl(), defined below.
    struct Parsed;
    // Parses "postgresql://user[:password]@host[:port]/dbname" (also "postgres://"; the host may
    // be left out or given as "?host=/socket/folder"; parts are percent-decoded), a
    // "sqlite:///absolute/path" or "file:///absolute/path" URL, or a plain file path. The result
    // is an error value for anything else: a missing or unknown scheme with "://", a bad port,
    // an empty path. Nothing is opened or checked on disk; the error text is translated and
    // never holds the password. Query options besides host, port, user, dbname and
    // connect_timeout are ignored.
    static Parsed fromUrl(const QString &text);

    // "postgresql://ana@db.example:5432/crm" or the file path: for titles and messages.
    QString displayName() const;
};

// The outcome of fromUrl: a connection, or the reason it could not be read.
struct OV_DATA_TABLE_EXPORT OvDatabaseConnection::Parsed
{
    // True when the text was read; false when error() says why not.
    explicit operator bool() const { return m_error.isEmpty(); }
    // The connection read; a default OvDatabaseConnection when the text was refused.
    const OvDatabaseConnection &operator*() const { return m_connection; }
    // As operator*(), for member access.
    const OvDatabaseConnection *operator->() const { return &m_connection; }
    // Why the text was refused, translated; empty on success.
    const QString &error() const { return m_error; }

    OvDatabaseConnection m_connection; // see operator*()
    QString m_error; // see error(); empty means success
};

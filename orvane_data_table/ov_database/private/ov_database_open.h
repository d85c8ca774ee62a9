// Internal to the database source, not part of the API.
#pragma once
// Opening a connection of the calling thread, the same way for every reader of a table (the
// engine's worker, an export): a Qt SQL connection belongs to the thread that made it, so each
// thread makes its own under a name of its own and removes it on that thread.

#include "ov_database/ov_database_connection.h"

#include <QSqlDatabase>
#include <QString>

struct pg_conn;
struct sqlite3;

struct OvDbOpenArgs
{
    bool readOnly = false; // SQLite: the file is opened read-only (PostgreSQL: no difference)
};

// Adds and opens a connection under a new unique name. False with `error` (never holding the
// password) when the file is missing, the driver is not installed or the database refuses; the
// connection is removed again then. The password is dropped from `db` once it is open.
// A SQLite connection gets the text functions the filters use (ov_database_sql.h):
// ov_contains(subject, needle) and ov_starts_with(subject, prefix), which compare UTF-8 bytes
// of any length (NUL included) and ignore the case of the ASCII letters A-Z only.
bool ovOpenDatabase(
    const OvDatabaseConnection &connection, const OvDbOpenArgs &args, QSqlDatabase &db, QString &error);
// Closes `db` and removes its connection (on the thread that opened it).
void ovCloseDatabase(QSqlDatabase &db);

// The driver's native handles, for interrupting a running statement from another thread; null
// for the other driver.
sqlite3 *ovSqliteHandle(const QSqlDatabase &db);
pg_conn *ovPgHandle(const QSqlDatabase &db);

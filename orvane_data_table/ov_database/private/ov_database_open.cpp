#include "ov_database/private/ov_database_open.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include <sqlite3.h>

#include <atomic>

namespace {

// Qt registers connections by name for the whole process, and adding one under a name in use
// replaces the older; the atomic count keeps two threads from drawing the same name.
std::atomic<quint64> g_connectionSerial{0};

// The driver's own handle; the metatype is named after the struct or after its typedef,
// depending on how the driver registered it.
template <class T> T *nativeHandle(const QSqlDatabase &db, const char *typeName, const char *structName)
{
    if (!db.isValid())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), typeName) != 0 && qstrcmp(handle.typeName(), structName) != 0))
        return nullptr;
    // The variant holds the pointer itself, so its data is the address of a T*. The type name has
    // to match first, as this cast checks nothing.
    return *static_cast<T *const *>(handle.constData());
}

// The bytes of a text value with the ASCII letters folded to lower case; other bytes (every
// byte of a multi-byte UTF-8 sequence is 0x80 or above) stay as they are.
inline unsigned char folded(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

bool foldedEqual(const unsigned char *a, const unsigned char *b, int n)
{
    for (int i = 0; i < n; ++i)
        if (folded(a[i]) != folded(b[i]))
            return false;
    return true;
}

// ov_contains(subject, needle), ov_starts_with(subject, prefix): NULL when either is NULL.
// SQLite's LIKE would do the same case folding, but stops at a NUL and refuses patterns over
// 50,000 bytes; these take the values' lengths as they are.
template <bool startsOnly> void textMatch(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    const auto *subject = sqlite3_value_text(argv[0]);
    const int subjectBytes = sqlite3_value_bytes(argv[0]);
    const auto *needle = sqlite3_value_text(argv[1]);
    const int needleBytes = sqlite3_value_bytes(argv[1]);
    if (!subject || !needle)
        return sqlite3_result_error_nomem(context);
    bool found = false;
    if (startsOnly) {
        found = needleBytes <= subjectBytes && foldedEqual(subject, needle, needleBytes);
    } else {
        for (int at = 0; !found && at + needleBytes <= subjectBytes; ++at)
            found = (needleBytes == 0 || folded(subject[at]) == folded(needle[0]))
                && foldedEqual(subject + at, needle, needleBytes);
    }
    sqlite3_result_int(context, found ? 1 : 0);
}

bool addTextFunctions(sqlite3 *handle)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    return handle
        && sqlite3_create_function_v2(
               handle, "ov_contains", 2, flags, nullptr, textMatch<false>, nullptr, nullptr, nullptr)
        == SQLITE_OK
        && sqlite3_create_function_v2(
               handle, "ov_starts_with", 2, flags, nullptr, textMatch<true>, nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

} // namespace

bool ovOpenDatabase(
    const OvDatabaseConnection &connection, const OvDbOpenArgs &args, QSqlDatabase &db, QString &error)
{
    const bool postgres = connection.driver == OvDatabaseDriver::postgres;
    if (!postgres && !QFileInfo(connection.filePath).isFile()) {
        // QSQLITE would create an empty database instead.
        error = QCoreApplication::translate("OvDatabase", "The database file %1 does not exist.")
                    .arg(connection.filePath);
        return false;
    }
    const QString name = QStringLiteral("ov_database_%1").arg(++g_connectionSerial);
    db = QSqlDatabase::addDatabase(postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), name);
    if (!db.isValid()) {
        error = QCoreApplication::translate("OvDatabase", "The Qt SQL driver for %1 is not installed.")
                    .arg(postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"));
        ovCloseDatabase(db);
        return false;
    }
    if (postgres) {
        db.setHostName(connection.host);
        db.setPort(connection.port);
        db.setUserName(connection.userName);
        if (!connection.password.isEmpty())
            db.setPassword(connection.password);
        db.setDatabaseName(connection.databaseName);
        db.setConnectOptions(
            QStringLiteral("connect_timeout=%1").arg(qMax(1, connection.connectTimeoutSeconds)));
    } else {
        db.setDatabaseName(connection.filePath);
        // A writer elsewhere holds the lock briefly; a longer wait would stall every page.
        db.setConnectOptions(args.readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=1000")
                                           : QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
    }
    if (!db.open()) {
        error = db.lastError().text().trimmed();
        if (error.isEmpty())
            error = QCoreApplication::translate("OvDatabase", "The database could not be opened.");
        ovCloseDatabase(db);
        return false;
    }
    db.setPassword(QString()); // the driver has used it; keep no copy around
    if (!postgres && !addTextFunctions(ovSqliteHandle(db))) {
        error = QCoreApplication::translate(
            "OvDatabase", "The SQLite connection cannot take the library's text functions.");
        ovCloseDatabase(db);
        return false;
    }
    return true;
}

void ovCloseDatabase(QSqlDatabase &db)
{
    // The name is copied first because `db` must let go of the connection before removeDatabase,
    // which warns about one still in use. A second call finds an empty name and does nothing.
    const QString name = db.connectionName();
    if (name.isEmpty())
        return;
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

sqlite3 *ovSqliteHandle(const QSqlDatabase &db)
{
    return nativeHandle<sqlite3>(db, "sqlite3*", "sqlite3*");
}

pg_conn *ovPgHandle(const QSqlDatabase &db)
{
    return nativeHandle<pg_conn>(db, "PGconn*", "pg_conn*");
}

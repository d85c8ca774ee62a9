#include "ov_database/private/ov_database_open.h"

#include "ov_database/private/ov_database_sql.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include <atomic>

namespace {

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
    return *static_cast<T *const *>(handle.constData());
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
    return true;
}

void ovCloseDatabase(QSqlDatabase &db)
{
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

bool ovExecCached(QSqlDatabase &db, QHash<QString, QSqlQuery> &cache, const OvDbStatement &statement,
    QSqlQuery *&query, QSqlError &error)
{
    auto it = cache.find(statement.sql);
    if (it == cache.end()) {
        QSqlQuery prepared(db);
        prepared.setForwardOnly(true);
        if (!prepared.prepare(statement.sql)) {
            error = prepared.lastError();
            return false;
        }
        it = cache.insert(statement.sql, prepared);
    }
    query = &it.value();
    for (qsizetype i = 0; i < statement.binds.size(); ++i)
        query->bindValue(int(i), statement.binds[i]);
    if (!query->exec()) {
        error = query->lastError();
        query->finish();
        return false;
    }
    return true;
}

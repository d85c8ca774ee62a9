/*
 * Sets up one database per driver on first use and keeps the outcome, so later callers get the
 * same connection or the same skip reason. The query helpers run SQL on a connection passed in and
 * turn a failure into a test failure. The waiting helpers run the event loop until a condition
 * holds or the time is up. The log helpers read the PostgreSQL server's log from a byte offset
 * taken earlier.
 */
#include "database_test_support.h"

#include "ov_database/ov_database_table.h"
#include "pg_test_server.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace dbtest {

namespace {

struct Backend
{
    OvDatabaseConnection connection;
    QString referenceName;
    QString skip;
    bool made = false;
};

Backend &backend(OvDatabaseDriver driver)
{
    static Backend sqlite;
    static Backend postgres;
    static QTemporaryDir folder;
    // The PostgreSQL server is touched only in the else branch below, so a run that asks for
    // SQLite alone does not need it.
    Backend &b = driver == OvDatabaseDriver::sqlite ? sqlite : postgres;
    if (b.made)
        return b;
    // Set before the attempt, so a failure is remembered too: later calls return the stored reason
    // instead of trying again.
    b.made = true;
    QSqlDatabase db;
    if (driver == OvDatabaseDriver::sqlite) {
        b.connection.driver = OvDatabaseDriver::sqlite;
        b.connection.filePath = folder.filePath(QStringLiteral("tests.db"));
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dbtest_sqlite"));
        db.setDatabaseName(b.connection.filePath);
    } else {
        PgTestServer *pg = PgTestServer::shared();
        if (!pg->isRunning()) {
            b.skip = pg->skipReason();
            return b;
        }
        b.connection = pg->connection();
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("dbtest_pg"));
        db.setHostName(b.connection.host);
        db.setUserName(b.connection.userName);
        db.setDatabaseName(b.connection.databaseName);
    }
    if (!db.open()) {
        b.skip = QStringLiteral("cannot open the test database: ") + db.lastError().text();
        return b;
    }
    // Filled in only after a successful open; reference() takes an empty name to mean there is no
    // database.
    b.referenceName = db.connectionName();
    return b;
}

} // namespace

QSqlDatabase reference(OvDatabaseDriver driver)
{
    const Backend &b = backend(driver);
    if (b.referenceName.isEmpty())
        return {};
    QSqlDatabase db = QSqlDatabase::database(b.referenceName);
    if (!db.isOpen())
        db.open(); // after the server was stopped and started again
    return db;
}

OvDatabaseConnection connection(OvDatabaseDriver driver)
{
    return backend(driver).connection;
}

QString skipReason(OvDatabaseDriver driver)
{
    return backend(driver).skip;
}

bool run(QSqlDatabase db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(db);
    // Without values the statement runs directly. With values it is prepared first and they are
    // bound by position, so their order must match the placeholders.
    bool ok = binds.isEmpty() ? q.exec(sql) : q.prepare(sql);
    if (ok && !binds.isEmpty()) {
        for (qsizetype i = 0; i < binds.size(); ++i)
            q.bindValue(int(i), binds[i]);
        ok = q.exec();
    }
    EXPECT_TRUE(ok) << sql.left(300).toStdString() << ": " << q.lastError().text().toStdString();
    return ok;
}

QList<QVariantList> rows(QSqlDatabase db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = binds.isEmpty() ? q.exec(sql) : q.prepare(sql);
    if (ok && !binds.isEmpty()) {
        for (qsizetype i = 0; i < binds.size(); ++i)
            q.bindValue(int(i), binds[i]);
        ok = q.exec();
    }
    EXPECT_TRUE(ok) << sql.left(300).toStdString() << ": " << q.lastError().text().toStdString();
    QList<QVariantList> result;
    // After a failed query next() returns false, so the caller gets an empty list along with the
    // test failure.
    while (q.next()) {
        QVariantList row;
        for (int c = 0; c < q.record().count(); ++c)
            row << q.value(c);
        result << row;
    }
    return result;
}

bool waitFor(const std::function<bool()> &done, int ms)
{
    return QTest::qWaitFor(done, ms);
}

bool waitOn(const OvDatabaseTable &table, const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // Worked out again in each round, so many wake-ups do not stretch the total wait beyond
        // ms.
        const qint64 left = ms - clock.elapsed();
        if (left <= 0)
            return false;
        // The loop is also the receiver of the connections below, so they end with it at the close
        // of the round.
        QEventLoop loop;
        const auto wake = [&loop] { loop.quit(); };
        const QList<QMetaObject::Connection> connections{
            QObject::connect(&table, &OvDatabaseTable::rowsArrived, &loop, wake),
            QObject::connect(&table, &OvDatabaseTable::rowCountChanged, &loop, wake),
            QObject::connect(&table, &OvDatabaseTable::rowsReset, &loop, wake),
            QObject::connect(&table, &OvDatabaseTable::statusChanged, &loop, wake),
            QObject::connect(&table, &OvDatabaseTable::readErrorChanged, &loop, wake),
            QObject::connect(&table, &OvDatabaseTable::valueWritten, &loop, wake),
            QObject::connect(&table, &OvDatabaseTable::opened, &loop, wake)};
        // Something may have come between the look above and the connections.
        if (done())
            return true;
        // Looks again after at most 100 ms even without a signal; with 40 ms left the timer runs
        // for 40.
        QTimer::singleShot(int(qMin<qint64>(left, 100)), &loop, wake);
        loop.exec();
    }
    return true;
}

QString serverLogPath()
{
    return PgTestServer::shared()->logPath();
}

qint64 serverLogSize()
{
    return QFile(serverLogPath()).size();
}

QString serverLogSince(qint64 offset)
{
    QFile log(serverLogPath());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    log.seek(offset);
    return QString::fromUtf8(log.readAll());
}

} // namespace dbtest

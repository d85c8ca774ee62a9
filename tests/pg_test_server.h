#pragma once
// A private PostgreSQL 15 server for one test program, from Debian's postgresql package.
//
//   PgTestServer *pg = PgTestServer::shared();               // started at first use
//   if (!pg->isRunning()) GTEST_SKIP() << pg->skipReason().toStdString();
//   OvDatabaseConnection c = pg->connection();                 // Unix socket, database "ovtest"
//   pg->stop(); pg->start();                                   // a server that goes away and returns
//   QFile log(pg->logPath());                                  // what the server logged
//
// initdb runs into a fresh temporary folder owned by the user the server runs as ("postgres"
// through runuser when the tests run as root: the server refuses root). It listens on a Unix
// socket in that folder only, never on a network port. A global test environment stops it
// (pg_ctl stop -m immediate) and removes the folder when the program ends; a watchdog process
// does the same if the program dies without getting there.

#include "ov_database/ov_database_connection.h"

#include <QString>

class PgTestServer
{
public:
    static PgTestServer *shared();

    bool isRunning() const { return m_running; }
    // Why the server is not there: the binaries are missing, or a step failed (with its log).
    QString skipReason() const { return m_skipReason; }
    OvDatabaseConnection connection() const;
    // Where the server writes its log (its standard error).
    QString logPath() const { return m_folder + QStringLiteral("/server.log"); }

    bool start();
    void stop(); // immediate: the server drops every connection at once
    void destroy(); // stop and remove the folder

private:
    PgTestServer() = default;
    bool initialise();
    bool runAsServerUser(const QStringList &arguments, QString *output = nullptr) const;

    QString m_folder;
    QString m_serverUser; // empty: the current user
    bool m_initialised = false;
    bool m_running = false;
    QString m_skipReason;
};

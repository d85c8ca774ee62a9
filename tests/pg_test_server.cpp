/*
 * Sets up a throw-away database server at the first request and hands out the settings to connect
 * to it. shared() checks for the binaries, then initialise() prepares the folder and the watchdog
 * and runs initdb, and start() brings the server up and creates the database if it is not there. A
 * step that fails leaves its reason in m_skipReason and m_running false, which is how tests know
 * to skip. stop() keeps the data, so start() can follow it; after destroy() it cannot.
 */
#include "pg_test_server.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kBin = QStringLiteral("/usr/lib/postgresql/15/bin/");
// start() repeats this name inside its SQL text, so the two have to change together.
const QString kDatabase = QStringLiteral("ovtest");

class PgTestEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { PgTestServer::shared()->destroy(); }
};

// Registration happens during static initialisation, before main, so linking this code into a test
// program is enough. The framework owns the object; the variable exists only to make the call run.
[[maybe_unused]] ::testing::Environment *const g_environment
    = ::testing::AddGlobalTestEnvironment(new PgTestEnvironment);

} // namespace

PgTestServer *PgTestServer::shared()
{
    // The lambda runs once, and its result is kept even when a step failed: later callers get the
    // same object and its skip reason, not a new attempt. The pointer is never null.
    static PgTestServer *server = [] {
        auto *s = new PgTestServer;
        if (!QFile::exists(kBin + QStringLiteral("initdb"))
            || !QFile::exists(kBin + QStringLiteral("pg_ctl")))
            s->m_skipReason = QStringLiteral("PostgreSQL 15 is not installed (%1initdb is missing; "
                                             "Debian package postgresql)")
                                  .arg(kBin);
        else if (s->initialise())
            s->start();
        return s;
    }();
    return server;
}

// arguments must hold at least the program, as its first entry. True means that it ended by itself
// within two minutes with exit code 0; a program that cannot be started gives false as well. Error
// output is merged into output, so failure messages reach the log.
bool PgTestServer::runAsServerUser(const QStringList &arguments, QString *output) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (m_serverUser.isEmpty())
        process.start(arguments.first(), arguments.mid(1));
    else
        process.start(QStringLiteral("runuser"),
            QStringList{QStringLiteral("-u"), m_serverUser, QStringLiteral("--")} + arguments);
    const bool finished = process.waitForFinished(120000);
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool PgTestServer::initialise()
{
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/ov-pg-XXXXXX"));
    if (!folder.isValid()) {
        m_skipReason = QStringLiteral("No temporary folder for the server.");
        return false;
    }
    // folder is a local object, and without this its destructor would delete the new directory on
    // return.
    folder.setAutoRemove(false);
    m_folder = folder.path();
    if (geteuid() == 0) {
        const passwd *user = getpwnam("postgres");
        if (!user) {
            m_skipReason
                = QStringLiteral("Running as root and there is no user \"postgres\" to run the server.");
            return false;
        }
        m_serverUser = QStringLiteral("postgres");
        // The directory was made by root for root alone, so initdb running as postgres could not
        // write to it until it changes owner.
        if (chown(QFile::encodeName(m_folder).constData(), user->pw_uid, user->pw_gid) != 0) {
            m_skipReason = QStringLiteral("Cannot hand %1 to the postgres user.").arg(m_folder);
            return false;
        }
    }
    // With --auth=trust the server asks for no password, so the folder's mode decides who can
    // reach the socket.
    chmod(QFile::encodeName(m_folder).constData(), 0700);

    // Whatever becomes of this program, the server goes and the folder with it.
    QString stop = QStringLiteral("%1pg_ctl -D '%2/data' -m immediate stop").arg(kBin, m_folder);
    // The watchdog inherits root from this program, but pg_ctl refuses to run as root, so the
    // command switches user first.
    if (!m_serverUser.isEmpty())
        stop = QStringLiteral("runuser -u %1 -- ").arg(m_serverUser) + stop;
    // It lets go of the program's output at once, so a test runner reading it is not held up.
    const QString watchdog = QStringLiteral(
        "exec </dev/null >/dev/null 2>&1; while kill -0 %1; do sleep 1; done; %2; rm -rf '%3'")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(stop, m_folder);
    // Started before initdb, so a program that dies during the steps below is covered too. kill -0
    // sends no signal and only asks whether the process still exists, once a second.
    QProcess::startDetached(QStringLiteral("bash"), {QStringLiteral("-c"), watchdog});

    QString log;
    if (!runAsServerUser(
            {kBin + QStringLiteral("initdb"), QStringLiteral("-D"), m_folder + QStringLiteral("/data"),
                QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("--auth=trust"),
                QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C"),
                QStringLiteral("--no-sync")},
            &log)) {
        // The end of the log is kept, since a failing tool reports its error last.
        m_skipReason = QStringLiteral("initdb failed: ") + log.right(2000);
        return false;
    }
    m_initialised = true;
    return true;
}

bool PgTestServer::start()
{
    if (!m_initialised)
        return false;
    // No TCP at all: the socket lives in the private folder.
    const QString options
        = QStringLiteral("-k '%1' -c listen_addresses='' -F -c max_connections=40").arg(m_folder);
    QString log;
    // -w makes pg_ctl wait until the server accepts connections, so the psql call below can follow
    // at once.
    if (!runAsServerUser(
            {kBin + QStringLiteral("pg_ctl"), QStringLiteral("-D"), m_folder + QStringLiteral("/data"),
                QStringLiteral("-l"), m_folder + QStringLiteral("/server.log"), QStringLiteral("-w"),
                QStringLiteral("-o"), options, QStringLiteral("start")},
            &log)) {
        m_skipReason = QStringLiteral("pg_ctl start failed: ") + log.right(2000);
        return false;
    }
    // Set before the database check, because the server is up whatever that check finds, and
    // stop() does nothing while this is false.
    m_running = true;
    // -tA prints bare values: "1" if the database exists, nothing if not. After a stop and start
    // it prints "1", so createdb runs only for a new cluster.
    if (runAsServerUser(
            {kBin + QStringLiteral("psql"), QStringLiteral("-h"), m_folder, QStringLiteral("-U"),
                QStringLiteral("postgres"), QStringLiteral("-d"), QStringLiteral("postgres"),
                QStringLiteral("-tAc"), QStringLiteral("SELECT 1 FROM pg_database WHERE datname = 'ovtest'")},
            &log)
        && log.trimmed().isEmpty()) {
        runAsServerUser({kBin + QStringLiteral("createdb"), QStringLiteral("-h"), m_folder,
            QStringLiteral("-U"), QStringLiteral("postgres"), kDatabase});
    }
    return true;
}

void PgTestServer::stop()
{
    if (!m_running)
        return;
    runAsServerUser(
        {kBin + QStringLiteral("pg_ctl"), QStringLiteral("-D"), m_folder + QStringLiteral("/data"),
            QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("stop")});
    m_running = false;
}

// The server has to stop before its files are removed. The test for an empty path matters, because
// QDir of an empty string means the current directory, which would then be deleted; it also makes
// a second call harmless.
void PgTestServer::destroy()
{
    stop();
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
    m_folder.clear();
    m_initialised = false;
}

OvDatabaseConnection PgTestServer::connection() const
{
    OvDatabaseConnection c;
    c.driver = OvDatabaseDriver::postgres;
    // The PostgreSQL client library takes a host that starts with a slash as the directory of the
    // Unix socket.
    c.host = m_folder;
    c.userName = QStringLiteral("postgres");
    c.databaseName = kDatabase;
    return c;
}

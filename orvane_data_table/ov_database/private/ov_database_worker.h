// Internal to the database source, not part of the API.
#pragma once
// The one thread that talks to the database. It owns a connection of its own (opened and
// closed on that thread) and runs jobs one at a time, most urgent first: reconnecting, then
// writes, then the pages the view waits for (the engine replaces that list whenever the
// viewport moves, so a page that scrolled away before it ran is simply gone), then background
// work (counting, sampling positions). Sampling runs in small steps and yields to anything
// more urgent between them; where no index serves the order it is one long statement, which
// page reads interrupt a few times (it starts over after them) before it is left to finish.
//
// A job belongs to a generation (one order and filter of the engine). When the engine drops a
// generation, its queued jobs go and a statement of it that is running is interrupted
// (sqlite3_interrupt, PQcancel); results of dead generations are never delivered.
//
// Every statement that fails is reported with the database's message: a page read, a count, a
// sampling step, a write, the schema of a file SQLite cannot read. A failure because another
// connection holds a lock says so (OvDbError::busy); the engine asks again later. PostgreSQL
// sessions wait at most a second for a lock (lock_timeout, like SQLite's busy timeout), so a
// lock held elsewhere is a busy failure instead of a worker that waits for as long as it is
// held.
//
// The sink is called on the worker thread; the engine's implementation posts to its own
// thread. Nothing is called on the sink after stop() returned.

#include "ov_database/ov_database_connection.h"
#include "ov_database/private/ov_database_statements.h"
#include "ov_database/private/ov_database_types.h"

#include <QSet>
#include <QSqlDatabase>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class QThread;
class OvDatabaseSql;
struct OvDbStatement;

struct OvDbPageJob
{
    quint64 generation = 0;
    OvDbViewDefPtr viewDef;
    int page = 0; // the first page read
    int pageCount = 1; // consecutive pages read together
    int first = 0; // position of the first page's first row
    int count = 0; // rows: pageCount pages
    OvDbTuple anchor; // a row of the order at or before `first` ...
    int anchorPosition = -1; // ... and its position; -1: read with OFFSET from the start
    // The engine's own mark: the anchor is a key estimated from the table's key range, so the
    // rows may belong a little earlier or later in the order (the worker reads them the same).
    bool keyEstimate = false;
};

struct OvDbBackgroundJob
{
    enum Kind {
        count,
        sample,
        changes, // whether another connection changed the database since the last look
    };
    Kind kind = count;
    quint64 generation = 0;
    OvDbViewDefPtr viewDef;
    int stride = 1024;
    // Sampling goes on from here: the sample at position (nextIndex - 1) * stride.
    int nextIndex = 0;
    OvDbTuple lastSample;
    int planKnown = -1; // -1: not checked yet; 0: no index serves the order; 1: one does
    int yields = 0; // times a count or one-statement pass gave way to pages (it starts over)
    bool countWent = false; // the count of the generation was let go first once
};

struct OvDbWriteJob
{
    quint64 id = 0;
    int column = 0;
    QVariant value;
    QVariantList keyValues; // the row's values at OvDbSchema::keys
};

class OvDatabaseWorker
{
public:
    class Sink
    {
    public:
        virtual ~Sink() = default;
        // The table is there; estimatedRows < 0 when the database keeps no estimate.
        virtual void opened(const OvDbSchema &schema, qint64 estimatedRows) = 0;
        // The table cannot be shown at all (unknown table, no key); reconnect() tries again.
        virtual void openFailed(const QString &message) = 0;
        virtual void disconnected(const QString &message) = 0;
        virtual void reconnected() = 0;
        // Rows from the start of `page` on (one or more pages), every column of the schema;
        // fewer rows than asked: the order ends there.
        virtual void pageArrived(quint64 generation, int page, QList<QVariantList> rows, bool endReached) = 0;
        // The read of `pageCount` pages from `page` on failed (not for a lost connection).
        virtual void pageFailed(quint64 generation, int page, int pageCount, const OvDbError &error) = 0;
        // The read was interrupted or hit by a stray cancel: ask for it again if still wanted.
        virtual void pageDropped(quint64 generation, int page) = 0;
        virtual void counted(quint64 generation, qint64 rows) = 0;
        // At every connection, before opened() or reconnected(), for a table whose key is one
        // integer column: its smallest and largest value (first > last: the table is empty).
        virtual void keyRangeRead(qint64 first, qint64 last) = 0;
        // Samples firstIndex, firstIndex + 1 ... (sample i is the row at i * stride); `indexed`:
        // whether an index serves the order.
        virtual void sampled(
            quint64 generation, int firstIndex, QList<OvDbTuple> samples, bool done, bool indexed)
            = 0;
        // A count or a sampling pass failed; it is not tried again unless asked for again.
        // `indexed` (sampling): -1 not known, 0 no index serves the order, 1 one does.
        virtual void backgroundFailed(
            quint64 generation, OvDbBackgroundJob::Kind kind, const OvDbError &error, int indexed)
            = 0;
        // The answer of a `changes` job: whether the database may have changed since the
        // connection was made or last asked (dataVersion() moved, or could not be read).
        virtual void changesChecked(bool changed) = 0;
        virtual void written(quint64 id, bool ok, const QString &message) = 0;
    };

    // `keyColumns` empty: the table's primary key (SQLite without one: rowid).
    OvDatabaseWorker(const OvDatabaseConnection &connection, const QString &table,
        const QStringList &keyColumns, Sink *sink);
    // Stops the thread (see stop()).
    ~OvDatabaseWorker();

    // Starts the thread; it opens the connection and reads the table's shape first.
    void start();
    // Interrupts the running statement, drops every job and waits for the thread to close its
    // connection and end.
    void stop();

    void requestConnect();
    void setPageJobs(QList<OvDbPageJob> jobs);
    void addBackgroundJob(const OvDbBackgroundJob &job); // one per generation and kind
    void addWriteJob(const OvDbWriteJob &job);
    // Jobs of other generations are dropped; a running one is interrupted.
    void setLiveGenerations(const QSet<quint64> &generations);
    // The generation needs no samples after all (its positions are keys): its sampling job
    // goes, a running pass stops at its next step.
    void dropSampling(quint64 generation);

    // Tests only: every statement the worker runs, on the worker thread, before it runs.
    static void setStatementObserver(std::function<void(const OvDbStatement &)> observer);

    // The engine's retry count: failures of jobs taken from now on carry it (OvDbError::attempt).
    void setAttempt(quint64 attempt);

    int jobsInFlight() const; // queued plus running
    bool isPageRunning(quint64 generation, int page) const;

private:
    enum class Running { none, connect, write, page, background };

    void run();
    bool takeJob(Running &kind, OvDbWriteJob &write, OvDbPageJob &page, OvDbBackgroundJob &background);
    bool shouldYield(quint64 generation) const;
    void interruptLocked();

    bool openConnection(QString &error);
    void closeConnection();
    // SQLite: the page cache (and with it the sorter's memory) large only while a statement
    // sorts the whole table.
    void setLargeSqliteCache(bool large);
    bool readSchema(QString &error, bool &tableMissing);
    qint64 estimatedRows();
    void connectJob();
    void pageJob(const OvDbPageJob &job);
    void backgroundJob(OvDbBackgroundJob job);
    void writeJob(const OvDbWriteJob &job);

    // Runs a statement (prepared once per text and connection); false on failure, with the
    // error left in m_error.
    bool exec(const OvDbStatement &statement, OvDbRows &rows);
    bool exec(const OvDbStatement &statement);
    // PostgreSQL: settings of the session (lock wait, parameter logging).
    void setUpSession();
    // `take` rows of `columns` from the one `skip` rows after `anchor` (position anchorPosition;
    // -1: the start of the order).
    bool readRows(const OvDbViewDef &viewDef, const QList<int> &columns, const OvDbTuple &anchor,
        int anchorPosition, int skip, int take, QList<QVariantList> &rows);
    // 1: an index serves the order, 0: the database sorts; -1: the plan could not be read
    // (m_error says why).
    int orderIsIndexed(const OvDbViewDef &viewDef);
    // What became of a failed statement. lost: the connection is gone (it is closed and the
    // sink told; the engine asks again after reconnecting). dropped: interrupted (a yield, a
    // generation given up, stop) or hit by a cancel meant for an earlier statement; the job is
    // asked for again while still wanted. statement: the statement itself failed.
    enum class Failure { statement, lost, dropped };
    Failure classifyFailure();
    bool connectionGone(QString &why);
    // PostgreSQL: the server answers a trivial statement on this connection (rows or a refusal).
    bool serverAnswers();
    // Puts a background job back at the front, unless its generation was given up.
    void requeue(const OvDbBackgroundJob &job);
    // A sampling pass lets the count of its generation go first: queued behind it. False when
    // no count of the generation waits.
    bool letCountFirst(const OvDbBackgroundJob &job);
    // A table keyed by one integer column: its key range to the sink.
    void readKeyRange();

    const OvDatabaseConnection m_connection;
    const QString m_table;
    const QStringList m_requestedKeys;
    Sink *const m_sink;
    QThread *m_thread = nullptr;

    // Worker thread only.
    QString m_connectionName;
    QSqlDatabase m_db;
    std::unique_ptr<OvDbStatements> m_statements;
    std::unique_ptr<OvDatabaseSql> m_sql;
    OvDbSchema m_schema;
    bool m_schemaKnown = false;
    bool m_connected = false;
    bool m_largeSqliteCache = false;
    QString m_dataVersion; // dataVersion() at the last look
    // What moves when others change the database (SQLite's data_version, PostgreSQL's
    // snapshot); empty when it cannot be read.
    QString dataVersion();
    OvDbError m_error; // of the statement that failed last
    quint64 m_attempt = 0; // under m_mutex
    quint64 m_jobAttempt = 0; // the worker thread's: m_attempt when the running job was taken

    // Shared with the engine's thread.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_connectRequested = false;
    std::deque<OvDbWriteJob> m_writes;
    std::deque<OvDbPageJob> m_pages;
    std::deque<OvDbBackgroundJob> m_background;
    QSet<quint64> m_live;
    QSet<quint64> m_samplingDropped;
    Running m_running = Running::none;
    quint64 m_runningGeneration = 0;
    int m_runningPage = -1;
    int m_runningPageCount = 0;
    OvDbBackgroundJob::Kind m_runningBackgroundKind = OvDbBackgroundJob::count;
    bool m_interrupted = false;
    bool m_runningYieldable = false; // the running statement gives way to page reads
    bool m_yieldRequested = false;
    void *m_sqliteHandle = nullptr; // sqlite3*
    void *m_pgCancel = nullptr; // PGcancel*
};

// The worker: its thread and queue, and the jobs it runs (pages, counts, sampling, writes).
// Its connection (opening, the schema, failures that mean it is gone) is in
// ov_database_worker_connection.cpp.
#include "ov_database/private/ov_database_worker.h"

#include "ov_database/private/ov_database_sql.h"

#include <QCoreApplication>
#include <QThread>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

// How many samples are handed over at once while sampling goes on.
constexpr int kSampleBatch = 64;

} // namespace

OvDatabaseWorker::OvDatabaseWorker(
    const OvDatabaseConnection &connection, const QString &table, const QStringList &keyColumns, Sink *sink)
    : m_connection(connection)
    , m_table(table)
    , m_requestedKeys(keyColumns)
    , m_sink(sink)
{
}

OvDatabaseWorker::~OvDatabaseWorker()
{
    stop();
}

void OvDatabaseWorker::start()
{
    m_thread = QThread::create([this] { run(); });
    m_thread->start();
}

void OvDatabaseWorker::stop()
{
    if (!m_thread)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_writes.clear();
        m_pages.clear();
        m_background.clear();
        if (m_running != Running::none)
            interruptLocked();
    }
    m_wake.notify_all();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void OvDatabaseWorker::interruptLocked()
{
    m_interrupted = true;
    if (m_sqliteHandle)
        sqlite3_interrupt(static_cast<sqlite3 *>(m_sqliteHandle));
    if (m_pgCancel) {
        char message[256];
        PQcancel(static_cast<PGcancel *>(m_pgCancel), message, sizeof message);
    }
}

void OvDatabaseWorker::requestConnect()
{
    {
        std::lock_guard lock(m_mutex);
        m_connectRequested = true;
    }
    m_wake.notify_all();
}

void OvDatabaseWorker::setPageJobs(QList<OvDbPageJob> jobs)
{
    {
        std::lock_guard lock(m_mutex);
        m_pages.assign(std::make_move_iterator(jobs.begin()), std::make_move_iterator(jobs.end()));
        if (!m_pages.empty() && m_runningYieldable && !m_yieldRequested) {
            m_yieldRequested = true;
            interruptLocked();
        }
    }
    m_wake.notify_all();
}

void OvDatabaseWorker::addBackgroundJob(const OvDbBackgroundJob &job)
{
    {
        std::lock_guard lock(m_mutex);
        for (const OvDbBackgroundJob &queued : m_background)
            if (queued.generation == job.generation && queued.kind == job.kind)
                return;
        if (m_running == Running::background && m_runningGeneration == job.generation
            && m_runningBackgroundKind == job.kind)
            return; // already at work on it (a sampling pass requeues itself)
        m_background.push_back(job);
    }
    m_wake.notify_all();
}

void OvDatabaseWorker::addWriteJob(const OvDbWriteJob &job)
{
    {
        std::lock_guard lock(m_mutex);
        m_writes.push_back(job);
    }
    m_wake.notify_all();
}

void OvDatabaseWorker::setLiveGenerations(const QSet<quint64> &generations)
{
    std::lock_guard lock(m_mutex);
    m_live = generations;
    m_samplingDropped.removeIf([&](quint64 g) { return !m_live.contains(g); });
    std::erase_if(m_pages, [&](const OvDbPageJob &j) { return !m_live.contains(j.generation); });
    std::erase_if(m_background, [&](const OvDbBackgroundJob &j) { return !m_live.contains(j.generation); });
    if ((m_running == Running::page || m_running == Running::background)
        && !m_live.contains(m_runningGeneration))
        interruptLocked();
}

int OvDatabaseWorker::jobsInFlight() const
{
    std::lock_guard lock(m_mutex);
    return int(m_writes.size() + m_pages.size() + m_background.size()) + (m_running != Running::none ? 1 : 0)
        + (m_connectRequested ? 1 : 0);
}

void OvDatabaseWorker::setAttempt(quint64 attempt)
{
    std::lock_guard lock(m_mutex);
    m_attempt = attempt;
}

bool OvDatabaseWorker::isPageRunning(quint64 generation, int page) const
{
    std::lock_guard lock(m_mutex);
    return m_running == Running::page && m_runningGeneration == generation && page >= m_runningPage
        && page < m_runningPage + m_runningPageCount;
}

bool OvDatabaseWorker::shouldYield(quint64 generation) const
{
    std::lock_guard lock(m_mutex);
    return m_stop || m_connectRequested || !m_writes.empty() || !m_pages.empty()
        || !m_live.contains(generation) || m_samplingDropped.contains(generation);
}

// ---- the thread ---------------------------------------------------------------------------------

void OvDatabaseWorker::run()
{
    connectJob();
    for (;;) {
        Running kind = Running::none;
        OvDbWriteJob write;
        OvDbPageJob page;
        OvDbBackgroundJob background;
        if (!takeJob(kind, write, page, background))
            break;
        switch (kind) {
        case Running::connect:
            connectJob();
            break;
        case Running::write:
            writeJob(write);
            break;
        case Running::page:
            pageJob(page);
            break;
        case Running::background:
            backgroundJob(std::move(background));
            break;
        case Running::none:
            break;
        }
        std::lock_guard lock(m_mutex);
        m_running = Running::none;
    }
    closeConnection();
}

bool OvDatabaseWorker::takeJob(
    Running &kind, OvDbWriteJob &write, OvDbPageJob &page, OvDbBackgroundJob &background)
{
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] {
        // Without a connection only a connect request or a write (answered at once) is work.
        return m_stop || m_connectRequested || !m_writes.empty()
            || (m_connected && (!m_pages.empty() || !m_background.empty()));
    });
    if (m_stop)
        return false;
    m_interrupted = false;
    m_jobAttempt = m_attempt;
    if (m_connectRequested) {
        m_connectRequested = false;
        kind = Running::connect;
    } else if (!m_writes.empty()) {
        write = std::move(m_writes.front());
        m_writes.pop_front();
        kind = Running::write;
    } else if (!m_pages.empty()) {
        page = std::move(m_pages.front());
        m_pages.pop_front();
        kind = Running::page;
        m_runningGeneration = page.generation;
        m_runningPage = page.page;
        m_runningPageCount = page.pageCount;
    } else {
        background = std::move(m_background.front());
        m_background.pop_front();
        kind = Running::background;
        m_runningGeneration = background.generation;
        m_runningBackgroundKind = background.kind;
    }
    m_running = kind;
    return true;
}

void OvDatabaseWorker::requeue(const OvDbBackgroundJob &job)
{
    std::lock_guard lock(m_mutex);
    if (!m_stop && m_live.contains(job.generation)
        && !(job.kind == OvDbBackgroundJob::sample && m_samplingDropped.contains(job.generation)))
        m_background.push_front(job);
}

bool OvDatabaseWorker::letCountFirst(const OvDbBackgroundJob &job)
{
    std::lock_guard lock(m_mutex);
    const auto count
        = std::find_if(m_background.begin(), m_background.end(), [&](const OvDbBackgroundJob &queued) {
              return queued.generation == job.generation && queued.kind == OvDbBackgroundJob::count;
          });
    if (count == m_background.end())
        return false;
    OvDbBackgroundJob after = job;
    after.countWent = true;
    m_background.insert(count + 1, after);
    return true;
}

void OvDatabaseWorker::dropSampling(quint64 generation)
{
    std::lock_guard lock(m_mutex);
    m_samplingDropped.insert(generation);
    std::erase_if(m_background, [generation](const OvDbBackgroundJob &queued) {
        return queued.generation == generation && queued.kind == OvDbBackgroundJob::sample;
    });
}

// ---- statements ---------------------------------------------------------------------------------

namespace {

std::mutex g_boundObserverMutex;
std::function<void(const OvDbStatement &)> g_boundObserver;

} // namespace

void OvDatabaseWorker::setStatementObserver(std::function<void(const OvDbStatement &)> observer)
{
    std::lock_guard lock(g_boundObserverMutex);
    g_boundObserver = std::move(observer);
}

bool OvDatabaseWorker::exec(const OvDbStatement &statement, OvDbRows &rows)
{
    {
        std::lock_guard lock(g_boundObserverMutex);
        if (g_boundObserver)
            g_boundObserver(statement);
    }
    if (!m_statements) {
        m_error = {QCoreApplication::translate("OvDatabase", "The connection is closed."), {}, false};
        return false;
    }
    if (m_statements->exec(statement, rows))
        return true;
    m_error = m_statements->error();
    return false;
}

bool OvDatabaseWorker::exec(const OvDbStatement &statement)
{
    OvDbRows rows;
    return exec(statement, rows);
}

bool OvDatabaseWorker::readRows(const OvDbViewDef &viewDef, const QList<int> &columns,
    const OvDbTuple &anchor, int anchorPosition, int skip, int take, QList<QVariantList> &rows)
{
    // -1: the statement failed while stepping (a damaged page, an interrupt): the rows so far
    // are not the answer, or the end of the order would seem to come early.
    auto collect = [&](OvDbRows &result) {
        int got = 0;
        while (result.next()) {
            QVariantList row;
            row.reserve(columns.size());
            for (int c = 0; c < columns.size(); ++c)
                row << result.value(c);
            rows << row;
            ++got;
        }
        OvDbError error;
        const bool failed = result.failed(&error);
        // Every statement is finished at once: an open read keeps SQLite from committing
        // a write and from clearing an interrupt.
        result.finish();
        if (failed) {
            m_error = error;
            return -1;
        }
        return got;
    };
    OvDbRows result;
    if (anchorPosition < 0) {
        if (!exec(m_sql->offsetPage(viewDef, columns, take, skip), result))
            return false;
        return collect(result) >= 0;
    }
    for (const OvDbStatement &branch : m_sql->seekBranches(viewDef, anchor)) {
        if (take <= 0)
            break;
        if (!exec(m_sql->branchPage(
                      viewDef, columns, branch, take, skip, skip >= OvDatabaseSql::kKeysFirstSkip),
                result))
            return false;
        const int got = collect(result);
        if (got < 0)
            return false;
        if (got > 0) {
            // The branch had more than `skip` rows: the skip is used up here.
            skip = 0;
            take -= got;
            continue;
        }
        if (skip > 0) {
            // An empty answer: the whole branch lies within the skip; learn how much of it.
            if (!exec(m_sql->branchCount(viewDef, branch, skip), result))
                return false;
            const int inBranch = result.next() ? result.value(0).toInt() : 0;
            OvDbError error;
            if (result.failed(&error)) {
                m_error = error;
                return false;
            }
            result.finish();
            skip -= inBranch;
        }
    }
    return true;
}

int OvDatabaseWorker::orderIsIndexed(const OvDbViewDef &viewDef)
{
    OvDbRows plan;
    if (!exec({m_sql->orderPlan(viewDef), {}}, plan))
        return -1;
    const bool postgres = m_connection.driver == OvDatabaseDriver::postgres;
    bool sorted = false;
    while (plan.next()) {
        // SQLite: "USE TEMP B-TREE FOR [RIGHT PART OF] ORDER BY"; PostgreSQL: a Sort or an
        // Incremental Sort node. Either way the database sorts instead of walking an index.
        const QString line = plan.value(postgres ? 0 : plan.columnCount() - 1).toString();
        if (postgres ? line.contains(QStringLiteral("Sort")) : line.contains(QStringLiteral("TEMP B-TREE")))
            sorted = true;
    }
    OvDbError error;
    if (plan.failed(&error)) {
        m_error = error;
        return -1;
    }
    return sorted ? 0 : 1;
}

// ---- jobs ---------------------------------------------------------------------------------------

void OvDatabaseWorker::pageJob(const OvDbPageJob &job)
{
    QString why;
    if (connectionGone(why)) {
        closeConnection();
        m_sink->disconnected(why);
        return;
    }
    QList<QVariantList> rows;
    const int skip = job.anchorPosition < 0 ? job.first : job.first - job.anchorPosition;
    if (!readRows(*job.viewDef, m_sql->allColumns(), job.anchor, job.anchorPosition, skip, job.count, rows)) {
        switch (classifyFailure()) {
        case Failure::statement:
            m_error.attempt = m_jobAttempt;
            m_sink->pageFailed(job.generation, job.page, job.pageCount, m_error);
            break;
        case Failure::dropped:
            m_sink->pageDropped(job.generation, job.page);
            break;
        case Failure::lost:
            break; // the engine asks for its window again after reconnecting
        }
        return;
    }
    const bool endReached = rows.size() < job.count;
    m_sink->pageArrived(job.generation, job.page, std::move(rows), endReached);
}

void OvDatabaseWorker::backgroundJob(OvDbBackgroundJob job)
{
    QString why;
    if (connectionGone(why)) {
        closeConnection();
        m_sink->disconnected(why);
        return;
    }
    const OvDbViewDef &viewDef = *job.viewDef;
    // What became of a failed statement: asked for again (dropped), or reported.
    auto failed = [&](int indexed) {
        switch (classifyFailure()) {
        case Failure::lost:
            return;
        case Failure::dropped:
            requeue(job);
            return;
        case Failure::statement:
            m_error.attempt = m_jobAttempt;
            m_sink->backgroundFailed(job.generation, job.kind, m_error, indexed);
            return;
        }
    };
    OvDbRows result;
    if (job.kind == OvDbBackgroundJob::changes) {
        const QString version = dataVersion();
        const bool changed = version.isEmpty() || version != m_dataVersion;
        m_dataVersion = version;
        m_sink->changesChecked(changed);
        return;
    }
    if (job.kind == OvDbBackgroundJob::count) {
        // count(*) reads the whole table (or filter): pages the view waits for interrupt it,
        // twice at most, as they do a one-statement sampling pass; after that it finishes.
        constexpr int kMaxCountYields = 2;
        {
            std::lock_guard lock(m_mutex);
            m_runningYieldable = job.yields < kMaxCountYields;
            m_yieldRequested = false;
        }
        const bool ran = exec(m_sql->count(viewDef), result);
        const qint64 rows = ran && result.next() ? result.value(0).toLongLong() : 0;
        const bool complete = ran && !result.failed(&m_error);
        result.finish();
        bool yielded = false;
        {
            std::lock_guard lock(m_mutex);
            m_runningYieldable = false;
            yielded = m_yieldRequested;
        }
        if (!complete) {
            if (yielded)
                ++job.yields;
            return failed(-1);
        }
        m_sink->counted(job.generation, rows);
        return;
    }

    if (job.planKnown < 0) {
        job.planKnown = orderIsIndexed(viewDef);
        if (job.planKnown < 0) {
            // A plan that could not be read is not an answer: a lost connection, a drop or a
            // lock comes back to this job; otherwise the one-statement pass serves any order.
            const Failure failure = classifyFailure();
            if (failure == Failure::lost)
                return;
            if (failure == Failure::dropped) {
                requeue(job);
                return;
            }
            if (m_error.busy) {
                m_error.attempt = m_jobAttempt;
                m_sink->backgroundFailed(job.generation, job.kind, m_error, -1);
                return;
            }
            job.planKnown = 0;
        }
    }
    if (job.planKnown == 0) {
        // No index serves the order: every step would sort the table again, so one statement
        // numbers the rows in a single sort and returns every stride-th. Pages the view waits
        // for interrupt it twice at most: after that it finishes, or positions would never come.
        // A count that waits goes first: the one statement takes as long as the sort.
        if (!job.countWent && letCountFirst(job))
            return;
        constexpr int kMaxYields = 2;
        m_sink->sampled(job.generation, 0, {}, false, false); // far reads wait for this pass
        {
            std::lock_guard lock(m_mutex);
            m_runningYieldable = job.yields < kMaxYields;
            m_yieldRequested = false;
        }
        setLargeSqliteCache(true);
        const bool ran = exec(m_sql->strideSamples(viewDef, job.stride), result);
        QList<OvDbTuple> samples;
        if (ran) {
            const int width = int(viewDef.order(m_schema).size());
            while (result.next()) {
                OvDbTuple t;
                for (int c = 0; c < width; ++c)
                    t << result.value(c);
                samples << t;
            }
        }
        const bool complete = ran && !result.failed(&m_error);
        result.finish();
        bool yielded = false;
        {
            std::lock_guard lock(m_mutex);
            m_runningYieldable = false;
            yielded = m_yieldRequested;
        }
        if (m_db.isOpen())
            setLargeSqliteCache(false);
        if (!complete) {
            if (yielded)
                ++job.yields;
            return failed(0);
        }
        m_sink->sampled(job.generation, 0, std::move(samples), true, false);
        return;
    }

    // An index serves the order: walk it stride by stride, each step a short seek, so pages
    // the view waits for can run in between.
    const QList<int> columns = m_sql->orderColumns(viewDef);
    QList<OvDbTuple> batch;
    int batchStart = job.nextIndex;
    auto flush = [&](bool done) {
        if (!batch.isEmpty() || done)
            m_sink->sampled(job.generation, batchStart, std::move(batch), done, true);
        batch.clear();
        batchStart = job.nextIndex;
    };
    for (;;) {
        if (shouldYield(job.generation)) {
            flush(false);
            requeue(job);
            return;
        }
        QList<QVariantList> rows;
        const bool ok = job.nextIndex == 0 ? readRows(viewDef, columns, {}, -1, 0, 1, rows)
                                           : readRows(viewDef, columns, job.lastSample,
                                               (job.nextIndex - 1) * job.stride, job.stride, 1, rows);
        if (!ok) {
            flush(false);
            return failed(1);
        }
        if (rows.isEmpty()) {
            flush(true);
            return;
        }
        job.lastSample = rows.front();
        ++job.nextIndex;
        batch << job.lastSample;
        if (batch.size() >= kSampleBatch) {
            flush(false);
            // The first samples are there: the count goes next (it may tell that the positions
            // need no samples at all), then sampling goes on.
            if (!job.countWent && letCountFirst(job))
                return;
        }
    }
}

void OvDatabaseWorker::writeJob(const OvDbWriteJob &job)
{
    if (!m_connected) {
        m_sink->written(
            job.id, false, QCoreApplication::translate("OvDatabase", "Not connected to the database."));
        return;
    }
    QString why;
    if (connectionGone(why)) {
        closeConnection();
        m_sink->written(job.id, false, why);
        m_sink->disconnected(why);
        return;
    }
    auto fail = [&](const QString &message) {
        exec({QStringLiteral("ROLLBACK"), {}});
        m_sink->written(job.id, false, message);
        QString gone;
        if (connectionGone(gone)) {
            closeConnection();
            m_sink->disconnected(gone);
        }
    };
    // The value is a parameter of the UPDATE on both drivers, never part of its text.
    if (!exec({QStringLiteral("BEGIN"), {}}))
        return fail(m_error.text);
    if (!exec(m_sql->update(job.column, job.value, job.keyValues)))
        return fail(m_error.text);
    if (m_statements->rowsAffected() == 0)
        return fail(QCoreApplication::translate("OvDatabase", "The row is no longer in the table."));
    if (!exec({QStringLiteral("COMMIT"), {}}))
        return fail(m_error.text);
    m_sink->written(job.id, true, QString());
}

#include "ov_database/private/ov_database_worker.h"

#include "ov_database/private/ov_database_open.h"
#include "ov_database/private/ov_database_sql.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>
#include <QThread>

#include <libpq-fe.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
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
        || !m_live.contains(generation);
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

// ---- connection ---------------------------------------------------------------------------------

bool OvDatabaseWorker::openConnection(QString &error)
{
    closeConnection();
    if (!ovOpenDatabase(m_connection, {}, m_db, error))
        return false;
    m_connectionName = m_db.connectionName();
    const bool postgres = m_connection.driver == OvDatabaseDriver::postgres;
    if (!postgres) {
        m_largeSqliteCache = true; // whatever the last connection left, this one starts small
        setLargeSqliteCache(false);
    }
    std::lock_guard lock(m_mutex);
    m_sqliteHandle = ovSqliteHandle(m_db);
    if (PGconn *pg = ovPgHandle(m_db))
        m_pgCancel = PQgetCancel(pg);
    return true;
}

void OvDatabaseWorker::setLargeSqliteCache(bool large)
{
    if (m_connection.driver != OvDatabaseDriver::sqlite || large == m_largeSqliteCache)
        return;
    // SQLite's sorter keeps as much in memory as the page cache may hold. Browsing needs a
    // few pages per read, so the cache stays small and memory flat however large the table
    // is; only the one statement that sorts a whole table (an order no index serves) gets a
    // large one, which keeps the sort in memory instead of spilling to temporary files: ten
    // times faster on millions of rows. Its pages go back to the system afterwards.
    QSqlQuery pragma(m_db);
    pragma.exec(
        large ? QStringLiteral("PRAGMA cache_size = -131072") : QStringLiteral("PRAGMA cache_size = -8192"));
    pragma.finish();
    m_largeSqliteCache = large;
#ifdef __GLIBC__
    if (!large)
        malloc_trim(0);
#endif
}

void OvDatabaseWorker::closeConnection()
{
    {
        std::lock_guard lock(m_mutex);
        m_connected = false;
        m_sqliteHandle = nullptr;
        if (m_pgCancel)
            PQfreeCancel(static_cast<PGcancel *>(m_pgCancel));
        m_pgCancel = nullptr;
    }
    m_prepared.clear();
    if (m_connectionName.isEmpty())
        return;
    ovCloseDatabase(m_db);
    m_connectionName.clear();
}

bool OvDatabaseWorker::connectionGone(QString &why)
{
    if (!m_db.isOpen()) {
        why = QCoreApplication::translate("OvDatabase", "The connection is closed.");
        return true;
    }
    if (m_connection.driver == OvDatabaseDriver::sqlite) {
        if (QFileInfo(m_connection.filePath).isFile())
            return false;
        why = QCoreApplication::translate("OvDatabase", "The database file %1 was removed.")
                  .arg(m_connection.filePath);
        return true;
    }
    PGconn *pg = ovPgHandle(m_db);
    if (pg && PQstatus(pg) == CONNECTION_OK)
        return false;
    why = QCoreApplication::translate("OvDatabase", "The connection to the server was lost.");
    return true;
}

bool OvDatabaseWorker::serverAnswers()
{
    // A refusal with a SQLSTATE (say, inside a failed transaction) is an answer too.
    QSqlQuery probe(m_db);
    return probe.exec(QStringLiteral("SELECT 1")) || !probe.lastError().nativeErrorCode().isEmpty();
}

bool OvDatabaseWorker::readSchema(QString &error, bool &tableMissing)
{
    tableMissing = false;
    const QStringList tables = m_db.tables(QSql::AllTables);
    if (!tables.contains(m_table)) {
        tableMissing = true;
        error = QCoreApplication::translate("OvDatabase", "There is no table or view named \"%1\".")
                    .arg(m_table.left(200));
        return false;
    }
    if (m_schemaKnown)
        return true;

    OvDbSchema schema;
    schema.table = m_table;
    const QSqlRecord record = m_db.record(m_table);
    for (int i = 0; i < record.count(); ++i)
        schema.columns.append({record.fieldName(i), record.field(i).metaType(), false});
    schema.visibleCount = int(schema.columns.size());
    if (schema.columns.isEmpty()) {
        tableMissing = true;
        error = QCoreApplication::translate("OvDatabase", "The table \"%1\" has no columns that can be read.")
                    .arg(m_table);
        return false;
    }

    QStringList keyNames = m_requestedKeys;
    if (keyNames.isEmpty()) {
        const QSqlIndex primary = m_db.primaryIndex(m_table);
        for (int i = 0; i < primary.count(); ++i)
            keyNames << primary.fieldName(i);
    }
    for (const QString &name : keyNames) {
        const int index = schema.indexOf(name);
        if (index < 0) {
            tableMissing = true;
            error = QStringLiteral("\"%1\" is not a column of \"%2\".").arg(name.left(200), m_table);
            return false;
        }
        schema.keys << index;
    }
    if (schema.keys.isEmpty()) {
        const bool isView = m_db.tables(QSql::Views).contains(m_table);
        if (m_connection.driver != OvDatabaseDriver::sqlite || isView) {
            tableMissing = true;
            error = QStringLiteral("\"%1\" has no primary key: name the columns that identify a row.")
                        .arg(m_table);
            return false;
        }
        // Every ordinary SQLite table has a rowid under one of these names, unless a column took it.
        for (const QString &alias :
            {QStringLiteral("rowid"), QStringLiteral("_rowid_"), QStringLiteral("oid")}) {
            const bool taken = std::any_of(schema.columns.begin(), schema.columns.end(),
                [&](const OvDbColumn &c) { return c.name.compare(alias, Qt::CaseInsensitive) == 0; });
            if (!taken) {
                schema.columns.append({alias, QMetaType(QMetaType::LongLong), true});
                schema.keys << int(schema.columns.size() - 1);
                break;
            }
        }
        if (schema.keys.isEmpty()) {
            tableMissing = true;
            error = QStringLiteral("\"%1\" has no primary key: name the columns that identify a row.")
                        .arg(m_table);
            return false;
        }
    }
    m_schema = schema;
    m_schemaKnown = true;
    return true;
}

qint64 OvDatabaseWorker::estimatedRows()
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (m_connection.driver == OvDatabaseDriver::postgres) {
        // reltuples is -1 until the table was first vacuumed or analysed.
        query.prepare(QStringLiteral("SELECT reltuples FROM pg_class WHERE oid = to_regclass(?)"));
        query.addBindValue(m_db.driver()->escapeIdentifier(m_table, QSqlDriver::TableName));
    } else {
        // Present only after ANALYZE (else the statement fails); the first number of stat is
        // the table's row count.
        query.prepare(
            QStringLiteral("SELECT stat FROM sqlite_stat1 WHERE tbl = ? ORDER BY idx IS NOT NULL LIMIT 1"));
        query.addBindValue(m_table);
    }
    if (!query.exec() || !query.next())
        return -1;
    bool ok = false;
    const qint64 rows = m_connection.driver == OvDatabaseDriver::postgres
        ? qint64(query.value(0).toDouble(&ok))
        : query.value(0).toString().section(u' ', 0, 0).toLongLong(&ok);
    return ok && rows >= 0 ? rows : -1;
}

void OvDatabaseWorker::connectJob()
{
    QString error;
    if (!openConnection(error)) {
        m_sink->disconnected(error);
        return;
    }
    const bool first = !m_schemaKnown;
    bool tableMissing = false;
    if (!readSchema(error, tableMissing)) {
        closeConnection();
        if (tableMissing)
            m_sink->openFailed(error);
        else
            m_sink->disconnected(error);
        return;
    }
    m_sql = std::make_unique<OvDatabaseSql>(
        m_schema, m_db.driver(), m_connection.driver == OvDatabaseDriver::postgres);
    {
        std::lock_guard lock(m_mutex);
        m_connected = true;
    }
    if (first)
        m_sink->opened(m_schema, estimatedRows());
    else
        m_sink->reconnected();
}

OvDatabaseWorker::Failure OvDatabaseWorker::classifyFailure()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stop)
            return Failure::dropped;
    }
    // The connection comes first: a statement that was interrupted while the server went away
    // must still report the loss, or the worker would carry on as if connected. PostgreSQL
    // says it is going away (class 08, 57P01..57P03) before libpq has seen the socket close.
    QString why;
    const bool serverLeaving = m_connection.driver == OvDatabaseDriver::postgres
        && (m_errorCode.startsWith(QLatin1String("08")) || m_errorCode == QLatin1String("57P01")
            || m_errorCode == QLatin1String("57P02") || m_errorCode == QLatin1String("57P03"));
    // Every answer of the server carries a SQLSTATE. A failure without one is libpq's own: it
    // could not send or read, and it does not always mark the connection bad at once (a write
    // into a socket the server has just closed). A trivial statement tells: a live connection
    // answers it.
    const bool gone = connectionGone(why);
    const bool noAnswer = !gone && m_connection.driver == OvDatabaseDriver::postgres && m_errorCode.isEmpty()
        && !serverAnswers();
    if (gone || serverLeaving || noAnswer) {
        if (why.isEmpty())
            why = QCoreApplication::translate("OvDatabase", "The server ended the connection.");
        closeConnection();
        m_sink->disconnected(m_error.isEmpty() ? why : why + u' ' + m_error);
        return Failure::lost;
    }
    // A cancel meant for a statement that had just ended can reach the next one (PostgreSQL
    // SQLSTATE 57014): that statement is dropped like an interrupted one and asked for again.
    std::lock_guard lock(m_mutex);
    if (m_interrupted || m_errorCode == QLatin1String("57014"))
        return Failure::dropped;
    return Failure::statement;
}

void OvDatabaseWorker::requeue(const OvDbBackgroundJob &job)
{
    std::lock_guard lock(m_mutex);
    if (!m_stop && m_live.contains(job.generation))
        m_background.push_front(job);
}

// ---- statements ---------------------------------------------------------------------------------

bool OvDatabaseWorker::exec(const OvDbStatement &statement, QSqlQuery *&query)
{
    m_errorCode.clear();
    QSqlError error;
    if (ovExecCached(m_db, m_prepared, statement, query, error))
        return true;
    m_error = error.text().trimmed();
    m_errorCode = error.nativeErrorCode();
    return false;
}

bool OvDatabaseWorker::readRows(const OvDbViewDef &viewDef, const QList<int> &columns,
    const OvDbTuple &anchor, int anchorPosition, int skip, int take, QList<QVariantList> &rows)
{
    auto collect = [&](QSqlQuery *query) {
        int got = 0;
        while (query->next()) {
            QVariantList row;
            row.reserve(columns.size());
            for (int c = 0; c < columns.size(); ++c)
                row << query->value(c);
            rows << row;
            ++got;
        }
        // Every statement is finished at once: an open read keeps SQLite from committing
        // a write and from clearing an interrupt.
        query->finish();
        return got;
    };
    QSqlQuery *query = nullptr;
    if (anchorPosition < 0) {
        if (!exec(m_sql->offsetPage(viewDef, columns, take, skip), query))
            return false;
        collect(query);
        return true;
    }
    for (const OvDbStatement &branch : m_sql->seekBranches(viewDef, anchor)) {
        if (take <= 0)
            break;
        if (!exec(m_sql->branchPage(
                      viewDef, columns, branch, take, skip, skip >= OvDatabaseSql::kKeysFirstSkip),
                query))
            return false;
        const int got = collect(query);
        if (got > 0) {
            // The branch had more than `skip` rows: the skip is used up here.
            skip = 0;
            take -= got;
            continue;
        }
        if (skip > 0) {
            // An empty answer: the whole branch lies within the skip; learn how much of it.
            if (!exec(m_sql->branchCount(viewDef, branch, skip), query))
                return false;
            const int inBranch = query->next() ? query->value(0).toInt() : 0;
            query->finish();
            skip -= inBranch;
        }
    }
    return true;
}

int OvDatabaseWorker::orderIsIndexed(const OvDbViewDef &viewDef)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    m_errorCode.clear();
    if (!query.exec(m_sql->orderPlan(viewDef))) {
        m_error = query.lastError().text().trimmed();
        m_errorCode = query.lastError().nativeErrorCode();
        return -1;
    }
    const bool postgres = m_connection.driver == OvDatabaseDriver::postgres;
    bool sorted = false;
    while (query.next()) {
        // SQLite: "USE TEMP B-TREE FOR [RIGHT PART OF] ORDER BY"; PostgreSQL: a Sort or an
        // Incremental Sort node. Either way the database sorts instead of walking an index.
        const QString line = query.value(postgres ? 0 : query.record().count() - 1).toString();
        if (postgres ? line.contains(QStringLiteral("Sort")) : line.contains(QStringLiteral("TEMP B-TREE")))
            sorted = true;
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
            m_sink->pageFailed(job.generation, job.page, m_error);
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
    QSqlQuery *query = nullptr;
    if (job.kind == OvDbBackgroundJob::count) {
        if (!exec(m_sql->count(viewDef), query)) {
            if (classifyFailure() == Failure::dropped)
                requeue(job);
            return;
        }
        const qint64 rows = query->next() ? query->value(0).toLongLong() : 0;
        query->finish();
        m_sink->counted(job.generation, rows);
        return;
    }

    if (job.planKnown < 0) {
        job.planKnown = orderIsIndexed(viewDef);
        if (job.planKnown < 0) {
            // A plan that could not be read is not an answer: a lost connection or a drop
            // comes back to this job; otherwise the one-statement pass serves any order.
            switch (classifyFailure()) {
            case Failure::lost:
                return;
            case Failure::dropped:
                requeue(job);
                return;
            case Failure::statement:
                job.planKnown = 0;
                break;
            }
        }
    }
    if (job.planKnown == 0) {
        // No index serves the order: every step would sort the table again, so one statement
        // numbers the rows in a single sort and returns every stride-th. Pages the view waits
        // for interrupt it twice at most: after that it finishes, or positions would never come.
        constexpr int kMaxYields = 2;
        m_sink->sampled(job.generation, 0, {}, false, false); // far reads wait for this pass
        {
            std::lock_guard lock(m_mutex);
            m_runningYieldable = job.yields < kMaxYields;
            m_yieldRequested = false;
        }
        setLargeSqliteCache(true);
        const bool ran = exec(m_sql->strideSamples(viewDef, job.stride), query);
        bool yielded = false;
        {
            std::lock_guard lock(m_mutex);
            m_runningYieldable = false;
            yielded = m_yieldRequested;
        }
        if (!ran) {
            if (m_db.isOpen())
                setLargeSqliteCache(false);
            switch (classifyFailure()) {
            case Failure::lost:
                return;
            case Failure::dropped:
                if (yielded)
                    ++job.yields;
                requeue(job);
                return;
            case Failure::statement:
                m_sink->sampled(job.generation, 0, {}, true, false);
                return;
            }
        }
        QList<OvDbTuple> samples;
        const int width = int(viewDef.order(m_schema).size());
        while (query->next()) {
            OvDbTuple t;
            for (int c = 0; c < width; ++c)
                t << query->value(c);
            samples << t;
        }
        query->finish();
        setLargeSqliteCache(false);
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
            std::lock_guard lock(m_mutex);
            if (!m_stop && m_live.contains(job.generation))
                m_background.push_front(job);
            return;
        }
        QList<QVariantList> rows;
        const bool ok = job.nextIndex == 0 ? readRows(viewDef, columns, {}, -1, 0, 1, rows)
                                           : readRows(viewDef, columns, job.lastSample,
                                               (job.nextIndex - 1) * job.stride, job.stride, 1, rows);
        if (!ok) {
            flush(false);
            switch (classifyFailure()) {
            case Failure::lost:
                break;
            case Failure::dropped:
                requeue(job);
                break;
            case Failure::statement:
                m_sink->sampled(job.generation, job.nextIndex, {}, true, true);
                break;
            }
            return;
        }
        if (rows.isEmpty()) {
            flush(true);
            return;
        }
        job.lastSample = rows.front();
        ++job.nextIndex;
        batch << job.lastSample;
        if (batch.size() >= kSampleBatch)
            flush(false);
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
        m_db.rollback();
        m_sink->written(job.id, false, message);
        QString gone;
        if (connectionGone(gone)) {
            closeConnection();
            m_sink->disconnected(gone);
        }
    };
    if (!m_db.transaction()) {
        fail(m_db.lastError().text().trimmed());
        return;
    }
    const OvDbStatement statement = m_sql->update(job.column, job.value, job.keyValues);
    QSqlQuery query(m_db);
    if (!query.prepare(statement.sql)) {
        fail(query.lastError().text().trimmed());
        return;
    }
    for (qsizetype i = 0; i < statement.binds.size(); ++i)
        query.bindValue(int(i), statement.binds[i]);
    if (!query.exec()) {
        fail(query.lastError().text().trimmed());
        return;
    }
    if (query.numRowsAffected() == 0) {
        fail(QCoreApplication::translate("OvDatabase", "The row is no longer in the table."));
        return;
    }
    query.finish();
    if (!m_db.commit()) {
        fail(m_db.lastError().text().trimmed());
        return;
    }
    m_sink->written(job.id, true, QString());
}

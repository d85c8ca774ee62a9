#include "ov_database/ov_database_table.h"

#include "ov_database/private/ov_database_sql.h"
#include "ov_database/private/ov_database_worker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace {

// A lost connection is tried again by the next read no sooner than this after the last attempt
// failed (or the loss was seen), so the disconnected state always lasts that long.
constexpr qint64 kReconnectPauseMs = 1000;
// Consecutive pages read by one statement at most.
constexpr int kPagesPerRead = 8;

int clampCount(qint64 rows)
{
    return int(std::clamp<qint64>(rows, 0, INT_MAX));
}

} // namespace

class OvDatabaseTable::Private : public OvDatabaseWorker::Sink
{
public:
    struct Page
    {
        QList<QVariantList> rows;
        quint64 lastUse = 0;
        bool stale = false; // held but to be read again (after a write)
    };

    // One order and filter with what is known of it.
    struct View
    {
        quint64 generation = 0;
        OvDbViewDefPtr viewDef;
        OvDatabaseSortKeys sortKeys;
        OvDatabaseConditions conditions;
        QList<int> orderColumns; // where a row's tuple is in its values
        int count = 0;
        bool exact = false;
        bool countDone = false;
        QHash<int, Page> pages;
        QList<OvDbTuple> samples;
        bool samplesDone = false;
        int orderIndexed = -1; // whether an index serves the order; -1: not known yet
    };

    struct PendingWrite
    {
        int row = 0;
        int column = 0;
        quint64 generation = 0;
    };

    Private(
        OvDatabaseTable *q, const OvDatabaseConnection &connection, const QString &table, const Args &args);

    // Sink, called on the worker thread: each posts to the engine's thread.
    void opened(const OvDbSchema &schema, qint64 estimatedRows) override;
    void openFailed(const QString &message) override;
    void disconnected(const QString &message) override;
    void reconnected() override;
    void pageArrived(quint64 generation, int page, QList<QVariantList> rows, bool endReached) override;
    void pageFailed(quint64 generation, int page, const QString &message) override;
    void pageDropped(quint64 generation, int page) override;
    void counted(quint64 generation, qint64 rows) override;
    void sampled(
        quint64 generation, int firstIndex, QList<OvDbTuple> samples, bool done, bool indexed) override;
    void written(quint64 id, bool ok, const QString &message) override;

    template <class F> void post(F &&f)
    {
        QMetaObject::invokeMethod(q, std::forward<F>(f), Qt::QueuedConnection);
    }

    void onOpened(const OvDbSchema &schema, qint64 estimatedRows);
    void onPage(quint64 generation, int page, QList<QVariantList> rows, bool endReached);
    void onCounted(quint64 generation, qint64 rows);
    void onSampled(quint64 generation, int firstIndex, QList<OvDbTuple> samples, bool done, bool indexed);
    void onWritten(quint64 id, bool ok, const QString &message);
    void onConnectionState(ConnectionState state, const QString &message);

    View *viewOf(quint64 generation);
    std::unique_ptr<View> makeView(const OvDatabaseSortKeys &keys, const OvDatabaseConditions &conditions);
    bool resolve(
        const OvDatabaseSortKeys &keys, const OvDatabaseConditions &conditions, OvDbViewDef &viewDef);
    // Reads `next` while the current view stays; it replaces the current one at its first page.
    void beginView(std::unique_ptr<View> next);
    void switchToPending();
    void publishLiveGenerations();
    void addBackgroundJobs(const View &view);
    void scheduleSubmit();
    void submitPageJobs();
    OvDbPageJob pageJob(const View &view, int page, int pageCount) const;
    void storePage(View &view, int page, QList<QVariantList> rows);
    void evict(View &view);
    void setCount(int count, bool exact);
    const QVariantList *heldRow(int row) const;

    OvDatabaseTable *const q;
    const Args args;
    const OvDatabaseConnection connection; // for readSnapshot()
    OvDatabaseWorker worker;
    OvDbSchema schema;
    bool schemaKnown = false;
    ConnectionState state = ConnectionState::opening;
    QString error;
    std::unique_ptr<View> current;
    std::unique_ptr<View> pending;
    quint64 nextGeneration = 1;
    OvDatabaseSortKeys wantedSortKeys; // before opening
    OvDatabaseConditions wantedConditions;
    int windowFirst = -1;
    int windowLast = -1;
    int direction = 1;
    QSet<int> missing; // pages asked for through value() outside the window
    quint64 useClock = 0;
    bool submitQueued = false;
    QElapsedTimer lastConnectFailure; // invalid: none since the last connection
    quint64 nextWriteId = 1;
    QHash<quint64, PendingWrite> writes;
};

OvDatabaseTable::Private::Private(
    OvDatabaseTable *q, const OvDatabaseConnection &connection, const QString &table, const Args &given)
    : q(q)
    , args{given.keyColumns, qMax(1, given.pageRows), qMax(1, given.cachePages), qMax(0, given.prefetchPages),
          qMax(1, given.sampleStride)}
    , connection(connection)
    , worker(connection, table, given.keyColumns, this)
{
}

// ---- from the worker thread ---------------------------------------------------------------------

void OvDatabaseTable::Private::opened(const OvDbSchema &s, qint64 estimatedRows)
{
    post([this, s, estimatedRows] { onOpened(s, estimatedRows); });
}

void OvDatabaseTable::Private::openFailed(const QString &message)
{
    post([this, message] { onConnectionState(ConnectionState::failed, message); });
}

void OvDatabaseTable::Private::disconnected(const QString &message)
{
    post([this, message] { onConnectionState(ConnectionState::disconnected, message); });
}

void OvDatabaseTable::Private::reconnected()
{
    post([this] { onConnectionState(ConnectionState::connected, QString()); });
}

void OvDatabaseTable::Private::pageArrived(
    quint64 generation, int page, QList<QVariantList> rows, bool endReached)
{
    post([this, generation, page, rows = std::move(rows), endReached]() mutable {
        onPage(generation, page, std::move(rows), endReached);
    });
}

void OvDatabaseTable::Private::pageFailed(quint64 generation, int page, const QString &message)
{
    post([this, message] {
        error = message;
        emit q->statusChanged();
    });
}

void OvDatabaseTable::Private::pageDropped(quint64, int)
{
    // Still wanted (in the window, or asked for through value()): it goes out again.
    post([this] { scheduleSubmit(); });
}

void OvDatabaseTable::Private::counted(quint64 generation, qint64 rows)
{
    post([this, generation, rows] { onCounted(generation, rows); });
}

void OvDatabaseTable::Private::sampled(
    quint64 generation, int firstIndex, QList<OvDbTuple> samples, bool done, bool indexed)
{
    post([this, generation, firstIndex, samples = std::move(samples), done, indexed]() mutable {
        onSampled(generation, firstIndex, std::move(samples), done, indexed);
    });
}

void OvDatabaseTable::Private::written(quint64 id, bool ok, const QString &message)
{
    post([this, id, ok, message] { onWritten(id, ok, message); });
}

// ---- views --------------------------------------------------------------------------------------

OvDatabaseTable::Private::View *OvDatabaseTable::Private::viewOf(quint64 generation)
{
    if (current && current->generation == generation)
        return current.get();
    if (pending && pending->generation == generation)
        return pending.get();
    return nullptr;
}

bool OvDatabaseTable::Private::resolve(
    const OvDatabaseSortKeys &keys, const OvDatabaseConditions &conditions, OvDbViewDef &viewDef)
{
    for (const OvDatabaseSortKey &key : keys) {
        const int column = schema.indexOf(key.column);
        if (column < 0) {
            error = QCoreApplication::translate("OvDatabase", "There is no column \"%1\" to sort by.")
                        .arg(key.column.left(200));
            return false;
        }
        // A column named twice sorts by its first mention only.
        if (std::none_of(viewDef.sortKeys.begin(), viewDef.sortKeys.end(),
                [column](const OvDbSortKey &k) { return k.column == column; }))
            viewDef.sortKeys.append({column, key.descending});
    }
    for (const OvDatabaseCondition &c : conditions) {
        const int column = schema.indexOf(c.column);
        if (column < 0) {
            error = QCoreApplication::translate("OvDatabase", "There is no column \"%1\" to filter by.")
                        .arg(c.column.left(200));
            return false;
        }
        if (c.op < OvDatabaseCondition::equals || c.op > OvDatabaseCondition::isEmpty) {
            error = QCoreApplication::translate("OvDatabase", "Unknown filter operator.");
            return false;
        }
        viewDef.conditions.append({column, c.op, c.value, c.value2});
    }
    return true;
}

std::unique_ptr<OvDatabaseTable::Private::View> OvDatabaseTable::Private::makeView(
    const OvDatabaseSortKeys &keys, const OvDatabaseConditions &conditions)
{
    auto viewDef = std::make_shared<OvDbViewDef>();
    if (!resolve(keys, conditions, *viewDef))
        return nullptr;
    auto view = std::make_unique<View>();
    view->generation = nextGeneration++;
    for (const OvDbSortKey &k : viewDef->order(schema))
        view->orderColumns << k.column;
    view->viewDef = std::move(viewDef);
    view->sortKeys = keys;
    view->conditions = conditions;
    return view;
}

void OvDatabaseTable::Private::publishLiveGenerations()
{
    QSet<quint64> live;
    if (current)
        live.insert(current->generation);
    if (pending)
        live.insert(pending->generation);
    worker.setLiveGenerations(live);
}

void OvDatabaseTable::Private::addBackgroundJobs(const View &view)
{
    if (!view.countDone)
        worker.addBackgroundJob({OvDbBackgroundJob::count, view.generation, view.viewDef});
    if (!view.samplesDone) {
        OvDbBackgroundJob sample{OvDbBackgroundJob::sample, view.generation, view.viewDef, args.sampleStride};
        sample.nextIndex = int(view.samples.size());
        if (!view.samples.isEmpty())
            sample.lastSample = view.samples.back();
        worker.addBackgroundJob(sample);
    }
}

void OvDatabaseTable::Private::beginView(std::unique_ptr<View> next)
{
    if (current) {
        // Until the count of the new filter arrives, the old count stands in.
        next->count = current->count;
        const bool sameFilter = next->conditions.size() == current->conditions.size()
            && std::equal(next->conditions.begin(), next->conditions.end(), current->conditions.begin(),
                [](const OvDatabaseCondition &a, const OvDatabaseCondition &b) {
                    return a.column == b.column && a.op == b.op && a.value == b.value && a.value2 == b.value2;
                });
        if (sameFilter && current->countDone) {
            next->exact = current->exact;
            next->countDone = true;
        }
    }
    pending = std::move(next); // an older pending view goes, and with it its queries
    publishLiveGenerations();
    // The first page before the background work: an idle worker takes what comes first.
    submitPageJobs();
    addBackgroundJobs(*pending);
    emit q->statusChanged();
}

void OvDatabaseTable::Private::switchToPending()
{
    current = std::move(pending);
    publishLiveGenerations();
    missing.clear();
    emit q->rowsReset();
    emit q->statusChanged();
    submitPageJobs();
}

void OvDatabaseTable::Private::onOpened(const OvDbSchema &s, qint64 estimatedRows)
{
    schema = s;
    schemaKnown = true;
    state = ConnectionState::connected;
    error.clear();
    current = makeView(wantedSortKeys, wantedConditions);
    if (!current) // a name that is not a column: show the table as it is
        current = makeView({}, {});
    current->count = clampCount(qMax<qint64>(estimatedRows, 0));
    publishLiveGenerations();
    missing.insert(0); // the first page is read whether a view asks or not: it tells the count
    submitPageJobs();
    addBackgroundJobs(*current);
    emit q->opened();
    emit q->rowsReset();
    emit q->statusChanged();
}

void OvDatabaseTable::Private::onConnectionState(ConnectionState s, const QString &message)
{
    state = s;
    if (!message.isEmpty())
        error = message;
    if (s == ConnectionState::disconnected)
        lastConnectFailure.start();
    else if (s == ConnectionState::connected)
        lastConnectFailure.invalidate();
    if (s == ConnectionState::connected) {
        // Queries of the views that were lost with the connection are asked for again.
        submitPageJobs();
        if (current)
            addBackgroundJobs(*current);
        if (pending)
            addBackgroundJobs(*pending);
    }
    emit q->statusChanged();
}

void OvDatabaseTable::Private::setCount(int count, bool exact)
{
    const int old = current->count;
    const bool wasExact = current->exact;
    current->count = count;
    current->exact = exact;
    if (old == count && wasExact == exact)
        return;
    emit q->rowCountChanged(old, count, exact);
    // A window that lay past the old end may be readable now.
    scheduleSubmit();
}

void OvDatabaseTable::Private::onPage(quint64 generation, int page, QList<QVariantList> rows, bool endReached)
{
    View *view = viewOf(generation);
    if (!view)
        return; // an order or filter that was given up
    const int first = page * args.pageRows;
    const int got = int(rows.size());
    // What reading saw corrects the count: the end of the order, or rows past the estimate.
    int count = view->count;
    bool exact = view->exact;
    if (endReached && got > 0) {
        count = first + got;
        exact = true;
    } else if (endReached) {
        count = qMin(count, first); // the end lies at or before this page; where, a count tells
    } else if (first + got > count) {
        count = first + got;
    }
    // A read of several pages is held page by page.
    for (int at = 0, p = page; at < got; at += args.pageRows, ++p)
        storePage(*view, p, rows.mid(at, args.pageRows));
    if (view == pending.get()) {
        view->count = count;
        view->exact = exact;
        if (page == 0)
            switchToPending();
        return;
    }
    setCount(count, exact); // before the rows, so the range holds them
    emit q->statusChanged();
    if (got > 0)
        emit q->rowsArrived(first, first + got - 1);
}

void OvDatabaseTable::Private::onCounted(quint64 generation, qint64 rows)
{
    View *view = viewOf(generation);
    if (!view)
        return;
    view->countDone = true;
    if (view == current.get()) {
        setCount(clampCount(rows), true);
    } else {
        view->count = clampCount(rows);
        view->exact = true;
    }
    emit q->statusChanged();
}

void OvDatabaseTable::Private::onSampled(
    quint64 generation, int firstIndex, QList<OvDbTuple> samples, bool done, bool indexed)
{
    View *view = viewOf(generation);
    if (!view)
        return;
    auto waiting = [view] { return view->orderIndexed == 0 && !view->samplesDone; };
    const bool wasWaiting = waiting();
    if (firstIndex <= view->samples.size()) {
        view->samples.resize(firstIndex);
        view->samples += samples;
    }
    view->samplesDone = done;
    view->orderIndexed = indexed ? 1 : 0;
    // Far reads wait for an unindexed pass; whatever ends the wait (the pass done, or a plan
    // read again after a reconnect that finds an index) sends them.
    if (wasWaiting && !waiting())
        submitPageJobs();
    emit q->statusChanged();
}

void OvDatabaseTable::Private::onWritten(quint64 id, bool ok, const QString &message)
{
    const PendingWrite w = writes.take(id);
    if (ok && current && current->generation == w.generation) {
        const bool ordersOrFilters = current->orderColumns.contains(w.column)
            || std::any_of(current->viewDef->conditions.begin(), current->viewDef->conditions.end(),
                [&](const OvDbCondition &c) { return c.column == w.column; });
        if (ordersOrFilters && !pending) {
            // The row may move or leave: read the same order and filter afresh.
            if (auto again = makeView(current->sortKeys, current->conditions)) {
                beginView(std::move(again));
                pending->countDone = false;
                pending->exact = false;
                addBackgroundJobs(*pending);
            }
        } else {
            const int page = w.row / args.pageRows;
            if (auto it = current->pages.find(page); it != current->pages.end())
                it->stale = true;
            missing.insert(page);
            submitPageJobs();
        }
    } else if (!ok) {
        error = message;
    }
    emit q->valueWritten(w.row, w.column, ok, message);
    emit q->statusChanged();
}

// ---- pages --------------------------------------------------------------------------------------

void OvDatabaseTable::Private::storePage(View &view, int page, QList<QVariantList> rows)
{
    Page &p = view.pages[page];
    p.rows = std::move(rows);
    p.lastUse = ++useClock;
    p.stale = false;
    if (&view == current.get())
        missing.remove(page);
    evict(view);
}

void OvDatabaseTable::Private::evict(View &view)
{
    const int firstKept = windowFirst < 0 ? 0 : windowFirst / args.pageRows - args.prefetchPages;
    const int lastKept = windowLast < 0 ? 0 : windowLast / args.pageRows + args.prefetchPages;
    const int budget = qMax(args.cachePages, lastKept - firstKept + 1);
    while (view.pages.size() > budget) {
        auto oldest = view.pages.end();
        for (auto it = view.pages.begin(); it != view.pages.end(); ++it) {
            if (it.key() >= firstKept && it.key() <= lastKept)
                continue; // the window and its margins stay
            if (oldest == view.pages.end() || it->lastUse < oldest->lastUse)
                oldest = it;
        }
        if (oldest == view.pages.end())
            return;
        view.pages.erase(oldest);
    }
}

OvDbPageJob OvDatabaseTable::Private::pageJob(const View &view, int page, int pageCount) const
{
    OvDbPageJob job{
        view.generation, view.viewDef, page, pageCount, page * args.pageRows, pageCount * args.pageRows};
    int bestSkip = job.first; // from the start with OFFSET
    if (!view.samples.isEmpty()) {
        const int index = int(qMin<qint64>(job.first / args.sampleStride, view.samples.size() - 1));
        const int skip = job.first - index * args.sampleStride;
        if (skip < bestSkip) {
            bestSkip = skip;
            job.anchor = view.samples[index];
            job.anchorPosition = index * args.sampleStride;
        }
    }
    // The last row of the page above, when held, is one row away.
    if (auto above = view.pages.constFind(page - 1);
        above != view.pages.cend() && !above->stale && above->rows.size() == args.pageRows && bestSkip > 1) {
        const QVariantList &row = above->rows.back();
        job.anchor.clear();
        for (const int c : view.orderColumns)
            job.anchor << row.value(c);
        job.anchorPosition = job.first - 1;
    }
    return job;
}

void OvDatabaseTable::Private::scheduleSubmit()
{
    if (submitQueued)
        return;
    submitQueued = true;
    QTimer::singleShot(0, q, [this] {
        submitQueued = false;
        submitPageJobs();
    });
}

void OvDatabaseTable::Private::submitPageJobs()
{
    if (!current)
        return;
    QList<OvDbPageJob> jobs;
    auto needed = [this](const View &view, int page) {
        if (page < 0)
            return false;
        if (auto it = view.pages.constFind(page); it != view.pages.cend() && !it->stale)
            return false;
        return !worker.isPageRunning(view.generation, page);
    };
    if (pending && needed(*pending, 0))
        jobs << pageJob(*pending, 0, 1);

    const int pageRows = args.pageRows;
    const int lastPage = current->count > 0 ? (current->count - 1) / pageRows : 0;
    QList<int> pages;
    int firstWanted = -1;
    if (windowFirst >= 0) {
        const int firstPage = qMin(windowFirst / pageRows, lastPage);
        const int endPage = qMin(windowLast / pageRows, lastPage);
        firstWanted = firstPage;
        for (int p = firstPage; p <= endPage; ++p)
            pages << p;
        for (int i = 1; i <= args.prefetchPages; ++i) {
            const int p = direction >= 0 ? endPage + i : firstPage - i;
            if (p <= lastPage)
                pages << p;
        }
    }
    for (const int p : std::as_const(missing))
        if (p <= lastPage)
            pages << p;
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());

    // Consecutive pages are read by one statement: where the database sorts or skips to reach
    // them, it does so once.
    // Without an index every far read sorts the table, as the sampling pass does once for all:
    // reads far from any held row or sample wait for the pass instead of sorting again.
    auto waitsForSamples = [this](int page) {
        if (current->orderIndexed != 0 || current->samplesDone)
            return false;
        const OvDbPageJob job = pageJob(*current, page, 1);
        return job.first - qMax(0, job.anchorPosition) >= OvDatabaseSql::kKeysFirstSkip;
    };
    QList<OvDbPageJob> runs;
    for (const int p : std::as_const(pages)) {
        if (!needed(*current, p) || waitsForSamples(p))
            continue;
        if (!runs.isEmpty() && runs.back().page + runs.back().pageCount == p
            && runs.back().pageCount < kPagesPerRead)
            runs.back() = pageJob(*current, runs.back().page, runs.back().pageCount + 1);
        else
            runs << pageJob(*current, p, 1);
    }
    // The run holding the top of the window first, then the nearest ones.
    std::stable_sort(runs.begin(), runs.end(), [firstWanted](const OvDbPageJob &a, const OvDbPageJob &b) {
        auto distance = [firstWanted](const OvDbPageJob &j) {
            if (firstWanted >= j.page && firstWanted < j.page + j.pageCount)
                return 0;
            return j.page > firstWanted ? j.page - firstWanted : firstWanted - (j.page + j.pageCount - 1);
        };
        return distance(a) < distance(b);
    });
    jobs += runs;

    if (state == ConnectionState::disconnected && !jobs.isEmpty()
        && (!lastConnectFailure.isValid() || lastConnectFailure.elapsed() >= kReconnectPauseMs)) {
        state = ConnectionState::opening;
        worker.requestConnect();
        emit q->statusChanged();
    }
    worker.setPageJobs(std::move(jobs));
}

const QVariantList *OvDatabaseTable::Private::heldRow(int row) const
{
    if (!current || row < 0)
        return nullptr;
    const auto it = current->pages.constFind(row / args.pageRows);
    if (it == current->pages.cend())
        return nullptr;
    const int index = row % args.pageRows;
    return index < it->rows.size() ? &it->rows[index] : nullptr;
}

// ---- public -------------------------------------------------------------------------------------

OvDatabaseTable::OvDatabaseTable(
    const OvDatabaseConnection &connection, const QString &table, const Args &args, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this, connection, table, args))
{
    d->worker.start();
}

OvDatabaseTable::~OvDatabaseTable()
{
    // Nothing is posted after this; what was posted dies with the QObject.
    d->worker.stop();
}

QList<OvDatabaseTable::Column> OvDatabaseTable::columns() const
{
    QList<Column> columns;
    for (int i = 0; i < d->schema.visibleCount; ++i)
        columns.append({d->schema.columns[i].name, d->schema.columns[i].type, d->schema.keys.contains(i)});
    return columns;
}

int OvDatabaseTable::rowCount() const
{
    return d->current ? d->current->count : 0;
}

bool OvDatabaseTable::isRowCountExact() const
{
    return d->current && d->current->exact;
}

bool OvDatabaseTable::isRowLoaded(int row) const
{
    return d->heldRow(row) != nullptr;
}

QVariant OvDatabaseTable::value(int row, int column) const
{
    if (column < 0 || column >= d->schema.visibleCount || row < 0 || row >= rowCount())
        return {};
    if (const QVariantList *values = d->heldRow(row)) {
        d->current->pages[row / d->args.pageRows].lastUse = ++d->useClock;
        return values->value(column);
    }
    d->missing.insert(row / d->args.pageRows);
    d->scheduleSubmit();
    return {};
}

std::shared_ptr<const OvDbReadSnapshot> OvDatabaseTable::readSnapshot() const
{
    if (!d->schemaKnown || !d->current)
        return nullptr;
    // The order on screen: a new one being read (pending) is not shown yet.
    return std::make_shared<const OvDbReadSnapshot>(
        OvDbReadSnapshot{d->connection, d->schema, d->current->viewDef});
}

QVariantList OvDatabaseTable::keyOf(int row) const
{
    const QVariantList *values = d->heldRow(row);
    if (!values)
        return {};
    QVariantList key;
    for (const int k : d->schema.keys)
        key << values->value(k);
    return key;
}

void OvDatabaseTable::requestRows(int first, int last)
{
    if (first > last)
        std::swap(first, last);
    first = qMax(0, first);
    last = qMax(first, last);
    if (d->windowFirst >= 0 && first != d->windowFirst)
        d->direction = first > d->windowFirst ? 1 : -1;
    d->windowFirst = first;
    d->windowLast = last;
    if (d->current)
        for (int p = first / d->args.pageRows; p <= last / d->args.pageRows; ++p)
            if (auto it = d->current->pages.find(p); it != d->current->pages.end())
                it->lastUse = ++d->useClock;
    d->submitPageJobs();
}

bool OvDatabaseTable::setSortKeys(const OvDatabaseSortKeys &keys)
{
    if (!d->schemaKnown) {
        d->wantedSortKeys = keys;
        return true;
    }
    const Private::View *base = d->pending ? d->pending.get() : d->current.get();
    auto next = d->makeView(keys, base ? base->conditions : OvDatabaseConditions{});
    if (!next)
        return false;
    d->beginView(std::move(next));
    return true;
}

OvDatabaseSortKeys OvDatabaseTable::sortKeys() const
{
    if (!d->schemaKnown)
        return d->wantedSortKeys;
    const Private::View *view = d->pending ? d->pending.get() : d->current.get();
    return view ? view->sortKeys : OvDatabaseSortKeys{};
}

bool OvDatabaseTable::setConditions(const OvDatabaseConditions &conditions)
{
    if (!d->schemaKnown) {
        d->wantedConditions = conditions;
        return true;
    }
    const Private::View *base = d->pending ? d->pending.get() : d->current.get();
    auto next = d->makeView(base ? base->sortKeys : OvDatabaseSortKeys{}, conditions);
    if (!next)
        return false;
    d->beginView(std::move(next));
    return true;
}

OvDatabaseConditions OvDatabaseTable::conditions() const
{
    if (!d->schemaKnown)
        return d->wantedConditions;
    const Private::View *view = d->pending ? d->pending.get() : d->current.get();
    return view ? view->conditions : OvDatabaseConditions{};
}

bool OvDatabaseTable::setValue(int row, int column, const QVariant &value)
{
    if (d->state != ConnectionState::connected) {
        d->error = QCoreApplication::translate("OvDatabase", "Not connected to the database.");
        return false;
    }
    if (column < 0 || column >= d->schema.visibleCount) {
        d->error = QCoreApplication::translate("OvDatabase", "There is no column %1.").arg(column);
        return false;
    }
    const QVariantList key = keyOf(row);
    if (key.isEmpty()) {
        d->error = QCoreApplication::translate("OvDatabase", "Row %1 is not loaded.").arg(row);
        return false;
    }
    const quint64 id = d->nextWriteId++;
    d->writes.insert(id, {row, column, d->current->generation});
    d->worker.addWriteJob({id, column, value, key});
    emit statusChanged();
    return true;
}

void OvDatabaseTable::reconnect()
{
    d->state = ConnectionState::opening;
    d->worker.requestConnect();
    emit statusChanged();
}

OvDatabaseTable::Status OvDatabaseTable::status() const
{
    Status s;
    if (d->current) {
        s.pagesHeld = int(d->current->pages.size());
        for (const Private::Page &p : std::as_const(d->current->pages))
            s.rowsHeld += int(p.rows.size());
        s.positioning = d->current->samplesDone ? Positioning::sampled : Positioning::offset;
        s.sampledFraction = d->current->samplesDone ? 1.0
            : d->current->count > 0
            ? qMin(1.0, double(d->current->samples.size()) * d->args.sampleStride / d->current->count)
            : 0.0;
        s.rowCountExact = d->current->exact;
    }
    s.queriesInFlight = d->worker.jobsInFlight();
    s.connection = d->state;
    s.sortInProgress = d->pending != nullptr;
    return s;
}

QString OvDatabaseTable::errorString() const
{
    return d->error;
}

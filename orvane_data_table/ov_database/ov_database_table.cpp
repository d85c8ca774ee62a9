/*
 * Serves the rows of a database table by number out of held pages, while a worker does the reading
 * and writing. The worker's callbacks only post closures, which run later on the table object's
 * side and hand the results to the on... handlers. Two views carry the state: `current` is the
 * order and filter on screen, `pending` the one being prepared. requestRows() and value() lead to
 * page jobs, setSortKeys() and setConditions() begin a new view, and setValue() queues a write
 * whose answer comes back under its id. Until the schema is known, sort keys and conditions are
 * merely remembered.
 */
#include "ov_database/ov_database_table.h"

#include "ov_database/private/ov_database_table_p.h"
#include "ov_database/private/ov_database_values.h"

#include <QCoreApplication>

#include <algorithm>

// The limits are clamped here: a page, the cache and the sample stride are at least 1 and
// prefetching at least 0. Later code divides by `pageRows` unchecked, so a 0 must not get past
// this point.
OvDatabaseTable::Private::Private(
    OvDatabaseTable *q, const OvDatabaseConnection &connection, const QString &table, const Args &given)
    : q(q)
    , args{given.keyColumns, qMax(1, given.pageRows), qMax(1, given.cachePages), qMax(0, given.prefetchPages),
          qMax(1, given.sampleStride)}
    , connection(connection)
    , worker(connection, table, given.keyColumns, this)
{
    busyTimer.setSingleShot(true);
    QObject::connect(&busyTimer, &QTimer::timeout, q, [this] { busyRetry(); });
    QObject::connect(&refreshTimer, &QTimer::timeout, q, [this, q] {
        // A tick while something is read anyway, or while reads fail, waits for the next one.
        if (state == ConnectionState::connected && !pending && !readError)
            q->refresh();
    });
}

// ---- from the worker thread ---------------------------------------------------------------------

void OvDatabaseTable::Private::opened(const OvDbSchema &s, qint64 estimatedRows)
{
    // The closure captures copies, since it runs after this callback has returned and its
    // reference parameters may be gone.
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
    // `mutable` lets the captured rows be moved on into the handler; in a const closure the move
    // would quietly become a copy.
    post([this, generation, page, rows = std::move(rows), endReached]() mutable {
        onPage(generation, page, std::move(rows), endReached);
    });
}

void OvDatabaseTable::Private::pageFailed(quint64 generation, int page, int pageCount, const OvDbError &e)
{
    post([this, generation, page, pageCount, e] { onPageFailed(generation, page, pageCount, e); });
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

void OvDatabaseTable::Private::keyRangeRead(qint64 first, qint64 last)
{
    post([this, first, last] {
        keyRangeKnown = true;
        keyFirst = first;
        keyLast = last;
    });
}

void OvDatabaseTable::Private::sampled(
    quint64 generation, int firstIndex, QList<OvDbTuple> samples, bool done, bool indexed)
{
    post([this, generation, firstIndex, samples = std::move(samples), done, indexed]() mutable {
        onSampled(generation, firstIndex, std::move(samples), done, indexed);
    });
}

void OvDatabaseTable::Private::backgroundFailed(
    quint64 generation, OvDbBackgroundJob::Kind kind, const OvDbError &e, int indexed)
{
    post([this, generation, kind, e, indexed] { onBackgroundFailed(generation, kind, e, indexed); });
}

void OvDatabaseTable::Private::changesChecked(bool changed)
{
    post([this, changed] { onChangesChecked(changed); });
}

void OvDatabaseTable::Private::written(quint64 id, bool ok, const QString &message)
{
    post([this, id, ok, message] { onWritten(id, ok, message); });
}

// ---- public -------------------------------------------------------------------------------------

OvDatabaseTable::OvDatabaseTable(
    const OvDatabaseConnection &connection, const QString &table, const Args &args, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this, connection, table, args))
{
    // Started in the body, not by Private's constructor, so that `d` is already set when the first
    // callback is posted.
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
    // Columns from `visibleCount` on are held but not listed. A key among them therefore marks no
    // listed column as key, although keyOf() still returns its value.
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
        // A held row implies a current view and a held page, so neither is checked again. With 100
        // rows to a page, row 250 stamps page 2 with the next tick of the use clock.
        d->current->pages[row / d->args.pageRows].lastUse = ++d->useClock;
        return values->value(column);
    }
    // A miss returns an invalid QVariant at once and notes the page as wanted. Misses on several
    // rows of one page, such as 200 to 299 at 100 rows a page, add up to a single entry.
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
    // Unlike value(), this neither stamps the page as used nor asks for a missing one, so looking
    // up keys causes no reads. An empty list is how callers recognise a row that is not held.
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
    // After the swap both ends are brought to 0 or above: a request for -5 to -2 becomes row 0
    // alone. The upper end is not limited to the row count here.
    first = qMax(0, first);
    last = qMax(first, last);
    // A negative `windowFirst` means there was no window yet, so there is nothing to compare with.
    // When the first row stays the same, the earlier direction is kept.
    if (d->windowFirst >= 0 && first != d->windowFirst)
        d->direction = first > d->windowFirst ? 1 : -1;
    d->windowFirst = first;
    d->windowLast = last;
    // Held pages touching the window get a fresh use stamp even if none of their cells is read.
    // Rows 150 to 320 at 100 rows a page stamp pages 1 to 3.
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
    // Building on the pending view keeps changes made in quick succession: a filter set just
    // before this sort survives, even though its rows are not on screen yet.
    const Private::View *base = d->pending ? d->pending.get() : d->current.get();
    auto next = d->makeView(keys, base ? base->conditions : OvDatabaseConditions{});
    // makeView() gave no view for these keys, so the current and pending views stay as they were.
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
    // The sort keys come from the pending view first, so a filter set while a new order is being
    // prepared keeps that order.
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
    // A copy, because ovDbPrepareWrite() may change the value into what is sent; the caller's
    // value stays as it was.
    QVariant written = value;
    if (!ovDbPrepareWrite(
            d->schema.columns[column], written, d->connection.driver == OvDatabaseDriver::postgres, d->error))
        return false; // refused before any SQL, with the reason
    const quint64 id = d->nextWriteId++;
    // The worker's answer carries only the id, so the cell's place is kept here. The generation
    // goes with it because a row number has meaning only within the view it was taken from.
    d->writes.insert(id, {row, column, d->current->generation});
    d->worker.addWriteJob({id, column, written, key});
    emit statusChanged();
    return true;
}

void OvDatabaseTable::reconnect()
{
    // Leaving `connected` at once makes setValue() refuse and refresh() do nothing until the
    // worker reports the connection back. The pages held are not touched.
    d->state = ConnectionState::opening;
    d->worker.requestConnect();
    emit statusChanged();
}

OvDatabaseTable::ReadError OvDatabaseTable::readError() const
{
    return d->readError;
}

void OvDatabaseTable::retry()
{
    if (d->state == ConnectionState::disconnected || d->state == ConnectionState::failed) {
        reconnect();
        return;
    }
    // The waiting retry is cancelled and its delay starts over from 0, as this call does that work
    // now.
    d->busyTimer.stop();
    d->busyDelayMs = 0;
    d->busyBackground.clear();
    d->worker.setAttempt(++d->attempt);
    // Both views may hold failed reads: the one on screen and the one being prepared. Either
    // pointer can be null.
    for (Private::View *view : {d->current.get(), d->pending.get()})
        if (view)
            d->retryFailed(*view);
    d->clearReadError();
    d->submitPageJobs();
    emit statusChanged();
}

void OvDatabaseTable::refresh()
{
    if (!d->schemaKnown || !d->current || d->state != ConnectionState::connected)
        return;
    // One flag stands for however many calls arrive during a refresh, so five of them ask for one
    // more round, not five.
    if (d->refreshing()) {
        d->refreshAgain = true;
        return;
    }
    if (d->pending) {
        // A new order or filter is read afresh anyway; one that failed is asked for again.
        if (d->pending->failed)
            retry();
        return;
    }
    d->refreshRequested = true;
    // Only a check for changes is queued here; its outcome arrives through changesChecked(), and
    // no held page is dropped by this call.
    d->worker.addBackgroundJob({OvDbBackgroundJob::changes, d->current->generation, d->current->viewDef});
    emit statusChanged();
}

void OvDatabaseTable::setRefreshInterval(int milliseconds)
{
    if (milliseconds <= 0)
        d->refreshTimer.stop();
    else
        d->refreshTimer.start(milliseconds);
}

int OvDatabaseTable::refreshInterval() const
{
    return d->refreshTimer.isActive() ? d->refreshTimer.interval() : 0;
}

OvDatabaseTable::Status OvDatabaseTable::status() const
{
    Status s;
    if (d->current) {
        s.pagesHeld = int(d->current->pages.size());
        for (const Private::Page &p : std::as_const(d->current->pages))
            s.rowsHeld += int(p.rows.size());
        // Sampling that ended in failure counts as not sampled, so the status reports positioning
        // by offset.
        const bool sampled = d->current->samplesDone && !d->current->samplingFailed;
        s.positioning = sampled ? Positioning::sampled : Positioning::offset;
        // Each sample stands for `sampleStride` rows: 30 samples at a stride of 1000 in 120000
        // rows give 0.25. The cap at 1.0 is needed because the count may be an estimate that is
        // too low, and a count of 0 must not be divided by.
        s.sampledFraction = sampled ? 1.0
            : d->current->count > 0
            ? qMin(1.0, double(d->current->samples.size()) * d->args.sampleStride / d->current->count)
            : 0.0;
        s.rowCountExact = d->current->exact;
    }
    s.queriesInFlight = d->worker.jobsInFlight();
    s.connection = d->state;
    // True for a pending filter as well as a pending order; a view that merely rereads the same
    // rows is left to `refreshing`.
    s.sortInProgress = d->pending && !d->pending->refresh && !d->pending->failed;
    s.refreshing = d->refreshing();
    return s;
}

QString OvDatabaseTable::errorString() const
{
    return d->error;
}

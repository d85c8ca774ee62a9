// What the engine does when a read fails, when a lock is in the way, and when the rows in
// sight are read again for other writers.
#include "ov_database/private/ov_database_table_p.h"

#include <QCoreApplication>

namespace {

// After a lock held elsewhere: the first attempt again after this, each further one after
// twice as long, up to the cap.
constexpr int kFirstBusyDelayMs = 250;
constexpr int kMaxBusyDelayMs = 8000;

// Ranks of read errors: one that matters more is not replaced by one that matters less.
constexpr int kRankBackground = 1; // a count or sampling: the rows still show
constexpr int kRankBusy = 2; // rows wait for a lock
constexpr int kRankRows = 3; // rows could not be read

bool sameConditions(const OvDatabaseConditions &a, const OvDatabaseConditions &b)
{
    return a.size() == b.size()
        && std::equal(
            a.begin(), a.end(), b.begin(), [](const OvDatabaseCondition &x, const OvDatabaseCondition &y) {
                return x.column == y.column && x.op == y.op && x.value == y.value && x.value2 == y.value2;
            });
}

} // namespace

void OvDatabaseTable::Private::setReadError(const View &view, int rank, const QString &message, bool waiting)
{
    const bool live = (current && current->generation == readErrorGeneration)
        || (pending && pending->generation == readErrorGeneration);
    if (readError && live && readErrorRank > rank)
        return;
    // A failed new order or filter is the answer to what the user just asked for: the old
    // order's rows failing beneath it (they show on, as placeholders) do not hide it.
    const bool pendingFailureShown = readError && pending && pending->failed
        && readErrorGeneration == pending->generation && view.generation != pending->generation;
    if (pendingFailureShown && readErrorRank >= rank)
        return;
    ReadError next;
    next.message = message;
    next.waiting = waiting;
    next.actions = ReadError::retry | (view.conditions.isEmpty() ? 0u : unsigned(ReadError::clearFilter))
        | (view.sortKeys.isEmpty() ? 0u : unsigned(ReadError::cancelSort));
    readErrorGeneration = view.generation;
    readErrorRank = rank;
    const bool changed = next.message != readError.message || next.actions != readError.actions
        || next.waiting != readError.waiting;
    readError = next;
    error = message;
    if (changed)
        emit q->readErrorChanged();
}

void OvDatabaseTable::Private::refuseWantedView(const QString &message)
{
    // Reading again would be refused again: the ways out are dropping what was refused.
    readErrorGeneration = current->generation;
    readErrorRank = kRankRows;
    readError.message = message;
    readError.waiting = false;
    readError.actions = (wantedConditions.isEmpty() ? 0u : unsigned(ReadError::clearFilter))
        | (wantedSortKeys.isEmpty() ? 0u : unsigned(ReadError::cancelSort));
    error = message;
    emit q->readErrorChanged();
}

void OvDatabaseTable::Private::clearReadError()
{
    readErrorRank = 0;
    readErrorGeneration = 0;
    if (!readError)
        return;
    readError = {};
    emit q->readErrorChanged();
}

void OvDatabaseTable::Private::onPageFailed(quint64 generation, int page, int pageCount, const OvDbError &e)
{
    View *view = viewOf(generation);
    if (!view)
        return; // an order or filter that was given up
    if (e.attempt != attempt) {
        // Read before the last retry (the file may have been mended since): asked for again.
        submitPageJobs();
        return;
    }
    if (e.busy) {
        for (int p = page; p < page + pageCount; ++p)
            view->busyPages.insert(p);
        setReadError(*view, kRankBusy,
            QCoreApplication::translate(
                "OvDatabase", "Another connection holds a lock on the table (%1). Trying again…")
                .arg(e.text),
            true);
        scheduleBusyRetry();
        emit q->statusChanged();
        return;
    }
    for (int p = page; p < page + pageCount; ++p)
        view->failedPages.insert(p);
    const char *what = QT_TRANSLATE_NOOP("OvDatabase", "The rows could not be read: %1");
    if (view == pending.get()) {
        // The old order stays on screen; the new one is not asked for again until retry().
        view->failed = true;
        if (view->refresh)
            what = QT_TRANSLATE_NOOP("OvDatabase", "The rows could not be read again: %1");
        else if (current && !sameConditions(view->conditions, current->conditions))
            what = QT_TRANSLATE_NOOP("OvDatabase", "The filter could not be applied: %1");
        else
            what = QT_TRANSLATE_NOOP("OvDatabase", "The rows could not be sorted: %1");
    }
    setReadError(*view, kRankRows, QCoreApplication::translate("OvDatabase", what).arg(e.text), false);
    emit q->statusChanged();
}

void OvDatabaseTable::Private::onBackgroundFailed(
    quint64 generation, OvDbBackgroundJob::Kind kind, const OvDbError &e, int indexed)
{
    View *view = viewOf(generation);
    if (!view)
        return;
    if (indexed >= 0)
        view->orderIndexed = indexed;
    if (e.attempt != attempt) {
        addBackgroundJobs(*view); // began before the last retry: runs again (once per kind)
        return;
    }
    if (e.busy) {
        // The count stays an estimate and positions stay OFFSET reads for a moment; far reads
        // do not wait for sampling that waits itself.
        busyBackground.append({generation, kind});
        if (kind == OvDbBackgroundJob::sample) {
            view->samplingWaits = true;
            submitPageJobs();
        }
        scheduleBusyRetry();
        emit q->statusChanged();
        return;
    }
    if (kind == OvDbBackgroundJob::count) {
        view->countFailed = true;
        setReadError(*view, kRankBackground,
            QCoreApplication::translate("OvDatabase", "The rows could not be counted: %1").arg(e.text),
            false);
    } else if (kind == OvDbBackgroundJob::sample) {
        // Positions past the last sample stay OFFSET reads; nothing waits for the pass.
        view->samplingFailed = true;
        submitPageJobs();
        setReadError(*view, kRankBackground,
            QCoreApplication::translate("OvDatabase", "Positions in the order could not be sampled: %1")
                .arg(e.text),
            false);
    }
    emit q->statusChanged();
}

void OvDatabaseTable::Private::scheduleBusyRetry()
{
    if (busyTimer.isActive())
        return; // one attempt per step, however many reads met the lock
    busyDelayMs = busyDelayMs == 0 ? kFirstBusyDelayMs : qMin(busyDelayMs * 2, kMaxBusyDelayMs);
    busyTimer.start(busyDelayMs);
}

void OvDatabaseTable::Private::busyRetry()
{
    for (View *view : {current.get(), pending.get()})
        if (view)
            view->busyPages.clear();
    const auto jobs = std::exchange(busyBackground, {});
    for (const auto &[generation, kind] : jobs) {
        View *view = viewOf(generation);
        if (!view)
            continue;
        if (kind == OvDbBackgroundJob::count) {
            worker.addBackgroundJob({OvDbBackgroundJob::count, generation, view->viewDef});
        } else if (kind == OvDbBackgroundJob::sample) {
            OvDbBackgroundJob sample{OvDbBackgroundJob::sample, generation, view->viewDef, args.sampleStride};
            sample.nextIndex = int(view->samples.size());
            if (!view->samples.isEmpty())
                sample.lastSample = view->samples.back();
            worker.addBackgroundJob(sample);
        }
    }
    submitPageJobs();
    emit q->statusChanged();
}

void OvDatabaseTable::Private::busyCleared()
{
    if (busyDelayMs == 0 && !readError.waiting)
        return;
    if (!busyTimer.isActive())
        busyDelayMs = 0; // the next lock starts the back-off afresh
    if (readError.waiting)
        clearReadError();
}

void OvDatabaseTable::Private::retryFailed(View &view)
{
    view.failedPages.clear();
    view.busyPages.clear();
    view.failed = false;
    view.samplingWaits = false;
    view.countFailed = false;
    if (view.samplingFailed) {
        view.samplingFailed = false;
        view.samplesDone = false;
    }
    addBackgroundJobs(view);
}

void OvDatabaseTable::Private::onChangesChecked(bool changed)
{
    refreshRequested = false;
    if (changed && current && !pending && state == ConnectionState::connected)
        startRefresh();
    emit q->statusChanged();
    checkAgainIfAsked();
}

void OvDatabaseTable::Private::checkAgainIfAsked()
{
    if (!refreshAgain || refreshing())
        return;
    refreshAgain = false;
    q->refresh();
}

void OvDatabaseTable::Private::startRefresh()
{
    auto next = makeView(current->sortKeys, current->conditions);
    if (!next)
        return;
    next->refresh = true;
    beginView(std::move(next));
}

#include "ov_database/private/ov_database_table_p.h"

#include "ov_database/private/ov_database_sql.h"
#include "ov_database/private/ov_database_values.h"

#include <QCoreApplication>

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
        OvDbCondition resolved{column, c.op, c.value, c.value2};
        if (!ovDbPrepareCondition(
                schema.columns[column], resolved, connection.driver == OvDatabaseDriver::postgres, error))
            return false;
        viewDef.conditions.append(resolved);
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
    view->keyOrder = viewDef->sortKeys.isEmpty() && viewDef->conditions.isEmpty() && schema.keys.size() == 1;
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
    // What failed in an order or filter that is given up no longer matters.
    if (readError && !live.contains(readErrorGeneration))
        clearReadError();
    busyBackground.removeIf([&](const auto &job) { return !live.contains(job.first); });
}

void OvDatabaseTable::Private::addBackgroundJobs(const View &view)
{
    // Sampling first: its first steps go before the count (which may take as long as a scan of
    // the table), then it lets the count through and goes on.
    if (!view.samplesDone && !view.samplingFailed) {
        OvDbBackgroundJob sample{OvDbBackgroundJob::sample, view.generation, view.viewDef, args.sampleStride};
        sample.nextIndex = int(view.samples.size());
        if (!view.samples.isEmpty())
            sample.lastSample = view.samples.back();
        worker.addBackgroundJob(sample);
    }
    if (!view.countDone && !view.countFailed)
        worker.addBackgroundJob({OvDbBackgroundJob::count, view.generation, view.viewDef});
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
        if (sameFilter && current->countDone && !next->refresh) {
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
    const int oldCount = current ? current->count : 0;
    const bool oldExact = current && current->exact;
    const bool refresh = pending->refresh;
    current = std::move(pending);
    publishLiveGenerations();
    missing.clear();
    if (!refresh) {
        emit q->rowsReset();
    } else {
        // The same order read again: the rows in sight have their new values, and the count
        // moves at the end, as when a read corrects it; nothing is laid out afresh, so an open
        // edit field and the first row in sight stay.
        if (oldCount != current->count || oldExact != current->exact)
            emit q->rowCountChanged(oldCount, current->count, current->exact);
        for (const int page : windowPages(*current)) {
            const auto it = current->pages.constFind(page);
            if (it != current->pages.cend() && !it->rows.isEmpty())
                emit q->rowsArrived(page * args.pageRows, page * args.pageRows + int(it->rows.size()) - 1);
        }
    }
    emit q->statusChanged();
    submitPageJobs();
    if (refresh)
        checkAgainIfAsked();
}

QList<int> OvDatabaseTable::Private::windowPages(const View &view) const
{
    if (windowFirst < 0)
        return {0};
    const int lastPage = view.count > 0 ? (view.count - 1) / args.pageRows : 0;
    QList<int> pages;
    for (int p = qMin(windowFirst / args.pageRows, lastPage); p <= qMin(windowLast / args.pageRows, lastPage);
         ++p)
        pages << p;
    return pages;
}

bool OvDatabaseTable::Private::windowHeld(const View &view) const
{
    for (const int page : windowPages(view)) {
        const auto it = view.pages.constFind(page);
        if (it == view.pages.cend() || it->stale)
            return false;
    }
    return true;
}

void OvDatabaseTable::Private::onOpened(const OvDbSchema &s, qint64 estimatedRows)
{
    schema = s;
    schemaKnown = true;
    state = ConnectionState::connected;
    error.clear();
    current = makeView(wantedSortKeys, wantedConditions);
    QString refused;
    if (!current) { // a name that is not a column: show the table as it is, and say why
        refused = error;
        current = makeView({}, {});
    }
    current->count = clampCount(qMax<qint64>(estimatedRows, 0));
    if (!refused.isEmpty())
        refuseWantedView(refused);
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
    if (s == ConnectionState::disconnected && !schemaKnown) {
        // Never opened (the file is missing or locked, the server is not there): no read asks
        // again, so the engine does, after the same pause.
        QTimer::singleShot(kReconnectPauseMs, q, [this] {
            if (state != ConnectionState::disconnected || schemaKnown)
                return;
            state = ConnectionState::opening;
            worker.requestConnect();
            emit q->statusChanged();
        });
    }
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
    busyCleared();
    // A read of several pages is held page by page.
    for (int at = 0, p = page; at < got; at += args.pageRows, ++p)
        storePage(*view, p, rows.mid(at, args.pageRows));
    if (view == pending.get()) {
        view->count = count;
        view->exact = exact;
        if (view->refresh ? windowHeld(*view) : page == 0)
            switchToPending();
        else if (view->refresh)
            submitPageJobs(); // the count moved: the pages in sight may be others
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
    busyCleared();
    view->countDone = true;
    if (view == current.get()) {
        setCount(clampCount(rows), true);
    } else {
        view->count = clampCount(rows);
        view->exact = true;
    }
    confirmKeys(*view);
    emit q->statusChanged();
}

void OvDatabaseTable::Private::onSampled(
    quint64 generation, int firstIndex, QList<OvDbTuple> samples, bool done, bool indexed)
{
    View *view = viewOf(generation);
    if (!view)
        return;
    busyCleared();
    auto waiting = [view] { return view->orderIndexed == 0 && !view->samplesDone && !view->samplingWaits; };
    const bool wasWaiting = waiting();
    view->samplingWaits = false;
    if (firstIndex <= view->samples.size()) {
        view->samples.resize(firstIndex);
        view->samples += samples;
    }
    if (view->keysDense)
        return; // positions are keys: the samples of a pass still under way add nothing
    view->samplesDone = done;
    view->orderIndexed = indexed ? 1 : 0;
    reviewKeyEstimates(*view);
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
    // The last row of the page above, when held, is one row away (unless it was placed by an
    // estimated key: a page below it would inherit the estimate).
    if (auto above = view.pages.constFind(page - 1); above != view.pages.cend() && !above->stale
        && above->rows.size() == args.pageRows && bestSkip > 1 && !view.keyEstimated.contains(page - 1)) {
        const QVariantList &row = above->rows.back();
        job.anchor.clear();
        for (const int c : view.orderColumns)
            job.anchor << row.value(c);
        job.anchorPosition = job.first - 1;
        bestSkip = 1;
    }
    // Where positions are keys, or a skip would read far by OFFSET: a key.
    if (bestSkip > 0 && (view.keysDense || bestSkip >= OvDatabaseSql::kKeysFirstSkip))
        keyAnchor(view, job.first, job);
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
        if (page < 0 || view.failedPages.contains(page) || view.busyPages.contains(page))
            return false;
        if (auto it = view.pages.constFind(page); it != view.pages.cend() && !it->stale)
            return false;
        return !worker.isPageRunning(view.generation, page);
    };
    // A new order or filter shows from its first page; a refresh once every page in sight is
    // read again, and until then the pages in sight are read for it instead of the old view.
    const bool refreshing = pending && pending->refresh && !pending->failed;
    if (pending && !pending->failed && !pending->refresh && needed(*pending, 0))
        jobs << pageJob(*pending, 0, 1);
    if (refreshing) {
        for (const int p : windowPages(*pending))
            if (needed(*pending, p))
                jobs << pageJob(*pending, p, 1);
    }

    const int pageRows = args.pageRows;
    const int lastPage = current->count > 0 ? (current->count - 1) / pageRows : 0;
    QList<int> pages;
    int firstWanted = -1;
    int lastWanted = -1;
    if (windowFirst >= 0 && !refreshing) {
        const int firstPage = qMin(windowFirst / pageRows, lastPage);
        const int endPage = qMin(windowLast / pageRows, lastPage);
        firstWanted = firstPage;
        lastWanted = endPage;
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
        if (current->orderIndexed != 0 || current->samplesDone || current->samplingWaits)
            return false;
        const OvDbPageJob job = pageJob(*current, page, 1);
        return job.first - qMax(0, job.anchorPosition) >= OvDatabaseSql::kKeysFirstSkip;
    };
    // The pages in sight are a run of their own: the screen waits for them alone, not for the
    // pages read ahead around it, which follow in the next statement.
    auto inSight = [&](int p) { return p >= firstWanted && p <= lastWanted; };
    QList<OvDbPageJob> runs;
    for (const int p : std::as_const(pages)) {
        if (!needed(*current, p) || waitsForSamples(p))
            continue;
        if (!runs.isEmpty() && runs.back().page + runs.back().pageCount == p
            && runs.back().pageCount < kPagesPerRead && inSight(runs.back().page) == inSight(p))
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
    // Pages read from an estimated key are held as such until the positions are known.
    for (const OvDbPageJob &job : std::as_const(jobs)) {
        if (View *view = viewOf(job.generation)) {
            for (int p = job.page; p < job.page + job.pageCount; ++p) {
                if (job.keyEstimate)
                    view->keyEstimated.insert(p);
                else
                    view->keyEstimated.remove(p);
            }
        }
    }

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

// Positions by key: in the table's own order of an integer key without a filter, the row at
// position r has the key first + r when no key between the first and the last is missing. Once
// the exact count equals last - first + 1, every position is a seek on the key, exact, and no
// samples are needed. Before that (and for tables with gaps, until the samples reach a position)
// a far position is read from the key a straight line between the known ends gives, instead of
// skipping rows by OFFSET: such pages are shown at once and read again, in place, as soon as the
// positions are known.
#include "ov_database/private/ov_database_table_p.h"

bool OvDatabaseTable::Private::estimatesByKey(const View &view) const
{
    return view.keyOrder && keyRangeKnown && keyLast >= keyFirst && view.count > 0;
}

bool OvDatabaseTable::Private::keyAnchor(const View &view, int first, OvDbPageJob &job) const
{
    if (!estimatesByKey(view))
        return false;
    qint64 key = keyFirst + first;
    if (!view.keysDense) {
        // From the last sample at or below the position (or the first key), along the keys left.
        const int index = int(qMin<qint64>(first / args.sampleStride, view.samples.size() - 1));
        qint64 fromKey = keyFirst;
        qint64 fromPosition = 0;
        if (index >= 0 && !view.samples.isEmpty() && view.samples[index].size() == 1) {
            fromKey = view.samples[index].front().toLongLong();
            fromPosition = qint64(index) * args.sampleStride;
        }
        const qint64 rowsLeft = qMax<qint64>(1, view.count - fromPosition);
        const double keysPerRow = double(keyLast - fromKey + 1) / double(rowsLeft);
        key = fromKey + qint64(double(first - fromPosition) * keysPerRow);
    }
    job.anchor = {QVariant(qMin(key, keyLast))};
    job.anchorPosition = first;
    job.keyEstimate = !view.keysDense;
    return true;
}

void OvDatabaseTable::Private::confirmKeys(View &view)
{
    if (!estimatesByKey(view) || !view.exact || view.keysDense)
        return;
    if (keyLast - keyFirst + 1 == view.count) {
        // Every key is there: what was read from keys is exact, and positions need no samples.
        view.keysDense = true;
        view.keyEstimated.clear();
        view.samplesDone = true;
        view.orderIndexed = 1;
        worker.dropSampling(view.generation);
        return;
    }
    reviewKeyEstimates(view);
}

void OvDatabaseTable::Private::reviewKeyEstimates(View &view)
{
    if (view.keyEstimated.isEmpty())
        return;
    // Pages the samples now reach are read again in place; the estimated rows stay shown until
    // the exact ones arrive.
    bool again = false;
    for (auto it = view.keyEstimated.begin(); it != view.keyEstimated.end();) {
        const qint64 first = qint64(*it) * args.pageRows;
        const bool reached = view.samplesDone
            || (!view.samples.isEmpty()
                && first - qint64(view.samples.size() - 1) * args.sampleStride < args.sampleStride);
        if (!reached) {
            ++it;
            continue;
        }
        if (auto page = view.pages.find(*it); page != view.pages.end())
            page->stale = true;
        it = view.keyEstimated.erase(it);
        again = true;
    }
    if (again && &view == current.get())
        scheduleSubmit();
}

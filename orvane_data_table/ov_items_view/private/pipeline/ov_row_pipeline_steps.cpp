// The row pipeline's incremental steps (rows changed in place, trees opened and closed) and the
// source's notices. Each leaves the rows exactly as the full pass would and reports every change
// of the displayed list as a splice; where it cannot be exact cheaply it runs the full pass.

#include "ov_items_view/private/pipeline/ov_row_pipeline.h"

#include <algorithm>
#include <limits>
#include <numeric>

// ---- incremental steps ---------------------------------------------------------------------------------

bool OvRowPipeline::sortedIncrementally(const std::vector<OvItemsViewSortDefBase *> &active) const
{
    if (!m_tiesInSourceOrder || active.size() != m_sortedBy.size() || m_order.size() != m_count)
        return false;
    for (std::size_t i = 0; i < active.size(); ++i) {
        const SortedKey &k = m_sortedBy[i];
        if (k.def.get() != active[i]
            || k.descending != (active[i]->direction == OvItemsViewSortDirections::desc))
            return false;
    }
    return true;
}

std::size_t OvRowPipeline::sortedRowFor(std::uint32_t index, const std::vector<OvValue> &values) const
{
    auto before = [&](std::uint32_t other) {
        for (std::size_t i = 0; i < m_sortedBy.size(); ++i) {
            const SortedKey &key = m_sortedBy[i];
            const OvValue v = sortValue(key, int(filteredAt(other)));
            const int c = key.descending ? ovCompareValues(values[i], v) : ovCompareValues(v, values[i]);
            if (c != 0)
                return c < 0;
        }
        return other < index;
    };
    return std::size_t(std::partition_point(m_order.begin(), m_order.end(), before) - m_order.begin());
}

void OvRowPipeline::eraseFilteredAt(std::size_t index)
{
    materializeFiltered();
    m_filtered.erase(m_filtered.begin() + std::ptrdiff_t(index));
    --m_count;
    passingRowsChanged();
    if (m_sortedBy.empty()) {
        noteRowsSpliced(int(index), 1, 0);
        return;
    }
    const auto row = std::find(m_order.begin(), m_order.end(), std::uint32_t(index));
    const int at = int(row - m_order.begin());
    m_order.erase(row);
    for (std::uint32_t &i : m_order)
        i -= std::uint32_t(i > index);
    noteRowsSpliced(at, 1, 0);
}

void OvRowPipeline::insertFilteredAt(std::size_t index, int sourceRow, const std::vector<OvValue> &values)
{
    materializeFiltered();
    m_filtered.insert(m_filtered.begin() + std::ptrdiff_t(index), std::uint32_t(sourceRow));
    ++m_count;
    passingRowsChanged();
    if (m_sortedBy.empty()) {
        noteRowsSpliced(int(index), 0, 1);
        return;
    }
    for (std::uint32_t &i : m_order)
        i += std::uint32_t(i >= index);
    const std::size_t row = sortedRowFor(std::uint32_t(index), values);
    m_order.insert(m_order.begin() + std::ptrdiff_t(row), std::uint32_t(index));
    noteRowsSpliced(int(row), 0, 1);
}

void OvRowPipeline::refreshSourceRows(const std::vector<int> &sourceRowsIn)
{
    applySourceChanges(); // the other rows in their places first: the search below relies on it
    std::vector<int> shownRows; // the occurrences, ascending and valid
    for (int s : sourceRowsIn) {
        if (s >= 0 && s < m_source->rowCount())
            shownRows.push_back(s);
    }
    std::sort(shownRows.begin(), shownRows.end());
    shownRows.erase(std::unique(shownRows.begin(), shownRows.end()), shownRows.end());
    // Their cells show other values now, wherever they stay.
    m_changes->markSourceRowValues(shownRows);
    if (shownRows.empty())
        return;
    const bool sorted = !m_sortedBy.empty();
    auto fullPass = [this, sorted] {
        refreshFilter();
        if (sorted)
            sortRows();
    };
    const std::vector<OvItemsViewSortDefBase *> active
        = sorted ? activeSortDefs() : std::vector<OvItemsViewSortDefBase *>();
    if (sorted && !sortedIncrementally(active)) {
        fullPass();
        return;
    }
    const bool treeTest = treeTestApplies();
    const OvRowFilter *filter = activeFilter();
    const bool filterTest = filter != nullptr;
    if (!sorted && !treeTest && !filterTest) {
        remeasureStayingRows(
            shownRows); // every source row is shown, in source order: no row comes, goes or moves
        return;
    }
    // Every occurrence is one item: they pass or fail together.
    const bool passes = rowPasses(shownRows.front(), treeTest, filter);
    std::vector<std::size_t> shownAt; // filtered indices of the occurrences shown, ascending
    for (int s : shownRows) {
        const std::size_t f = filteredLowerBound(s);
        if (f < m_count && filteredAt(f) == std::uint32_t(s))
            shownAt.push_back(f);
    }
    if (passes && !sorted && shownAt.size() == shownRows.size()) {
        remeasureStayingRows(shownRows); // still shown where they were
        return;
    }
    std::vector<OvValue> values;
    if (sorted && passes) {
        for (const SortedKey &key : m_sortedBy)
            values.push_back(sortValue(key, shownRows.front()));
    }
    if (!passes) {
        for (auto i = shownAt.rbegin(); i != shownAt.rend(); ++i)
            eraseFilteredAt(*i);
        return;
    }
    if (shownAt.empty()) {
        // Occurrences not shown yet go after the filtered rows that precede them in the source.
        for (int s : shownRows)
            insertFilteredAt(filteredLowerBound(s), s, values);
        return;
    }
    if (shownAt.size() != shownRows.size()) {
        fullPass(); // the displayed rows are out of step with the source
        return;
    }
    if (!sorted) {
        remeasureStayingRows(shownRows); // still shown, rows in source order: nothing moves
        return;
    }
    // Still shown but possibly elsewhere: take their rows out, then place them again.
    std::vector<int> oldRows;
    for (std::size_t index : shownAt) {
        const auto row = std::find(m_order.begin(), m_order.end(), std::uint32_t(index));
        oldRows.push_back(int(row - m_order.begin()));
        m_order.erase(row);
    }
    std::vector<int> newRows;
    for (std::size_t index : shownAt) {
        const std::size_t row = sortedRowFor(std::uint32_t(index), values);
        m_order.insert(m_order.begin() + std::ptrdiff_t(row), std::uint32_t(index));
        newRows.push_back(int(row));
    }
    if (oldRows.size() == 1) {
        if (oldRows == newRows) {
            rowHeightMayHaveChanged(newRows.front()); // stays on its row
            return;
        }
        // One row out and one in: the geometry moves its height instead of reading every row's.
        geometry.moveRow(oldRows.front(), newRows.front());
        noteRowsSpliced(oldRows.front(), 1, 0, false);
        noteRowsSpliced(newRows.front(), 0, 1, false);
        return;
    }
    for (int row : oldRows)
        noteRowsSpliced(row, 1, 0);
    for (int row : newRows)
        noteRowsSpliced(row, 0, 1);
}

void OvRowPipeline::applySourceChanges()
{
    if (!hasPendingSourceChanges())
        return;
    std::vector<int> rows = std::exchange(m_pendingSourceRows, {});
    if (std::exchange(m_pendingAllRows, false)) {
        const bool sorted = !m_sortedBy.empty();
        refreshFilter();
        if (sorted)
            sortRows();
        return;
    }
    refreshChangedSourceRows(rows);
}

void OvRowPipeline::refreshChangedSourceRows(const std::vector<int> &sourceRowsIn)
{
    // Rows the source told of meanwhile go along (an undo's writes come back as notices too).
    std::vector<int> rows = std::exchange(m_pendingSourceRows, {});
    const bool all = std::exchange(m_pendingAllRows, false);
    const int n = m_source->rowCount();
    for (int s : sourceRowsIn) {
        if (s >= 0 && s < n)
            rows.push_back(s);
    }
    std::erase_if(rows, [n](int s) { return s < 0 || s >= n; });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty() && !all)
        return;
    const bool sorted = !m_sortedBy.empty();
    // Many rows: the full pass reads each row once, cheaper than a search for each.
    if (all || rows.size() > std::size_t(n) / 2) {
        m_changes->markSourceRowValues(rows);
        refreshFilter();
        if (sorted)
            sortRows();
        return;
    }
    if (rows.size() == 1) {
        refreshSourceRows(rows);
        return;
    }
    replaceChangedRows(rows);
}

void OvRowPipeline::remeasureStayingRows(const std::vector<int> &sourceRows)
{
    if (!hasRowHeightFunction())
        return;
    for (int s : sourceRows)
        rowHeightMayHaveChanged(displayRowOfSourceRow(s));
}

void OvRowPipeline::replaceChangedRows(const std::vector<int> &rows)
{
    m_changes->markSourceRowValues(rows);
    const bool sorted = !m_sortedBy.empty();
    const bool treeTest = treeTestApplies();
    const OvRowFilter *filter = activeFilter();
    const bool filterTest = filter != nullptr;
    if (!sorted && !treeTest && !filterTest) {
        remeasureStayingRows(rows); // every source row is shown, in source order: no row comes, goes or moves
        return;
    }
    auto fullPass = [this, sorted] {
        refreshFilter();
        if (sorted)
            sortRows();
    };
    if (sorted && !sortedIncrementally(activeSortDefs())) {
        fullPass();
        return;
    }
    constexpr std::uint32_t kGone = std::numeric_limits<std::uint32_t>::max();
    const bool membership = treeTest || filterTest;
    // The new filtered list: the unchanged rows as they were, each changed row where it passes.
    // `changedAt`: the new filtered indices of the changed rows shown, ascending.
    std::vector<std::uint32_t> filtered;
    std::vector<std::uint32_t> newIndexOf; // old filtered index -> new, kGone for changed rows
    std::vector<std::uint32_t> changedAt;
    if (membership) {
        filtered.reserve(m_count + rows.size());
        if (sorted)
            newIndexOf.assign(m_count, kGone);
        std::size_t f = 0;
        auto keepUpTo = [&](std::uint32_t stop) {
            for (; f < m_count && filteredAt(f) < stop; ++f) {
                if (sorted)
                    newIndexOf[f] = std::uint32_t(filtered.size());
                filtered.push_back(filteredAt(f));
            }
        };
        for (const int s : rows) {
            keepUpTo(std::uint32_t(s));
            if (f < m_count && filteredAt(f) == std::uint32_t(s))
                ++f; // its old entry; the test below decides anew
            if (rowPasses(s, treeTest, filter)) {
                changedAt.push_back(std::uint32_t(filtered.size()));
                filtered.push_back(std::uint32_t(s));
            }
        }
        keepUpTo(kGone);
    } else {
        // No row comes or goes: each changed row is displayed, at the same filtered index.
        for (const int s : rows) {
            const std::size_t f = filteredLowerBound(s);
            if (f >= m_count || filteredAt(f) != std::uint32_t(s)) {
                fullPass(); // the displayed rows are out of step with the source
                return;
            }
            changedAt.push_back(std::uint32_t(f));
        }
    }
    auto newFilteredAt
        = [&](std::uint32_t index) { return membership ? filtered[index] : filteredAt(index); };
    // The displayed source rows before and after, for the splice that tells the view.
    auto spliceBetween = [](std::size_t oldCount, auto oldAt, std::size_t newCount, auto newAt) {
        std::size_t head = 0;
        while (head < oldCount && head < newCount && oldAt(head) == newAt(head))
            ++head;
        std::size_t tail = 0;
        while (tail < oldCount - head && tail < newCount - head
            && oldAt(oldCount - 1 - tail) == newAt(newCount - 1 - tail))
            ++tail;
        return OvRowSplice{int(head), int(oldCount - head - tail), int(newCount - head - tail)};
    };
    if (!sorted) {
        // Rows in source order: the filtered list is the displayed one.
        const OvRowSplice splice = spliceBetween(
            m_count, [this](std::size_t i) { return filteredAt(i); }, filtered.size(),
            [&](std::size_t i) { return filtered[i]; });
        m_filtered = std::move(filtered);
        m_allRows = false;
        m_count = m_filtered.size();
        passingRowsChanged();
        if (splice.removed > 0 || splice.inserted > 0)
            noteRowsSpliced(splice.at, splice.removed, splice.inserted);
        return;
    }
    // Sorted: the unchanged rows keep their order (their values did not change); the changed rows
    // that are shown are ordered among themselves, then each goes in by binary search.
    std::vector<std::uint32_t> rest;
    rest.reserve(m_order.size());
    if (membership) {
        for (const std::uint32_t f : m_order) {
            if (newIndexOf[f] != kGone)
                rest.push_back(newIndexOf[f]);
        }
    } else {
        std::vector<bool> changed(m_count);
        for (const std::uint32_t f : changedAt)
            changed[f] = true;
        for (const std::uint32_t f : m_order) {
            if (!changed[f])
                rest.push_back(f);
        }
    }
    const std::size_t keys = m_sortedBy.size();
    std::vector<OvValue> values(changedAt.size() * keys);
    for (std::size_t i = 0; i < changedAt.size(); ++i) {
        for (std::size_t k = 0; k < keys; ++k)
            values[i * keys + k] = sortValue(m_sortedBy[k], int(newFilteredAt(changedAt[i])));
    }
    // a before b: by the keys, ties in source order (filtered index), as the full pass sorts.
    auto before = [this, keys](const OvValue *a, std::uint32_t ia, const OvValue *b, std::uint32_t ib) {
        for (std::size_t k = 0; k < keys; ++k) {
            const int c
                = m_sortedBy[k].descending ? ovCompareValues(b[k], a[k]) : ovCompareValues(a[k], b[k]);
            if (c != 0)
                return c < 0;
        }
        return ia < ib;
    };
    std::vector<std::size_t> moved(changedAt.size());
    std::iota(moved.begin(), moved.end(), std::size_t(0));
    std::sort(moved.begin(), moved.end(), [&](std::size_t x, std::size_t y) {
        return before(&values[x * keys], changedAt[x], &values[y * keys], changedAt[y]);
    });
    std::vector<std::uint32_t> order;
    order.reserve(rest.size() + moved.size());
    std::vector<OvValue> probe(keys);
    auto from = rest.begin();
    for (const std::size_t m : moved) {
        const OvValue *mine = &values[m * keys];
        const auto at = std::partition_point(from, rest.end(), [&](std::uint32_t other) {
            for (std::size_t k = 0; k < keys; ++k)
                probe[k] = sortValue(m_sortedBy[k], int(newFilteredAt(other)));
            return before(probe.data(), other, mine, changedAt[m]);
        });
        order.insert(order.end(), from, at);
        order.push_back(changedAt[m]);
        from = at;
    }
    order.insert(order.end(), from, rest.end());
    const OvRowSplice splice = spliceBetween(
        m_count, [this](std::size_t i) { return filteredAt(m_order[i]); }, order.size(),
        [&](std::size_t i) { return newFilteredAt(order[i]); });
    if (membership) {
        m_filtered = std::move(filtered);
        m_allRows = false;
        m_count = m_filtered.size();
        passingRowsChanged();
    }
    m_order = std::move(order);
    if (splice.removed > 0 || splice.inserted > 0)
        noteRowsSpliced(splice.at, splice.removed, splice.inserted);
}

bool OvRowPipeline::appendOpenRowsBelow(int node, int end, std::vector<std::uint32_t> &rows) const
{
    const OvRowFilter *filter = activeFilter();
    for (int d = node + 1; d < end;) {
        if (!filter || filter->accepts(d))
            rows.push_back(std::uint32_t(d));
        int next = d + 1;
        if (!m_source->isExpanded(d) && m_source->childCount(d) > 0) {
            // A collapsed node inside: its rows stay hidden, one jump over them.
            next = m_source->subtreeEnd(d);
            if (next <= d || next > end)
                return false;
        }
        d = next;
    }
    return true;
}

void OvRowPipeline::setExpandedSourceRow(int node, bool expanded)
{
    applySourceChanges();
    if (node < 0 || node >= m_source->rowCount() || m_source->isExpanded(node) == expanded)
        return;
    m_source->setExpanded(node, expanded);
    if (m_source->can(OvRowSource::showsOpenNodesOnly))
        return; // the source reports the rows that come and go
    if (!m_sortedBy.empty() || !m_order.empty()) {
        refreshFilter(); // the full pass returns sorted rows to source order
        return;
    }
    if (!treeTestApplies() || !m_source->allParentsExpanded(node))
        return; // no tree visibility, or hidden by a collapsed ancestor: no row changes
    // The node's rows are one run after it. Where the source cannot say where it ends (a list
    // out of pre-order), only the full pass is exact.
    const int end = m_source->subtreeEnd(node);
    if (end <= node || end > m_source->rowCount()) {
        refreshFilter();
        return;
    }
    // The filtered index just after the node: its rows follow it.
    std::size_t k = filteredLowerBound(node);
    if (k < m_count && filteredAt(k) == std::uint32_t(node))
        ++k;
    if (expanded) {
        // Only the rows that come into sight are looked at: collapsed nodes below are jumped.
        std::vector<std::uint32_t> rows;
        if (!appendOpenRowsBelow(node, end, rows)) {
            refreshFilter();
            return;
        }
        if (rows.empty())
            return;
        materializeFiltered();
        m_filtered.insert(m_filtered.begin() + std::ptrdiff_t(k), rows.begin(), rows.end());
        m_count = m_filtered.size();
        passingRowsChanged();
        noteRowsSpliced(int(k), 0, int(rows.size()));
    } else {
        const std::size_t stop = filteredLowerBound(end);
        if (stop <= k)
            return;
        materializeFiltered();
        passingRowsChanged();
        m_filtered.erase(m_filtered.begin() + std::ptrdiff_t(k), m_filtered.begin() + std::ptrdiff_t(stop));
        m_count = m_filtered.size();
        noteRowsSpliced(int(k), int(stop - k), 0);
    }
}

void OvRowPipeline::toggleExpandedRow(int row)
{
    if (!validRow(row))
        return;
    const int s = sourceRow(row);
    const OvChanges before = m_changes->pending();
    setExpandedSourceRow(s, !m_source->isExpanded(s));
    // The chevron turns even when no row came or went.
    if (m_changes->pending() == before)
        m_changes->markRowValues(row);
}

// ---- source notices ------------------------------------------------------------------------------

void OvRowPipeline::sourceRowsChanged(int first, int last)
{
    const int n = m_source->rowCount();
    first = std::max(first, 0);
    last = std::min(last, n - 1);
    if (first > last)
        return;
    if (m_source->hasRowHeights() && !geometry.isDirty()) {
        geometry.invalidate();
        m_changes->markChanged(OvChange::geometry);
    }
    if (!rowsFollowValues()) {
        // No row comes, goes or moves: the rows' cells repaint.
        if (last - first + 1 > int(OvChangeLog::kNamedRowsKept)) {
            m_changes->markChanged(OvChange::values);
        } else {
            std::vector<int> rows(std::size_t(last - first + 1));
            std::iota(rows.begin(), rows.end(), first);
            m_changes->markSourceRowValues(rows);
        }
        return;
    }
    // Their places depend on their values: gathered, and placed again all together once the
    // notices of this event-loop turn are in (a write to many rows sends one per row).
    if (m_pendingAllRows || last - first + 1 > n / 2) {
        m_pendingAllRows = true;
        m_pendingSourceRows.clear();
    } else {
        for (int s = first; s <= last; ++s)
            m_pendingSourceRows.push_back(s);
    }
    m_changes->markChanged(OvChange::values);
    if (!m_changes->listener())
        applySourceChanges(); // no event loop to wait for
}

void OvRowPipeline::spliceSourceRows(int first, int removed, int inserted)
{
    const bool sorted = !m_sortedBy.empty();
    const bool test = activeFilter() || treeTestApplies();
    if (sorted || test || !m_order.empty() || !m_allRows) {
        // The full pass below also places the rows changed before (it clears them).
        refreshFilter();
        if (sorted)
            sortRows();
    } else {
        // Every source row shown in source order: the change is one splice. Rows told of as
        // changed keep their numbers in step (-1: removed).
        for (int &s : m_pendingSourceRows) {
            if (s >= first)
                s = s < first + removed ? -1 : s - removed + inserted;
        }
        m_count = std::size_t(m_source->rowCount());
        passingRowsChanged();
        noteRowsSpliced(first, removed, inserted);
    }
    if (removed > 0)
        sourceRowsGone();
}

void OvRowPipeline::sourceRowsMoved()
{
    const bool sorted = !m_sortedBy.empty();
    refreshFilter();
    if (sorted)
        sortRows();
}

void OvRowPipeline::sourceReset()
{
    const bool sorted = !m_sortedBy.empty() && !m_source->can(OvRowSource::sortsRows);
    refreshFilter();
    if (sorted)
        sortRows();
    sourceRowsGone();
}

void OvRowPipeline::sourceRowsLoaded(int first, int last)
{
    const int n = m_source->rowCount();
    first = std::max(first, 0);
    last = std::min(last, n - 1);
    if (first > last)
        return;
    if (m_order.empty() && m_allRows && last - first < 4096) {
        for (int s = first; s <= last; ++s)
            m_changes->markRowValues(s);
    } else {
        m_changes->markChanged(OvChange::values);
    }
    if (m_source->hasRowHeights()) {
        geometry.invalidate();
        m_changes->markChanged(OvChange::geometry);
    }
}

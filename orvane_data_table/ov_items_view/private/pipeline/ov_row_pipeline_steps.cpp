// The row pipeline's incremental steps (rows changed in place, trees opened and closed) and the
// source's notices. Each leaves the rows exactly as the full pass would and reports every change
// of the displayed list as a splice; where it cannot be exact cheaply it runs the full pass.

#include "ov_items_view/private/pipeline/ov_row_pipeline.h"

#include <algorithm>

// ---- incremental steps ---------------------------------------------------------------------------------

bool OvRowPipeline::sortedIncrementally(const std::vector<OvItemsViewSortDefBase *> &active) const
{
    if (!m_tiesInSourceOrder || active.size() != m_sortedBy.size() || m_order.size() != m_count)
        return false;
    for (std::size_t i = 0; i < active.size(); ++i) {
        const SortedKey &k = m_sortedBy[i];
        if (k.def.get() != active[i] || k.domain == KeyDomain::mixed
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
    for (std::size_t i = 0; i < m_sortedBy.size(); ++i)
        m_sortedBy[i].domain = joinDomains(m_sortedBy[i].domain, domainOf(values[i]));
    noteRowsSpliced(int(row), 0, 1);
}

void OvRowPipeline::refreshSourceRows(const std::vector<int> &sourceRowsIn)
{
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
    const bool filterTest = !m_source->can(OvRowSource::filtersRows) && m_source->hasRowFilter();
    if (!sorted && !treeTest && !filterTest)
        return; // every source row is shown, in source order: no row comes, goes or moves
    // Every occurrence is one item: they pass or fail together.
    const bool passes = rowPasses(shownRows.front(), treeTest);
    std::vector<std::size_t> shownAt; // filtered indices of the occurrences shown, ascending
    for (int s : shownRows) {
        const std::size_t f = filteredLowerBound(s);
        if (f < m_count && filteredAt(f) == std::uint32_t(s))
            shownAt.push_back(f);
    }
    if (passes && !sorted && shownAt.size() == shownRows.size())
        return; // still shown where they were
    std::vector<OvValue> values;
    if (sorted && passes) {
        for (const SortedKey &key : m_sortedBy) {
            values.push_back(sortValue(key, shownRows.front()));
            if (joinDomains(key.domain, domainOf(values.back())) == KeyDomain::mixed) {
                fullPass(); // a value of another kind: the sort order need not be a total one
                return;
            }
        }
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
    if (!sorted)
        return; // still shown, rows in source order: nothing moves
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
    if (oldRows.size() == 1 && oldRows == newRows)
        return; // stays on its row
    for (int row : oldRows)
        noteRowsSpliced(row, 1, 0);
    for (int row : newRows)
        noteRowsSpliced(row, 0, 1);
}

bool OvRowPipeline::appendOpenRowsBelow(int node, int end, std::vector<std::uint32_t> &rows) const
{
    const bool ownFilter = !m_source->can(OvRowSource::filtersRows);
    for (int d = node + 1; d < end;) {
        if (!ownFilter || m_source->acceptsRow(d))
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
    std::vector<int> rows;
    const int n = m_source->rowCount();
    first = std::max(first, 0);
    last = std::min(last, n - 1);
    if (last - first + 1 > int(OvChangeLog::kNamedRowsKept) || !m_order.empty()) {
        // Many rows, or sorted rows whose places may change: the full pass decides.
        if (!m_order.empty() || (m_source->hasRowFilter() && !m_source->can(OvRowSource::filtersRows))) {
            const bool sorted = !m_sortedBy.empty();
            refreshFilter();
            if (sorted)
                sortRows();
        }
        if (m_source->hasRowHeights())
            geometry.invalidate();
        m_changes->markChanged(OvChange::values);
        return;
    }
    for (int s = first; s <= last; ++s)
        rows.push_back(s);
    refreshSourceRows(rows);
    if (m_source->hasRowHeights() && !geometry.isDirty()) {
        geometry.invalidate();
        m_changes->markChanged(OvChange::geometry);
    }
}

void OvRowPipeline::spliceSourceRows(int first, int removed, int inserted)
{
    const bool sorted = !m_sortedBy.empty();
    const bool test
        = (m_source->hasRowFilter() && !m_source->can(OvRowSource::filtersRows)) || treeTestApplies();
    if (sorted || test || !m_order.empty() || !m_allRows) {
        refreshFilter();
        if (sorted)
            sortRows();
    } else {
        // Every source row shown in source order: the change is one splice.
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

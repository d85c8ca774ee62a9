// The row pipeline: the displayed rows, their heights, the full pass and sorting. The incremental
// steps and the source's notices are in ov_row_pipeline_steps.cpp.

#include "ov_items_view/private/pipeline/ov_row_pipeline.h"

#include "ov_items_view/private/pipeline/ov_sort_keys.h"

#include <algorithm>
#include <numeric>

OvRowPipeline::OvRowPipeline(OvRowSource &source, OvChangeLog &changes, const double &rowHeight)
    : m_source(&source)
    , m_changes(&changes)
    , m_rowHeight(&rowHeight)
{
}

void OvRowPipeline::setSource(OvRowSource &source)
{
    m_source = &source;
    refreshFilter();
}

void OvRowPipeline::noteRowsSpliced(int at, int removed, int inserted, bool geometryFollows)
{
    if (geometryFollows)
        geometry.splice(at, removed, inserted);
    m_changes->noteSplice(at, removed, inserted);
    if (rowsSplicedObserver)
        rowsSplicedObserver(at, removed, inserted);
}

bool OvRowPipeline::rowsFollowValues() const
{
    return !m_sortedBy.empty() || activeFilter() || treeTestApplies();
}

// ---- displayed rows --------------------------------------------------------------------------------

std::size_t OvRowPipeline::filteredLowerBound(int sourceRow) const
{
    if (m_allRows)
        return std::size_t(std::clamp(sourceRow, 0, int(m_count)));
    return std::size_t(
        std::lower_bound(m_filtered.begin(), m_filtered.end(), std::uint32_t(std::max(0, sourceRow)))
        - m_filtered.begin());
}

int OvRowPipeline::displayRowOfSourceRow(int sourceRow) const
{
    if (sourceRow < 0)
        return -1;
    const std::size_t f = filteredLowerBound(sourceRow);
    if (f >= m_count || filteredAt(f) != std::uint32_t(sourceRow))
        return -1;
    if (m_order.empty())
        return int(f);
    const auto at = std::find(m_order.begin(), m_order.end(), std::uint32_t(f));
    return at == m_order.end() ? -1 : int(at - m_order.begin());
}

int OvRowPipeline::displayRowOfKey(OvRowKey key, int hint) const
{
    if (validRow(hint) && keyAt(hint) == key)
        return hint;
    if (m_source->can(OvRowSource::windowedRows)) {
        const int s = m_source->loadedRowOfKey(key);
        return s < 0 ? -1 : displayRowOfSourceRow(s);
    }
    // The first occurrence in display order.
    for (int r = 0; r < displayedCount(); ++r) {
        if (keyAt(r) == key)
            return r;
    }
    return -1;
}

int OvRowPipeline::sourceRowOfKey(OvRowKey key, int hint) const
{
    const int n = m_source->rowCount();
    if (hint >= 0 && hint < n && m_source->rowKey(hint) == key)
        return hint;
    if (m_source->can(OvRowSource::windowedRows))
        return m_source->loadedRowOfKey(key);
    for (int s = 0; s < n; ++s) {
        if (m_source->rowKey(s) == key)
            return s;
    }
    return -1;
}

std::vector<int> OvRowPipeline::filteredSourceRows() const
{
    std::vector<int> rows(m_count);
    for (std::size_t i = 0; i < m_count; ++i)
        rows[i] = int(filteredAt(i));
    return rows;
}

QString OvRowPipeline::displayedItemText(int row) const
{
    return validRow(row) ? m_source->rowText(sourceRow(row)) : QString();
}

void OvRowPipeline::fetchRows(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, displayedCount() - 1);
    if (first > last)
        return;
    if (m_order.empty()) {
        // Displayed rows map to ascending source rows: one request per run.
        m_source->fetchRows(sourceRow(first), sourceRow(last));
        return;
    }
    for (int r = first; r <= last; ++r)
        m_source->fetchRows(sourceRow(r), sourceRow(r));
}

std::size_t OvRowPipeline::memoryBytes() const
{
    return m_filtered.capacity() * sizeof(std::uint32_t) + m_order.capacity() * sizeof(std::uint32_t)
        + geometry.memoryBytes();
}

void OvRowPipeline::materializeFiltered()
{
    if (!m_allRows)
        return;
    m_filtered.resize(m_count);
    std::iota(m_filtered.begin(), m_filtered.end(), 0u);
    m_allRows = false;
}

// ---- heights ----------------------------------------------------------------------------------------

double OvRowPipeline::uniformRowHeight() const
{
    return OvRowGeometry::sanitize(*m_rowHeight);
}

double OvRowPipeline::rowHeightAt(int row) const
{
    const double fixed = uniformRowHeight();
    if (m_source->hasRowHeights() && validRow(row))
        return OvRowGeometry::sanitize(m_source->rowHeight(sourceRow(row)), fixed);
    return fixed;
}

double OvRowPipeline::appendRowTops(std::vector<double> &tops, int from, int to, double top) const
{
    const double fixed = uniformRowHeight();
    if (!m_source->hasRowHeights()) {
        for (int r = from; r < to; ++r, top += fixed)
            tops.push_back(top);
        return top;
    }
    // One height call per row, in display order, in blocks: the source reads its rows ahead.
    constexpr int kBlock = 1024;
    std::uint32_t rows[kBlock];
    double heights[kBlock];
    for (int r = from; r < to;) {
        const int n = std::min(kBlock, to - r);
        for (int i = 0; i < n; ++i)
            rows[i] = std::uint32_t(sourceRow(r + i));
        m_source->rowHeights(rows, std::size_t(n), heights);
        for (int i = 0; i < n; ++i) {
            tops.push_back(top);
            top += OvRowGeometry::sanitize(heights[i], fixed);
        }
        r += n;
    }
    return top;
}

void OvRowPipeline::rowHeightMayHaveChanged(int row)
{
    // A per-row height may follow the values: then the rows below move by the difference.
    if (hasRowHeightFunction() && validRow(row) && !geometry.isDirty()
        && geometry.height(row) != rowHeightAt(row)) {
        geometry.splice(row, 1, 1);
        m_changes->markChanged(OvChange::geometry);
    }
}

void OvRowPipeline::rowValuesChanged(int row)
{
    rowHeightMayHaveChanged(row);
    m_changes->markRowValues(row);
}

// ---- the full pass ----------------------------------------------------------------------------------

bool OvRowPipeline::treeTestApplies() const
{
    return hasTreeColumn && m_source->can(OvRowSource::hasTreeRows);
}

const OvRowFilter *OvRowPipeline::activeFilter() const
{
    if (m_source->can(OvRowSource::filtersRows))
        return nullptr;
    const OvRowFilter *filter = m_source->rowFilter();
    return filter && filter->isActive() ? filter : nullptr;
}

bool OvRowPipeline::rowPasses(int sourceRow, bool treeTest, const OvRowFilter *filter) const
{
    if (treeTest && !m_source->allParentsExpanded(sourceRow))
        return false;
    return !filter || filter->accepts(sourceRow);
}

void OvRowPipeline::walkPassingRows(bool treeTest, const OvRowFilter *filter)
{
    const int n = m_source->rowCount();
    for (int r = 0; r < n;) {
        const bool open = !treeTest || m_source->allParentsExpanded(r);
        if (open && (!filter || filter->accepts(r)))
            m_filtered.push_back(std::uint32_t(r));
        int next = r + 1;
        // Every row below a node that hides them fails the tree test: one jump where the source
        // knows their end, else each row is tested on its own.
        if (treeTest && (!open || !m_source->isExpanded(r)) && m_source->childCount(r) > 0)
            next = std::clamp(m_source->subtreeEnd(r), next, n);
        r = next;
    }
}

void OvRowPipeline::refreshFilter()
{
    ++m_fullPasses;
    // Every row is read again: rows the source said changed are placed with the others.
    m_pendingSourceRows.clear();
    m_pendingAllRows = false;
    geometry.invalidate();
    m_changes->markChanged(OvChange::items);
    m_order.clear();
    m_sortedBy.clear();
    m_tiesInSourceOrder = true;
    passingRowsChanged();
    const int n = m_source->rowCount();
    const bool treeTest = treeTestApplies();
    const OvRowFilter *filter = activeFilter();
    if (!treeTest && !filter) {
        // Every source row passes: no index list at all. The buffer keeps its capacity, so a
        // filter toggled on and off does not regrow it page by page.
        m_filtered.clear();
        m_allRows = true;
        m_count = std::size_t(std::max(0, n));
        return;
    }
    m_allRows = false;
    m_filtered.clear();
    // An in-memory list's own pass reads its items directly; it is offered also while no filter
    // is set (the tree test alone).
    const OvRowFilter *pass = m_source->can(OvRowSource::filtersRows) ? nullptr : m_source->rowFilter();
    if (!pass || !pass->appendPassingRows(m_filtered, treeTest, filter != nullptr)) {
        m_filtered.clear();
        walkPassingRows(treeTest, filter);
    }
    m_count = m_filtered.size();
}

// ---- sorting ------------------------------------------------------------------------------------------

std::vector<OvItemsViewSortDefBase *> OvRowPipeline::activeSortDefs() const
{
    std::vector<OvItemsViewSortDefBase *> active;
    for (const auto &def : sortDefs) {
        if (def && def->direction != OvItemsViewSortDirections::none)
            active.push_back(def.get());
    }
    return active;
}

OvValue OvRowPipeline::sortValue(const SortedKey &key, int sourceRow) const
{
    return m_source->sortValue(sourceRow, *key.def);
}

void OvRowPipeline::sortItems()
{
    applySourceChanges(); // which rows are displayed, before they are ordered
    if (m_source->can(OvRowSource::sortsRows)) {
        // The source orders its rows and resets when the new order is in place.
        std::vector<const OvItemsViewSortDefBase *> active;
        for (OvItemsViewSortDefBase *def : activeSortDefs())
            active.push_back(def);
        m_source->sort(active);
        m_changes->markChanged(OvChange::order);
        return;
    }
    sortRows();
    geometry.invalidate();
    m_changes->markChanged(OvChange::order);
}

void OvRowPipeline::sortRows()
{
    const std::vector<OvItemsViewSortDefBase *> active = activeSortDefs();
    if (active.empty()) {
        m_order.clear(); // source order, restricted to the filtered rows
        m_sortedBy.clear();
        m_tiesInSourceOrder = true;
        return;
    }
    ++m_sorts;
    // One key call per row and definition, then a sort of the permutation.
    std::vector<OvSortKeys> keys;
    keys.reserve(active.size());
    std::vector<SortedKey> sortedBy;
    constexpr std::size_t kBlock = 1024;
    std::vector<std::uint32_t> rows(kBlock);
    std::vector<OvValue> values(kBlock);
    for (OvItemsViewSortDefBase *def : active) {
        const bool descending = def->direction == OvItemsViewSortDirections::desc;
        OvSortKeys::Builder builder(m_count, descending);
        for (std::size_t i = 0; i < m_count;) {
            const std::size_t n = std::min(kBlock, m_count - i);
            for (std::size_t k = 0; k < n; ++k)
                rows[k] = filteredAt(i + k);
            m_source->sortValues(*def, rows.data(), n, values.data());
            for (std::size_t k = 0; k < n; ++k)
                builder.add(std::move(values[k]));
            i += n;
        }
        keys.push_back(std::move(builder).finish());
        const auto owner
            = std::find_if(sortDefs.begin(), sortDefs.end(), [def](const auto &d) { return d.get() == def; });
        sortedBy.push_back({*owner, descending});
    }
    // A stable sort from an earlier order keeps ties in source order only when those ties
    // also tied under every earlier key, i.e. the earlier keys are all still there.
    const bool fresh = m_order.size() != m_count;
    bool tiesInSourceOrder = fresh || m_count < 2;
    if (!tiesInSourceOrder && m_tiesInSourceOrder) {
        tiesInSourceOrder = std::all_of(m_sortedBy.begin(), m_sortedBy.end(), [&](const SortedKey &k) {
            return std::find(active.begin(), active.end(), k.def.get()) != active.end();
        });
    }
    if (fresh) {
        m_order.resize(m_count);
        std::iota(m_order.begin(), m_order.end(), 0u);
    }
    OvSortKeys::sortPermutation(m_order, keys);
    m_sortedBy = std::move(sortedBy);
    m_tiesInSourceOrder = tiesInSourceOrder;
}

void OvRowPipeline::addSortDefinition(const std::shared_ptr<OvItemsViewSortDefBase> &sortDef)
{
    if (!sortDef)
        return;
    const std::shared_ptr<OvItemsViewSortDefBase> keep = sortDef; // may be an element of sortDefs
    std::erase(sortDefs, keep);
    sortDefs.push_back(keep);
}

bool OvRowPipeline::isSortDefinitionActive(const OvItemsViewSortDefBase *def) const
{
    return std::any_of(sortDefs.begin(), sortDefs.end(), [def](const auto &d) { return d.get() == def; });
}

// The data state's pipeline: the change path, the displayed rows (tests, sort, incremental
// steps) and the row heights. Selection, editing, cells and drops are in
// ov_items_view_core_rows.cpp.

#include "ov_items_view/private/core/ov_items_view_core.h"

#include "ov_items_view/private/pipeline/ov_sort_keys.h"

#include <algorithm>
#include <limits>
#include <numeric>

OvItemsViewCore::OvItemsViewCore(OvRowSource &source, OvItemsViewFront &front)
    : m_source(&source)
    , m_front(&front)
{
    m_front->removeEmptyColumns(); // an empty slot in the application's list is no column
    const OvItemsViewSettingsRef s = settingsRef();
    if (s.selectionSettings.showSelectColumn && firstColumnOfType(CdItemsViewColumnTypes::select) < 0)
        m_front->insertSpecialColumn(0, CdItemsViewColumnTypes::select);
    else if (!s.selectionSettings.showSelectColumn)
        removeColumnWithId(CdItemsViewColumnTypes::select, QStringLiteral("select__col_"));
    if (s.dragDropSettings.showReorderColumn && firstColumnOfType(CdItemsViewColumnTypes::reorder) < 0)
        m_front->insertSpecialColumn(0, CdItemsViewColumnTypes::reorder);
    else if (!s.dragDropSettings.showReorderColumn)
        removeColumnWithId(CdItemsViewColumnTypes::reorder, QStringLiteral("reorder__col_"));
    for (int c = 0; c < columnCount(); ++c)
        hasTreeColumn = hasTreeColumn || (m_front->columnAt(c) && m_front->columnAt(c)->isTreeColumn());
    m_source->setListener(this);
    refreshFilter();
    // A new state has nothing to report yet: listeners hear from the first change on.
    takeChanges();
}

OvItemsViewCore::~OvItemsViewCore()
{
    if (m_source->listener() == this)
        m_source->setListener(nullptr);
}

void OvItemsViewCore::setSource(OvRowSource &source)
{
    if (m_source->listener() == this)
        m_source->setListener(nullptr);
    m_source = &source;
    m_source->setListener(this);
    refreshFilter();
}

// ---- change path ---------------------------------------------------------------------------------

void OvItemsViewCore::markChanged(OvChanges what)
{
    // Any other change of the rows makes a recorded splice meaningless.
    if (!m_inSplice && (ovHas(what, OvChange::items) || ovHas(what, OvChange::order)))
        m_splice.reset();
    if (!m_inRowValues && ovHas(what, OvChange::values))
        m_allValues = true;
    m_pendingChanges |= what;
    if (m_listener)
        m_listener->stateChanged(what);
}

OvChanges OvItemsViewCore::takeChanges()
{
    m_splice.reset();
    m_valueRows.clear();
    m_allValues = false;
    m_itemsNamed = false;
    m_changedSourceRows.clear();
    m_changedKeys.clear();
    return std::exchange(m_pendingChanges, 0u);
}

void OvItemsViewCore::addValueRow(int row)
{
    if (!m_allValues)
        m_valueRows.push_back(row);
}

void OvItemsViewCore::markValuesOfSomeRowsChanged()
{
    m_inRowValues = true;
    markChanged(OvChange::values);
    m_inRowValues = false;
}

void OvItemsViewCore::markRowValuesChanged(int row)
{
    addValueRow(row);
    markValuesOfSomeRowsChanged();
}

void OvItemsViewCore::markSourceRowsValuesChanged(const std::vector<int> &sourceRows)
{
    if (m_changedSourceRows.size() + sourceRows.size() > kChangedItemsKept) {
        markChanged(OvChange::values); // many at once: every row's cells
        return;
    }
    m_changedSourceRows.insert(m_changedSourceRows.end(), sourceRows.begin(), sourceRows.end());
    m_itemsNamed = true;
    markValuesOfSomeRowsChanged();
}

void OvItemsViewCore::markKeyValuesChanged(OvRowKey key)
{
    if (m_changedKeys.size() >= kChangedItemsKept) {
        markChanged(OvChange::values); // many at once: every row's cells
        return;
    }
    m_changedKeys.push_back(key);
    m_itemsNamed = true;
    markValuesOfSomeRowsChanged();
}

void OvItemsViewCore::resolveChangedItems(const std::vector<int> &rows)
{
    if (m_changedSourceRows.empty() && m_changedKeys.empty())
        return;
    auto named = [](const auto &list, auto value) {
        return std::find(list.begin(), list.end(), value) != list.end();
    };
    for (int row : rows) {
        if (validRow(row)
            && (named(m_changedSourceRows, sourceRow(row))
                || (!m_changedKeys.empty() && named(m_changedKeys, keyAt(row)))))
            addValueRow(row);
    }
    m_changedSourceRows.clear();
    m_changedKeys.clear();
}

bool OvItemsViewCore::rowsFollowValues() const
{
    return !m_sortedBy.empty() || (m_source->hasRowFilter() && !m_source->can(OvRowSource::filtersRows))
        || treeTestApplies();
}

std::optional<std::vector<int>> OvItemsViewCore::pendingValueRows() const
{
    if (m_allValues || !ovHas(m_pendingChanges, OvChange::values) || ovHas(m_pendingChanges, OvChange::items)
        || ovHas(m_pendingChanges, OvChange::order))
        return std::nullopt;
    return m_valueRows;
}

void OvItemsViewCore::noteRowsSpliced(int at, int removed, int inserted)
{
    rowGeometry.splice(at, removed, inserted);
    const bool first = !ovHas(m_pendingChanges, OvChange::items) && !ovHas(m_pendingChanges, OvChange::order);
    m_inSplice = true;
    markChanged(OvChange::items);
    m_inSplice = false;
    if (first)
        m_splice = OvRowSplice{at, removed, inserted};
    else
        m_splice.reset();
    if (rowsSplicedObserver)
        rowsSplicedObserver(at, removed, inserted);
}

// ---- displayed rows --------------------------------------------------------------------------------

std::size_t OvItemsViewCore::filteredLowerBound(int sourceRow) const
{
    if (m_allRows)
        return std::size_t(std::clamp(sourceRow, 0, int(m_count)));
    return std::size_t(
        std::lower_bound(m_filtered.begin(), m_filtered.end(), std::uint32_t(std::max(0, sourceRow)))
        - m_filtered.begin());
}

int OvItemsViewCore::displayRowOfSourceRow(int sourceRow) const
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

int OvItemsViewCore::displayRowOfKey(OvRowKey key, int hint) const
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

int OvItemsViewCore::sourceRowOfKey(OvRowKey key, int hint) const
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

std::vector<int> OvItemsViewCore::filteredSourceRows() const
{
    std::vector<int> rows(m_count);
    for (std::size_t i = 0; i < m_count; ++i)
        rows[i] = int(filteredAt(i));
    return rows;
}

QString OvItemsViewCore::displayedItemText(int row) const
{
    return validRow(row) ? m_source->rowText(sourceRow(row)) : QString();
}

void OvItemsViewCore::fetchRows(int first, int last)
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

std::size_t OvItemsViewCore::displayedRowsMemory() const
{
    return m_filtered.capacity() * sizeof(std::uint32_t) + m_order.capacity() * sizeof(std::uint32_t)
        + rowGeometry.memoryBytes();
}

void OvItemsViewCore::materializeFiltered()
{
    if (!m_allRows)
        return;
    m_filtered.resize(m_count);
    std::iota(m_filtered.begin(), m_filtered.end(), 0u);
    m_allRows = false;
}

// ---- heights ----------------------------------------------------------------------------------------

double OvItemsViewCore::uniformRowHeight() const
{
    return OvRowGeometry::sanitize(settingsRef().rowHeight);
}

double OvItemsViewCore::rowHeightAt(int row) const
{
    const double fixed = uniformRowHeight();
    if (m_source->hasRowHeights() && validRow(row))
        return OvRowGeometry::sanitize(m_source->rowHeight(sourceRow(row)), fixed);
    return fixed;
}

double OvItemsViewCore::appendRowTops(std::vector<double> &tops, int from, int to, double top) const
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

// ---- the full pass ----------------------------------------------------------------------------------

bool OvItemsViewCore::treeTestApplies() const
{
    return hasTreeColumn && m_source->can(OvRowSource::hasTreeRows);
}

bool OvItemsViewCore::rowPasses(int sourceRow, bool treeTest) const
{
    if (treeTest && !m_source->allParentsExpanded(sourceRow))
        return false;
    return m_source->can(OvRowSource::filtersRows) || m_source->acceptsRow(sourceRow);
}

void OvItemsViewCore::refreshFilter()
{
    ++m_fullPasses;
    // Every row is read again: rows the source said changed are placed with the others.
    m_pendingSourceRows.clear();
    m_pendingAllRows = false;
    rowGeometry.invalidate();
    markChanged(OvChange::items);
    m_order.clear();
    m_sortedBy.clear();
    m_tiesInSourceOrder = true;
    invalidateSelectedRows();
    const int n = m_source->rowCount();
    const bool treeTest = treeTestApplies();
    const bool filterTest = !m_source->can(OvRowSource::filtersRows) && m_source->hasRowFilter();
    if (!treeTest && !filterTest) {
        // Every source row passes: no index list at all. The buffer keeps its capacity, so a
        // filter toggled on and off does not regrow it page by page.
        m_filtered.clear();
        m_allRows = true;
        m_count = std::size_t(std::max(0, n));
        return;
    }
    m_allRows = false;
    m_filtered.clear();
    m_source->appendPassingRows(m_filtered, treeTest);
    m_count = m_filtered.size();
}

// ---- sorting ------------------------------------------------------------------------------------------

std::vector<OvItemsViewSortDefBase *> OvItemsViewCore::activeSortDefs() const
{
    std::vector<OvItemsViewSortDefBase *> active;
    for (const auto &def : sortDefs) {
        if (def && def->direction != OvItemsViewSortDirections::none)
            active.push_back(def.get());
    }
    return active;
}

OvValue OvItemsViewCore::sortValue(const SortedKey &key, int sourceRow) const
{
    return m_source->sortValue(sourceRow, *key.def);
}

void OvItemsViewCore::sortItems()
{
    applySourceChanges(); // which rows are displayed, before they are ordered
    if (m_source->can(OvRowSource::sortsRows)) {
        // The source orders its rows and resets when the new order is in place.
        std::vector<const OvItemsViewSortDefBase *> active;
        for (OvItemsViewSortDefBase *def : activeSortDefs())
            active.push_back(def);
        m_source->sort(active);
        markChanged(OvChange::order);
        return;
    }
    sortRows();
    rowGeometry.invalidate();
    markChanged(OvChange::order);
}

void OvItemsViewCore::sortRows()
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

bool OvItemsViewCore::isColumnSortActive(int col) const
{
    if (!validColumn(col))
        return false;
    const auto &def = columnAt(col).sortDef;
    return std::find(sortDefs.begin(), sortDefs.end(), def) != sortDefs.end();
}

void OvItemsViewCore::addSortDefinition(const std::shared_ptr<OvItemsViewSortDefBase> &sortDef)
{
    if (!sortDef)
        return;
    const std::shared_ptr<OvItemsViewSortDefBase> keep = sortDef; // may be an element of sortDefs
    std::erase(sortDefs, keep);
    sortDefs.push_back(keep);
}

void OvItemsViewCore::addColumnSortDefinition(int col)
{
    if (validColumn(col))
        addSortDefinition(columnAt(col).sortDef);
}

// ---- incremental steps ---------------------------------------------------------------------------------

bool OvItemsViewCore::sortedIncrementally(const std::vector<OvItemsViewSortDefBase *> &active) const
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

std::size_t OvItemsViewCore::sortedRowFor(std::uint32_t index, const std::vector<OvValue> &values) const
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

void OvItemsViewCore::eraseFilteredAt(std::size_t index)
{
    materializeFiltered();
    m_filtered.erase(m_filtered.begin() + std::ptrdiff_t(index));
    --m_count;
    m_selectedAreFiltered = false;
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

void OvItemsViewCore::insertFilteredAt(std::size_t index, int sourceRow, const std::vector<OvValue> &values)
{
    materializeFiltered();
    m_filtered.insert(m_filtered.begin() + std::ptrdiff_t(index), std::uint32_t(sourceRow));
    ++m_count;
    m_selectedAreFiltered = false;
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

void OvItemsViewCore::refreshSourceRows(const std::vector<int> &sourceRowsIn)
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
    markSourceRowsValuesChanged(shownRows);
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

void OvItemsViewCore::applySourceChanges()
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

void OvItemsViewCore::refreshChangedSourceRows(const std::vector<int> &sourceRowsIn)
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
        markSourceRowsValuesChanged(rows);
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

void OvItemsViewCore::replaceChangedRows(const std::vector<int> &rows)
{
    markSourceRowsValuesChanged(rows);
    const bool sorted = !m_sortedBy.empty();
    const bool treeTest = treeTestApplies();
    const bool filterTest = !m_source->can(OvRowSource::filtersRows) && m_source->hasRowFilter();
    if (!sorted && !treeTest && !filterTest)
        return; // every source row is shown, in source order: no row comes, goes or moves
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
            if (rowPasses(s, treeTest)) {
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
    auto spliceBetween = [this](std::size_t oldCount, auto oldAt, std::size_t newCount, auto newAt) {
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
        m_selectedAreFiltered = false;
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
        m_selectedAreFiltered = false;
    }
    m_order = std::move(order);
    if (splice.removed > 0 || splice.inserted > 0)
        noteRowsSpliced(splice.at, splice.removed, splice.inserted);
}

bool OvItemsViewCore::appendOpenRowsBelow(int node, int end, std::vector<std::uint32_t> &rows) const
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

void OvItemsViewCore::setExpandedSourceRow(int node, bool expanded)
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
        m_selectedAreFiltered = false;
        noteRowsSpliced(int(k), 0, int(rows.size()));
    } else {
        const std::size_t stop = filteredLowerBound(end);
        if (stop <= k)
            return;
        materializeFiltered();
        m_selectedAreFiltered = false;
        m_filtered.erase(m_filtered.begin() + std::ptrdiff_t(k), m_filtered.begin() + std::ptrdiff_t(stop));
        m_count = m_filtered.size();
        noteRowsSpliced(int(k), int(stop - k), 0);
    }
}

void OvItemsViewCore::toggleExpandedRow(int row)
{
    if (!validRow(row))
        return;
    const int s = sourceRow(row);
    const OvChanges before = m_pendingChanges;
    setExpandedSourceRow(s, !m_source->isExpanded(s));
    // The chevron turns even when no row came or went.
    if (m_pendingChanges == before)
        markRowValuesChanged(row);
}

#pragma once
// Internal to the items view, not part of the API.
//
// OvRowPipeline: which source rows a view shows and in which order, as Qt's model and its proxies
// decide it for a QAbstractItemView. Tree visibility and the view's filters give the passing
// rows in source order, the sort definitions order them; the incremental steps (a node opened or
// closed, rows the application changed in place, a source's notices) leave exactly the rows the
// full pass would give and report each change of the displayed list as a splice. A source's value
// notices for rows whose places depend on their values are gathered and placed again together,
// once per event-loop turn: a write to 10,000 selected rows is 10,000 notices and one pass over
// the rows, not 10,000 (applySourceChanges; the view's relayout asks first, and every step that
// reads or changes the rows applies them before). It reads rows
// through the OvRowSource only, says what changed in the change log and tells its listener what
// other owners keep for rows (the selection, the marks); it knows no widget, no cell builder and
// no theme. It owns the row tops of the displayed rows (OvRowGeometry).
//
//   OvRowPipeline rows(source, changes, settings.rowHeight);
//   rows.refreshFilter();                  // rows in source order
//   rows.addSortDefinition(def);           // after setting its direction
//   rows.sortItems();                      // rows sorted
//   int sourceRow = rows.sourceRow(0);     // what the first displayed row shows
//
// The displayed rows are 32-bit indices into the source: none at all while every source row
// passes, else the passing source rows ascending, and a permutation of them while sorted.
//
// Sections: this header; ov_row_pipeline.cpp (displayed rows, heights, the full pass, sorting);
// ov_row_pipeline_steps.cpp (incremental steps, trees, the source's notices).

#include "ov_data_table_export.h"
#include "ov_items_view/ov_items_view_sort_def.h"
#include "ov_items_view/ov_row_source.h"
#include "ov_items_view/private/changes/ov_change_log.h"
#include "ov_items_view/private/geometry/ov_row_geometry.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// What the other owners of the view's state hear from the pipeline.
class OvRowPipelineListener
{
public:
    // The set of passing rows changed (a full pass, rows spliced in or out): what was computed
    // from the rows as they stood is stale.
    virtual void passingRowsChanged() = 0;
    // Source rows went away (removed, a reset): keys held for them may name nothing now.
    virtual void sourceRowsGone() = 0;

protected:
    ~OvRowPipelineListener() = default;
};

class OV_DATA_TABLE_EXPORT OvRowPipeline final : public OvRowHeightSource
{
public:
    // `rowHeight`: the settings' fixed row height, read whenever a height is asked.
    OvRowPipeline(OvRowSource &source, OvChangeLog &changes, const double &rowHeight);
    OvRowPipeline(const OvRowPipeline &) = delete;
    OvRowPipeline &operator=(const OvRowPipeline &) = delete;

    OvRowSource &source() const { return *m_source; }
    // Another source: the rows are recomputed by the full pass.
    void setSource(OvRowSource &source);
    void setListener(OvRowPipelineListener *listener) { m_listener = listener; }

    bool hasTreeColumn = false; // some column is a tree column: the tree test applies
    std::vector<std::shared_ptr<OvItemsViewSortDefBase>> sortDefs; // priority order, highest first
    OvRowGeometry geometry{*this}; // the row tops; only the pipeline invalidates it
    // Told of every splice (tests follow the rows with it).
    std::function<void(int at, int removed, int inserted)> rowsSplicedObserver;

    // ---- displayed rows ----------------------------------------------------------------------
    int displayedCount() const { return int(m_count); }
    bool validRow(int row) const { return row >= 0 && std::size_t(row) < m_count; }
    // The source row displayed row `row` shows (0 <= row < displayedCount()).
    int sourceRow(int row) const
    {
        const std::uint32_t f = m_order.empty() ? std::uint32_t(row) : m_order[std::size_t(row)];
        return int(m_allRows ? f : m_filtered[f]);
    }
    OvRowKey keyAt(int row) const { return m_source->rowKey(sourceRow(row)); }
    // The displayed row of a source row (its first one), -1 when it is not displayed.
    int displayRowOfSourceRow(int sourceRow) const;
    // The displayed row showing `key`, -1 when none does; `hint` is checked first.
    int displayRowOfKey(OvRowKey key, int hint = -1) const;
    // The source row with `key`, displayed or not, -1 when none has it; `hint` is checked first.
    int sourceRowOfKey(OvRowKey key, int hint = -1) const;
    // The source rows that pass the tests, in source order (filteredItems).
    std::vector<int> filteredSourceRows() const;
    bool isSorted() const { return !m_sortedBy.empty(); }
    QString displayedItemText(int row) const; // the row's text form
    bool isRowLoaded(int row) const { return validRow(row) && m_source->isRowLoaded(sourceRow(row)); }
    // Asks the source for the rows [first, last] the view is about to show.
    void fetchRows(int first, int last);
    // Bytes kept for the displayed rows (indices, permutation, row tops).
    std::size_t memoryBytes() const;

    // ---- heights (OvRowHeightSource) --------------------------------------------------------
    int rowCount() const override { return displayedCount(); }
    bool hasRowHeightFunction() const { return m_source->hasRowHeights(); }
    bool hasUniformRowHeight() const override { return !hasRowHeightFunction(); }
    double uniformRowHeight() const override;
    double rowHeightAt(int row) const override;
    double appendRowTops(std::vector<double> &tops, int from, int to, double top) const override;
    // The fixed row height was replaced (it was not positive): the tops follow.
    void rowHeightChanged() { geometry.invalidate(); }
    // The values of displayed row `row` changed: its cells repaint, and the rows below move
    // when its per-row height changed with them.
    void rowValuesChanged(int row);

    // ---- the full pass and sorting ------------------------------------------------------------
    // The rows from the source (tree visibility, filters), in source order.
    void refreshFilter();
    // Orders the rows by the active sort definitions (source order when none is active).
    void sortItems();
    bool isSortDefinitionActive(const OvItemsViewSortDefBase *def) const;
    void clearSortDefinitions() { sortDefs.clear(); }
    // Moves `sortDef` to the end of sortDefs (appends it when absent); identity decides.
    void addSortDefinition(const std::shared_ptr<OvItemsViewSortDefBase> &sortDef);
    // Whether a row's values decide whether and where it shows (a sort, a filter the view runs,
    // a tree column): then a changed row must be re-placed, not just repainted.
    bool rowsFollowValues() const;

    // ---- incremental steps ----------------------------------------------------------------------
    // Re-evaluates source rows the application changed in place (every occurrence of one item):
    // only their filter membership and, while sorted, their place. The rows equal those of
    // refreshFilter() followed, while sorted, by sortItems().
    void refreshSourceRows(const std::vector<int> &sourceRows);
    // The same for rows whose items changed each in its own way (a write to many rows, its
    // undo): each row's filter membership and place, all in one pass over the displayed rows.
    void refreshChangedSourceRows(const std::vector<int> &sourceRows);
    // Places the rows the source said changed since the last call (sourceRowsChanged) where
    // their values put them now. Cheap when there are none.
    void applySourceChanges();
    bool hasPendingSourceChanges() const { return m_pendingAllRows || !m_pendingSourceRows.empty(); }
    // Full passes (refreshFilter) and sorts of every displayed row (sortRows with an active
    // key) so far: tests and benches see whether a change took the incremental way.
    quint64 fullPassCount() const { return m_fullPasses; }
    quint64 sortCount() const { return m_sorts; }
    // Sets a tree node's expanded state and splices the rows of its descendants in or out.
    void setExpandedSourceRow(int sourceRow, bool expanded);
    // The chevron of a tree row: flips `expanded`; the chevron turns even when no row moves.
    void toggleExpandedRow(int row);

    // ---- the source's notices -------------------------------------------------------------------
    // Values changed: rows whose places depend on their values are gathered and placed again
    // together once the notices of this event-loop turn are in (applySourceChanges; at once
    // without a change listener to wait for).
    void sourceRowsChanged(int first, int last);
    // Rows inserted or removed at `first`: one splice where every source row shows in source
    // order, else the full pass.
    void spliceSourceRows(int first, int removed, int inserted);
    void sourceRowsMoved();
    void sourceReset();
    void sourceRowsLoaded(int first, int last);

private:
    // ovCompareValues is a total order over every value (ov_value.h), so a row can be placed by
    // binary search exactly where the stable sort puts it, whatever kinds a column mixes.
    struct SortedKey
    {
        std::shared_ptr<OvItemsViewSortDefBase> def;
        bool descending;
    };
    std::vector<OvItemsViewSortDefBase *> activeSortDefs() const;
    void sortRows(); // the permutation step of sortItems
    bool sortedIncrementally(const std::vector<OvItemsViewSortDefBase *> &active) const;
    OvValue sortValue(const SortedKey &key, int sourceRow) const;
    // Row at which filtered index `index` with sort values `values` goes (its entry not in the
    // permutation): after every row that sorts before it, ties ordered by filtered index.
    std::size_t sortedRowFor(std::uint32_t index, const std::vector<OvValue> &values) const;
    void eraseFilteredAt(std::size_t index);
    void insertFilteredAt(std::size_t index, int sourceRow, const std::vector<OvValue> &values);
    // refreshChangedSourceRows for two or more rows (ascending, distinct, valid): the displayed
    // list rebuilt in one pass, the changed rows placed among the others by binary search.
    void replaceChangedRows(const std::vector<int> &rows);
    // The filtered list as explicit indices (it was "every source row").
    void materializeFiltered();
    std::uint32_t filteredAt(std::size_t index) const
    {
        return m_allRows ? std::uint32_t(index) : m_filtered[index];
    }
    // Index in the filtered list of `sourceRow`, or where it would go.
    std::size_t filteredLowerBound(int sourceRow) const;
    // The view's filter over the source when one applies (none for a source that filters itself).
    const OvRowFilter *activeFilter() const;
    bool rowPasses(int sourceRow, bool treeTest, const OvRowFilter *filter) const;
    // The full pass where the filter offers no faster one: a call per row, except that the rows
    // below a node that hides them are stepped over in one jump where subtreeEnd() knows their end.
    void walkPassingRows(bool treeTest, const OvRowFilter *filter);
    // The rows of (node, end) whose nodes between them and `node` are all expanded and that
    // pass the filter, ascending; collapsed nodes are jumped over through subtreeEnd. False
    // when a jump is not known (the caller runs the full pass).
    bool appendOpenRowsBelow(int node, int end, std::vector<std::uint32_t> &rows) const;
    bool treeTestApplies() const;
    // Rows [at, at + removed) of the displayed list were replaced by `inserted` rows; only the
    // row tops from `at` on are recomputed.
    // `geometryFollows` false: the caller has brought the row tops up to date itself.
    void noteRowsSpliced(int at, int removed, int inserted, bool geometryFollows = true);
    // Displayed row `row` shows new values: with per-row heights its height is read again and
    // the rows below move by the difference.
    void rowHeightMayHaveChanged(int row);
    // Source rows that changed but stay where they are shown: with per-row heights each is
    // measured again (the rows below move by the difference).
    void remeasureStayingRows(const std::vector<int> &sourceRows);
    void passingRowsChanged()
    {
        if (m_listener)
            m_listener->passingRowsChanged();
    }
    void sourceRowsGone()
    {
        if (m_listener)
            m_listener->sourceRowsGone();
    }

    OvRowSource *m_source;
    OvChangeLog *m_changes;
    const double *m_rowHeight;
    OvRowPipelineListener *m_listener = nullptr;

    // Displayed rows: m_count filtered rows; while m_allRows every source row passes and
    // m_filtered is not used, else m_filtered holds their source rows ascending.
    std::vector<std::uint32_t> m_filtered;
    bool m_allRows = true;
    std::size_t m_count = 0;
    std::vector<std::uint32_t> m_order; // permutation of filtered indices; empty = identity
    // The place of each filtered index in m_order, for displayRowOfSourceRow under a sort. Built on
    // the first look that finds it wrong (a look checks its answer against m_order), so no change
    // of the order has to keep it.
    mutable std::vector<std::uint32_t> m_orderPlace;
    // The keys of the last sortItems that had an active definition; empty while the rows are in
    // source order. m_order then has one entry per filtered row.
    std::vector<SortedKey> m_sortedBy;
    bool m_tiesInSourceOrder = true;

    // Source rows the source said changed, not placed yet (applySourceChanges); or all of them.
    std::vector<int> m_pendingSourceRows;
    bool m_pendingAllRows = false;
    quint64 m_fullPasses = 0;
    quint64 m_sorts = 0;
};

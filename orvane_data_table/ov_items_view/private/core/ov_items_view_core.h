#pragma once
// Internal to the items view, not part of the API.
//
// OvItemsViewCore: the data state of one items view, compiled once for every item type. It
// reads rows through the view's OvRowSource and everything else (columns, settings, events,
// status categories, drag and drop) through its OvItemsViewFront, and keeps:
//   - the displayed rows: the source rows that pass the tests, in source order, as 32-bit
//     indices (none at all while every source row passes), and a sort permutation of them;
//   - the selection (row keys in the order selected), the marked row and the open edit (a row
//     key and a column), so they follow their rows through sorts, filters and refreshes;
//   - the geometry caches, the presentation markers and the resolved theme;
//   - the change path: every operation marks what it changed; the view merges the changes of
//     one event-loop turn into one relayout.
//
//   OvItemsViewCore core(source, front);
//   core.refreshFilter();                  // rows in source order
//   core.addColumnSortDefinition(2);       // after the header set the column's direction
//   core.sortItems();                      // rows sorted
//   int sourceRow = core.sourceRow(0);     // what the first displayed row shows
//
// The incremental steps (refreshSourceRows, refreshChangedSourceRows, setExpandedSourceRow)
// leave the rows exactly as the full pass would (refreshFilter, then sortItems while the rows
// are sorted) and report each change of the displayed list through noteRowsSpliced; where they
// cannot be exact cheaply they run the full pass.
//
// A source's value notices (sourceRowsChanged) for rows whose places depend on their values are
// gathered and placed again together, once per event-loop turn: a write to 10,000 selected rows
// is 10,000 notices and one pass over the rows, not 10,000 (applySourceChanges; the view's
// relayout asks first, and every step that reads or changes the rows applies them before).
//
// Sections: this header; ov_items_view_core.cpp (pipeline, sorting, incremental steps),
// ov_items_view_core_rows.cpp (selection, editing, cells, columns, drag and drop, source
// notices).

#include "ov_drag_utils/ov_drag_state.h"
#include "ov_items_view/ov_items_view_column_def.h"
#include "ov_items_view/ov_items_view_settings.h"
#include "ov_items_view/ov_items_view_widget.h"
#include "ov_items_view/ov_row_source.h"
#include "ov_items_view/private/geometry/ov_row_geometry.h"
#include "ov_items_view/private/selection/ov_key_set.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPainter;
class QRectF;
class QWidget;

// What a change of the data state touched. The widget merges the changes of one event-loop
// turn and relayouts once.
enum class OvChange : unsigned {
    items = 1u << 0, // the displayed rows were rebuilt (filter, source, expand, drop)
    order = 1u << 1, // the displayed rows were reordered (sort)
    columns = 1u << 2, // columns added, removed or moved, or a column's sort direction
    selection = 1u << 3, // selected or marked items
    geometry = 1u << 4, // row heights or the viewport
    look = 1u << 5, // theme or settings read at every build
    edit = 1u << 6, // an edit field opens, closes or is requested elsewhere
    values = 1u << 7, // values of items changed in place: shown texts and cells are stale
    columnWidths = 1u << 8, // widths only: geometry follows, nothing is rebuilt
    // a column moved: the set is the same, the display order differs; what is cached per
    // logical column stays valid
    columnOrder = 1u << 9,
    all = 0x3FFu,
};
using OvChanges = unsigned;
constexpr OvChanges operator|(OvChange a, OvChange b)
{
    return unsigned(a) | unsigned(b);
}
constexpr OvChanges operator|(OvChanges a, OvChange b)
{
    return a | unsigned(b);
}
constexpr bool ovHas(OvChanges set, OvChange c)
{
    return (set & unsigned(c)) != 0;
}

// Rows [at, at + removed) of the displayed list were replaced by `inserted` rows.
struct OvRowSplice
{
    int at = 0;
    int removed = 0;
    int inserted = 0;
};

// The widget that shows a data state listens through this; the state never rebuilds anything
// itself.
class OvItemsViewChangeListener
{
public:
    virtual void stateChanged(OvChanges what) = 0;
    // The keys the widget holds on to beyond the state's own (the current row), when the source
    // is about to reorder its rows wholesale.
    virtual void appendHeldKeys(std::vector<OvRowKey> &keys) const { (void)keys; }

protected:
    ~OvItemsViewChangeListener() = default;
};

// What a painted default cell shows.
class OvCellRecorder;
class OvCellRecording;

struct OvCellData
{
    QString text; // text cells: the display value's text form
    std::optional<bool> check; // bool and select cells; none = undetermined
    bool checkable = false; // a tap on the box changes something
    bool loaded = true; // false: the row is not at hand yet (a placeholder is painted)
    int level = 0; // tree cells: indentation depth
    bool hasChildren = false;
    int childCount = 0; // tree cells: number of child nodes
    bool expanded = false;
};

// What one committed edit wrote, for undo: the column, the value written and, per row written,
// its key and its edit text before the write (what an untouched edit field would write back).
struct OvEditRecord
{
    QString columnId;
    OvValue value;
    struct Row
    {
        OvRowKey key = 0;
        OvValue before;
    };
    std::vector<Row> rows; // the edited row first, then the others in source order
};

// What a tick wrote, for undo: the row, the column, and the box before and after. Only ticks that
// wrote data (a bool cell's value, a text cell's style check) from a definite state are kept.
struct OvCheckRecord
{
    OvRowKey key = 0;
    QString columnId;
    bool styleCheck = false; // written through setCellChecked, not setCellValue
    bool before = false;
    bool after = false;
    bool written = false;
};

// Where a selection request comes from; the selection rules depend on it.
struct OvAddSelectedItemArgs
{
    bool fromDragDrop = false; // a drag starts on the row (selects even in mode none)
    bool fromEditBox = false; // a cell enters edit mode
    bool fromSelectBox = false; // the row's check box in the select column
};

class OV_DATA_TABLE_EXPORT OvItemsViewCore final : public OvRowHeightSource,
                                                   public OvColumnWidthSource,
                                                   public OvDragSource,
                                                   public OvRowSourceListener
{
public:
    OvItemsViewCore(OvRowSource &source, OvItemsViewFront &front);
    ~OvItemsViewCore() override;
    OvItemsViewCore(const OvItemsViewCore &) = delete;
    OvItemsViewCore &operator=(const OvItemsViewCore &) = delete;

    OvRowSource &source() const { return *m_source; }
    OvItemsViewFront &front() const { return *m_front; }
    // Another source (the application handed the view another list): the rows are recomputed;
    // selection and marks stay with the keys that still exist.
    void setSource(OvRowSource &source);

    // ---- results of the last grid layout --------------------------------------------------
    int firstVisibleCol = 0;
    int firstVisibleRow = 0;
    int lastVisibleRow = 0;
    double totalColumnsWidth = 0;

    // ---- geometry: the only owners of the row tops and column lefts -----------------------
    OvRowGeometry rowGeometry{*this};
    OvColumnGeometry columnGeometry{*this};

    // ---- markers kept for the presentation layer ------------------------------------------
    std::optional<int> editingCol; // column of the cell in edit mode
    std::optional<int> requestEditRow; // cell asked to enter edit mode
    std::optional<int> requestEditCol;
    std::optional<OvGridVicinity> dragSourceVicinity; // row a running drag started from
    std::optional<OvRowKey> markedKey; // row shown with the marked background (setMarkedKey)

    OvItemsViewTheme theme; // resolved at every build of the frame
    OvItemsViewTheme themeLight; // application overrides for light brightness
    OvItemsViewTheme themeDark; // application overrides for dark brightness

    bool hasTreeColumn = false; // some column is a tree column (set at construction)

    // ---- change path -----------------------------------------------------------------------
    // Says what changed; the listening widget relayouts once per event-loop turn. Without a
    // listener (a state used on its own) the change is only recorded.
    void markChanged(OvChanges what);
    void markChanged(OvChange what) { markChanged(OvChanges(what)); }
    OvChanges pendingChanges() const { return m_pendingChanges; }
    // The changes recorded since the last takeChanges(); clears them.
    OvChanges takeChanges();
    // The values shown on one displayed row changed (an edit, a tick): only that row's cells
    // go stale, unless other value changes or row moves come in the same turn.
    void markRowValuesChanged(int row);
    // The values of some source rows changed (refreshItem); the view asks which of the rows it
    // holds show them (resolveChangedItems).
    void markSourceRowsValuesChanged(const std::vector<int> &sourceRows);
    // The same for the rows of one key, found among the rows the view holds (resolveChangedItems)
    // without walking the source: enough while no row's place depends on its values.
    void markKeyValuesChanged(OvRowKey key);
    // Whether a row's values decide whether and where it shows (a sort, a filter the core runs,
    // a tree column): then a changed row must be re-placed, not just repainted.
    bool rowsFollowValues() const;
    bool hasNamedItems() const { return m_itemsNamed; }
    // Of `rows` (the displayed rows the view holds cells for), those that show a source row
    // named by markSourceRowsValuesChanged() since takeChanges() join the changed value rows.
    void resolveChangedItems(const std::vector<int> &rows);
    // When every value change since takeChanges() named its row and no row moved since: those
    // rows, so the view repaints just them.
    std::optional<std::vector<int>> pendingValueRows() const;
    // When the only change of the rows since takeChanges() was one splice: that splice.
    std::optional<OvRowSplice> pendingSplice() const { return m_splice; }
    void setChangeListener(OvItemsViewChangeListener *listener) { m_listener = listener; }
    // Rows [at, at + removed) of the displayed list were replaced by `inserted` rows; only the
    // row tops from `at` on are recomputed.
    void noteRowsSpliced(int at, int removed, int inserted);
    // Told of every splice (tests follow the rows with it).
    std::function<void(int at, int removed, int inserted)> rowsSplicedObserver;

    void setMarkedKey(std::optional<OvRowKey> key);
    void setThemeOverrides(const OvItemsViewTheme &light, const OvItemsViewTheme &dark);
    // A row drag from this view ended (dropped or cancelled).
    void endRowDrag();
    // A cell widget of the application's changed what the view shows (a tick).
    void markCellWidgetChanged() { markChanged(OvChange::values | OvChange::selection); }

    void clearRequestEditMode()
    {
        requestEditRow.reset();
        requestEditCol.reset();
        editingCol.reset();
    }

    // ---- displayed rows ----------------------------------------------------------------------
    int displayedCount() const { return int(m_count); }
    int rowCount() const override { return displayedCount(); }
    // The source row displayed row `row` shows (0 <= row < displayedCount()).
    int sourceRow(int row) const
    {
        const std::uint32_t f = m_order.empty() ? std::uint32_t(row) : m_order[std::size_t(row)];
        return int(m_allRows ? f : m_filtered[f]);
    }
    // The displayed row of a source row (its first one), -1 when it is not displayed.
    int displayRowOfSourceRow(int sourceRow) const;
    // The displayed row showing `key`, -1 when none does; `hint` is checked first.
    int displayRowOfKey(OvRowKey key, int hint = -1) const;
    // The source rows that pass the tests, in source order (filteredItems).
    std::vector<int> filteredSourceRows() const;
    bool isSorted() const { return !m_sortedBy.empty(); }
    QString displayedItemText(int row) const; // the row's text form
    bool isRowLoaded(int row) const { return validRow(row) && m_source->isRowLoaded(sourceRow(row)); }
    // Asks the source for the rows [first, last] the view is about to show.
    void fetchRows(int first, int last);
    // Bytes kept for the displayed rows (indices, permutation, row tops).
    std::size_t displayedRowsMemory() const;

    // ---- heights (OvRowHeightSource) ------------------------------------------------------
    bool hasRowHeightFunction() const { return m_source->hasRowHeights(); }
    bool hasUniformRowHeight() const override { return !hasRowHeightFunction(); }
    double uniformRowHeight() const override;
    double rowHeightAt(int row) const override;
    double appendRowTops(std::vector<double> &tops, int from, int to, double top) const override;
    OvItemsViewSettingsRef settingsRef() const { return m_front->settings(); }

    // ---- columns (OvColumnWidthSource) -----------------------------------------------------
    int columnCount() const override { return m_front->columnCount(); }
    OvItemsViewColumnDefBase &columnAt(int col) const { return *m_front->columnAt(col); }
    // A hidden column takes no room; its definition keeps its width for when it shows again.
    double columnWidthAt(int col) const override
    {
        const OvItemsViewColumnDefBase &column = columnAt(col);
        return column.hidden ? 0 : column.columnWidth;
    }
    // Moves the column at `from` so that it ends at index `to` (after removal). Leaves its pin
    // alone: a move out of its group is put right by orderPinnedColumns() at the next build.
    void moveColumn(int from, int to);

    // ---- pinned columns --------------------------------------------------------------------
    // The display order is: the left-pinned columns, the scrolling ones, the right-pinned ones.
    // The counts are those of the last orderPinnedColumns() (every build and pin change runs it).
    int pinnedLeftCount() const { return m_pinnedLeft; }
    int pinnedRightCount() const { return m_pinnedRight; }
    // Moves columns whose pin does not match their place into their group (the application set
    // a pin itself, a layout text named one), keeping every group's order; recounts the groups.
    void orderPinnedColumns();
    // Moves the column at `from` to index `to` (after removal) with the pin `side`: `to` is
    // brought into the side's group (left: up to the end of the left group; right: from the
    // start of the right group). The column's new index.
    int placeColumn(int from, int to, OvColumnPin side);
    // The pin a column moved to `to` gets where no side is asked for: the group it lands
    // inside; on the line between two groups it keeps its pin when it may, else it scrolls.
    OvColumnPin pinForMove(int from, int to) const;
    // Pins or unpins a column: it goes to the inner end of its new group (next to the scrolling
    // columns); unpinned, next to the group it left. The column's new index.
    int setColumnPinned(int col, OvColumnPin side);
    // Display index (the place in the application's column list) <-> logical index. A column
    // keeps its logical index through moves, so whatever is cached per column (cut texts,
    // custom cell widgets, spare cells) is indexed logically and survives a move. A change of
    // the column set renumbers everything (and says so with OvChange::columns).
    int logicalColumn(int display) const
    {
        return display >= 0 && std::size_t(display) < m_logicalOfDisplay.size()
            ? m_logicalOfDisplay[std::size_t(display)]
            : display;
    }
    int displayColumn(int logical) const
    {
        return logical >= 0 && std::size_t(logical) < m_displayOfLogical.size()
            ? m_displayOfLogical[std::size_t(logical)]
            : logical;
    }
    // A column's width (a header resize, a fit to contents), clamped to kOvMaxColumnWidth.
    // `resizeWidth` follows when `settle` (the end of a resize).
    void setColumnWidth(int col, double width, bool settle = true);
    // A lone column defined without a width fills the viewport: its width follows `width`.
    void fitLoneAutoWidthColumn(double width);
    // The column's sort direction, and whether its definition joins the sort keys (`add`) or
    // becomes the only key.
    void setColumnSort(int col, OvItemsViewSortDirections direction, bool add);
    int columnIndexOf(const QString &id) const;

    // ---- cells -----------------------------------------------------------------------------
    QWidget *buildColumnHeader(const OvBuildContext &context, int col);
    // A buildDisplay column whose cells are live widgets: its builder made a widget of its own.
    bool hasCustomCell(int col) const
    {
        return validColumn(col) && columnAt(col).hasCustomCell() && columnAt(col).ownCellWidgets;
    }
    // A buildDisplay column painted from recordings: so far its builder returned only library
    // cells (see OvBuildContext::recording).
    bool recordsCustomCell(int col) const
    {
        return validColumn(col) && columnAt(col).hasCustomCell() && !columnAt(col).ownCellWidgets;
    }
    // Asks the column's builder for the cell through `recorder`; false when the builder made a
    // widget of its own: the column keeps live widgets from then on (the grid places them).
    bool recordCustomCell(OvCellRecorder &recorder, const OvBuildContext &context, int row, int col,
        const OvItemsViewDisplayInfo &info, OvCellRecording &out);
    QWidget *buildCustomCell(
        const OvBuildContext &context, int row, int col, const OvItemsViewDisplayInfo &info);
    bool canRebindCustomCell(int col) const { return hasCustomCell(col) && columnAt(col).canRebindCells(); }
    bool rebindCustomCell(QWidget *widget, int row, int col, const OvItemsViewDisplayInfo &info);
    bool hasPaintedCell(int col) const { return validColumn(col) && columnAt(col).hasPaintedCell(); }
    void paintCustomCell(
        QPainter &painter, const QRectF &rect, int row, int col, const OvItemsViewDisplayInfo &info);
    // What a default cell of this row and column shows.
    OvCellData cellData(int row, int col) const;
    // The text form of what a cell shows, for the clipboard, CSV exports and assistive
    // technology: the display value's text (also behind a custom or painted cell); for a check
    // box (a bool cell, or a text cell whose only content is its style's box) "true" or "false",
    // "" while undetermined; "" for the select and reorder columns. One value call, no widget.
    QString cellText(int row, int col) const;
    // The same by source row, for readers that hold source rows (an export).
    static QString sourceCellText(
        const OvRowSource &source, int sourceRow, const OvItemsViewColumnDefBase &column);
    // A text cell's own look, when the source has cell styles (OvRowSource::cellStyle).
    bool hasCellStyles() const { return m_source->hasCellStyles(); }
    bool cellStyle(int row, int col, OvCellStyle *style) const;
    QString cellToolTip(int row, int col) const;

    // ---- per-row state ---------------------------------------------------------------------
    bool isRowSelected(int row) const { return validRow(row) && m_selection.contains(keyAt(row)); }
    bool isRowMarked(int row) const { return validRow(row) && markedKey && keyAt(row) == *markedKey; }
    std::optional<QRgb> rowBackgroundColor(int row) const;
    OvRowKey keyAt(int row) const { return m_source->rowKey(sourceRow(row)); }

    // ---- cell actions ----------------------------------------------------------------------
    // The chevron of a tree row: flips `expanded` and recomputes the displayed rows.
    void toggleExpandedRow(int row);
    // Sets a tree node's expanded state and splices the rows of its descendants in or out.
    void setExpandedSourceRow(int sourceRow, bool expanded);
    // The check box of a bool cell (written through the one edit path), of a select cell, or of
    // a text cell's style (written through the source's setCellChecked). `written`, when given,
    // receives what a data write changed (a select cell's box changes only the selection).
    void setCellChecked(int row, int col, bool checked, OvCheckRecord *written = nullptr);

    // ---- selection -------------------------------------------------------------------------
    // The selection step for a displayed row: reads Shift and Control from OvHeldKeys.
    void addSelectedRow(int row, OvAddSelectedItemArgs args = {});
    void addSelectedRow(int row, bool fromDragDrop, bool fromEditBox = false, bool fromSelectBox = false)
    {
        addSelectedRow(row, {fromDragDrop, fromEditBox, fromSelectBox});
    }
    // The same rules for a source row (a row that is not displayed joins alone).
    void addSelectedSourceRow(int sourceRow, OvAddSelectedItemArgs args = {});
    void removeSelectedRow(int row);
    void removeSelectedKey(OvRowKey key);
    void addSelectedKey(OvRowKey key); // joins the selection as the newest, no rules
    bool isKeySelected(OvRowKey key) const { return m_selection.contains(key); }
    int selectedCount() const { return int(m_selection.size()); }
    void clearSelectedItems();
    // true: all displayed selected (also 0 == 0); nullopt: some; false: none.
    std::optional<bool> allSelectedState() const;
    void selectAll(bool select);
    // The selected rows in source order (rows that left the source are not in it).
    std::vector<int> selectedSourceRows() const;
    // The selected keys in the order selected; the last one is the anchor.
    const std::vector<OvRowKey> &selectionOrder() const { return m_selection.ordered(); }

    // ---- editing ---------------------------------------------------------------------------
    // The edit field belongs to a row key and a column, not to a row slot: beginEdit records
    // both, commitEdit writes there whatever happened to rows and columns since, exactly once.
    bool canEditCell(int row, int col) const;
    QString editTextAt(int row, int col) const; // "" when the edit value is null
    void beginEdit(int row, int col);
    bool isEditing() const { return m_editKey.has_value(); }
    // The displayed row and the column index of the open edit, or nullopt when the row is not
    // displayed or the column is gone.
    std::optional<OvGridVicinity> editCell() const;
    // Writes `text` to the recorded row (and, with multiLineEdit, to every selected row) and
    // raises valueWasEdited; ends the edit. No-op without an open edit. `written`, when given,
    // receives what was written.
    void commitEdit(const QString &text, OvEditRecord *written = nullptr);
    void cancelEdit();
    // Writes `value` through the column to `row`'s source row, and to every selected row when
    // multiLineEdit and the row is selected (source order, skipping rows whose allowEdit
    // refuses), then raises valueWasEdited once. Nothing happens for a column that cannot be
    // edited. The one write path of edits and check boxes. `written`, when given, receives the
    // rows written with their values before.
    void writeEditedValue(int col, int sourceRow, const OvValue &value, const QString &text, int rowHint = -1,
        OvEditRecord *written = nullptr);
    // Finds the next editable cell from (row, col) in `direction`, records it as the edit
    // request, selects its row and marks an edit change. False when there is none.
    bool requestEditModeFor(int row, int col, OvItemsViewMoveFocusDirections direction);

    // ---- events ----------------------------------------------------------------------------
    void raiseRowTapped(int row, int col);

    // ---- pipeline and sorting --------------------------------------------------------------
    // Full pass: the rows from the source (tree visibility, filters), in source order.
    void refreshFilter();
    // Orders the rows by the active sort definitions (source order when none is active).
    void sortItems();
    // Re-evaluates source rows the application changed in place (every occurrence of one
    // item): only their filter membership and, while sorted, their place. The rows equal those
    // of refreshFilter() followed, while sorted, by sortItems().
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
    std::vector<std::shared_ptr<OvItemsViewSortDefBase>> sortDefs; // priority order, highest first
    bool isColumnSortActive(int col) const;
    void clearSortDefinitions() { sortDefs.clear(); }
    // Moves `sortDef` to the end of sortDefs (appends it when absent); identity decides.
    void addSortDefinition(const std::shared_ptr<OvItemsViewSortDefBase> &sortDef);
    void addColumnSortDefinition(int col);

    // ---- drag and drop ---------------------------------------------------------------------
    // A drag starts on displayed row `row`: the row joins the selection as a drag-initiated
    // selection when it is not selected, dragSourceVicinity notes the row, and the result is
    // the selected rows' items in source order. Null for an invalid row.
    std::shared_ptr<const OvDragItems> beginRowDrag(int row);
    // The drop rules for the dragged items on displayed row `row` (-1: the free area).
    bool dropAllowedAt(const OvDragItems *dragItems, int row) const;
    // A drop of the drag state's items on displayed row `row` (-1: the free area).
    void dropAt(OvDragState &dragState, int row);
    // The same on a source row, displayed or not (-1: the free area).
    void dropOnSourceRow(OvDragState &dragState, int targetSourceRow);
    void dragAcceptedFromTarget(
        OvDragState &dragState, const OvDragItems &droppedItems, bool accepted) override;

    // ---- checks at the start of every build of the frame -----------------------------------
    void checkColWidth();
    void checkSelectionState(); // selection vs mode, special columns in and out

    // ---- source notices (OvRowSourceListener) ----------------------------------------------
    void sourceRowsChanged(int first, int last) override;
    void sourceRowsInserted(int first, int count) override;
    void sourceRowsRemoved(int first, int count) override;
    // Rows inserted or removed at `first`: one splice where every source row shows in source
    // order, else the full pass.
    void spliceSourceRows(int first, int removed, int inserted);
    void sourceRowsMoved(int first, int count, int to) override;
    void sourceReset() override;
    void sourceRowsLoaded(int first, int last) override;
    void sourceHeadersChanged() override;
    void sourceEditFailed(int row, const QString &columnId, const QString &message) override;
    void sourceNoticeChanged() override;
    void appendHeldKeys(std::vector<OvRowKey> &keys) const override;

    // The view whose signals tell the application of taps, edits and failed edits; null for a
    // state used on its own.
    OvItemsViewWidget *view = nullptr;

    bool validRow(int row) const { return row >= 0 && std::size_t(row) < m_count; }
    bool validColumn(int col) const { return col >= 0 && col < columnCount() && m_front->columnAt(col); }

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
    // The filtered list as explicit indices (it was "every source row").
    void materializeFiltered();
    std::uint32_t filteredAt(std::size_t index) const
    {
        return m_allRows ? std::uint32_t(index) : m_filtered[index];
    }
    // Index in the filtered list of `sourceRow`, or where it would go.
    std::size_t filteredLowerBound(int sourceRow) const;
    bool rowPasses(int sourceRow, bool treeTest) const;
    // The rows of (node, end) whose nodes between them and `node` are all expanded and that
    // pass the filter, ascending; collapsed nodes are jumped over through subtreeEnd. False
    // when a jump is not known (the caller runs the full pass).
    bool appendOpenRowsBelow(int node, int end, std::vector<std::uint32_t> &rows) const;
    bool treeTestApplies() const;
    void invalidateSelectedRows() { m_selectedAreFiltered = false; }
    // Keys no longer in the source leave the selection and the marks (after a source change).
    void pruneKeys();
    void selectSourceRowRange(int anchorRow, int itemRow);
    int firstColumnOfType(CdItemsViewColumnTypes type) const;
    void removeColumnWithId(CdItemsViewColumnTypes type, const QString &id);
    // The values shown on `row` changed: that row repaints (and the rows below move when its
    // per-row height changed with them).
    void markItemValuesChanged(int row);
    // A tick the source refused: editFailed with the source's reason.
    void reportRefusedTick(int sourceRow, const OvItemsViewColumnDefBase &column);
    // refreshChangedSourceRows for two or more rows (ascending, distinct, valid): the displayed
    // list rebuilt in one pass, the changed rows placed among the others by binary search.
    void replaceChangedRows(const std::vector<int> &rows);
    void markValuesOfSomeRowsChanged();
    void addValueRow(int row);
    int sourceRowOfKey(OvRowKey key, int hint = -1) const;

    OvRowSource *m_source;
    OvItemsViewFront *m_front;

    // Displayed rows: m_count filtered rows; while m_allRows every source row passes and
    // m_filtered is not used, else m_filtered holds their source rows ascending.
    std::vector<std::uint32_t> m_filtered;
    bool m_allRows = true;
    std::size_t m_count = 0;
    std::vector<std::uint32_t> m_order; // permutation of filtered indices; empty = identity
    // The keys of the last sortItems that had an active definition; empty while the rows are in
    // source order. m_order then has one entry per filtered row.
    std::vector<SortedKey> m_sortedBy;
    bool m_tiesInSourceOrder = true;

    OvKeySet m_selection; // selected keys, in the order selected
    // The selection is the filtered rows as they stand (select-all, no change since).
    bool m_selectedAreFiltered = false;

    // The column order: which logical column sits at each display index, and back; and the
    // column of each logical index, to notice a list the application changed itself.
    std::vector<int> m_logicalOfDisplay;
    std::vector<int> m_displayOfLogical;
    std::vector<const OvItemsViewColumnDefBase *> m_logicalColumns;
    void syncColumnOrder();
    int m_pinnedLeft = 0;
    int m_pinnedRight = 0;

    std::optional<OvRowKey> m_editKey;
    std::shared_ptr<OvItemsViewColumnDefBase> m_editColumn;
    mutable int m_editRowHint = -1;

    // Source rows refreshItem was told changed, until the view resolves them to its rows.
    std::vector<int> m_changedSourceRows;
    std::vector<OvRowKey> m_changedKeys;
    static constexpr std::size_t kChangedItemsKept = 64;

    OvItemsViewChangeListener *m_listener = nullptr;
    OvChanges m_pendingChanges = 0;
    std::optional<OvRowSplice> m_splice;
    bool m_inSplice = false;
    std::vector<int> m_valueRows;
    bool m_allValues = false;
    bool m_inRowValues = false;
    bool m_itemsNamed = false;

    // Source rows the source said changed, not placed yet (applySourceChanges); or all of them.
    std::vector<int> m_pendingSourceRows;
    bool m_pendingAllRows = false;
    quint64 m_fullPasses = 0;
    quint64 m_sorts = 0;
};

// The column-layout JSON of a view's columns (rules in ov_column_layout_json.h).
OV_DATA_TABLE_EXPORT QString ovColumnLayoutJson(const OvItemsViewCore &core);
// Applies a layout text to the columns; a refused text changes nothing and says why.
OV_DATA_TABLE_EXPORT OvColumnLayoutResult ovApplyColumnLayoutJson(OvItemsViewCore &core, const QString &json);

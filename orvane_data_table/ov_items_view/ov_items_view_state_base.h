#pragma once
// The untyped face of an items view's data state. The widgets (grid, header, rows, cells) are
// plain QWidget classes; they reach the typed OvItemsViewState<T> only through this interface,
// addressing items by their row in the displayed list and columns by their index.
//
// The fields are the layout caches and markers the presentation layer keeps here; everything
// typed sits behind the pure virtuals, implemented once by OvItemsViewState<T>.

#include "ov_drag_utils/ov_drag_state.h"
#include "ov_items_view/ov_items_view_column_def_base.h"
#include "ov_items_view/ov_items_view_settings_base.h"
#include "ov_items_view/ov_items_view_types.h"
#include "ov_items_view/private/ov_row_geometry.h"

#include <QString>

#include <functional>
#include <limits>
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
    columns = 1u << 2, // columns added, removed, moved or resized
    selection = 1u << 3, // selected or marked items
    geometry = 1u << 4, // row heights or the viewport
    look = 1u << 5, // theme or settings read at every build
    edit = 1u << 6, // an edit field opens, closes or is requested elsewhere
    values = 1u << 7, // values of items changed in place: shown texts and cells are stale
    all = 0xFFu,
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

protected:
    ~OvItemsViewChangeListener() = default;
};

// What a painted default cell shows.
struct OvCellData
{
    QString text; // text cells: the display value's text form
    std::optional<bool> check; // bool and select cells; none = undetermined
    bool checkable = false; // a tap on the box changes something
    int level = 0; // tree cells: indentation depth
    bool hasChildren = false;
    int childCount = 0; // tree cells: number of child nodes
    bool expanded = false;
};

// The data state is also the drag source of its view (OvDragSource): a view that receives a
// move from it asks it to take the moved items out.
class OvItemsViewStateBase : public OvRowHeightSource, public OvColumnWidthSource, public OvDragSource
{
public:
    ~OvItemsViewStateBase() override = default;

    // ---- results of the last grid layout --------------------------------------------------
    int firstVisibleCol = 0;
    int firstVisibleRow = 0;
    int lastVisibleRow = 0;
    double viewPortWidth = 0;
    double totalColumnsWidth = 0;

    // ---- geometry: the only owners of the row tops and column lefts -----------------------
    OvRowGeometry rowGeometry{*this};
    OvColumnGeometry columnGeometry{*this};

    // ---- markers kept for the presentation layer ------------------------------------------
    std::optional<int> editingCol; // column of the cell in edit mode
    std::optional<int> requestEditRow; // cell asked to enter edit mode
    std::optional<int> requestEditCol;
    std::optional<OvGridVicinity> dragSourceVicinity; // row a running drag started from

    OvItemsViewTheme theme; // resolved at every build of the frame
    OvItemsViewTheme themeLight; // application overrides for light brightness
    OvItemsViewTheme themeDark; // application overrides for dark brightness

    bool hasTreeColumn = false; // some column is a tree column (set at construction)

    // ---- change path -----------------------------------------------------------------------
    // Says what changed; the listening widget relayouts once per event-loop turn. Without a
    // listener (a state used on its own) the change is only recorded.
    void markChanged(OvChanges what)
    {
        // Any other change of the rows makes a recorded splice meaningless.
        if (!m_inSplice && (ovHas(what, OvChange::items) || ovHas(what, OvChange::order)))
            m_splice.reset();
        if (!m_inRowValues && ovHas(what, OvChange::values))
            m_allValues = true;
        m_pendingChanges |= what;
        if (m_listener)
            m_listener->stateChanged(what);
        if (notifyChanged)
            notifyChanged();
    }
    void markChanged(OvChange what) { markChanged(OvChanges(what)); }
    // Changes recorded since the last takeChanges().
    OvChanges pendingChanges() const { return m_pendingChanges; }
    OvChanges takeChanges()
    {
        m_splice.reset();
        m_valueRows.clear();
        m_allValues = false;
        m_itemsNamed = false;
        return std::exchange(m_pendingChanges, 0u);
    }
    // The values shown on one displayed row changed (an edit, a tick): only that row's cells
    // go stale, unless other value changes or row moves come in the same turn.
    void markRowValuesChanged(int row)
    {
        addValueRow(row);
        markValuesOfSomeRowsChanged();
    }
    // The values of some items changed (refreshItem); the typed state keeps the items until
    // the view asks which of the rows it holds show them (resolveChangedItems).
    void markShownItemsValuesChanged()
    {
        m_itemsNamed = true;
        markValuesOfSomeRowsChanged();
    }
    // Whether markShownItemsValuesChanged() was called since takeChanges().
    bool hasNamedItems() const { return m_itemsNamed; }
    // Of `rows` (the rows the view holds cells for), those that show an item named by
    // markShownItemsValuesChanged() since takeChanges() join the changed value rows.
    virtual void resolveChangedItems(const std::vector<int> &rows) = 0;
    // When every value change since takeChanges() named its row or item and no row moved
    // since: those rows, so the view repaints just them.
    std::optional<std::vector<int>> pendingValueRows() const
    {
        if (m_allValues || !ovHas(m_pendingChanges, OvChange::values)
            || ovHas(m_pendingChanges, OvChange::items) || ovHas(m_pendingChanges, OvChange::order))
            return std::nullopt;
        return m_valueRows;
    }
    // When the only change of the rows since takeChanges() was one splice: that splice, so the
    // view can keep the rows around it.
    std::optional<OvRowSplice> pendingSplice() const { return m_splice; }
    void setChangeListener(OvItemsViewChangeListener *listener) { m_listener = listener; }
    // Called after every change, for a state used without a view (a view listens itself).
    std::function<void()> notifyChanged;
    // Called after an incremental step replaced the displayed rows [at, at + removed) by
    // `inserted` new rows; the rows below moved by inserted - removed. Only the row tops from
    // `at` on are recomputed (a full pass, refreshFilter or sortItems, invalidates them all).
    void noteRowsSpliced(int at, int removed, int inserted)
    {
        rowGeometry.splice(at, removed, inserted);
        const bool first
            = !ovHas(m_pendingChanges, OvChange::items) && !ovHas(m_pendingChanges, OvChange::order);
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
    // Told of every splice noteRowsSpliced reports (tests follow the rows with it).
    std::function<void(int at, int removed, int inserted)> rowsSplicedObserver;

    void clearRequestEditMode()
    {
        requestEditRow.reset();
        requestEditCol.reset();
        editingCol.reset();
    }

    // ---- displayed list and heights (OvRowHeightSource) -----------------------------------
    virtual int displayedCount() const = 0;
    int rowCount() const override { return displayedCount(); }
    virtual QString displayedItemText(int row) const = 0; // the item's text form
    virtual bool hasRowHeightFunction() const = 0; // settings.getRowHeight is set
    bool hasUniformRowHeight() const override { return !hasRowHeightFunction(); }
    // The rowHeight setting as the layout uses it (never <= 0, NaN or infinite).
    double uniformRowHeight() const override
    {
        return OvRowGeometry::sanitize(const_cast<OvItemsViewStateBase *>(this)->settingsRef().rowHeight);
    }
    virtual OvItemsViewSettingsRef settingsRef() = 0;

    // ---- columns (OvColumnWidthSource) -----------------------------------------------------
    virtual int columnCount() const override = 0;
    virtual OvItemsViewColumnDefBase &columnAt(int col) = 0;
    const OvItemsViewColumnDefBase &columnAt(int col) const
    {
        return const_cast<OvItemsViewStateBase *>(this)->columnAt(col);
    }
    double columnWidthAt(int col) const override { return columnAt(col).columnWidth; }
    // Moves the column at `from` so that it ends at index `to` (after removal).
    virtual void moveColumn(int from, int to) = 0;

    // ---- cells -----------------------------------------------------------------------------
    virtual QWidget *buildColumnHeader(const OvBuildContext &context, int col) = 0;
    // The column builds its cells as widgets (buildDisplay); for a tree column that is the
    // content right of the chevron.
    virtual bool hasCustomCell(int col) const = 0;
    virtual QWidget *buildCustomCell(
        const OvBuildContext &context, int row, int col, const OvItemsViewDisplayInfo &info)
        = 0;
    // The column can make a widget it built show another row (rebindDisplay).
    virtual bool canRebindCustomCell(int col) const = 0;
    virtual bool rebindCustomCell(QWidget *widget, int row, int col, const OvItemsViewDisplayInfo &info) = 0;
    // The column paints its cells itself (paintDisplay).
    virtual bool hasPaintedCell(int col) const = 0;
    virtual void paintCustomCell(
        QPainter &painter, const QRectF &rect, int row, int col, const OvItemsViewDisplayInfo &info)
        = 0;
    // What a default cell of this row and column shows.
    virtual OvCellData cellData(int row, int col) const = 0;
    // The text form of what a cell shows, for the clipboard and assistive technology: the
    // display value's text (also behind a custom or painted cell), "true" / "false" for a bool
    // cell, "" for the select and reorder columns. Costs one value call, builds no widget.
    virtual QString cellText(int row, int col) const = 0;

    // ---- per-row state ---------------------------------------------------------------------
    virtual bool isRowSelected(int row) const = 0;
    virtual bool isRowMarked(int row) const = 0; // item == markedItem
    virtual std::optional<QRgb> rowBackgroundColor(int row) const = 0; // getRowBackgroundColor

    // ---- cell actions ----------------------------------------------------------------------
    // The chevron of a tree row: flips `expanded` and recomputes the displayed rows.
    virtual void toggleExpandedRow(int row) = 0;
    // The check box of a bool cell (writes through setEditValue) or of a select cell (the
    // select-column hook). Nothing happens when the cell is not checkable.
    virtual void setCellChecked(int row, int col, bool checked) = 0;

    // ---- selection by displayed row (rules of the typed addSelectedItem) -------------------
    virtual void addSelectedRow(
        int row, bool fromDragDrop = false, bool fromEditBox = false, bool fromSelectBox = false)
        = 0;
    virtual void removeSelectedRow(int row) = 0;
    virtual int selectedCount() const = 0;
    virtual void clearSelectedItems() = 0;
    // true: all displayed selected (also 0 == 0); nullopt: some; false: none.
    virtual std::optional<bool> allSelectedState() const = 0;
    virtual void selectAll(bool select) = 0;

    // ---- editing ---------------------------------------------------------------------------
    // The edit field belongs to an item and a column, not to a row slot: beginEdit records
    // both, commitEdit writes there whatever happened to rows and columns since, exactly once.
    virtual bool canEditCell(int row, int col) const = 0;
    virtual QString editTextAt(int row, int col) const = 0; // "" when the edit value is null
    virtual void beginEdit(int row, int col) = 0;
    virtual bool isEditing() const = 0;
    // The displayed row and the column index of the open edit, or nullopt when the item is not
    // displayed or the column is gone.
    virtual std::optional<OvGridVicinity> editCell() const = 0;
    // Writes `text` to the recorded item (and, with multiLineEdit, to every selected item) and
    // raises valueWasEdited; ends the edit. No-op without an open edit.
    virtual void commitEdit(const QString &text) = 0;
    // Ends the edit without writing.
    virtual void cancelEdit() = 0;
    // Writes `text` through the column's setEditValue to every selected item (source order),
    // then raises valueWasEdited once for the item of `row`.
    virtual void setEditValueAt(int row, int col, const QString &text) = 0;
    // Finds the next editable cell from (row, col) in `direction`, records it as the edit
    // request, selects its item and marks an edit change. False when there is none.
    virtual bool requestEditModeFor(int row, int col, OvItemsViewMoveFocusDirections direction) = 0;

    // ---- events ----------------------------------------------------------------------------
    virtual void raiseRowTapped(int row, int col) = 0;

    // ---- pipeline and sorting --------------------------------------------------------------
    virtual void refreshFilter() = 0;
    virtual void sortItems() = 0;
    virtual bool isColumnSortActive(int col) const = 0; // sortDefs holds the column's sort def
    virtual void clearSortDefinitions() = 0; // empty sortDefs (no sort, no rebuild)
    virtual void addColumnSortDefinition(int col) = 0; // move/append the column's sort def

    // ---- drag and drop ---------------------------------------------------------------------
    // A drag starts on displayed row `row`: the row's item joins the selection as a
    // drag-initiated selection when it is not selected, dragSourceVicinity notes the row, and
    // the result is a copy of the selected items in source order. Null for an invalid row.
    virtual std::shared_ptr<const OvDragItems> beginRowDrag(int row) = 0;
    // The drop rules for the dragged items on displayed row `row` (-1: the free area).
    virtual bool dropAllowedAt(const OvDragItems *dragItems, int row) const = 0;
    // A drop of the drag state's items on displayed row `row` (-1: the free area).
    virtual void dropAt(OvDragState &dragState, int row) = 0;

    // ---- checks at the start of every build of the frame -----------------------------------
    virtual void checkColWidth() = 0;
    virtual void checkSelectionState() = 0; // selection vs mode, special columns in and out
    virtual void installSelectColumnHooks() = 0;

protected:
    // One more row whose values changed, unless every row's did.
    void addValueRow(int row)
    {
        if (!m_allValues)
            m_valueRows.push_back(row);
    }

private:
    // A values change that names its rows (or items): not every row's cells go stale.
    void markValuesOfSomeRowsChanged()
    {
        m_inRowValues = true;
        markChanged(OvChange::values);
        m_inRowValues = false;
    }

    OvItemsViewChangeListener *m_listener = nullptr;
    OvChanges m_pendingChanges = 0;
    std::optional<OvRowSplice> m_splice;
    bool m_inSplice = false;
    std::vector<int> m_valueRows;
    bool m_allValues = false;
    bool m_inRowValues = false;
    bool m_itemsNamed = false;
};

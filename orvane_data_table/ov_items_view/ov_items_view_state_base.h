#pragma once
// The untyped face of an items view's data state. The widgets (grid, header, rows, cells) are
// plain QWidget classes; they reach the typed OvItemsViewState<T> only through this interface,
// addressing items by their row in the displayed list and columns by their index.
//
// The fields are the layout caches and markers the presentation layer keeps here; everything
// typed sits behind the pure virtuals, implemented once by OvItemsViewState<T>.

#include "ov_items_view/ov_items_view_column_def_base.h"
#include "ov_items_view/ov_items_view_settings_base.h"
#include "ov_items_view/ov_items_view_types.h"

#include <QString>

#include <functional>
#include <limits>
#include <optional>
#include <vector>

class QWidget;

class OvItemsViewStateBase
{
public:
    virtual ~OvItemsViewStateBase() = default;

    // ---- results of the last grid layout --------------------------------------------------
    int firstVisibleCol = 0;
    int firstVisibleRow = 0;
    int lastVisibleRow = 0;
    double viewPortWidth = 0;
    double totalColumnsWidth = 0;

    // ---- layout caches: empty, or one entry per column / displayed row (prefix sums) ------
    std::vector<double> colLefts;
    std::vector<double> rowTops;

    // ---- markers kept for the presentation layer ------------------------------------------
    std::optional<int> editingCol;                 // column of the cell in edit mode
    std::optional<int> requestEditRow;             // cell asked to enter edit mode
    std::optional<int> requestEditCol;
    std::optional<OvGridVicinity> dragSourceVicinity; // row a running drag started from

    OvItemsViewTheme theme;       // resolved at every build of the frame
    OvItemsViewTheme themeLight;  // application overrides for light brightness
    OvItemsViewTheme themeDark;   // application overrides for dark brightness

    bool hasTreeColumn = false;   // some column is a tree column (set at construction)

    // Makes the view rebuild; set by the widget that owns the state (no-op until then).
    std::function<void()> notifyChanged;
    // Scrolls the view to a displayed row (jump-to without an item); set by the widget.
    std::function<void(int row, bool blink, bool centerItem, bool onlyIfNotVisible)> jumpToRow;

    // Called after an incremental step replaced the displayed rows [at, at + removed) by
    // `inserted` new rows; the rows below moved by inserted - removed. A full pass (refreshFilter,
    // sortItems) instead empties rowTops. For now the row tops are simply emptied as well.
    void noteRowsSpliced(int at, int removed, int inserted)
    {
        rowTops.clear();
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

    // ---- displayed list and heights --------------------------------------------------------
    virtual int displayedCount() const = 0;
    virtual QString displayedItemText(int row) const = 0;       // the item's text form
    virtual bool hasRowHeightFunction() const = 0;              // settings.getRowHeight is set
    // getRowHeight(item) or the rowHeight setting, made usable by usableRowHeight().
    virtual double rowHeightAt(int row) const = 0;
    // Refills rowTops: rowTops[0] = 0, rowTops[r + 1] = rowTops[r] + height of row r, one
    // height call per displayed row. The typed state overrides it with a tight loop.
    virtual void fillRowTops()
    {
        const int n = displayedCount();
        rowTops.clear();
        rowTops.reserve(std::size_t(n > 0 ? n : 0));
        double top = 0;
        for (int r = 0; r < n; ++r) {
            rowTops.push_back(top);
            top += rowHeightAt(r);
        }
    }
    // A height the layout can use: `height` when it is a positive finite number, else
    // `fallback` checked the same way, finally 35. Keeps row walks finite and monotonic.
    static double usableRowHeight(double height, double fallback)
    {
        if (height > 0 && height < std::numeric_limits<double>::infinity())
            return height;
        if (fallback > 0 && fallback < std::numeric_limits<double>::infinity())
            return fallback;
        return 35;
    }
    virtual OvItemsViewSettingsBase &settingsBase() = 0;

    // ---- columns ---------------------------------------------------------------------------
    virtual int columnCount() const = 0;
    virtual OvItemsViewColumnDefBase &columnAt(int col) = 0;
    // Moves the column at `from` so that it ends at index `to` (after removal). The caller
    // empties colLefts.
    virtual void moveColumn(int from, int to) = 0;

    // ---- builders --------------------------------------------------------------------------
    virtual QWidget *buildColumnHeader(const OvBuildContext &context, int col) = 0;
    virtual QWidget *buildCell(const OvBuildContext &context, int row, int col,
                               const OvItemsViewDisplayInfo &info) = 0;

    // ---- per-row state ---------------------------------------------------------------------
    virtual bool isRowSelected(int row) const = 0;
    virtual bool isRowMarked(int row) const = 0;                     // item == markedItem
    virtual std::optional<QRgb> rowBackgroundColor(int row) const = 0; // getRowBackgroundColor

    // ---- selection by displayed row (rules of the typed addSelectedItem) -------------------
    virtual void addSelectedRow(int row, bool fromDragDrop = false, bool fromEditBox = false,
                                bool fromSelectBox = false) = 0;
    virtual void removeSelectedRow(int row) = 0;
    virtual int selectedCount() const = 0;
    virtual void clearSelectedItems() = 0;
    // true: all displayed selected (also 0 == 0); nullopt: some; false: none.
    virtual std::optional<bool> allSelectedState() const = 0;
    virtual void selectAll(bool select) = 0;

    // ---- editing ---------------------------------------------------------------------------
    virtual bool canEditCell(int row, int col) const = 0;
    virtual QString editTextAt(int row, int col) const = 0;        // "" when the edit value is null
    // Writes `text` through the column's setEditValue to every selected item (source order),
    // then raises valueWasEdited once for the item of `row`.
    virtual void setEditValueAt(int row, int col, const QString &text) = 0;
    virtual bool requestEditModeFor(int row, int col, OvItemsViewMoveFocusDirections direction) = 0;

    // ---- events ----------------------------------------------------------------------------
    virtual void raiseRowTapped(int row, int col) = 0;

    // ---- pipeline and sorting --------------------------------------------------------------
    virtual void refreshFilter() = 0;
    virtual void sortItems() = 0;
    virtual bool isColumnSortActive(int col) const = 0;    // sortDefs holds the column's sort def
    virtual void clearSortDefinitions() = 0;               // empty sortDefs (no sort, no rebuild)
    virtual void addColumnSortDefinition(int col) = 0;     // move/append the column's sort def

    // ---- checks at the start of every build of the frame -----------------------------------
    virtual void checkColWidth() = 0;
    virtual void checkSelectionState() = 0;   // selection vs mode, special columns in and out
    virtual void installSelectColumnHooks() = 0;
};

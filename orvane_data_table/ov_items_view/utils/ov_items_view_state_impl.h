/*
 * Keeps the selection, row positions and column list of a typed table, and lets callers reach them
 * by row and column number. The selection lives in the set m_selection; m_selectedItems is a
 * lazily built list of it, rebuilt by selectedItems() when m_selectedItemsValid is false. A tap, a
 * select box or an edit request ends in addSelectedItem(), which decides from the mode and the
 * held keys whether to toggle, add, extend or replace. checkSelectionState() adds or removes the
 * special columns, and installSelectColumnHooks() connects a select column back to this selection.
 * Row and column numbers are checked before they index displayedItems or columnDefs.
 */
#pragma once
// Member definitions of OvItemsViewState<T>: selection, editing, the special columns and the
// untyped interface the widgets use. Included by ov_items_view_state.h; not for direct use.

#include "ov_items_view/utils/ov_held_keys.h"
#include "ov_items_view/utils/ov_items_view_state.h"

#include <cmath>

// ---- selection ---------------------------------------------------------------------------------

template <class T> const std::vector<T> &OvItemsViewState<T>::selectedItems() const
{
    // Many changes can happen between two reads, so the list is rebuilt here once rather than on
    // each change. The walk over the source gives source order whatever order the items were
    // selected in, and a selected item that is no longer in the source is left out.
    if (!m_selectedItemsValid) {
        m_selectedItems.clear();
        // Set by selectAll(): the filtered items can then be copied as they are, without a lookup
        // per source item.
        if (m_selectedAreFiltered) {
            m_selectedItems = filteredItems;
        } else if (!m_selection.empty()) {
            for (const T &item : *m_itemsSource) {
                if (m_selection.contains(item))
                    m_selectedItems.push_back(item);
            }
        }
        m_selectedItemsValid = true;
    }
    return m_selectedItems;
}

template <class T> void OvItemsViewState<T>::addSelectedItemInner(const T &item)
{
    // A repeated insert of the same item changes nothing, so the cached list is kept.
    if (m_selection.insert(item))
        invalidateSelectedItems();
}

// The empty list is already the right answer for an empty selection, so it is marked valid instead
// of stale. The filtered flag must go too, or the next rebuild would copy all filtered items.
template <class T> void OvItemsViewState<T>::clearSelectedItems()
{
    m_selection.clear();
    m_selectedItems.clear();
    m_selectedItemsValid = true;
    m_selectedAreFiltered = false;
}

template <class T> void OvItemsViewState<T>::removeSelectedItem(const T &item)
{
    if (m_selection.erase(item))
        invalidateSelectedItems();
}

// Nothing is sorted here: dropping the cache is enough, because the rebuild in selectedItems()
// yields source order.
template <class T> void OvItemsViewState<T>::orderSelectedItems()
{
    invalidateSelectedItems();
}

// Decides in a fixed order: mode none refuses all but drag and drop, single mode toggles, then
// edit box, Shift, Control or select box are tried, and a plain tap replaces the selection.
// Callers notify the view themselves; this method only changes state.
template <class T>
void OvItemsViewState<T>::addSelectedItem(const T &itemRef, OvAddSelectedItemOptions options)
{
    const T item = itemRef; // the reference may point into a list that is cleared below
    const OvItemsViewSelectionModes mode = settings->selectionSettings.selectionMode;
    if (mode == OvItemsViewSelectionModes::none && !options.fromDragDrop)
        return;
    auto replaceSelection = [&] {
        clearSelectedItems();
        addSelectedItemInner(item);
        orderSelectedItems();
    };
    // Adds without toggling: an item that is already selected stays selected, and the others are
    // untouched.
    auto addAlone = [&] {
        if (!isSelected(item))
            addSelectedItemInner(item);
        orderSelectedItems();
    };
    if (mode == OvItemsViewSelectionModes::single) {
        if (isSelected(item))
            clearSelectedItems();
        else
            replaceSelection();
        return;
    }
    const bool control = OvHeldKeys::isControlHeld();
    const bool shift = OvHeldKeys::isShiftHeld();
    // An edit request on a selected item leaves a multiple selection intact. This branch also
    // comes before the Shift test, so a held Shift does not extend a range while editing moves
    // from cell to cell.
    if (options.fromEditBox) {
        if (isSelected(item))
            return;
    } else if (shift) {
        // Control with Shift adds just this item and no range.
        if (control) {
            addAlone();
            return;
        }
        // The range starts at the item that last() gives. Its row is looked up before the loop
        // inserts anything, so the pointer into m_selection is not used while the set changes.
        const T *anchor = m_selection.last();
        const qsizetype anchorRow = anchor ? displayedItems.indexOf(*anchor) : -1;
        const qsizetype itemRow = anchorRow < 0 ? -1 : displayedItems.indexOf(item);
        // Without an anchor, or when either item is not displayed, for example filtered out, there
        // is no range to walk and the item is added alone.
        if (anchorRow < 0 || itemRow < 0) {
            addAlone();
            return;
        }
        // Walks in either direction with both ends included: anchor row 5 and tapped row 2 give
        // step -1 and visit 5, 4, 3, 2. The test for the end comes after the insert, so equal rows
        // still visit that one row.
        const qsizetype step = anchorRow < itemRow ? 1 : -1;
        for (qsizetype r = anchorRow;; r += step) {
            const T &rowItem = displayedItems[std::size_t(r)];
            if (!isSelected(rowItem))
                addSelectedItemInner(rowItem);
            if (r == itemRow)
                break;
        }
        orderSelectedItems();
        return;
    }
    // A select box adds to the selection as if Control were held, so ticking one row does not
    // clear the others.
    if (control || options.fromSelectBox) {
        addAlone();
        return;
    }
    replaceSelection();
}

template <class T>
void OvItemsViewState<T>::addSelectedRow(int row, bool fromDragDrop, bool fromEditBox, bool fromSelectBox)
{
    if (validRow(row))
        addSelectedItem(displayedItems[row],
            {.fromDragDrop = fromDragDrop, .fromEditBox = fromEditBox, .fromSelectBox = fromSelectBox});
}

template <class T> void OvItemsViewState<T>::removeSelectedRow(int row)
{
    if (validRow(row))
        removeSelectedItem(displayedItems[row]);
}

// Three states for a header check box, judged by count: with 10 rows, 10 selected gives true, 3
// gives nullopt (partly) and 0 gives false. With no rows and no selection the counts are equal, so
// the result is true.
template <class T> std::optional<bool> OvItemsViewState<T>::allSelectedState() const
{
    if (m_selection.size() == displayedItems.size())
        return true;
    if (!m_selection.empty())
        return std::nullopt;
    return false;
}

template <class T> void OvItemsViewState<T>::selectAll(bool select)
{
    clearSelectedItems();
    if (!select)
        return;
    // Every displayed row in display order. The filtered items are those same items already
    // in source order: they will be the source-ordered list, without a pass over the source.
    const std::size_t n = displayedItems.size();
    // The set takes the items in display order, while the list is left to be built at the next
    // read. The two flags are set after clearSelectedItems(), which resets both.
    m_selection.insertMany(n, [this](std::size_t r) -> const T & { return displayedItems[r]; });
    m_selectedItemsValid = false;
    m_selectedAreFiltered = true;
}

// ---- rows, heights, builders -------------------------------------------------------------------

template <class T> QString OvItemsViewState<T>::displayedItemText(int row) const
{
    if (!validRow(row))
        return QString();
    // Decided at compile time, so an item type without ovItemText still compiles and simply has no
    // text.
    if constexpr (OvHasItemText<T>)
        return ovItemText(displayedItems[row]);
    else
        return QString();
}

// Uses the same rule as fillRowTops(): the per-item height if there is one, with the fixed height
// behind it. The two must stay alike, or row heights and row tops would disagree.
template <class T> double OvItemsViewState<T>::rowHeightAt(int row) const
{
    const double fixed = usableRowHeight(settings->rowHeight, 35);
    if (settings->getRowHeight && validRow(row))
        return usableRowHeight(settings->getRowHeight(displayedItems[row]), fixed);
    return fixed;
}
// Stores the top edge of each row as a running sum, so heights 35, 50, 35 give tops 0, 35, 85. The
// bottom of the last row is not stored.
template <class T> void OvItemsViewState<T>::fillRowTops()
{
    const std::size_t n = displayedItems.size();
    rowTops.clear(); // keeps the buffer: no fresh pages for a million rows on every refresh
    rowTops.reserve(n);
    double top = 0;
    const double fixed = usableRowHeight(settings->rowHeight, 35);
    if (!settings->getRowHeight) {
        for (std::size_t r = 0; r < n; ++r, top += fixed)
            rowTops.push_back(top);
        return;
    }
    const auto &height = settings->getRowHeight;
    // One height call per row, in display order (the getRowHeight contract).
    const bool sorted = !displayOrder.empty();
    // Reads through displayOrder into the filtered items; an empty order means unsorted, where row
    // r is filtered item r.
    auto itemAt = [&](std::size_t r) -> const T & { return filteredItems[sorted ? displayOrder[r] : r]; };
    for (std::size_t r = 0; r < n; ++r) {
        // Asks for an item some rows ahead, since a sorted order jumps around in memory. The bound
        // keeps the look-ahead inside the list.
        if (r + kOvPrefetchDistance < n)
            ovPrefetchItem(itemAt(r + kOvPrefetchDistance));
        rowTops.push_back(top);
        top += usableRowHeight(height(itemAt(r)), fixed);
    }
}

template <class T> std::optional<QRgb> OvItemsViewState<T>::rowBackgroundColor(int row) const
{
    if (!settings->getRowBackgroundColor || !validRow(row))
        return std::nullopt;
    return settings->getRowBackgroundColor(displayedItems[row]);
}

template <class T> QWidget *OvItemsViewState<T>::buildColumnHeader(const OvBuildContext &context, int col)
{
    if (!validColumn(col) || !columnDefs[col]->_buildColumnHeader)
        return ovBuildEmptyHeader(context);
    return columnDefs[col]->_buildColumnHeader(context, *this);
}

template <class T>
QWidget *OvItemsViewState<T>::buildCell(
    const OvBuildContext &context, int row, int col, const OvItemsViewDisplayInfo &info)
{
    if (!validRow(row) || !validColumn(col) || !columnDefs[col]->_buildValue)
        return ovBuildEmptyHeader(context);
    return columnDefs[col]->buildValue(context, displayedItems[row], info);
}

// ---- columns -----------------------------------------------------------------------------------

template <class T> void OvItemsViewState<T>::moveColumn(int from, int to)
{
    const int n = columnCount();
    if (from < 0 || from >= n || n == 0)
        return;
    // The target is the final index of the column, counted after the erase. In A, B, C, D a move
    // from 0 to 2 leaves B, C, D and inserts at 2, giving B, C, A, D. The clamp to n - 1 then
    // allows at most an insert at the end.
    to = std::clamp(to, 0, n - 1);
    if (from == to)
        return;
    auto column = columnDefs[from];
    columnDefs.erase(columnDefs.begin() + from);
    columnDefs.insert(columnDefs.begin() + to, std::move(column));
}

// Gives the leftmost match, or -1 when there is none; empty slots are skipped.
template <class T> int OvItemsViewState<T>::firstColumnOfType(CdItemsViewColumnTypes type) const
{
    for (std::size_t i = 0; i < columnDefs.size(); ++i) {
        if (columnDefs[i] && columnDefs[i]->columnType == type)
            return int(i);
    }
    return -1;
}

template <class T>
void OvItemsViewState<T>::removeColumnWithId(CdItemsViewColumnTypes type, const QString &id)
{
    auto it = std::find_if(columnDefs.begin(), columnDefs.end(),
        [&](const auto &c) { return c && c->columnType == type && c->id == id; });
    if (it != columnDefs.end()) {
        columnDefs.erase(it);
        colLefts.clear();
    }
}

template <class T> void OvItemsViewState<T>::checkColWidth()
{
    for (const auto &column : columnDefs) {
        if (!column)
            continue;
        const double w = column->columnWidth;
        // Negative widths are reset once the view has two columns (a lone column may be
        // autoWidth); a NaN or infinite width would poison every column offset, so always.
        const bool nonFinite = !std::isfinite(w);
        if (nonFinite || (w < 0 && columnDefs.size() >= 2)) {
            column->columnWidth = 100;
            column->resizeWidth = 100;
            colLefts.clear();
        }
    }
}

// Brings selection and columns in line with the settings. Empty slots go first, because other
// methods dereference the columns without a null test.
template <class T> void OvItemsViewState<T>::checkSelectionState()
{
    using Col = OvItemsViewColumnDef<T>;
    if (std::erase(columnDefs, nullptr) > 0) // an empty slot in the application's list is no column
        colLefts.clear();
    const auto &sel = settings->selectionSettings;
    // Switching to single mode with several items selected clears them all, as no one of them is
    // preferred; a lone selected item is kept.
    if (sel.selectionMode == OvItemsViewSelectionModes::none
        || (sel.selectionMode == OvItemsViewSelectionModes::single && m_selection.size() > 1))
        clearSelectedItems();
    if (sel.showSelectColumn && firstColumnOfType(CdItemsViewColumnTypes::select) < 0) {
        columnDefs.insert(columnDefs.begin(), Col::createSelectColumn());
        colLefts.clear();
    }
    const bool showReorder = settings->dragDropSettings.showReorderColumn;
    // Runs after the select column was inserted, and both go to the front, so with both newly
    // added the order is reorder, select, then the application's columns.
    if (showReorder && firstColumnOfType(CdItemsViewColumnTypes::reorder) < 0) {
        columnDefs.insert(columnDefs.begin(), Col::createReorderColumn());
        colLefts.clear();
    }
    // Only the columns the view added itself are taken out again; a select or reorder column
    // that the application defined stays.
    if (!sel.showSelectColumn)
        removeColumnWithId(CdItemsViewColumnTypes::select, QStringLiteral("select__col_"));
    if (!showReorder)
        removeColumnWithId(CdItemsViewColumnTypes::reorder, QStringLiteral("reorder__col_"));
}

// Must run after the select column exists; without one it does nothing. Only the first select
// column is connected.
template <class T> void OvItemsViewState<T>::installSelectColumnHooks()
{
    const int col = firstColumnOfType(CdItemsViewColumnTypes::select);
    if (col < 0)
        return;
    OvItemsViewColumnDef<T> &column = *columnDefs[col];
    // The column is shared and may outlive this state, while the hooks hold a plain this. Each
    // hook tests the weak pointer first and does nothing, or answers false, once the state is
    // gone.
    const std::weak_ptr<int> alive = m_alive;
    column.selectItem = [this, alive](const T &item, bool selected) {
        if (alive.expired())
            return;
        if (selected)
            addSelectedItem(item, {.fromSelectBox = true});
        else
            removeSelectedItem(item);
        if (notifyChanged)
            notifyChanged();
    };
    column.isItemSelected = [this, alive](const T &item) { return !alive.expired() && isSelected(item); };
    column.allSelectedState = [this, alive]() -> std::optional<bool> {
        return alive.expired() ? std::optional<bool>(false) : allSelectedState();
    };
    column.selectAll = [this, alive](bool select) {
        if (alive.expired())
            return;
        selectAll(select);
        if (notifyChanged)
            notifyChanged();
    };
}

// ---- sorting through the untyped interface ----------------------------------------------------

template <class T> bool OvItemsViewState<T>::isColumnSortActive(int col) const
{
    if (!validColumn(col))
        return false;
    const auto &def = columnDefs[col]->_sortDef;
    return std::find(sortDefs.begin(), sortDefs.end(), def) != sortDefs.end();
}

template <class T> void OvItemsViewState<T>::addColumnSortDefinition(int col)
{
    if (validColumn(col))
        addSortDefinition(columnDefs[col]->_sortDef);
}

// ---- editing and events ------------------------------------------------------------------------

template <class T> bool OvItemsViewState<T>::canEditCell(int row, int col) const
{
    // The order matters: the range tests must pass before the item and column are indexed.
    return validRow(row) && validColumn(col) && columnDefs[col]->canEdit(displayedItems[row]);
}

template <class T> QString OvItemsViewState<T>::editTextAt(int row, int col) const
{
    if (!validRow(row) || !validColumn(col))
        return QString();
    return columnDefs[col]->getEditValue(displayedItems[row]).toText();
}

template <class T> void OvItemsViewState<T>::setEditValueAt(int row, int col, const QString &text)
{
    if (!validRow(row) || !validColumn(col))
        return;
    const std::shared_ptr<OvItemsViewColumnDef<T>> column = columnDefs[col]; // kept alive by the call
    column->setEditValue(*this, displayedItems[row], text);
}

// Moves from the given cell to the next editable one; the starting cell itself is not considered.
// Left and right wrap to the neighbouring row: with 3 columns, right from row 4, column 2 goes to
// row 5, column 0. Up and down stay in the column.
template <class T>
bool OvItemsViewState<T>::requestEditModeFor(int row, int col, OvItemsViewMoveFocusDirections direction)
{
    const int rows = displayedCount();
    const int cols = columnCount();
    if (cols == 0)
        return false;
    col = std::clamp(col, 0, cols - 1);
    for (;;) {
        switch (direction) {
        case OvItemsViewMoveFocusDirections::up:
            --row;
            break;
        case OvItemsViewMoveFocusDirections::down:
            ++row;
            break;
        case OvItemsViewMoveFocusDirections::left:
            if (--col < 0) {
                col = cols - 1;
                --row;
            }
            break;
        case OvItemsViewMoveFocusDirections::right:
            if (++col >= cols) {
                col = 0;
                ++row;
            }
            break;
        }
        // Leaving the rows ends the search, and nothing has been changed by then. It also covers
        // an empty table.
        if (row < 0 || row >= rows)
            return false;
        if (canEditCell(row, col))
            break;
    }
    // The requested cell is stored before the callbacks run, so that they find it when they react.
    requestEditRow = row;
    requestEditCol = col;
    addSelectedItem(displayedItems[row], {.fromEditBox = true});
    if (jumpToRow)
        jumpToRow(row, false, false, true);
    if (notifyChanged)
        notifyChanged();
    return true;
}

template <class T> void OvItemsViewState<T>::raiseRowTapped(int row, int col)
{
    if (!validRow(row) || !validColumn(col) || !settings->events.rowTapped)
        return;
    // The handler may change the table, so it gets a copy of the item and a column held by a
    // shared pointer instead of references into lists that could be rebuilt during the call.
    const T item = displayedItems[row];
    const std::shared_ptr<OvItemsViewColumnDef<T>> column = columnDefs[col];
    settings->events.rowTapped(item, *column);
}

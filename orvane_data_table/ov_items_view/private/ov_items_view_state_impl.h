/*
 * Turns clicks, key state and edits on displayed rows into changes of the selection, the column
 * list and the items, and answers the widgets' questions by row and column index. An index is
 * checked first, then resolved through displayedItems and columnDefs to the typed item and column
 * whose callbacks do the work. Selection lives in m_selection, with m_selectedItems as a lazily
 * built list in source order. An edit runs from beginEdit to commitEdit or cancelEdit and
 * remembers item and column instead of indices. Changes are reported through markChanged, in
 * several places by the caller of a selection method and not by the method itself.
 */
#pragma once
// Internal to the items view, not part of the API.
//
// Member definitions of OvItemsViewState<T>: selection, editing, the special columns and the
// untyped interface the widgets use. Included by ov_items_view_state.h; not for direct use.

#include "ov_items_view/ov_held_keys.h"
#include "ov_items_view/ov_items_view_state.h"

#include <cmath>

// ---- selection ---------------------------------------------------------------------------------

template <class T> const std::vector<T> &OvItemsViewState<T>::selectedItems() const
{
    // Rebuilt only when asked for after a change, so a run of inserts costs one pass over the
    // source. Walking the source and testing membership gives source order whatever order the
    // items were selected in; a selected item that is not in the source does not appear. The
    // returned reference is to this cache, so a caller that triggers callbacks needs a copy.
    if (!m_selectedItemsValid) {
        m_selectedItems.clear();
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
    // The cached list is dropped only when the insert really added something; a duplicate leaves
    // it valid.
    if (m_selection.insert(item))
        invalidateSelectedItems();
}

template <class T> void OvItemsViewState<T>::clearSelectedItems()
{
    m_selection.clear();
    m_selectedItems.clear();
    // An empty list is the correct answer for an empty selection, so the cache counts as valid
    // here and no pass over the source follows.
    m_selectedItemsValid = true;
    m_selectedAreFiltered = false;
}

template <class T> void OvItemsViewState<T>::removeSelectedItem(const T &item)
{
    if (m_selection.erase(item))
        invalidateSelectedItems();
}

template <class T> void OvItemsViewState<T>::orderSelectedItems()
{
    // Nothing is sorted here: dropping the cache is enough, because the next selectedItems() call
    // rebuilds the list in source order.
    invalidateSelectedItems();
}

// Applies one click or programmatic select. The order of the tests decides: mode none, then single
// mode, then the edit box, then shift, then control or the select box, and last the plain click
// that replaces the selection. No change is reported from here, so callers such as the select
// column hooks call markChanged afterwards.
template <class T> void OvItemsViewState<T>::addSelectedItem(const T &itemRef, OvAddSelectedItemArgs options)
{
    const T item = itemRef; // the reference may point into a list that is cleared below
    const OvItemsViewSelectionModes mode = settings->selectionSettings.selectionMode;
    // A drag may select its row even in mode none, so that it has something to carry.
    if (mode == OvItemsViewSelectionModes::none && !options.fromDragDrop)
        return;
    auto replaceSelection = [&] {
        clearSelectedItems();
        addSelectedItemInner(item);
        orderSelectedItems();
    };
    auto addAlone = [&] {
        if (!isSelected(item))
            addSelectedItemInner(item);
        orderSelectedItems();
    };
    // Single mode toggles: selecting the selected item again leaves nothing selected. The held
    // keys are not consulted.
    if (mode == OvItemsViewSelectionModes::single) {
        if (isSelected(item))
            clearSelectedItems();
        else
            replaceSelection();
        return;
    }
    const bool control = OvHeldKeys::isControlHeld();
    const bool shift = OvHeldKeys::isShiftHeld();
    // Opening an edit field in a row that is already selected must keep the other selected rows,
    // since a multi-row edit writes to them. Shift is ignored for edit boxes; an unselected row
    // goes on to the control test below.
    if (options.fromEditBox) {
        if (isSelected(item))
            return;
    } else if (shift) {
        if (control) {
            addAlone();
            return;
        }
        // The range starts at the item m_selection.last() gives. It may be filtered out of the
        // displayed rows, and then there is no range to span and the clicked item is added by
        // itself.
        const T *anchor = m_selection.last();
        const qsizetype anchorRow = anchor ? displayedItems.indexOf(*anchor) : -1;
        const qsizetype itemRow = anchorRow < 0 ? -1 : displayedItems.indexOf(item);
        if (anchorRow < 0 || itemRow < 0) {
            addAlone();
            return;
        }
        // Walks from the anchor towards the clicked row, both ends included. With the anchor at
        // row 5 and a click on row 2 the step is -1 and rows 5, 4, 3 and 2 are visited. If both
        // are the same row, the loop ends after one pass, because the end test comes after the
        // visit.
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

// Gives the header tick its three states: true for all, false for none, and no value for a partial
// selection. Only the counts are compared, so no row is visited; with 10 rows displayed, 10
// selected gives true, 4 gives no value and 0 gives false.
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
    m_selection.insertMany(n, [this](std::size_t r) -> const T & { return displayedItems[r]; });
    // Both flags are set after clearSelectedItems, which resets them. They make the next
    // selectedItems() call copy filteredItems instead of testing every source item.
    m_selectedItemsValid = false;
    m_selectedAreFiltered = true;
}

// ---- rows, heights, builders -------------------------------------------------------------------

template <class T> QString OvItemsViewState<T>::displayedItemText(int row) const
{
    if (!validRow(row))
        return QString();
    // Decided at compile time, so item types without an ovItemText overload still compile and give
    // an empty text.
    if constexpr (OvHasItemText<T>)
        return ovItemText(displayedItems[row]);
    else
        return QString();
}

// Follows the same rule as appendRowTops: the callback's height passes through sanitize with the
// uniform height as fallback. The two must agree, because markItemValuesChanged compares this
// value with the height stored in rowGeometry.
template <class T> double OvItemsViewState<T>::rowHeightAt(int row) const
{
    const double fixed = uniformRowHeight();
    if (settings->getRowHeight && validRow(row))
        return OvRowGeometry::sanitize(settings->getRowHeight(displayedItems[row]), fixed);
    return fixed;
}

// Appends the top edge of the rows from `from` up to but not including `to`, and returns the top
// of row `to`, so the next call can carry on from there. With a fixed height of 30, rows 2 to 5
// and a top of 60, it appends 60, 90 and 120 and returns 150.
template <class T>
double OvItemsViewState<T>::appendRowTops(std::vector<double> &tops, int from, int to, double top) const
{
    const double fixed = uniformRowHeight();
    if (!settings->getRowHeight) {
        for (int r = from; r < to; ++r, top += fixed)
            tops.push_back(top);
        return top;
    }
    const auto &height = settings->getRowHeight;
    // One height call per row, in display order (the getRowHeight contract).
    const bool sorted = !displayOrder.empty();
    // Reads filteredItems directly. An empty displayOrder means no sort is in force and the
    // display position is the index itself; otherwise displayOrder maps the position to the index.
    auto itemAt = [&](int r) -> const T & {
        return filteredItems[sorted ? displayOrder[std::size_t(r)] : std::size_t(r)];
    };
    for (int r = from; r < to; ++r) {
        // The look-ahead is bounded by `to`, so the last rows of the range are read without a
        // prefetch and no index past the range is touched.
        if (r + int(kOvPrefetchDistance) < to)
            ovPrefetchItem(itemAt(r + int(kOvPrefetchDistance)));
        tops.push_back(top);
        top += OvRowGeometry::sanitize(height(itemAt(r)), fixed);
    }
    return top;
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
QWidget *OvItemsViewState<T>::buildCustomCell(
    const OvBuildContext &context, int row, int col, const OvItemsViewDisplayInfo &info)
{
    // A null result tells the caller that this cell has no widget of its own. The column index is
    // not checked separately here, so hasCustomCell has to refuse one that is out of range.
    if (!validRow(row) || !hasCustomCell(col))
        return nullptr;
    return columnDefs[std::size_t(col)]->_buildDisplay(context, displayedItems[row], info);
}

template <class T>
void OvItemsViewState<T>::paintCustomCell(
    QPainter &painter, const QRectF &rect, int row, int col, const OvItemsViewDisplayInfo &info)
{
    if (validRow(row) && hasPaintedCell(col))
        columnDefs[std::size_t(col)]->_paintDisplay(painter, rect, displayedItems[row], info);
}

template <class T> OvCellData OvItemsViewState<T>::cellData(int row, int col) const
{
    OvCellData data;
    if (!validRow(row) || !validColumn(col))
        return data;
    const OvItemsViewColumnDef<T> &column = *columnDefs[std::size_t(col)];
    const T &item = displayedItems[row];
    switch (column.columnType) {
    case CdItemsViewColumnTypes::select:
        // Without an isItemSelected callback the check stays unset. Whether the box can be clicked
        // depends separately on selectItem.
        if (column.isItemSelected)
            data.check = column.isItemSelected(item);
        data.checkable = bool(column.selectItem);
        break;
    case CdItemsViewColumnTypes::bool_:
        data.check = column.getDisplayValueBool(item);
        data.checkable = bool(column._setEditValue);
        break;
    case CdItemsViewColumnTypes::reorder:
        break;
    default:
        // The default text cell shows only a given getDisplayValue, not the item's text form.
        if (column.getDisplayValue)
            data.text = column.getDisplayValue(item).toText();
        break;
    }
    // The tree fields are filled after the switch, so they come on top of whatever the column type
    // gave. The compile-time test keeps OvTreeAccess away from item types that are not trees.
    if (column.isTreeColumn()) {
        data.level = column.treeLevel(item);
        if constexpr (OvTreeItemLike<T>) {
            data.hasChildren = OvTreeAccess<T>::hasChildren(item);
            data.childCount = OvTreeAccess<T>::childCount(item);
            data.expanded = OvTreeAccess<T>::isExpanded(item);
        }
    }
    return data;
}

// Gives a cell's content as plain text. Unlike cellData it also yields text for bool columns and
// for cells with a custom builder or painter, through _getDisplayValue.
template <class T> QString OvItemsViewState<T>::cellText(int row, int col) const
{
    if (!validRow(row) || !validColumn(col))
        return QString();
    const OvItemsViewColumnDef<T> &column = *columnDefs[std::size_t(col)];
    switch (column.columnType) {
    case CdItemsViewColumnTypes::select:
    case CdItemsViewColumnTypes::reorder:
        return QString();
    default:
        break;
    }
    // A default text cell shows only a given getDisplayValue; a custom cell stands for its
    // display value, which falls back to the item's text form.
    const bool custom = column._buildDisplay || column._paintDisplay;
    if (!custom && column.columnType == CdItemsViewColumnTypes::string && !column.getDisplayValue)
        return QString();
    return column._getDisplayValue(displayedItems[row]).toText();
}

template <class T> void OvItemsViewState<T>::toggleExpandedRow(int row)
{
    if constexpr (OvTreeItemLike<T>) {
        if (validRow(row)) {
            // The item is passed as a copy, since expanding or collapsing can change
            // displayedItems, and a reference into it would then dangle.
            OvItemsViewColumnTreeDef<T>::toggleExpanded(T(displayedItems[row]), this);
        }
    }
}

template <class T> void OvItemsViewState<T>::setCellChecked(int row, int col, bool checked)
{
    if (!validRow(row) || !validColumn(col))
        return;
    // Column and item are held by copies during the callbacks, which may change columnDefs or
    // displayedItems.
    const std::shared_ptr<OvItemsViewColumnDef<T>> column = columnDefs[std::size_t(col)];
    T item = displayedItems[row];
    if (column->columnType == CdItemsViewColumnTypes::select) {
        if (column->selectItem)
            column->selectItem(item, checked); // marks the selection change itself
    } else if (column->columnType == CdItemsViewColumnTypes::bool_ && column->_setEditValue) {
        column->_setEditValue(item, OvValue(checked));
        markItemValuesChanged(row);
    }
}

// ---- columns -----------------------------------------------------------------------------------

template <class T> void OvItemsViewState<T>::moveColumn(int from, int to)
{
    const int n = columnCount();
    if (from < 0 || from >= n || n == 0)
        return;
    // The target is an index in the list after the column has been taken out. Moving 0 to 2 in A,
    // B, C first leaves B, C and then gives B, C, A. A target past either end is clamped, while an
    // invalid source is ignored.
    to = std::clamp(to, 0, n - 1);
    if (from == to)
        return;
    auto column = columnDefs[from];
    columnDefs.erase(columnDefs.begin() + from);
    columnDefs.insert(columnDefs.begin() + to, std::move(column));
}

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
    // Type and id must both match, so an application's column of the same type with another id
    // stays.
    auto it = std::find_if(columnDefs.begin(), columnDefs.end(),
        [&](const auto &c) { return c && c->columnType == type && c->id == id; });
    if (it != columnDefs.end()) {
        columnDefs.erase(it);
        columnGeometry.invalidate();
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
            columnGeometry.invalidate();
        }
    }
}

// Brings columns and selection in line with the settings. Empty slots go first, because later code
// such as installSelectColumnHooks dereferences the columns it finds.
template <class T> void OvItemsViewState<T>::checkSelectionState()
{
    using Col = OvItemsViewColumnDef<T>;
    if (std::erase(columnDefs, nullptr) > 0) // an empty slot in the application's list is no column
        columnGeometry.invalidate();
    const auto &sel = settings->selectionSettings;
    // Switching to single mode with several items selected clears them all instead of picking one
    // to keep; a single selected item survives.
    if (sel.selectionMode == OvItemsViewSelectionModes::none
        || (sel.selectionMode == OvItemsViewSelectionModes::single && m_selection.size() > 1))
        clearSelectedItems();
    if (sel.showSelectColumn && firstColumnOfType(CdItemsViewColumnTypes::select) < 0) {
        columnDefs.insert(columnDefs.begin(), Col::createSelectColumn());
        columnGeometry.invalidate();
    }
    const bool showReorder = settings->dragDropSettings.showReorderColumn;
    // Inserted at the front after the select column, so when both are added here the reorder
    // column is at index 0 and the select column at index 1.
    if (showReorder && firstColumnOfType(CdItemsViewColumnTypes::reorder) < 0) {
        columnDefs.insert(columnDefs.begin(), Col::createReorderColumn());
        columnGeometry.invalidate();
    }
    // Only the columns the view added itself are taken out again; a select or reorder column
    // that the application defined stays.
    if (!sel.showSelectColumn)
        removeColumnWithId(CdItemsViewColumnTypes::select, QStringLiteral("select__col_"));
    if (!showReorder)
        removeColumnWithId(CdItemsViewColumnTypes::reorder, QStringLiteral("reorder__col_"));
}

// Connects the first select column to this state's selection, replacing the callbacks it had. It
// needs the column to be present, so it has to run after checkSelectionState has added it.
template <class T> void OvItemsViewState<T>::installSelectColumnHooks()
{
    const int col = firstColumnOfType(CdItemsViewColumnTypes::select);
    if (col < 0)
        return;
    OvItemsViewColumnDef<T> &column = *columnDefs[col];
    // Columns are shared and may outlive this state, while the callbacks capture a plain `this`.
    // Each callback tests the token before it touches `this`; once the state is gone, they do
    // nothing or answer false.
    const std::weak_ptr<int> alive = m_alive;
    column.selectItem = [this, alive](const T &item, bool selected) {
        if (alive.expired())
            return;
        if (selected)
            addSelectedItem(item, {.fromSelectBox = true});
        else
            removeSelectedItem(item);
        markChanged(OvChange::selection);
    };
    column.isItemSelected = [this, alive](const T &item) { return !alive.expired() && isSelected(item); };
    column.allSelectedState = [this, alive]() -> std::optional<bool> {
        return alive.expired() ? std::optional<bool>(false) : allSelectedState();
    };
    column.selectAll = [this, alive](bool select) {
        if (alive.expired())
            return;
        selectAll(select);
        markChanged(OvChange::selection);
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
    writeEditedValue(*column, displayedItems[row], text, row);
}

// Writes one text to the edited item, or to the whole selection when multiLineEdit is on and the
// edited item is part of it. If another row is being edited, the selection is left alone.
// valueWasEdited is raised once with the edited item, however many items were written.
template <class T>
void OvItemsViewState<T>::writeEditedValue(
    OvItemsViewColumnDef<T> &column, const T &item, const QString &text, int rowHint)
{
    if (!column._setEditValue)
        return; // not an editable column: nothing written, nothing to report
    const T edited = item; // `item` may live in a list that a callback below changes
    const OvValue value(text);
    // Iterate over a copy: an application's write-back may reach the selection.
    std::vector<T> targets;
    if (settings->multiLineEdit && isSelected(edited))
        targets = selectedItems();
    else
        targets.push_back(edited);
    for (T &target : targets) {
        // Items whose allowEdit refuses editing keep their value also in a multi-row edit.
        if (target == edited || !column.allowEdit || column.allowEdit(target))
            column._setEditValue(target, value);
    }
    // The hint is used only if that row still shows the edited item; a callback may have moved it.
    // Otherwise, and for several targets, the change is reported for the values as a whole. A hint
    // of -1 means the row is unknown.
    if (targets.size() == 1 && validRow(rowHint) && displayedItems[rowHint] == edited)
        markItemValuesChanged(rowHint);
    else
        markChanged(OvChange::values);
    if (settings->events.valueWasEdited)
        settings->events.valueWasEdited(edited, column, text);
}

// Keeps the item and the column themselves, so the open edit follows them through a sort or a
// column move; the row is only a hint for editCell. Editability is not tested here, that is
// canEditCell's part.
template <class T> void OvItemsViewState<T>::beginEdit(int row, int col)
{
    if (!validRow(row) || !validColumn(col))
        return;
    m_editItem = displayedItems[row];
    m_editColumn = columnDefs[std::size_t(col)];
    m_editRowHint = row;
    editingCol = col;
    markChanged(OvChange::edit);
}

// Finds where the open edit is now. The column is matched by pointer and the row by its hint, with
// a search through displayedItems only when the hint no longer fits. No value means no edit is
// open, or its column or row is not displayed at present. The result holds the column before the
// row.
template <class T> std::optional<OvGridVicinity> OvItemsViewState<T>::editCell() const
{
    if (!m_editItem)
        return std::nullopt;
    int col = -1;
    for (std::size_t c = 0; c < columnDefs.size(); ++c) {
        if (columnDefs[c] == m_editColumn) {
            col = int(c);
            break;
        }
    }
    if (col < 0)
        return std::nullopt;
    int row = m_editRowHint;
    if (!validRow(row) || !(displayedItems[row] == *m_editItem)) {
        row = int(displayedItems.indexOf(*m_editItem));
        m_editRowHint = row;
    }
    if (row < 0)
        return std::nullopt;
    return OvGridVicinity{col, row};
}

template <class T> void OvItemsViewState<T>::commitEdit(const QString &text)
{
    if (!m_editItem)
        return;
    // Taken out first: a write-back or valueWasEdited that reaches the view cannot commit twice.
    const std::optional<OvGridVicinity> cell = editCell();
    const T item = std::move(*m_editItem);
    const std::shared_ptr<OvItemsViewColumnDef<T>> column = std::move(m_editColumn);
    // Moving the item out does not empty the optional, so without this reset the edit would still
    // count as open.
    m_editItem.reset();
    m_editColumn.reset();
    editingCol.reset();
    markChanged(OvChange::edit);
    if (column)
        writeEditedValue(*column, item, text, cell ? cell->row : -1);
}

template <class T> void OvItemsViewState<T>::markItemValuesChanged(int row)
{
    // A per-item height may follow the value: then the rows below move too.
    if (settings->getRowHeight && !rowGeometry.isDirty() && rowGeometry.height(row) != rowHeightAt(row)) {
        rowGeometry.invalidate();
        markChanged(OvChange::geometry);
    }
    markRowValuesChanged(row);
}

template <class T> void OvItemsViewState<T>::cancelEdit()
{
    if (!m_editItem)
        return;
    m_editItem.reset();
    m_editColumn.reset();
    editingCol.reset();
    markChanged(OvChange::edit);
}

// Looks for the next editable cell in the given direction and asks for an edit there. It steps
// before it tests, so the starting cell is not tested first; a start at row -1 going down begins
// with row 0. The column is clamped, but the search does not wrap from the last row to the first,
// and running off either end gives false.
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
            // Right runs on into the next row: with 3 columns, row 0, column 2 is followed by row
            // 1, column 0. Left mirrors this. The row therefore changes after at most one pass
            // over the columns, which is what ends the loop.
            if (++col >= cols) {
                col = 0;
                ++row;
            }
            break;
        }
        if (row < 0 || row >= rows)
            return false;
        if (canEditCell(row, col))
            break;
    }
    requestEditRow = row;
    requestEditCol = col;
    addSelectedItem(displayedItems[row], {.fromEditBox = true});
    // The view brings the row into sight and opens the field there at its next layout.
    markChanged(OvChange::edit | OvChange::selection);
    return true;
}

template <class T> void OvItemsViewState<T>::raiseRowTapped(int row, int col)
{
    if (!validRow(row) || !validColumn(col) || !settings->events.rowTapped)
        return;
    // The handler gets copies that stay valid even if it changes the rows or columns of the view.
    const T item = displayedItems[row];
    const std::shared_ptr<OvItemsViewColumnDef<T>> column = columnDefs[col];
    settings->events.rowTapped(item, *column);
}

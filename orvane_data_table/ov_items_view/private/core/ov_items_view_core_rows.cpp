// The data state's work on single rows. Sections, in order: selection; rows, heights, builders;
// columns; editing and events; drag and drop; source notices.

#include "ov_drag_utils/ov_held_keys.h"
#include "ov_items_view/ov_cell_style.h"
#include "ov_items_view/ov_default_cells.h"
#include "ov_items_view/private/cells/ov_cell_recording.h"
#include "ov_items_view/private/core/ov_items_view_core.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numeric>

// ---- selection ---------------------------------------------------------------------------------

std::vector<int> OvItemsViewCore::selectedSourceRows() const
{
    std::vector<int> rows;
    if (m_selection.empty())
        return rows;
    if (m_selectedAreFiltered)
        return filteredSourceRows();
    const int n = m_source->rowCount();
    for (int s = 0; s < n; ++s) {
        if (m_selection.contains(m_source->rowKey(s)))
            rows.push_back(s);
    }
    return rows;
}

void OvItemsViewCore::clearSelectedItems()
{
    if (m_selection.empty() && !m_selectedAreFiltered)
        return;
    m_selection.clear();
    m_selectedAreFiltered = false;
    markChanged(OvChange::selection);
}

void OvItemsViewCore::addSelectedKey(OvRowKey key)
{
    if (m_selection.insert(key)) {
        m_selectedAreFiltered = false;
        markChanged(OvChange::selection);
    }
}

void OvItemsViewCore::removeSelectedKey(OvRowKey key)
{
    if (m_selection.erase(key)) {
        m_selectedAreFiltered = false;
        markChanged(OvChange::selection);
    }
}

void OvItemsViewCore::removeSelectedRow(int row)
{
    if (validRow(row))
        removeSelectedKey(keyAt(row));
}

void OvItemsViewCore::selectSourceRowRange(int anchorRow, int itemRow)
{
    const int step = anchorRow < itemRow ? 1 : -1;
    for (int r = anchorRow;; r += step) {
        m_selection.insert(keyAt(r));
        if (r == itemRow)
            break;
    }
    m_selectedAreFiltered = false;
    markChanged(OvChange::selection);
}

void OvItemsViewCore::addSelectedRow(int row, OvAddSelectedItemArgs args)
{
    if (validRow(row))
        addSelectedSourceRow(sourceRow(row), args);
}

void OvItemsViewCore::addSelectedSourceRow(int sourceRowIn, OvAddSelectedItemArgs args)
{
    if (sourceRowIn < 0 || sourceRowIn >= m_source->rowCount())
        return;
    const OvRowKey key = m_source->rowKey(sourceRowIn);
    const OvItemsViewSelectionModes mode = settingsRef().selectionSettings.selectionMode;
    if (mode == OvItemsViewSelectionModes::none && !args.fromDragDrop)
        return;
    auto replaceSelection = [&] {
        m_selection.clear();
        m_selection.insert(key);
        m_selectedAreFiltered = false;
        markChanged(OvChange::selection);
    };
    if (mode == OvItemsViewSelectionModes::single) {
        if (isKeySelected(key))
            clearSelectedItems();
        else
            replaceSelection();
        return;
    }
    const bool control = OvHeldKeys::isControlHeld();
    const bool shift = OvHeldKeys::isShiftHeld();
    if (args.fromEditBox) {
        if (isKeySelected(key))
            return;
    } else if (shift) {
        if (control) {
            addSelectedKey(key);
            return;
        }
        const OvRowKey *anchor = m_selection.last();
        const int anchorRow = anchor ? displayRowOfKey(*anchor) : -1;
        const int itemRow = anchorRow < 0 ? -1 : displayRowOfSourceRow(sourceRowIn);
        if (anchorRow < 0 || itemRow < 0) {
            addSelectedKey(key);
            return;
        }
        selectSourceRowRange(anchorRow, itemRow);
        return;
    }
    if (control || args.fromSelectBox) {
        addSelectedKey(key);
        return;
    }
    replaceSelection();
}

std::optional<bool> OvItemsViewCore::allSelectedState() const
{
    if (m_selection.size() == m_count)
        return true;
    if (!m_selection.empty())
        return std::nullopt;
    return false;
}

void OvItemsViewCore::selectAll(bool select)
{
    m_selection.clear();
    m_selectedAreFiltered = false;
    markChanged(OvChange::selection);
    if (!select)
        return;
    // Every displayed row in display order. The filtered rows are those same rows already in
    // source order: they will be the source-ordered list, without a pass over the source.
    m_selection.reserve(m_count);
    for (int r = 0; r < displayedCount(); ++r)
        m_selection.insert(keyAt(r));
    m_selectedAreFiltered = true;
}

void OvItemsViewCore::pruneKeys()
{
    const int n = m_source->rowCount();
    if (m_selection.empty() && !markedKey && !m_editKey)
        return;
    // Keys of rows that are not at hand cannot be checked; they stay until the rows show again.
    if (m_source->can(OvRowSource::windowedRows))
        return;
    OvKeySet present;
    present.reserve(std::size_t(std::max(0, n)));
    for (int s = 0; s < n; ++s)
        present.insert(m_source->rowKey(s));
    if (!m_selection.empty()) {
        const std::vector<OvRowKey> keys = m_selection.ordered();
        bool removed = false;
        for (OvRowKey k : keys) {
            if (!present.contains(k))
                removed = m_selection.erase(k) || removed;
        }
        if (removed) {
            m_selectedAreFiltered = false;
            markChanged(OvChange::selection);
        }
    }
    if (markedKey && !present.contains(*markedKey))
        markedKey.reset();
}

// ---- rows, heights, builders -------------------------------------------------------------------

std::optional<QRgb> OvItemsViewCore::rowBackgroundColor(int row) const
{
    unsigned argb = 0;
    if (validRow(row) && m_source->rowBackgroundColor(sourceRow(row), &argb))
        return QRgb(argb);
    return std::nullopt;
}

QWidget *OvItemsViewCore::buildColumnHeader(const OvBuildContext &context, int col)
{
    if (!validColumn(col))
        return ovBuildEmptyHeader(context);
    OvItemsViewColumnDefBase &column = columnAt(col);
    switch (column.columnType) {
    case CdItemsViewColumnTypes::select: {
        const bool multiple
            = settingsRef().selectionSettings.selectionMode == OvItemsViewSelectionModes::multiple;
        return ovBuildSelectAllHeader(
            context, multiple, allSelectedState(), [this](bool checked) { selectAll(checked); });
    }
    case CdItemsViewColumnTypes::reorder:
        return ovBuildEmptyHeader(context);
    default:
        return ovBuildTitleHeader(context, column.header);
    }
}

bool OvItemsViewCore::recordCustomCell(OvCellRecorder &recorder, const OvBuildContext &context, int row,
    int col, const OvItemsViewDisplayInfo &info, OvCellRecording &out)
{
    if (!validRow(row) || !recordsCustomCell(col))
        return false;
    OvItemsViewColumnDefBase &column = columnAt(col);
    const int s = sourceRow(row);
    if (recorder.record(
            context, out, [&](const OvBuildContext &c) { return m_front->buildCell(c, s, column, info); }))
        return true;
    column.ownCellWidgets = true; // live widgets from now on
    return false;
}

QWidget *OvItemsViewCore::buildCustomCell(
    const OvBuildContext &context, int row, int col, const OvItemsViewDisplayInfo &info)
{
    if (!validRow(row) || !hasCustomCell(col))
        return nullptr;
    return m_front->buildCell(context, sourceRow(row), columnAt(col), info);
}

bool OvItemsViewCore::rebindCustomCell(QWidget *widget, int row, int col, const OvItemsViewDisplayInfo &info)
{
    return widget && validRow(row) && canRebindCustomCell(col)
        && m_front->rebindCell(widget, sourceRow(row), columnAt(col), info);
}

void OvItemsViewCore::paintCustomCell(
    QPainter &painter, const QRectF &rect, int row, int col, const OvItemsViewDisplayInfo &info)
{
    if (validRow(row) && hasPaintedCell(col))
        m_front->paintCell(painter, rect, sourceRow(row), columnAt(col), info);
}

OvCellData OvItemsViewCore::cellData(int row, int col) const
{
    OvCellData data;
    if (!validRow(row) || !validColumn(col))
        return data;
    const OvItemsViewColumnDefBase &column = columnAt(col);
    const int s = sourceRow(row);
    if (!m_source->isRowLoaded(s)) {
        data.loaded = false;
        return data;
    }
    switch (column.columnType) {
    case CdItemsViewColumnTypes::select:
        data.check = m_selection.contains(m_source->rowKey(s));
        data.checkable = true;
        break;
    case CdItemsViewColumnTypes::bool_: {
        const OvValue v = column.hasDisplayValue() ? m_source->cellValue(s, column) : OvValue();
        if (v.isBool())
            data.check = v.toBool();
        data.checkable = column.hasEditor();
        break;
    }
    case CdItemsViewColumnTypes::reorder:
        break;
    default:
        // The default text cell shows only a given display value, not the item's text form.
        if (column.hasDisplayValue())
            data.text = m_source->cellText(s, column);
        break;
    }
    if (column.isTreeColumn()) {
        data.level = m_source->treeLevel(s, column);
        data.childCount = m_source->childCount(s);
        data.hasChildren = data.childCount > 0;
        data.expanded = m_source->isExpanded(s);
    }
    return data;
}

QString OvItemsViewCore::cellText(int row, int col) const
{
    if (!validRow(row) || !validColumn(col))
        return QString();
    return sourceCellText(*m_source, sourceRow(row), columnAt(col));
}

namespace {

// A check box as a spreadsheet reads a boolean back; an undetermined box is an empty field.
QString checkText(std::optional<bool> checked)
{
    return checked ? (*checked ? QStringLiteral("true") : QStringLiteral("false")) : QString();
}

} // namespace

QString OvItemsViewCore::sourceCellText(
    const OvRowSource &source, int sourceRow, const OvItemsViewColumnDefBase &column)
{
    switch (column.columnType) {
    case CdItemsViewColumnTypes::select:
    case CdItemsViewColumnTypes::reorder:
        return QString();
    case CdItemsViewColumnTypes::bool_: {
        // The box the cell shows (cellData): a bool value is ticked or not, anything else shows
        // the undetermined box.
        const OvValue v = column.hasDisplayValue() ? source.cellValue(sourceRow, column) : OvValue();
        return checkText(v.isBool() ? std::optional<bool>(v.toBool()) : std::nullopt);
    }
    case CdItemsViewColumnTypes::string:
        break;
    }
    // A default text cell shows only a given display value; a custom cell stands for its
    // display value, which falls back to the row's text form.
    const bool custom = column.hasCustomCell() || column.hasPaintedCell();
    if (!column.hasDisplayValue()) {
        if (!custom && column.columnType == CdItemsViewColumnTypes::string)
            return QString();
        return source.rowText(sourceRow);
    }
    QString text = source.cellText(sourceRow, column);
    if (text.isEmpty() && !custom && source.hasCellStyles()) {
        // A cell that shows only its style's check box (a model's Qt::CheckStateRole) writes the
        // box's state; a box beside a text of the cell's own leaves the text to say it.
        OvCellStyle style;
        if (source.cellStyle(sourceRow, column, &style) && style.checkState) {
            return checkText(*style.checkState == Qt::PartiallyChecked
                    ? std::nullopt
                    : std::optional<bool>(*style.checkState == Qt::Checked));
        }
    }
    return text;
}

bool OvItemsViewCore::cellStyle(int row, int col, OvCellStyle *style) const
{
    return validRow(row) && validColumn(col) && m_source->isRowLoaded(sourceRow(row))
        && m_source->cellStyle(sourceRow(row), columnAt(col), style);
}

QString OvItemsViewCore::cellToolTip(int row, int col) const
{
    if (!validRow(row) || !validColumn(col) || !m_source->isRowLoaded(sourceRow(row)))
        return QString();
    return m_source->cellToolTip(sourceRow(row), columnAt(col));
}

void OvItemsViewCore::reportRefusedTick(int sourceRow, const OvItemsViewColumnDefBase &column)
{
    QString why = m_source->takeRefusal();
    if (why.isEmpty())
        why = QCoreApplication::translate("OvItemsView", "The value was not accepted");
    if (view)
        emit view->editFailed(sourceRow, column.id, why);
}

void OvItemsViewCore::setCellChecked(int row, int col, bool checked, OvCheckRecord *written)
{
    if (!validRow(row) || !validColumn(col))
        return;
    OvItemsViewColumnDefBase &column = columnAt(col);
    const int s = sourceRow(row);
    // Read before the write: only a change from a definite state can be written back exactly.
    auto note = [&](bool styleCheck, std::optional<bool> before) {
        if (written && before && *before != checked)
            *written = {keyAt(row), column.id, styleCheck, *before, checked, true};
    };
    if (column.columnType == CdItemsViewColumnTypes::select) {
        if (checked)
            addSelectedSourceRow(s, {.fromSelectBox = true});
        else
            removeSelectedKey(m_source->rowKey(s));
        markChanged(OvChange::selection);
    } else if (column.columnType == CdItemsViewColumnTypes::bool_ && column.hasEditor()) {
        // A tick writes only its own row: it does not copy to the other selected rows and raises
        // no event.
        const std::optional<bool> before = cellData(row, col).check;
        m_source->takeRefusal();
        if (m_source->setCellValue(s, column, OvValue(checked))) {
            note(false, before);
            markItemValuesChanged(row);
        } else {
            reportRefusedTick(s, column);
        }
    } else if (column.columnType == CdItemsViewColumnTypes::string) {
        OvCellStyle style;
        std::optional<bool> before;
        if (cellStyle(row, col, &style) && style.checkState && *style.checkState != Qt::PartiallyChecked)
            before = *style.checkState == Qt::Checked;
        m_source->takeRefusal();
        if (m_source->setCellChecked(s, column, checked)) {
            note(true, before);
            markItemValuesChanged(row);
        } else {
            reportRefusedTick(s, column);
        }
    }
}

// ---- columns -----------------------------------------------------------------------------------

void OvItemsViewCore::moveColumn(int from, int to)
{
    const int n = columnCount();
    if (from < 0 || from >= n || n == 0)
        return;
    to = std::clamp(to, 0, n - 1);
    if (from == to)
        return;
    m_front->moveColumn(from, to);
    if (m_logicalOfDisplay.size() == std::size_t(n)) {
        const int logical = m_logicalOfDisplay[std::size_t(from)];
        m_logicalOfDisplay.erase(m_logicalOfDisplay.begin() + from);
        m_logicalOfDisplay.insert(m_logicalOfDisplay.begin() + to, logical);
        for (int d = std::min(from, to); d <= std::max(from, to); ++d)
            m_displayOfLogical[std::size_t(m_logicalOfDisplay[std::size_t(d)])] = d;
    }
    columnGeometry.invalidate();
    markChanged(OvChange::columnOrder);
}

void OvItemsViewCore::orderPinnedColumns()
{
    const int n = columnCount();
    auto rank = [this](int c) {
        const OvItemsViewColumnDefBase *column = m_front->columnAt(c);
        const OvColumnPin pin = column ? column->pinned : OvColumnPin::none;
        return pin == OvColumnPin::left ? 0 : pin == OvColumnPin::none ? 1 : 2;
    };
    bool ordered = true;
    for (int c = 1; c < n && ordered; ++c)
        ordered = rank(c - 1) <= rank(c);
    if (!ordered) {
        // A stable insertion by moves, so the logical numbering follows every column.
        for (int c = 1; c < n; ++c) {
            int to = c;
            while (to > 0 && rank(to - 1) > rank(c))
                --to;
            if (to != c)
                moveColumn(c, to);
        }
    }
    int left = 0;
    int right = 0;
    for (int c = 0; c < n; ++c) {
        const int r = rank(c);
        left += r == 0;
        right += r == 2;
    }
    if (left != m_pinnedLeft || right != m_pinnedRight) {
        m_pinnedLeft = left;
        m_pinnedRight = right;
        columnGeometry.invalidate();
        markChanged(OvChange::columnOrder);
    }
}

OvColumnPin OvItemsViewCore::pinForMove(int from, int to) const
{
    const int n = columnCount();
    if (!validColumn(from))
        return OvColumnPin::none;
    const OvColumnPin own = columnAt(from).pinned;
    // The groups as they stand without the moved column.
    const int left = m_pinnedLeft - (own == OvColumnPin::left);
    const int right = m_pinnedRight - (own == OvColumnPin::right);
    const int rightStart = n - 1 - right;
    if (to < left)
        return OvColumnPin::left;
    if (to > rightStart)
        return OvColumnPin::right;
    if (to == left && own == OvColumnPin::left)
        return OvColumnPin::left;
    if (to == rightStart && own == OvColumnPin::right)
        return OvColumnPin::right;
    return OvColumnPin::none;
}

int OvItemsViewCore::placeColumn(int from, int to, OvColumnPin side)
{
    const int n = columnCount();
    if (!validColumn(from))
        return from;
    OvItemsViewColumnDefBase &column = columnAt(from);
    const OvColumnPin own = column.pinned;
    const int left = m_pinnedLeft - (own == OvColumnPin::left);
    const int right = m_pinnedRight - (own == OvColumnPin::right);
    const int rightStart = n - 1 - right;
    switch (side) {
    case OvColumnPin::left:
        to = std::clamp(to, 0, left);
        break;
    case OvColumnPin::right:
        to = std::clamp(to, rightStart, n - 1);
        break;
    case OvColumnPin::none:
        to = std::clamp(to, left, rightStart);
        break;
    }
    moveColumn(from, to);
    if (own != side) {
        column.pinned = side;
        m_pinnedLeft = left + (side == OvColumnPin::left);
        m_pinnedRight = right + (side == OvColumnPin::right);
        columnGeometry.invalidate();
        markChanged(OvChange::columnOrder);
    }
    return to;
}

int OvItemsViewCore::setColumnPinned(int col, OvColumnPin side)
{
    if (!validColumn(col) || columnAt(col).pinned == side)
        return col;
    const OvColumnPin own = columnAt(col).pinned;
    const int n = columnCount();
    int to = 0;
    if (side == OvColumnPin::left)
        to = m_pinnedLeft; // after the left group (it does not hold the column)
    else if (side == OvColumnPin::right)
        to = n - 1 - m_pinnedRight; // before the right group
    else if (own == OvColumnPin::left)
        to = m_pinnedLeft - 1; // the first scrolling column
    else
        to = n - m_pinnedRight; // the last scrolling column
    return placeColumn(col, to, side);
}

void OvItemsViewCore::syncColumnOrder()
{
    const int n = columnCount();
    bool same = m_logicalOfDisplay.size() == std::size_t(n);
    for (int d = 0; d < n && same; ++d)
        same = m_logicalColumns[std::size_t(m_logicalOfDisplay[std::size_t(d)])] == m_front->columnAt(d);
    if (same)
        return;
    // Columns came, went or were reordered by the application: number them afresh.
    const bool first = m_logicalColumns.empty();
    m_logicalOfDisplay.resize(std::size_t(n));
    m_displayOfLogical.resize(std::size_t(n));
    m_logicalColumns.resize(std::size_t(n));
    for (int d = 0; d < n; ++d) {
        m_logicalOfDisplay[std::size_t(d)] = m_displayOfLogical[std::size_t(d)] = d;
        m_logicalColumns[std::size_t(d)] = m_front->columnAt(d);
    }
    columnGeometry.invalidate();
    if (!first)
        markChanged(OvChange::columns);
}

void OvItemsViewCore::setColumnWidth(int col, double width, bool settle)
{
    if (!validColumn(col) || !std::isfinite(width))
        return;
    OvItemsViewColumnDefBase &column = columnAt(col);
    width = std::min(width, kOvMaxColumnWidth);
    if (settle)
        column.resizeWidth = width;
    if (column.columnWidth == width)
        return;
    column.columnWidth = width;
    columnGeometry.invalidate();
    markChanged(OvChange::columnWidths);
}

void OvItemsViewCore::fitLoneAutoWidthColumn(double width)
{
    if (columnCount() == 1 && validColumn(0) && columnAt(0).autoWidth)
        setColumnWidth(0, width);
}

void OvItemsViewCore::setColumnSort(int col, OvItemsViewSortDirections direction, bool add)
{
    if (!validColumn(col) || !columnAt(col).sortDef)
        return;
    const auto &def = columnAt(col).sortDef;
    if (!add) {
        // The others fall back to no direction, as a plain header click leaves them.
        for (const auto &other : sortDefs) {
            if (other && other != def)
                other->direction = OvItemsViewSortDirections::none;
        }
        clearSortDefinitions();
    }
    def->direction = direction;
    addColumnSortDefinition(col);
    markChanged(OvChange::columns); // the header shows the new arrows
}

void OvItemsViewCore::setMarkedKey(std::optional<OvRowKey> key)
{
    if (markedKey == key)
        return;
    markedKey = key;
    markChanged(OvChange::selection);
}

void OvItemsViewCore::setThemeOverrides(const OvItemsViewTheme &light, const OvItemsViewTheme &dark)
{
    themeLight = light;
    themeDark = dark;
    markChanged(OvChange::look);
}

void OvItemsViewCore::endRowDrag()
{
    dragSourceVicinity.reset();
    if (settingsRef().selectionSettings.selectionMode == OvItemsViewSelectionModes::none)
        clearSelectedItems();
    markChanged(OvChange::selection); // the source row's drag look goes
}

int OvItemsViewCore::columnIndexOf(const QString &id) const
{
    for (int c = 0; c < columnCount(); ++c) {
        if (m_front->columnAt(c) && m_front->columnAt(c)->id == id)
            return c;
    }
    return -1;
}

int OvItemsViewCore::firstColumnOfType(CdItemsViewColumnTypes type) const
{
    for (int c = 0; c < columnCount(); ++c) {
        if (m_front->columnAt(c) && m_front->columnAt(c)->columnType == type)
            return c;
    }
    return -1;
}

void OvItemsViewCore::removeColumnWithId(CdItemsViewColumnTypes type, const QString &id)
{
    for (int c = 0; c < columnCount(); ++c) {
        const OvItemsViewColumnDefBase *column = m_front->columnAt(c);
        if (column && column->columnType == type && column->id == id) {
            m_front->removeColumn(c);
            columnGeometry.invalidate();
            return;
        }
    }
}

void OvItemsViewCore::checkColWidth()
{
    const int n = columnCount();
    for (int c = 0; c < n; ++c) {
        OvItemsViewColumnDefBase *column = m_front->columnAt(c);
        if (!column)
            continue;
        const double w = column->columnWidth;
        // Negative widths are reset once the view has two columns (a lone column may be
        // autoWidth); a NaN or infinite width would poison every column offset, so always.
        const bool nonFinite = !std::isfinite(w);
        if (nonFinite || (w < 0 && n >= 2)) {
            column->columnWidth = 100;
            column->resizeWidth = 100;
            columnGeometry.invalidate();
        }
    }
}

void OvItemsViewCore::checkSelectionState()
{
    const int before = columnCount();
    m_front->removeEmptyColumns(); // an empty slot in the application's list is no column
    if (columnCount() != before)
        columnGeometry.invalidate();
    const OvItemsViewSettingsRef s = settingsRef();
    const auto &sel = s.selectionSettings;
    if (sel.selectionMode == OvItemsViewSelectionModes::none
        || (sel.selectionMode == OvItemsViewSelectionModes::single && m_selection.size() > 1)) {
        m_selection.clear();
        m_selectedAreFiltered = false;
    }
    if (sel.showSelectColumn && firstColumnOfType(CdItemsViewColumnTypes::select) < 0) {
        m_front->insertSpecialColumn(0, CdItemsViewColumnTypes::select);
        columnGeometry.invalidate();
    }
    const bool showReorder = s.dragDropSettings.showReorderColumn;
    if (showReorder && firstColumnOfType(CdItemsViewColumnTypes::reorder) < 0) {
        m_front->insertSpecialColumn(0, CdItemsViewColumnTypes::reorder);
        columnGeometry.invalidate();
    }
    // Only the columns the view added itself are taken out again; a select or reorder column
    // that the application defined stays.
    if (!sel.showSelectColumn)
        removeColumnWithId(CdItemsViewColumnTypes::select, QStringLiteral("select__col_"));
    if (!showReorder)
        removeColumnWithId(CdItemsViewColumnTypes::reorder, QStringLiteral("reorder__col_"));
    syncColumnOrder();
    orderPinnedColumns();
}

// ---- editing and events ------------------------------------------------------------------------

bool OvItemsViewCore::canEditCell(int row, int col) const
{
    return validRow(row) && validColumn(col) && !columnAt(col).hidden && m_source->isRowLoaded(sourceRow(row))
        && m_source->canEdit(sourceRow(row), columnAt(col));
}

QString OvItemsViewCore::editTextAt(int row, int col) const
{
    if (!validRow(row) || !validColumn(col))
        return QString();
    return m_source->editText(sourceRow(row), columnAt(col));
}

void OvItemsViewCore::writeEditedValue(
    int col, int editedRow, const OvValue &value, const QString &text, int rowHint, OvEditRecord *written)
{
    if (!validColumn(col) || editedRow < 0 || editedRow >= m_source->rowCount())
        return;
    // Kept alive by the call: an application's write-back may change the column list.
    const std::shared_ptr<OvItemsViewColumnDefBase> column = m_front->sharedColumnAt(col);
    // A column of the application's edits through its setter; a source of its own may edit
    // columns that have none.
    if (!column || !(column->hasEditor() || m_source->canEdit(editedRow, *column)))
        return; // not an editable column: nothing written, nothing to report
    const OvRowKey editedKey = m_source->rowKey(editedRow);
    std::vector<int> targets;
    if (settingsRef().multiLineEdit && isKeySelected(editedKey))
        targets = selectedSourceRows();
    if (targets.empty())
        targets.push_back(editedRow);
    if (written) {
        written->columnId = column->id;
        written->value = value;
        written->rows.clear();
    }
    bool refused = false; // the edited row kept its value
    QString why; // the reason of the edited row's refusal, else of the first other one's
    int otherRefusals = 0;
    int firstOtherRefused = -1;
    for (int target : targets) {
        // Rows whose allowEdit refuses editing keep their value also in a multi-row edit.
        if (target != editedRow && !m_source->canEdit(target, *column))
            continue;
        // Read before the write, through the source, in the form the edit field writes.
        OvValue before;
        if (written)
            before = OvValue(m_source->editText(target, *column));
        m_source->takeRefusal(); // a reason left over from elsewhere is not this write's
        const bool taken = m_source->setCellValue(target, *column, value);
        if (!taken) {
            const QString reason = m_source->takeRefusal();
            if (target == editedRow) {
                refused = true;
                why = reason;
            } else if (otherRefusals++ == 0) {
                firstOtherRefused = target;
                if (!refused)
                    why = reason;
            }
        }
        if (taken && written)
            written->rows.push_back({m_source->rowKey(target), std::move(before)});
    }
    if (written) {
        // The edited row first: undo brings it into sight.
        std::stable_partition(written->rows.begin(), written->rows.end(),
            [editedKey](const OvEditRecord::Row &r) { return r.key == editedKey; });
    }
    if (why.isEmpty())
        why = QCoreApplication::translate("OvItemsView", "The value was not accepted");
    if (refused) {
        markChanged(OvChange::values);
        if (view)
            emit view->editFailed(editedRow, column->id, why);
        return;
    }
    if (targets.size() == 1 && validRow(rowHint) && keyAt(rowHint) == editedKey)
        markItemValuesChanged(rowHint);
    else
        markChanged(OvChange::values);
    m_front->valueEdited(editedRow, *column, text);
    if (view)
        emit view->valueEdited(editedRow, column->id, text);
    if (otherRefusals > 0 && view) {
        // Written where it could be: the rows that kept their value are told of, with the reason.
        emit view->editFailed(firstOtherRefused, column->id,
            QCoreApplication::translate(
                "OvItemsView", "%n of the selected rows kept the old value: %1", nullptr, otherRefusals)
                .arg(why));
    }
}

void OvItemsViewCore::beginEdit(int row, int col)
{
    if (!validRow(row) || !validColumn(col))
        return;
    m_editKey = keyAt(row);
    m_editColumn = m_front->sharedColumnAt(col);
    m_editRowHint = row;
    editingCol = col;
    markChanged(OvChange::edit);
}

std::optional<OvGridVicinity> OvItemsViewCore::editCell() const
{
    if (!m_editKey)
        return std::nullopt;
    int col = -1;
    for (int c = 0; c < columnCount(); ++c) {
        if (m_front->columnAt(c) == m_editColumn.get()) {
            col = c;
            break;
        }
    }
    if (col < 0)
        return std::nullopt;
    const int row = displayRowOfKey(*m_editKey, m_editRowHint);
    m_editRowHint = row;
    if (row < 0)
        return std::nullopt;
    return OvGridVicinity{col, row};
}

void OvItemsViewCore::commitEdit(const QString &text, OvEditRecord *written)
{
    if (!m_editKey)
        return;
    // Taken out first: a write-back or valueWasEdited that reaches the view cannot commit twice.
    const std::optional<OvGridVicinity> cell = editCell();
    const OvRowKey key = *m_editKey;
    const std::shared_ptr<OvItemsViewColumnDefBase> column = std::move(m_editColumn);
    const int hint = m_editRowHint;
    m_editKey.reset();
    m_editColumn.reset();
    editingCol.reset();
    markChanged(OvChange::edit);
    if (!column)
        return;
    // The edited row, displayed or not (a filter may have hidden it meanwhile).
    const int s = cell ? sourceRow(cell->row) : sourceRowOfKey(key, validRow(hint) ? sourceRow(hint) : -1);
    if (s < 0)
        return;
    int col = -1;
    for (int c = 0; c < columnCount(); ++c) {
        if (m_front->columnAt(c) == column.get())
            col = c;
    }
    if (col < 0)
        return;
    writeEditedValue(col, s, OvValue(text), text, cell ? cell->row : -1, written);
}

void OvItemsViewCore::markItemValuesChanged(int row)
{
    // A per-row height may follow the value: then the rows below move too.
    if (hasRowHeightFunction() && !rowGeometry.isDirty() && rowGeometry.height(row) != rowHeightAt(row)) {
        rowGeometry.invalidate();
        markChanged(OvChange::geometry);
    }
    markRowValuesChanged(row);
}

void OvItemsViewCore::cancelEdit()
{
    if (!m_editKey)
        return;
    m_editKey.reset();
    m_editColumn.reset();
    editingCol.reset();
    markChanged(OvChange::edit);
}

bool OvItemsViewCore::requestEditModeFor(int row, int col, OvItemsViewMoveFocusDirections direction)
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
        if (row < 0 || row >= rows)
            return false;
        if (canEditCell(row, col))
            break;
    }
    requestEditRow = row;
    requestEditCol = col;
    addSelectedRow(row, {.fromEditBox = true});
    // The view brings the row into sight and opens the field there at its next layout.
    markChanged(OvChange::edit | OvChange::selection);
    return true;
}

void OvItemsViewCore::raiseRowTapped(int row, int col)
{
    if (!validRow(row) || !validColumn(col))
        return;
    const std::shared_ptr<OvItemsViewColumnDefBase> column = m_front->sharedColumnAt(col);
    const int s = sourceRow(row);
    m_front->rowTapped(s, *column);
    if (view)
        emit view->rowTapped(s, column->id);
}

// ---- drag and drop -----------------------------------------------------------------------------

std::shared_ptr<const OvDragItems> OvItemsViewCore::beginRowDrag(int row)
{
    if (!validRow(row))
        return nullptr;
    const OvRowKey key = keyAt(row);
    if (!isKeySelected(key))
        addSelectedRow(row, {.fromDragDrop = true});
    dragSourceVicinity = OvGridVicinity{0, row};
    markChanged(OvChange::selection);
    return m_front->dragItems(selectedSourceRows());
}

bool OvItemsViewCore::dropAllowedAt(const OvDragItems *dragItems, int row) const
{
    return m_front->dropAllowed(dragItems, validRow(row) ? sourceRow(row) : -1, hasTreeColumn);
}

void OvItemsViewCore::dropAt(OvDragState &dragState, int row)
{
    dropOnSourceRow(dragState, validRow(row) ? sourceRow(row) : -1);
}

void OvItemsViewCore::dropOnSourceRow(OvDragState &dragState, int targetSourceRow)
{
    if (!dragState.dragItems)
        return;
    // Held: the application's callback may start another drag state value in between.
    const std::shared_ptr<const OvDragItems> items = dragState.dragItems;
    const OvDropResult result = m_front->drop(dragState, *items,
        {.targetSourceRow = targetSourceRow,
            .mode = dragState.dropMode,
            .position = dragState.dropPosition,
            .treeView = hasTreeColumn});
    if (result == OvDropResult::refused)
        return;
    refreshFilter();
    // A drop that came back to its own view (its items were no longer in the list) was already
    // taken out: asking the origin again would remove what was just inserted.
    OvDragSource *origin = dragState.dragSource;
    if (result == OvDropResult::fromOtherView && origin && origin != this)
        origin->dragAcceptedFromTarget(dragState, *items, true);
    m_front->dropFinished();
}

void OvItemsViewCore::dragAcceptedFromTarget(OvDragState &dragState, const OvDragItems &droppedItems, bool)
{
    if (dragState.dropMode != OvDropMode::move)
        return; // a copy leaves the source as it is
    m_front->removeMovedItems(droppedItems, hasTreeColumn);
    refreshFilter();
    m_selection.clear();
    m_selectedAreFiltered = false;
    markChanged(OvChange::selection);
}

// ---- source notices ------------------------------------------------------------------------------

void OvItemsViewCore::sourceRowsChanged(int first, int last)
{
    const int n = m_source->rowCount();
    first = std::max(first, 0);
    last = std::min(last, n - 1);
    if (first > last)
        return;
    if (m_source->hasRowHeights() && !rowGeometry.isDirty()) {
        rowGeometry.invalidate();
        markChanged(OvChange::geometry);
    }
    if (!rowsFollowValues()) {
        // No row comes, goes or moves: the rows' cells repaint.
        if (last - first + 1 > int(kChangedItemsKept)) {
            markChanged(OvChange::values);
        } else {
            std::vector<int> rows(std::size_t(last - first + 1));
            std::iota(rows.begin(), rows.end(), first);
            markSourceRowsValuesChanged(rows);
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
    markChanged(OvChange::values);
    if (!m_listener)
        applySourceChanges(); // no event loop to wait for
}

void OvItemsViewCore::sourceRowsInserted(int first, int count)
{
    if (count > 0)
        spliceSourceRows(first, 0, count);
}

void OvItemsViewCore::sourceRowsRemoved(int first, int count)
{
    if (count > 0)
        spliceSourceRows(first, count, 0);
}

void OvItemsViewCore::spliceSourceRows(int first, int removed, int inserted)
{
    const bool sorted = !m_sortedBy.empty();
    const bool test
        = (m_source->hasRowFilter() && !m_source->can(OvRowSource::filtersRows)) || treeTestApplies();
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
        noteRowsSpliced(first, removed, inserted);
    }
    if (removed > 0)
        pruneKeys();
}

void OvItemsViewCore::sourceRowsMoved(int, int, int)
{
    const bool sorted = !m_sortedBy.empty();
    refreshFilter();
    if (sorted)
        sortRows();
}

void OvItemsViewCore::sourceReset()
{
    const bool sorted = !m_sortedBy.empty() && !m_source->can(OvRowSource::sortsRows);
    refreshFilter();
    if (sorted)
        sortRows();
    pruneKeys();
}

void OvItemsViewCore::sourceRowsLoaded(int first, int last)
{
    const int n = m_source->rowCount();
    first = std::max(first, 0);
    last = std::min(last, n - 1);
    if (first > last)
        return;
    if (m_order.empty() && m_allRows && last - first < 4096) {
        for (int s = first; s <= last; ++s)
            addValueRow(s);
        markValuesOfSomeRowsChanged();
    } else {
        markChanged(OvChange::values);
    }
    if (m_source->hasRowHeights()) {
        rowGeometry.invalidate();
        markChanged(OvChange::geometry);
    }
}

void OvItemsViewCore::sourceHeadersChanged()
{
    markChanged(OvChange::columns);
}

void OvItemsViewCore::appendHeldKeys(std::vector<OvRowKey> &keys) const
{
    const std::vector<OvRowKey> &selected = m_selection.ordered();
    keys.insert(keys.end(), selected.begin(), selected.end());
    if (markedKey)
        keys.push_back(*markedKey);
    if (m_editKey)
        keys.push_back(*m_editKey);
    if (m_listener)
        m_listener->appendHeldKeys(keys);
}

void OvItemsViewCore::sourceNoticeChanged()
{
    if (view)
        emit view->sourceNoticeChanged();
}

void OvItemsViewCore::sourceEditFailed(int row, const QString &columnId, const QString &message)
{
    const int shown = displayRowOfSourceRow(row);
    if (shown >= 0)
        markRowValuesChanged(shown);
    if (view)
        emit view->editFailed(row, columnId, message);
}

// The data state's work on single rows and cells. Sections, in order: rows and builders; editing
// and events; drag and drop.

#include "ov_items_view/ov_cell_style.h"
#include "ov_items_view/ov_default_cells.h"
#include "ov_items_view/private/cells/ov_cell_recording.h"
#include "ov_items_view/private/core/ov_items_view_core.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

// ---- rows, heights, builders -------------------------------------------------------------------

std::optional<QRgb> OvItemsViewCore::rowBackgroundColor(int row) const
{
    unsigned argb = 0;
    if (validRow(row) && m_source->rowBackgroundColor(sourceRow(row), &argb))
        return QRgb(argb);
    return std::nullopt;
}

std::optional<bool> OvItemsViewCore::selectAllBoxState() const
{
    // Over an empty list "all selected" is true of nothing; the box says so when asked to.
    if (settingsRef().headerSettings.selectAllOverRowBoxes && pipeline.displayedCount() == 0)
        return false;
    return selection.allSelectedState();
}

QWidget *OvItemsViewCore::buildColumnHeader(const OvBuildContext &context, int col)
{
    if (!validColumn(col))
        return ovBuildEmptyHeader(context);
    OvItemsViewColumnDefBase &column = columnAt(col);
    switch (column.columnType) {
    case CdItemsViewColumnTypes::select: {
        const OvItemsViewSettingsRef settings = settingsRef();
        const bool multiple = settings.selectionSettings.selectionMode == OvItemsViewSelectionModes::multiple;
        return ovBuildSelectAllHeader(
            context, multiple, selectAllBoxState(), [this](bool checked) { selection.selectAll(checked); },
            settings.headerSettings.selectAllOverRowBoxes);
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
    return false; // the caller turns the column's cells live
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
        data.check = selection.isSelected(m_source->rowKey(s));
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
    if (OvItemsViewChangeListener *listener = changes.listener())
        listener->editFailed(sourceRow, column.id, why);
}

void OvItemsViewCore::setCellChecked(
    int row, int col, bool checked, OvCheckRecord *written, Qt::KeyboardModifiers modifiers)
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
            selection.selectSourceRow(s, {.origin = OvSelectOrigin::selectBox, .modifiers = modifiers});
        else
            selection.remove(m_source->rowKey(s));
        markChanged(OvChange::selection);
    } else if (column.columnType == CdItemsViewColumnTypes::bool_ && column.hasEditor()) {
        // A tick writes only its own row: it does not copy to the other selected rows and raises
        // no event.
        const std::optional<bool> before = cellData(row, col).check;
        m_source->takeRefusal();
        if (m_source->setCellValue(s, column, OvValue(checked))) {
            note(false, before);
            pipeline.rowValuesChanged(row);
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
            pipeline.rowValuesChanged(row);
        } else {
            reportRefusedTick(s, column);
        }
    }
}

void OvItemsViewCore::endRowDrag()
{
    dragSourceVicinity.reset();
    if (settingsRef().selectionSettings.selectionMode == OvItemsViewSelectionModes::none)
        selection.clear();
    markChanged(OvChange::selection); // the source row's drag look goes
}

// ---- editing and events ------------------------------------------------------------------------

bool OvItemsViewCore::canEditCell(int row, int col) const
{
    return validRow(row) && validColumn(col) && !columns.isHidden(col)
        && m_source->isRowLoaded(sourceRow(row)) && m_source->canEdit(sourceRow(row), columnAt(col));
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
    if (settingsRef().multiLineEdit && selection.isSelected(editedKey))
        targets = selection.selectedSourceRows();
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
        if (OvItemsViewChangeListener *listener = changes.listener())
            listener->editFailed(editedRow, column->id, why);
        return;
    }
    if (targets.size() == 1 && validRow(rowHint) && keyAt(rowHint) == editedKey)
        pipeline.rowValuesChanged(rowHint);
    else
        markChanged(OvChange::values);
    m_front->valueEdited(editedRow, *column, text);
    if (OvItemsViewChangeListener *listener = changes.listener()) {
        listener->valueEdited(editedRow, column->id, text);
        if (otherRefusals > 0) {
            // Written where it could be: the rows that kept their value are told of, with the
            // reason.
            listener->editFailed(firstOtherRefused, column->id,
                QCoreApplication::translate(
                    "OvItemsView", "%n of the selected rows kept the old value: %1", nullptr, otherRefusals)
                    .arg(why));
        }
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
    const int row = pipeline.displayRowOfKey(*m_editKey, m_editRowHint);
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
    const int s
        = cell ? sourceRow(cell->row) : pipeline.sourceRowOfKey(key, validRow(hint) ? sourceRow(hint) : -1);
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

void OvItemsViewCore::cancelEdit()
{
    if (!m_editKey)
        return;
    m_editKey.reset();
    m_editColumn.reset();
    editingCol.reset();
    markChanged(OvChange::edit);
}

bool OvItemsViewCore::requestEditModeFor(
    int row, int col, OvItemsViewMoveFocusDirections direction, Qt::KeyboardModifiers modifiers)
{
    const int rows = pipeline.displayedCount();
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
    selection.select(row, {.origin = OvSelectOrigin::editField, .modifiers = modifiers});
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
    if (OvItemsViewChangeListener *listener = changes.listener())
        listener->rowTapped(s, column->id);
}

// ---- drag and drop -----------------------------------------------------------------------------

std::shared_ptr<const OvDragItems> OvItemsViewCore::beginRowDrag(int row, Qt::KeyboardModifiers modifiers)
{
    if (!validRow(row))
        return nullptr;
    const OvRowKey key = keyAt(row);
    if (!selection.isSelected(key))
        selection.select(row, {.origin = OvSelectOrigin::dragStart, .modifiers = modifiers});
    dragSourceVicinity = OvGridVicinity{0, row};
    markChanged(OvChange::selection);
    OvDropFront *drops = m_front->dropFront();
    return drops ? drops->dragItems(selection.selectedSourceRows()) : nullptr;
}

bool OvItemsViewCore::dropAllowedAt(const OvDragItems *dragItems, int row) const
{
    const OvDropFront *drops = m_front->dropFront();
    return drops
        && drops->dropAllowed(dragItems, validRow(row) ? sourceRow(row) : -1, pipeline.hasTreeColumn);
}

void OvItemsViewCore::dropAt(OvDragState &dragState, int row)
{
    dropOnSourceRow(dragState, validRow(row) ? sourceRow(row) : -1);
}

void OvItemsViewCore::dropOnSourceRow(OvDragState &dragState, int targetSourceRow)
{
    OvDropFront *drops = m_front->dropFront();
    if (!dragState.dragItems || !drops)
        return;
    // Held: the application's callback may start another drag state value in between.
    const std::shared_ptr<const OvDragItems> items = dragState.dragItems;
    const OvDropResult result = drops->drop(dragState, *items,
        {.targetSourceRow = targetSourceRow,
            .mode = dragState.dropMode,
            .position = dragState.dropPosition,
            .treeView = pipeline.hasTreeColumn});
    if (result == OvDropResult::refused)
        return;
    pipeline.refreshFilter();
    // A drop that came back to its own view (its items were no longer in the list) was already
    // taken out: asking the origin again would remove what was just inserted.
    OvDragSource *origin = dragState.dragSource;
    if (result == OvDropResult::fromOtherView && origin && origin != this)
        origin->dragAcceptedFromTarget(dragState, *items, true);
    drops->dropFinished();
}

void OvItemsViewCore::dragAcceptedFromTarget(OvDragState &dragState, const OvDragItems &droppedItems, bool)
{
    if (dragState.dropMode != OvDropMode::move)
        return; // a copy leaves the source as it is
    if (OvDropFront *drops = m_front->dropFront())
        drops->removeMovedItems(droppedItems, pipeline.hasTreeColumn);
    pipeline.refreshFilter();
    selection.clear();
    markChanged(OvChange::selection);
}

// Pointer input: hit testing, hover, press, drag start, release and taps; drop indicators.
#include "ov_items_view/private/grid/ov_items_grid_view.h"

#include "ov_drag_utils/ov_drag_drop_provider.h"
#include "ov_items_view/private/accessibility/ov_items_view_accessible.h"
#include "ov_items_view/private/cells/ov_cell_style_painter.h"
#include "ov_items_view/private/cells/ov_cell_text.h"
#include "ov_items_view/private/drag/ov_drag_controller.h"
#include "ov_items_view/private/export/ov_items_view_clipboard.h"
#include "ov_items_view/private/frame/ov_items_view_widget_p.h"
#include "ov_items_view/private/theme/ov_items_view_theme_resolver.h"
#include "ov_items_view/private/undo/ov_undo_commands.h"
#include "ov_theme/ov_theme.h"
#include "ov_theme/ov_type_scale.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <climits>
#include <cmath>

void OvItemsGridView::setDropIndicators(int row, double topLineWidth, double bottomLineWidth, bool dropInside)
{
    auto it = m_slots.find(row);
    if (it == m_slots.end())
        return;
    RowSlot &slot = it->second;
    if (slot.topLine == topLineWidth && slot.bottomLine == bottomLineWidth && slot.dropInside == dropInside)
        return;
    slot.topLine = topLineWidth;
    slot.bottomLine = bottomLineWidth;
    slot.dropInside = dropInside;
    updateBackground(slot, row, true);
    viewport()->update(rowRect(row));
}

void OvItemsGridView::clearDropIndicators(int row)
{
    auto it = m_slots.find(row);
    if (it == m_slots.end())
        return;
    it->second.topLine = it->second.bottomLine = 0;
    it->second.dropInside = false;
    viewport()->update(rowRect(row));
}

int OvItemsGridView::dropRowAt(QPoint pos) const
{
    syncLayout();
    if (!m_state)
        return -1;
    for (const auto &[row, slot] : m_slots) {
        const QRect r = rowRect(row);
        if (pos.y() >= r.top() && pos.y() < r.top() + r.height() - 1)
            return pos.x() >= r.left() && pos.x() <= r.right() ? row : -1;
    }
    return -1;
}

OvDragController *OvItemsGridView::runningDrag() const
{
    const OvRowDrag *drag = m_view->interaction.get<OvRowDrag>();
    return drag && drag->controller == m_drag.get() ? m_drag.get() : nullptr;
}

// ---- painting -----------------------------------------------------------------------------------

OvItemsGridView::Hit OvItemsGridView::hitTest(QPoint pos)
{
    syncLayout();
    Hit hit;
    if (!m_state)
        return hit;
    for (const auto &[row, slot] : m_slots) {
        const QRect r = rowRect(row);
        if (pos.y() >= r.top() && pos.y() <= r.bottom()) {
            hit.row = row;
            break;
        }
    }
    if (hit.row < 0)
        return hit;
    const int col = m_bands.any() ? m_bands.columnAt(m_state->columns.geometry(), pos.x())
                                  : m_state->columns.geometry().columnAt(pos.x() + ovGridPixel(m_h));
    if (col < 0)
        return hit;
    hit.col = col;
    hit.part = OvCellPart::content;
    const OvItemsViewColumnDefBase &column = m_state->columns.columnAt(col);
    const OvCellPainter &painter = ovCellPainter(column.columnType);
    const bool custom = m_state->hasCustomCell(col) || m_state->hasPaintedCell(col);
    if (painter.usesLines() && !custom && m_state->hasCellStyles()) {
        // A styled text cell may carry a check box.
        OvCellStyle style;
        if (m_state->cellStyle(hit.row, col, &style) && style.checkState) {
            const int level = column.isTreeColumn() ? m_state->cellData(hit.row, col).level : 0;
            const QRect content = textBox(col, cellRect(hit.row, col), level);
            if (ovStyledCheckRect(content, style, viewport()).adjusted(-3, -3, 3, 3).contains(pos)) {
                hit.part = OvCellPart::checkBox;
                return hit;
            }
        }
    }
    if (m_state->recordsCustomCell(col)) {
        hit.part = recordedCellPart(hit.row, col, pos);
        return hit;
    }
    // Text, custom and painted cells are all content: no value is fetched for them (this runs
    // on every pointer move).
    if (!column.isTreeColumn() && (painter.usesLines() || custom))
        return hit;
    const OvCellData data = m_state->cellData(hit.row, col);
    OvCellPaintContext ctx
        = cellContext(col, data, cellRect(hit.row, col), m_state->selection.isRowSelected(hit.row));
    if (column.isTreeColumn()) {
        if (data.hasChildren && ovTreeChevronRect(ctx.rect, data.level).contains(pos))
            hit.part = OvCellPart::chevron;
        return hit;
    }
    hit.part = painter.hitTest(ctx, pos);
    if (hit.part == OvCellPart::none)
        hit.part = OvCellPart::content; // the 2-px gap at the right still belongs to the cell
    return hit;
}

OvCellPart OvItemsGridView::recordedCellPart(int row, int col, QPoint pos)
{
    QRect box = cellRect(row, col);
    if (m_state->columns.columnAt(col).isTreeColumn()) {
        const OvCellData data = m_state->cellData(row, col);
        if (data.hasChildren && ovTreeChevronRect(box, data.level).contains(pos))
            return OvCellPart::chevron;
        box = ovTreeContentRect(box, data.level);
    }
    // A text cell painted from its cached lines is content: its builder is not asked again.
    if (const auto it = m_slots.find(row); it != m_slots.end()) {
        const std::size_t logical = textEntry(it->second, col);
        if (it->second.linesValid[logical] >= recordedMark(false))
            return OvCellPart::content;
    }
    const bool selected = m_state->selection.isRowSelected(row);
    OvCellRecording cell;
    if (!recordCell(row, col, selected, cell))
        return OvCellPart::content;
    OvCellData data;
    OvCellPaintContext ctx = cellContext(col, data, box, selected);
    const std::optional<CdItemsViewColumnTypes> type = recordedPainterType(cell, data, ctx);
    const OvCellPart part = type ? ovCellPainter(*type).hitTest(ctx, pos) : OvCellPart::content;
    return part == OvCellPart::none ? OvCellPart::content : part;
}

void OvItemsGridView::setHoverRow(int row)
{
    if (row == m_hoverRow)
        return;
    const int old = m_hoverRow;
    m_hoverRow = row;
    if (!m_state || !m_state->settingsRef().selectionSettings.showHoverBackground)
        return;
    viewport()->update(rowRect(old));
    viewport()->update(rowRect(row));
}

bool OvItemsGridView::event(QEvent *event)
{
    const OvInputScope input(m_view, event);
    return QAbstractScrollArea::event(event);
}

bool OvItemsGridView::viewportEvent(QEvent *event)
{
    const OvInputScope input(m_view, event);
    if (event->type() == QEvent::Leave)
        setHoverRow(-1);
    if (event->type() == QEvent::ToolTip && m_state) {
        // A source's tooltip for the cell under the pointer, asked only here.
        const auto *help = static_cast<QHelpEvent *>(event);
        const Hit hit = hitTest(help->pos());
        const QString tip = hit.row >= 0 ? m_state->cellToolTip(hit.row, hit.col) : QString();
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, viewport(), cellRect(hit.row, hit.col));
        }
        return true;
    }
    // Showing or hiding a cell widget asks its parent for a new layout. The grid places its
    // cells itself, and the scroll area's answer lays out and repaints its frame, both scroll
    // bars and the corner: on every scroll step that brings a cell into sight.
    if (event->type() == QEvent::LayoutRequest)
        return true;
    return QAbstractScrollArea::viewportEvent(event);
}

void OvItemsGridView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_state) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // A press while a column is resized or moved, or rows are dragged, belongs to that gesture.
    if (!m_view->beginGesture(OvInteractionState::pressingRow)) {
        event->accept();
        return;
    }
    const Hit hit = hitTest(event->position().toPoint());
    m_view->interaction.start(
        OvRowPress{hit.row, hit.col, int(hit.part), event->position().toPoint(), false});
    if (hit.row >= 0) {
        // The frame follows the pressed cell.
        viewport()->update(rowRect(m_currentRow));
        m_currentRow = hit.row;
        setCurrentCol(hit.col);
        m_focusRing = true;
        viewport()->update(rowRect(m_currentRow));
        noteCurrentRow();
    }
    event->accept();
}

void OvItemsGridView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const Hit hit = hitTest(pos);
    setHoverRow(hit.row);
    OvRowPress *press = m_view->interaction.get<OvRowPress>();
    if (!press && !runningDrag()) {
        const Qt::CursorShape shape = hit.part == OvCellPart::chevron ? Qt::PointingHandCursor
            : hit.part == OvCellPart::dragHandle                      ? Qt::OpenHandCursor
                                                                      : Qt::ArrowCursor;
        if (viewport()->cursor().shape() != shape)
            viewport()->setCursor(shape);
        return;
    }
    if (OvDragController *drag = runningDrag()) {
        drag->move(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    if (press && !press->travelled
        && (pos - press->pos).manhattanLength() >= QApplication::startDragDistance()) {
        press->travelled = true;
        startDrag(*press, event->globalPosition().toPoint(), event->modifiers());
    }
    event->accept();
}

void OvItemsGridView::startDrag(const OvRowPress &press, QPoint globalPos, Qt::KeyboardModifiers mods)
{
    // A press on a row's handle (the whole row, or the reorder icon) that travelled.
    const OvItemsViewDragDropSettingsRef dd = m_state->settingsRef().dragDropSettings;
    if (!dd.rowsDraggable() || press.row < 0
        || !m_view->interaction.canStart(OvInteractionState::draggingRows))
        return;
    if (dd.dragDropMode == OvItemsViewDragDropModes::reorderColumnOnly
        && OvCellPart(press.part) != OvCellPart::dragHandle)
        return;
    m_drag = std::make_unique<OvDragController>(m_view, OvDragDropProvider::dragStateOf(this));
    if (!m_drag->start(press.row, globalPos, mods)) // the controller takes the interaction on success
        m_drag.reset();
    else
        viewport()->setCursor(Qt::ClosedHandCursor);
}

void OvItemsGridView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    if (OvDragController *drag = runningDrag()) {
        event->accept();
        viewport()->setCursor(Qt::ArrowCursor);
        // The drop may rebuild this very view: keep the controller until it returns.
        drag->drop(event->globalPosition().toPoint());
        return;
    }
    const OvRowPress *held = m_view->interaction.get<OvRowPress>();
    if (!held) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    const OvRowPress press = *held;
    m_view->interaction.end();
    event->accept();
    const Hit hit = hitTest(event->position().toPoint());
    // A tap is a release on the cell that was pressed. With draggable rows a press that
    // travelled is a drag, never a tap.
    const bool draggable = m_state->settingsRef().dragDropSettings.rowsDraggable();
    if (hit.row < 0 || hit.row != press.row || hit.col != press.col || (draggable && press.travelled))
        return;
    onTap(Hit{press.row, press.col, OvCellPart(press.part)}, event->modifiers());
    // The clicked cell, even when it was the current one before the grid had the focus.
    ovNotifyAccessibleCurrentCell(this, true);
}

void OvItemsGridView::onTap(const Hit &hit, Qt::KeyboardModifiers mods)
{
    OvItemsViewCore &s = *m_state;
    const int r = hit.row;
    const int c = hit.col;
    switch (hit.part) {
    case OvCellPart::chevron:
        s.pipeline.toggleExpandedRow(r);
        return;
    case OvCellPart::checkBox: {
        if (s.recordsCustomCell(c)) {
            // A library check box from the column's builder: its handler decides, and the
            // view shows what the items say afterwards, as the widget would.
            OvCellRecording cell;
            if (recordCell(r, c, s.selection.isRowSelected(r), cell) && cell.onChanged) {
                cell.onChanged(cell.nextCheck());
                s.markCellWidgetChanged();
            }
            return;
        }
        // The box cycles false -> true and true or undetermined -> false.
        const OvCellData data = s.cellData(r, c);
        std::optional<bool> checked = data.check;
        OvCellStyle style;
        if (!checked && s.cellStyle(r, c, &style) && style.checkState)
            checked = *style.checkState == Qt::Checked; // a styled text cell's box
        OvCheckRecord written;
        s.setCellChecked(r, c, checked ? !*checked : false, &written, mods);
        ovRecordCheck(*m_view, written);
        return;
    }
    default:
        break;
    }
    if (s.canEditCell(r, c)) {
        s.selection.select(r, {.origin = OvSelectOrigin::editField, .modifiers = mods});
        openEditor(r, c);
    } else {
        if (s.selection.isRowSelected(r))
            s.selection.deselect(r);
        else if (s.settingsRef().selectionSettings.selectionType == OvItemsViewSelectionTypes::fullRow)
            s.selection.select(r, {.modifiers = mods});
    }
    s.raiseRowTapped(r, c);
}

// ---- editing ------------------------------------------------------------------------------------

// Keyboard: moving the current cell, selection keys, paging and tree keys.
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

int OvItemsGridView::pageStep(int row, int direction) const
{
    // The row a viewport's height away, as Qt's views page.
    const OvRowGeometry &g = m_state->pipeline.geometry;
    const double H = std::max(1, viewport()->height());
    const double y = direction > 0 ? g.top(row) + H : g.bottom(row) - H;
    const int target = g.findFirstVisible(row, y);
    if (target == row)
        return std::clamp(row + direction, 0, m_state->pipeline.displayedCount() - 1);
    return target;
}

int OvItemsGridView::parentRow(int row) const
{
    int tree = -1;
    for (int c = 0; c < m_state->columns.columnCount() && tree < 0; ++c) {
        if (m_state->columns.columnAt(c).isTreeColumn())
            tree = c;
    }
    if (tree < 0)
        return -1;
    const int level = m_state->cellData(row, tree).level;
    for (int r = row - 1; r >= 0; --r) {
        if (m_state->cellData(r, tree).level < level)
            return r;
    }
    return -1;
}

void OvItemsGridView::moveCurrent(int row, Qt::KeyboardModifiers mods, bool controlOnlyMoves)
{
    OvItemsViewCore &s = *m_state;
    row = std::clamp(row, 0, s.pipeline.displayedCount() - 1);
    const bool moved = row != m_currentRow;
    const int old = m_currentRow;
    m_currentRow = row;
    m_focusRing = true;
    // Control moves without selecting; otherwise the row is selected as a click would (Shift
    // held extends the range from the anchor). Staying on a selected row keeps it.
    if (!(controlOnlyMoves && (mods & Qt::ControlModifier))
        && s.settingsRef().selectionSettings.selectionMode != OvItemsViewSelectionModes::none
        && (moved || !s.selection.isRowSelected(row))) {
        s.selection.select(row, {.modifiers = mods});
    }
    m_view->jumpToRow(row, {.blink = false, .centerItem = false});
    viewport()->update(rowRect(old));
    viewport()->update(rowRect(row));
}

void OvItemsGridView::keyPressEvent(QKeyEvent *event)
{
    // Escape ends the gesture that runs (a press that would be a tap, say) before anything else.
    if (event->key() == Qt::Key_Escape && m_view->cancelGesture()) {
        event->accept();
        return;
    }
    OvItemsViewCore *s = m_state;
    // Undo and redo also in an empty view (a column step); an open field keeps its text undo.
    if (s && !editField() && ovHandleUndoKey(*m_view, *event)) {
        event->accept();
        return;
    }
    const int rows = s ? s->pipeline.displayedCount() : 0;
    if (!s || rows == 0 || editField()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int cur = m_currentRow < 0 ? -1 : std::min(m_currentRow, rows - 1);
    if (event->matches(QKeySequence::Copy)) {
        ovCopyRowsToClipboard(*s, cur);
        event->accept();
        return;
    }
    const int from = std::max(cur, 0);
    const bool ctrl = mods & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Up:
        moveCurrent(cur < 0 ? 0 : cur - 1, mods);
        break;
    case Qt::Key_Down:
        moveCurrent(cur < 0 ? 0 : cur + 1, mods);
        break;
    case Qt::Key_PageUp:
        moveCurrent(pageStep(from, -1), mods);
        break;
    case Qt::Key_PageDown:
        moveCurrent(pageStep(from, 1), mods);
        break;
    case Qt::Key_Home:
    case Qt::Key_End: {
        // As Qt's views: in a table Home and End go to the first and last column of the row,
        // with Control to the first or last row too (Control moving without selecting, as every
        // key does); in a tree they go to the first and last row (Control selecting too).
        const bool end = event->key() == Qt::Key_End;
        if (s->pipeline.hasTreeColumn) {
            moveCurrent(end ? rows - 1 : 0, mods, false);
            break;
        }
        const std::vector<int> shown = s->columns.shownColumns();
        if (!shown.empty())
            setCurrentCol(end ? shown.back() : shown.front());
        if (ctrl) {
            moveCurrent(end ? rows - 1 : 0, mods);
        } else {
            m_currentRow = from;
            m_focusRing = true;
            viewport()->update(rowRect(from));
        }
        ensureColumnVisible(currentColumn());
        break;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
        stepSideways(from, event->key() == Qt::Key_Right, mods);
        break;
    case Qt::Key_Space:
        m_currentRow = from;
        m_focusRing = true;
        if (const std::optional<OvGridCheckBox> box = checkBoxAt(from, currentColumn()); box && box->checkable
            && s->columns.columnAt(currentColumn()).columnType != CdItemsViewColumnTypes::select) {
            // On a check box: ticks it, as a click on the box does.
            onTap(Hit{from, currentColumn(), OvCellPart::checkBox}, mods);
            break;
        }
        // Elsewhere as a Control-click: toggles the current row alone.
        s->selection.toggle(from, mods);
        break;
    case Qt::Key_A:
        if (!ctrl) {
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        if (s->settingsRef().selectionSettings.selectionMode == OvItemsViewSelectionModes::multiple) {
            s->selection.selectAll(true);
        }
        break;
    case Qt::Key_F2:
        // The current cell only: a cell that cannot be edited opens nothing.
        if (!editFromKeyboard(from, false, mods)) {
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!editFromKeyboard(from, true, mods)) {
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    noteCurrentRow();
    ovNotifyAccessibleCurrentCell(this);
    event->accept();
}

void OvItemsGridView::stepSideways(int from, bool right, Qt::KeyboardModifiers mods)
{
    OvItemsViewCore *s = m_state;
    if (!s->pipeline.hasTreeColumn) {
        // Hidden columns are stepped over; at the last shown column the current one stays.
        if (const int next = s->columns.nextShownColumn(currentColumn(), right ? 1 : -1); next >= 0)
            setCurrentCol(next);
        m_currentRow = from;
        m_focusRing = true;
        ensureColumnVisible(currentColumn());
        viewport()->update();
        return;
    }
    // Trees: open or close the node, or step to its first child or its parent.
    int tree = 0;
    while (tree < s->columns.columnCount() && !s->columns.columnAt(tree).isTreeColumn())
        ++tree;
    const OvCellData d = s->cellData(from, tree);
    if (d.hasChildren && d.expanded != right) {
        m_currentRow = from;
        m_focusRing = true;
        s->pipeline.toggleExpandedRow(from);
    } else if (right && d.hasChildren) {
        moveCurrent(from + 1, mods);
    } else if (!right && parentRow(from) >= 0) {
        moveCurrent(parentRow(from), mods);
    }
}

bool OvItemsGridView::editFromKeyboard(int from, bool firstEditable, Qt::KeyboardModifiers mods)
{
    // The current cell, or (firstEditable) the first cell of the row that can be edited.
    OvItemsViewCore *s = m_state;
    m_currentRow = from;
    int col = -1;
    if (s->canEditCell(from, currentColumn()))
        col = currentColumn();
    for (int c = 0; c < s->columns.columnCount() && col < 0 && firstEditable; ++c) {
        if (s->canEditCell(from, c))
            col = c;
    }
    if (col < 0)
        return false;
    setCurrentCol(col);
    s->selection.select(from, {.origin = OvSelectOrigin::editField, .modifiers = mods});
    m_view->jumpToRow(from, {.blink = false, .centerItem = false});
    openEditor(from, col);
    return true;
}

void OvItemsGridView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    const bool byKey = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    if (!m_state || m_state->pipeline.displayedCount() == 0)
        return;
    // Tab into the view shows where the keys act, as Qt's views do: the current cell (the first
    // one when there is none yet), framed; nothing is selected by it. A click frames the cell it
    // lands on.
    if (byKey && m_currentRow < 0)
        m_currentRow = 0;
    if (byKey || reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason)
        m_focusRing = true;
    if (m_currentRow >= 0)
        viewport()->update(rowRect(m_currentRow));
    // Qt announces the table itself once this handler returns; the cell goes after it.
    QTimer::singleShot(0, this, [this] {
        noteCurrentRow();
        ovNotifyAccessibleCurrentCell(this, true);
    });
}

void OvItemsGridView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    if (m_currentRow >= 0)
        viewport()->update(rowRect(m_currentRow));
}

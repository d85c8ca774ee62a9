// The edit field: opening, placing, committing and cancelling it.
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

void OvItemsGridView::openEditor(int row, int col)
{
    OvItemsViewCore &s = *m_state;
    if (row < 0 || row >= s.pipeline.displayedCount() || col < 0 || col >= s.columns.columnCount())
        return;
    if (!m_view->beginGesture(OvInteractionState::editing))
        return; // a column or rows are being dragged
    if (!m_inLayout)
        ensureColumnVisible(col); // a cell half under a pinned column comes out first
    const QString text = s.editTextAt(row, col);
    s.beginEdit(row, col);
    // The current cell is the one being edited, wherever the edit came from.
    m_currentRow = row;
    setCurrentCol(col);
    if (!isRowLaidOut(row))
        layoutChildSequence();
    QLineEdit *edit = new QLineEdit(viewport());
    m_view->interaction.start(OvCellEdit{edit});
    edit->setFrame(false);
    edit->setFont(OvTypeScale::font(OvTextStyle::bodyMedium));
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::returnPressed, this, [this] {
        // Keypad Enter (the main Enter key is taken by the event filter) completes the edit.
        commitEdit();
    });
    edit->setText(text);
    edit->selectAll();
    const OvItemsViewColumnDefBase &column = s.columns.columnAt(col);
    const Qt::Alignment h = column.alignment & Qt::AlignHorizontal_Mask;
    edit->setAlignment(Qt::AlignVCenter
        | (h & Qt::AlignLeft         ? Qt::AlignLeft
                : h & Qt::AlignRight ? Qt::AlignRight
                                     : Qt::AlignHCenter));
    // Without a padding of the column's own, the field's text stands where the cell painted it:
    // the painted text sits cellPadding in from the cell's left edge and from the right edge of
    // its content box (2 px inside the column); QLineEdit adds a 2-px margin of its own.
    constexpr int kLineEditMargin = 2;
    const int cellPad = cellPadding();
    const bool tree = column.isTreeColumn();
    const int treeLeft
        = tree ? ovTreeContentRect(QRect(0, 0, 10000, 1), s.cellData(row, col).level).left() : 0;
    const QMarginsF pad
        = column.padding.value_or(QMarginsF(std::max(0, (tree ? treeLeft : cellPad) - kLineEditMargin), 0,
            std::max(0, cellPad + 1 - kLineEditMargin), 0));
    edit->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; color: %2; border: none;"
                       " padding: 0px %3px 0px %4px; }")
            .arg(QColor::fromRgba(ovThemeColor(s.theme.editBackgroundColor)).name(QColor::HexArgb),
                QColor::fromRgba(ovThemeColor(s.theme.editTextColor)).name(QColor::HexArgb))
            .arg(pad.right())
            .arg(pad.left()));
    placeEditField();
    edit->show();
    edit->raise();
    edit->setFocus(Qt::OtherFocusReason);
}

void OvItemsGridView::placeEditField()
{
    QLineEdit *edit = editField();
    if (!edit || m_closingEdit)
        return;
    const std::optional<OvGridVicinity> cell = m_state->editCell();
    if (!cell || !isRowLaidOut(cell->row)) {
        // The item left the displayed rows or scrolled out of range: the text goes to it now.
        QTimer::singleShot(0, this, [this] {
            if (editField() && (!m_state->editCell() || !isRowLaidOut(m_state->editCell()->row))) {
                commitEdit();
            }
        });
        return;
    }
    const int row = cell->row;
    const int col = cell->column;
    const double rowHeight = m_state->pipeline.geometry.height(row);
    const int width = std::max(0, colPixelWidth(col) - 1);
    const int height
        = std::clamp(static_cast<int>(std::lround(rowHeight - 1)), 0, std::max(20, int(rowHeight)));
    const QRect box(colX(col), rowY(row), width, std::max(20, height));
    if (edit->geometry() != box) {
        edit->setGeometry(box);
        clipToScrollBand(edit, col);
    }
}

void OvItemsGridView::takeEditRequest()
{
    OvItemsViewCore &s = *m_state;
    if (!s.requestEditRow || !s.requestEditCol)
        return;
    const int row = *s.requestEditRow;
    const int col = *s.requestEditCol;
    if (!isRowLaidOut(row))
        return;
    s.clearRequestEditMode();
    if (col >= 0 && col < s.columns.columnCount() && s.canEditCell(row, col))
        openEditor(row, col);
}

void OvItemsGridView::closeEditField()
{
    QLineEdit *edit = editField();
    if (!edit)
        return;
    m_view->interaction.end();
    edit->removeEventFilter(this);
    edit->disconnect(this);
    edit->hide();
    edit->deleteLater();
}

void OvItemsGridView::commitEdit()
{
    finishEdit(true);
}

void OvItemsGridView::cancelEdit()
{
    finishEdit(false);
}

void OvItemsGridView::finishEdit(bool commit)
{
    QLineEdit *edit = editField();
    if (!edit || m_closingEdit)
        return;
    m_closingEdit = true;
    const QString text = edit->text();
    // The grid takes the focus before the field goes: hiding a focused field would first hand
    // the focus to the next widget in the chain (a page's Back button, say).
    if (edit->hasFocus())
        setFocus(Qt::OtherFocusReason);
    closeEditField();
    if (commit) {
        OvEditRecord written;
        m_state->commitEdit(text, &written);
        ovRecordEdit(*m_view, std::move(written));
    } else
        m_state->cancelEdit();
    m_closingEdit = false;
}

void OvItemsGridView::commitAndRequest(OvItemsViewMoveFocusDirections direction, Qt::KeyboardModifiers mods)
{
    const std::optional<OvGridVicinity> cell = m_state->editCell();
    commitEdit();
    // The view brings the requested row into sight and the next layout opens the field there.
    if (!cell || !m_state->requestEditModeFor(cell->row, cell->column, direction, mods))
        m_state->editingCol.reset(); // nothing further to edit: no column keeps the edit colour
}

bool OvItemsGridView::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched || watched != editField())
        return QAbstractScrollArea::eventFilter(watched, event);
    const OvInputScope input(m_view, event);
    if (event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        const bool shift = ke->modifiers() & Qt::ShiftModifier;
        switch (ke->key()) {
        case Qt::Key_Tab:
            commitAndRequest(
                shift ? OvItemsViewMoveFocusDirections::left : OvItemsViewMoveFocusDirections::right,
                ke->modifiers());
            return true;
        case Qt::Key_Backtab:
            commitAndRequest(OvItemsViewMoveFocusDirections::left, ke->modifiers());
            return true;
        case Qt::Key_Return:
            // The main Enter key only; keypad Enter just completes the edit.
            commitAndRequest(
                shift ? OvItemsViewMoveFocusDirections::up : OvItemsViewMoveFocusDirections::down,
                ke->modifiers());
            return true;
        case Qt::Key_Escape:
            // Cancelling leaves the value as it was: nothing is written, nothing is reported.
            // Where no key may cancel, Escape is one more way out of the field, and commits.
            if (m_state->settingsRef().escapeCancelsEdit)
                cancelEdit();
            else
                commitEdit();
            return true;
        default:
            break;
        }
    } else if (event->type() == QEvent::FocusOut && !m_closingEdit) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window or a context menu taking the focus does not end the edit.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            commitEdit();
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// ---- keyboard -----------------------------------------------------------------------------------

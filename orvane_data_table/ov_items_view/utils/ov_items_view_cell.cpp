/*
 * Shows one cell of a row either as the content widget its column builds or as a line edit, and
 * moves between the two. build() is the entry for both: it takes up a pending edit request from
 * the shared view state, then follows m_editMode. A tap turns editing on; Tab, Return, keypad
 * Enter, a loss of focus or release() store the text in the state and turn it off. The state's
 * editingCol tells the other cells which column is being edited, so each way out either resets it
 * or hands over to the next cell. m_closing is set while a value is being stored, so that a focus
 * change caused by that cannot commit it again.
 */
#include "ov_items_view/utils/ov_items_view_cell.h"

#include "ov_items_view/ov_items_view_widget.h"
#include "ov_items_view/utils/ov_items_view_row.h"
#include "ov_items_view/utils/ov_items_view_theme_resolver.h"
#include "ov_theme/ov_type_scale.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

OvItemsViewCell::OvItemsViewCell(OvItemsViewRow *row, int col) : QWidget(row), m_row(row), m_col(col)
{
    // Clicking a cell takes the focus, so an open edit field elsewhere commits.
    setFocusPolicy(Qt::ClickFocus);
}

// Child widgets are deleted by the QWidget destructor, after this body. Without removing the
// filter, a field losing the focus at that point could still send its events to a cell already
// partly destroyed.
OvItemsViewCell::~OvItemsViewCell()
{
    if (m_edit)
        m_edit->removeEventFilter(this);
}

int OvItemsViewCell::rowIndex() const
{
    return m_row->rowIndex();
}

OvItemsViewStateBase &OvItemsViewCell::state() const
{
    return m_row->state();
}

void OvItemsViewCell::discardContent()
{
    if (m_content) {
        // The content may be the widget whose event is being handled right now.
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
    }
}

void OvItemsViewCell::build()
{
    m_valueCommitted = false;
    OvItemsViewStateBase &s = state();
    const int r = rowIndex();
    // The request is cleared as soon as the matching cell takes it, so a later rebuild does not
    // open the editor again.
    if (s.requestEditRow == r && s.requestEditCol == m_col) {
        m_editMode = true;
        s.clearRequestEditMode();
    }
    if (!m_editMode) {
        // A field still open here is closed without storing its text; the commit methods store it
        // before they leave edit mode.
        if (m_edit)
            closeEditField();
        buildCellContent();
        return;
    }
    s.editingCol = m_col;
    buildEditControl();
}

void OvItemsViewCell::buildCellContent()
{
    OvItemsViewStateBase &s = state();
    const int r = rowIndex();
    const bool selected = s.isRowSelected(r);
    // A row without a colour gives 0, which is fully transparent, and paintEvent() then draws
    // nothing.
    QRgb bg = s.rowBackgroundColor(r).value_or(0u);
    // An edit applies to all selected rows, so the edited column is tinted in each of them, not
    // only where the field is open.
    if (selected && s.editingCol == m_col)
        bg = ovThemeColor(s.theme.editBackgroundColor);
    m_background = QColor::fromRgba(bg);

    OvItemsViewDisplayInfo info;
    // The content leaves room at the right and bottom edges: a column 100 wide and a row 30 high
    // give it 98 by 29.
    info.cellHeight = m_row->rowHeight() - 1;
    info.cellWidth = s.columnAt(m_col).columnWidth - 2;
    info.vicinity = OvGridVicinity{0, r};
    info.rowIsSelected = selected;
    info.itemsViewState = &s;

    discardContent();
    m_content = s.buildCell(m_row->view()->buildContext(this), r, m_col, info);
    if (m_content) {
        m_content->setGeometry(0, 0, std::max(0, static_cast<int>(std::lround(info.cellWidth))),
                               std::max(0, static_cast<int>(std::lround(info.cellHeight))));
        m_content->show();
    }
    update();
}

void OvItemsViewCell::buildEditControl()
{
    OvItemsViewStateBase &s = state();
    const int r = rowIndex();
    const OvItemsViewColumnDefBase &column = s.columnAt(m_col);
    const double rowHeight = m_row->rowHeight();
    const int width = std::max(0, static_cast<int>(std::lround(column.columnWidth - 1)));
    const int height = std::clamp(static_cast<int>(std::lround(rowHeight - 1)), 0, std::max(20, int(rowHeight)));
    discardContent();
    m_background = Qt::transparent;
    // The text is loaded only when the field is created. A rebuild during an edit reuses the field
    // with what the user has typed and only renews its alignment, colours and geometry.
    if (!m_edit) {
        m_edit = new QLineEdit(this);
        m_edit->setFrame(false);
        m_edit->setFont(OvTypeScale::font(OvTextStyle::bodyMedium));
        m_edit->installEventFilter(this);
        connect(m_edit, &QLineEdit::returnPressed, this, &OvItemsViewCell::onEditingComplete);
        m_edit->setText(s.editTextAt(r, m_col));
        m_edit->selectAll();
    }
    const Qt::Alignment h = column.alignment & Qt::AlignHorizontal_Mask;
    m_edit->setAlignment(Qt::AlignVCenter | (h & Qt::AlignLeft ? Qt::AlignLeft : h & Qt::AlignRight ? Qt::AlignRight
                                                                                                     : Qt::AlignHCenter));
    const QMarginsF pad = column.padding.value_or(QMarginsF());
    // The first arg() call fills %1 and %2 together, and the next two fill %3 and %4. Style sheets
    // list padding as top, right, bottom, left, hence the right padding first.
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: none;"
                                         " padding: 0px %3px 0px %4px; }")
                              .arg(QColor::fromRgba(ovThemeColor(s.theme.editBackgroundColor)).name(QColor::HexArgb),
                                   QColor::fromRgba(ovThemeColor(s.theme.editTextColor)).name(QColor::HexArgb))
                              .arg(pad.right())
                              .arg(pad.left()));
    // The field is at least 20 high even in a lower row: a row height of 16 gives a height of 15
    // above, raised to 20 here.
    m_edit->setGeometry(0, 0, width, std::max(20, height));
    m_edit->show();
    // Taking the focus also makes a field open in another cell lose it, and that cell then
    // commits.
    if (!m_edit->hasFocus())
        m_edit->setFocus(Qt::OtherFocusReason);
    update();
}

void OvItemsViewCell::closeEditField()
{
    if (!m_edit)
        return;
    QLineEdit *edit = m_edit;
    // The member is cleared and the filter removed before hide(), because hiding a focused field
    // sends a FocusOut that would otherwise come back to this cell. Deletion is deferred since the
    // call may come from one of the field's own events.
    m_edit = nullptr;
    edit->removeEventFilter(this);
    edit->disconnect(this);
    edit->hide();
    edit->deleteLater();
}

void OvItemsViewCell::onTapCell()
{
    OvItemsViewStateBase &s = state();
    const int r = rowIndex();
    if (s.canEditCell(r, m_col)) {
        m_editMode = true;
        s.addSelectedRow(r, false, true, false);
        build();
    } else {
        // A tap on a selected row deselects it under any selection type, but a tap selects a row
        // only with fullRow.
        if (s.isRowSelected(r))
            s.removeSelectedRow(r);
        else if (s.settingsBase().selectionSettings.selectionType == OvItemsViewSelectionTypes::fullRow)
            s.addSelectedRow(r);
    }
    m_row->view()->onRowTapped(r, m_col);
}

// Ends the cell's use for its current row: a half-finished press is forgotten, and an open edit is
// stored under the row index that still applies.
void OvItemsViewCell::release()
{
    m_pressed = false;
    if (!m_editMode && !m_edit)
        return;
    OvItemsViewStateBase &s = state();
    m_closing = true;
    if (m_edit)
        s.setEditValueAt(rowIndex(), m_col, m_edit->text());
    m_editMode = false;
    s.editingCol.reset();
    closeEditField();
    m_closing = false;
    // Runs from the event loop, after the caller is done, and is dropped if the view is destroyed
    // first.
    QTimer::singleShot(0, m_row->view(), &OvItemsViewWidget::refresh);
}

void OvItemsViewCell::commitAndRequest(OvItemsViewMoveFocusDirections direction)
{
    if (!m_edit)
        return;
    OvItemsViewStateBase &s = state();
    OvItemsViewWidget *view = m_row->view();
    const int r = rowIndex();
    const QString text = m_edit->text();
    m_closing = true;
    s.setEditValueAt(r, m_col, text);
    m_valueCommitted = true;
    // Edit mode ends before the next cell is requested, so a rebuild of this cell during the
    // request shows its content and not a new field.
    m_editMode = false;
    closeEditField();
    // Asks the view to rebuild; the target cell takes the request and the focus.
    const bool found = s.requestEditModeFor(r, m_col, direction);
    if (!found) {
        // Nothing further to edit: no column keeps the edit colour.
        s.editingCol.reset();
        view->refresh();
    }
    m_closing = false;
}

void OvItemsViewCell::commitOnFocusLoss()
{
    if (!m_edit)
        return;
    OvItemsViewStateBase &s = state();
    const QString text = m_edit->text();
    m_closing = true;
    s.setEditValueAt(rowIndex(), m_col, text);
    m_editMode = false;
    s.editingCol.reset();
    closeEditField();
    m_closing = false;
    // The value went to every selected item: rebuild the whole view, not only this cell.
    m_row->view()->refresh();
}

void OvItemsViewCell::onEditingComplete()
{
    if (!m_edit)
        return;
    OvItemsViewStateBase &s = state();
    m_closing = true;
    if (!m_valueCommitted)
        s.setEditValueAt(rowIndex(), m_col, m_edit->text());
    m_editMode = false;
    s.editingCol.reset();
    closeEditField();
    m_closing = false;
    m_row->view()->refresh();
}

bool OvItemsViewCell::eventFilter(QObject *watched, QEvent *event)
{
    // Keys handled below return true, so the line edit never sees them: Tab does not walk Qt's
    // focus chain, and Return does not emit returnPressed. Keypad Enter passes through and reaches
    // onEditingComplete() by that signal.
    if (watched != m_edit)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        const bool shift = ke->modifiers() & Qt::ShiftModifier;
        switch (ke->key()) {
        // Shift+Tab usually arrives as Key_Backtab, but may come as Key_Tab with the shift
        // modifier; both go left.
        case Qt::Key_Tab:
            commitAndRequest(shift ? OvItemsViewMoveFocusDirections::left : OvItemsViewMoveFocusDirections::right);
            return true;
        case Qt::Key_Backtab:
            commitAndRequest(OvItemsViewMoveFocusDirections::left);
            return true;
        case Qt::Key_Return:
            // The main Enter key only; keypad Enter just completes the edit.
            commitAndRequest(shift ? OvItemsViewMoveFocusDirections::up : OvItemsViewMoveFocusDirections::down);
            return true;
        default:
            break;
        }
    } else if (event->type() == QEvent::FocusOut && !m_closing && m_editMode) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window or a context menu taking the focus does not end the edit.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            commitOnFocusLoss();
    }
    return QWidget::eventFilter(watched, event);
}

void OvItemsViewCell::paintEvent(QPaintEvent *)
{
    // Also the case while editing, when the field paints its own background.
    if (m_background.alpha() == 0)
        return;
    // The box is the column width less 2 and the row height less 1.
    QPainter p(this);
    p.fillRect(QRectF(0, 0, std::max(0, width() - 2), std::max(0.0, m_row->rowHeight() - 1)), m_background);
}

void OvItemsViewCell::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_pressPos = event->position().toPoint();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void OvItemsViewCell::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        // Dragging out of the cell before letting go cancels the tap.
        if (rect().contains(event->position().toPoint()))
            onTapCell();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

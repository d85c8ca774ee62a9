#pragma once
// One cell of a row: the column's display content in a box painted with the row's own
// background colour (or the edit colour), or, in edit mode, a one-line edit field.
//
// A click runs the tap rules: an editable cell opens its edit field and selects its item as
// coming from the edit field; any other cell toggles the selection (full-row selection only
// selects). Then the view raises rowTapped and rebuilds. In edit mode Tab / Shift+Tab and
// Enter / Shift+Enter commit and move the edit field; leaving the field commits.

#include "ov_items_view/ov_items_view_types.h"

#include <QWidget>

class OvItemsViewRow;
class OvItemsViewStateBase;
class QLineEdit;

class OvItemsViewCell : public QWidget
{
    Q_OBJECT
public:
    OvItemsViewCell(OvItemsViewRow *row, int col);
    ~OvItemsViewCell() override;

    int rowIndex() const;
    int colIndex() const { return m_col; }
    bool editMode() const { return m_editMode; }
    QWidget *content() const { return m_content; }
    QLineEdit *editField() const { return m_edit; }
    QColor background() const { return m_background; }

    // Rebuilds the content from the data state (takes a pending edit request for this cell).
    void build();

    // The click handler (what a left click does).
    void onTapCell();

    // The row leaves the grid: an open edit field writes its text back and closes; the view
    // rebuilds after the current layout pass.
    void release();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    OvItemsViewStateBase &state() const;
    void buildCellContent();
    void buildEditControl();
    void discardContent();
    void closeEditField();
    void commitAndRequest(OvItemsViewMoveFocusDirections direction);
    void commitOnFocusLoss();
    void onEditingComplete();

    OvItemsViewRow *m_row;
    int m_col;
    QWidget *m_content = nullptr;
    QLineEdit *m_edit = nullptr;
    QColor m_background;
    QPoint m_pressPos;
    bool m_pressed = false;
    bool m_editMode = false;
    bool m_valueCommitted = false;
    bool m_closing = false;
};

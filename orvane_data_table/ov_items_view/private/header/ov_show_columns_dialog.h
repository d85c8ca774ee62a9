#pragma once
// Internal to the items view, not part of the API.
//
// "Show columns…" of the header menu: a small dialog with one check box per column the user
// may hide (every column but the select and reorder columns), captioned as its header (its id
// when the header is empty), checked while the column is shown. A click hides or shows the
// column at once through OvItemsViewWidget::setColumnHidden (one undo step each); the box of
// the last shown column is checked and disabled, so one always stays shown. The boxes follow
// the view while the dialog is open (an undo, a layout applied). Close ends it.
//
//   ovOpenShowColumnsDialog(view);   // opens it window-modal, or raises the one open

#include <QDialog>

#include <vector>

class OvItemsViewWidget;
class QCheckBox;

class OvShowColumnsDialog final : public QDialog
{
    Q_OBJECT
public:
    explicit OvShowColumnsDialog(OvItemsViewWidget *view);
    // The box of a column, by its id; null when it has none.
    QCheckBox *box(const QString &columnId) const;

private:
    // Checks and enables the boxes from the columns as they are now.
    void sync();

    OvItemsViewWidget *m_view;
    std::vector<QCheckBox *> m_boxes; // object name: the column id
};

void ovOpenShowColumnsDialog(OvItemsViewWidget *view);

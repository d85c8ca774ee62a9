/*
 * Builds one check box per hideable column when the dialog opens, and from then on only re-reads
 * the view's columns into those boxes. A toggle goes out through setColumnHidden and its result
 * comes back through sync(), so the view alone decides what is shown. The column id, kept as the
 * box's object name, ties box and column together. The constructor needs a view that has its
 * state, which ovOpenShowColumnsDialog checks before creating one.
 */
#include "ov_items_view/private/header/ov_show_columns_dialog.h"

#include "ov_items_view/private/frame/ov_items_view_widget_p.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QString dialogText(const char *text)
{
    return QCoreApplication::translate("OvItemsView", text);
}

} // namespace

OvShowColumnsDialog::OvShowColumnsDialog(OvItemsViewWidget *view)
    : QDialog(view)
    , m_view(view)
{
    setWindowTitle(dialogText(QT_TRANSLATE_NOOP("OvItemsView", "Show columns")));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(dialogText(QT_TRANSLATE_NOOP("OvItemsView", "Columns shown:")), this));

    // Many columns scroll; a few take the room they need.
    auto *list = new QWidget;
    auto *boxes = new QVBoxLayout(list);
    boxes->setContentsMargins(0, 0, 0, 0);
    const OvItemsViewCore &core = *OvItemsViewWidgetPrivate::of(view)->state;
    for (int c = 0; c < core.columns.columnCount(); ++c) {
        if (!core.columns.isHideable(c))
            continue;
        const OvItemsViewColumnDefBase &column = core.columns.columnAt(c);
        auto *box = new QCheckBox(column.header.isEmpty() ? column.id : column.header, list);
        box->setObjectName(column.id);
        boxes->addWidget(box);
        m_boxes.push_back(box);
        // Copied because the lambda below runs long after `column`, a reference into the core's
        // columns, is gone from scope.
        const QString id = column.id;
        // The view decides (it refuses hiding the last shown column); the boxes then show
        // what it did.
        connect(box, &QCheckBox::toggled, this, [this, id](bool checked) {
            if (m_view)
                m_view->setColumnHidden(id, !checked);
            sync();
        });
    }
    boxes->addStretch(1);
    auto *scroll = new QScrollArea(this);
    // The scroll area takes ownership of `list`, which was created without a parent.
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(scroll, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(view, &OvItemsViewWidget::refreshed, this, [this] { sync(); });
    sync();
}

QCheckBox *OvShowColumnsDialog::box(const QString &columnId) const
{
    for (QCheckBox *b : m_boxes) {
        if (b->objectName() == columnId)
            return b;
    }
    return nullptr;
}

void OvShowColumnsDialog::sync()
{
    const OvItemsViewWidgetPrivate *d = OvItemsViewWidgetPrivate::of(m_view);
    if (!d || !d->state)
        return;
    const OvItemsViewCore &core = *d->state;
    for (QCheckBox *box : m_boxes) {
        const int col = core.columns.columnIndexOf(box->objectName());
        // A column no longer in the view has col -1: its box stays in the dialog, unchecked and
        // disabled.
        const bool shown = col >= 0 && !core.columns.isHidden(col);
        // Without the blocker setChecked would emit toggled, and a mere refresh would call
        // setColumnHidden and enter sync() again.
        const QSignalBlocker blocker(box);
        box->setChecked(shown);
        // A column that left the view cannot come back from here; the last shown one cannot go.
        box->setEnabled(col >= 0 && (!shown || core.columns.canHide(col)));
    }
}

void ovOpenShowColumnsDialog(OvItemsViewWidget *view)
{
    const OvItemsViewWidgetPrivate *d = OvItemsViewWidgetPrivate::of(view);
    if (!d || !d->state)
        return;
    // The dialog is a direct child of its view, so this finds an open one without keeping a
    // pointer to it.
    if (auto *open = view->findChild<OvShowColumnsDialog *>(QString(), Qt::FindDirectChildrenOnly)) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto *dialog = new OvShowColumnsDialog(view);
    dialog->open();
}

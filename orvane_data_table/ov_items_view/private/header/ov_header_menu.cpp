#include "ov_items_view/private/header/ov_header_menu.h"

#include "ov_items_view/private/export/ov_view_csv_export.h"
#include "ov_items_view/private/frame/ov_items_view_widget_p.h"
#include "ov_items_view/private/header/ov_column_header.h"
#include "ov_items_view/private/header/ov_show_columns_dialog.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

namespace {

QString entryText(const char *text)
{
    return QCoreApplication::translate("OvItemsView", text);
}

} // namespace

void ovFillHeaderMenu(QMenu &menu, OvItemsViewWidgetPrivate &view, int col)
{
    OvItemsViewCore &core = *view.state;
    // Entries hold the view weakly: the menu may outlive a page change.
    const QPointer<OvItemsViewWidget> q = view.q;
    const QString columnId = core.columns.columnAt(col).id;

    // Pins: the sides the column is not on, and "Unpin" for a pinned one.
    const OvColumnPin pin = core.columns.pin(col);
    auto addPin = [&](const char *text, OvColumnPin side) {
        if (pin != side) {
            menu.addAction(entryText(text), [q, columnId, side] {
                if (q)
                    q->setColumnPinned(columnId, side);
            });
        }
    };
    addPin(QT_TRANSLATE_NOOP("OvItemsView", "Pin to left"), OvColumnPin::left);
    addPin(QT_TRANSLATE_NOOP("OvItemsView", "Pin to right"), OvColumnPin::right);
    addPin(QT_TRANSLATE_NOOP("OvItemsView", "Unpin"), OvColumnPin::none);
    menu.addSeparator();
    menu.addAction(entryText(QT_TRANSLATE_NOOP("OvItemsView", "Fit to contents")), [q, columnId] {
        if (q)
            q->fitColumnToContents(columnId);
    });
    menu.addAction(entryText(QT_TRANSLATE_NOOP("OvItemsView", "Fit all columns")), [q] {
        if (q)
            q->fitAllColumnsToContents();
    });
    menu.addSeparator();
    QAction *hide = menu.addAction(entryText(QT_TRANSLATE_NOOP("OvItemsView", "Hide column")), [q, columnId] {
        if (q)
            q->setColumnHidden(columnId, true);
    });
    hide->setEnabled(core.columns.canHide(col)); // not the last shown column, nor select / reorder
    // The dialog runs from the event loop, not inside the menu's mouse handling.
    menu.addAction(entryText(QT_TRANSLATE_NOOP("OvItemsView", "Show columns…")), [q] {
        if (q)
            QMetaObject::invokeMethod(
                q, [q] { ovOpenShowColumnsDialog(q); }, Qt::QueuedConnection);
    });
    menu.addSeparator();
    // The file dialog runs from the event loop, not inside the menu's mouse handling.
    auto exportRows = [q](bool selectedOnly) {
        if (!q)
            return;
        QMetaObject::invokeMethod(
            q,
            [q, selectedOnly] {
                if (OvItemsViewWidgetPrivate *d = OvItemsViewWidgetPrivate::of(q); d && d->state)
                    d->csvExporter().askAndStart(selectedOnly);
            },
            Qt::QueuedConnection);
    };
    const bool exporting = view.csvExport && view.csvExport->isRunning();
    QAction *all = menu.addAction(
        entryText(QT_TRANSLATE_NOOP("OvItemsView", "Export as CSV…")), [exportRows] { exportRows(false); });
    all->setEnabled(!exporting);
    QAction *selected
        = menu.addAction(entryText(QT_TRANSLATE_NOOP("OvItemsView", "Export selected rows as CSV…")),
            [exportRows] { exportRows(true); });
    selected->setEnabled(!exporting && core.selection.count() > 0);
}

void ovOpenHeaderMenu(OvItemsViewWidgetPrivate &view, int col, QPoint globalPos)
{
    if (!view.state || !view.header || col < 0 || col >= view.state->columns.columnCount())
        return;
    auto *menu = new QMenu(view.header);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    ovFillHeaderMenu(*menu, view, col);
    // After an entry the keyboard is with the rows: Ctrl+Z undoes a pin or a fit at once.
    QObject::connect(menu, &QMenu::triggered, view.q, [q = QPointer<OvItemsViewWidget>(view.q)] {
        if (OvItemsViewWidgetPrivate *d = OvItemsViewWidgetPrivate::of(q))
            d->focusGrid();
    });
    menu->popup(globalPos);
}

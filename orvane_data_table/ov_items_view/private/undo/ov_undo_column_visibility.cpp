/*
 * Records the hiding or showing of a column as an undo step and replays it. The step is made after
 * the change itself, and on each replay it finds its column again by id, since positions may have
 * shifted.
 */
#include "ov_items_view/private/undo/ov_undo_column_visibility.h"

#include "ov_items_view/private/frame/ov_items_view_widget_p.h"

#include <QCoreApplication>
#include <QUndoStack>

void ovRecordColumnVisibility(OvItemsViewWidgetPrivate &view, const QString &columnId, bool hidden)
{
    if (!view.state)
        return;
    // The column is looked up for its caption only; without a column or a header the id stands in.
    const int col = view.state->columns.columnIndexOf(columnId);
    const QString header = col >= 0 ? view.state->columns.columnAt(col).header : QString();
    const QString name = header.isEmpty() ? columnId : header;
    const QString text = hidden ? QCoreApplication::translate("OvItemsView", "Hide column %1").arg(name)
                                : QCoreApplication::translate("OvItemsView", "Show column %1").arg(name);
    auto *command = new OvColumnVisibilityCommand(view, columnId, hidden, text);
    // The stack takes ownership and calls redo() during push; without a stack the command is
    // deleted here.
    if (QUndoStack *stack = ovUndoStackOf(view))
        stack->push(command);
    else
        delete command;
}

OvColumnVisibilityCommand::OvColumnVisibilityCommand(
    OvItemsViewWidgetPrivate &view, QString columnId, bool hidden, const QString &text)
    : OvViewCommand(view, text)
    , m_columnId(std::move(columnId))
    , m_hidden(hidden)
{
}

void OvColumnVisibilityCommand::apply(bool hidden)
{
    // A null target has already made the step obsolete.
    OvItemsViewWidgetPrivate *d = target();
    if (!d)
        return;
    OvItemsViewCore &core = *d->state;
    // The flag is compared first, so a false from setHidden means a refusal.
    const int col = core.columns.columnIndexOf(m_columnId);
    // Already as the step wants it (the application set the flag itself) counts as applied.
    if (col < 0 || (core.columns.isHidden(col) != hidden && !core.columns.setHidden(col, hidden))) {
        setObsolete(true);
        return;
    }
}

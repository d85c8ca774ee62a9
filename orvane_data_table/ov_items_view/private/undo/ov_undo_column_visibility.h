#pragma once
// Internal to the items view, not part of the API.
//
// The undo step of hiding or showing a column: "Hide column <header>" or "Show column
// <header>", recorded after the change like the other column steps (ov_undo_commands.h) and
// undone and redone through ovSetColumnHidden, so the change is marked as usual and lands in
// the layout JSON.
//
//   if (core.columns.setHidden(col, true))
//       ovRecordColumnVisibility(view, core.columns.columnAt(col).id, true);
//
// The step names its column by id; it becomes obsolete (and leaves the stack) when the column
// is gone or the change is refused by then (it would hide the last shown data column).

#include "ov_items_view/private/undo/ov_undo_commands.h"

#include <QString>

// A column was hidden (`hidden`) or shown: one step.
void ovRecordColumnVisibility(OvItemsViewWidgetPrivate &view, const QString &columnId, bool hidden);

class OvColumnVisibilityCommand final : public OvViewCommand
{
public:
    OvColumnVisibilityCommand(
        OvItemsViewWidgetPrivate &view, QString columnId, bool hidden, const QString &text);
    void undo() override { apply(!m_hidden); }
    void redo() override
    {
        if (!skipFirstRedo())
            apply(m_hidden);
    }

private:
    void apply(bool hidden);
    QString m_columnId;
    bool m_hidden; // what the step did: hid the column (true) or showed it
};

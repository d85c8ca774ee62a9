#pragma once
// Internal to the items view, not part of the API.
//
// The header menu: what a right click on a column's header cell offers. The header opens it
// (OvColumnHeader::contextMenuEvent) unless the settings' headerContextMenu is false.
//
//   ovOpenHeaderMenu(view, col, event->globalPos());   // shows it and returns at once
//
// Entries, in order: "Pin to left", "Pin to right" and "Unpin" (those that change the column's
// pin), a separator, "Fit to contents" (this column), "Fit all columns", a separator, "Hide
// column" (disabled for the last shown data column and the select and reorder columns) and
// "Show columns…" (ov_show_columns_dialog.h), a separator, "Export as CSV…" and "Export
// selected rows as CSV…" (enabled while rows are selected). ovFillHeaderMenu is the one place
// entries are made: a new one goes there.

#include <QPoint>

class OvItemsViewWidgetPrivate;
class QMenu;

// Adds the entries for display column `col` to `menu`. An entry acts on the column by its id
// when it is chosen, so the menu stays right if the columns change while it is open.
void ovFillHeaderMenu(QMenu &menu, OvItemsViewWidgetPrivate &view, int col);
// Pops the menu up at `globalPos` without waiting for it; it deletes itself when it closes.
void ovOpenHeaderMenu(OvItemsViewWidgetPrivate &view, int col, QPoint globalPos);

#pragma once
// The application's undo stack for items views: value edits, ticks, column moves and resizes,
// row drops and layouts applied for the user become steps on it. Every view uses this one stack
// unless it is given its own (OvItemsViewWidget::setUndoStack); a drop between two views is one
// step, on the target view's stack.
//
//   QUndoStack *stack = ovDefaultUndoStack();
//   QMenu *edit = menuBar->addMenu(tr("Edit"));
//   edit->addAction(stack->createUndoAction(edit, tr("Undo")));
//   edit->addAction(stack->createRedoAction(edit, tr("Redo")));
//
// In a view, Ctrl+Z undoes and Ctrl+Shift+Z / Ctrl+Y redo while the keyboard focus is anywhere
// inside it (rows, header, status bar) and no edit field is open (an open field keeps its own
// text undo); a window's own shortcut on those keys has them outside the view. A header drag,
// resize, fit, sort click or header menu entry leaves the focus with the rows.

#include "ov_data_table_export.h"

class QUndoStack;

// Made on first use, owned by the application object (gone with it); null without one.
OV_DATA_TABLE_EXPORT QUndoStack *ovDefaultUndoStack();

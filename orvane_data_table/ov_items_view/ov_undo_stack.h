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
// In a view, Ctrl+Z undoes and Ctrl+Shift+Z / Ctrl+Y redo while the grid has the keyboard
// focus and no edit field is open (an open field keeps its own text undo).

#include "ov_data_table_export.h"

class QUndoStack;

// Made on first use, owned by the application object (gone with it); null without one.
OV_DATA_TABLE_EXPORT QUndoStack *ovDefaultUndoStack();

#include "ov_items_view/ov_undo_stack.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUndoStack>

QUndoStack *ovDefaultUndoStack()
{
    // A QPointer: a later application object (tests make one after another) gets a new stack.
    static QPointer<QUndoStack> stack;
    if (!stack && QCoreApplication::instance())
        stack = new QUndoStack(QCoreApplication::instance());
    return stack;
}

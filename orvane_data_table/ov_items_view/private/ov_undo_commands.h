#pragma once
// Internal to the items view, not part of the API.
//
// The steps a view puts on its undo stack (ov_undo_stack.h): a committed edit, a column moved,
// column widths changed. Each is recorded after the change was made (the first redo() that
// QUndoStack::push calls does nothing) and undone and redone through the same calls a user's
// gesture makes: the source's setCellValue, the core's moveColumn and setColumnWidth, so the
// changes are marked as usual and land in the layout JSON.
//
//   OvEditRecord written;
//   core.commitEdit(text, &written);
//   ovRecordEdit(view, std::move(written));            // "Edit <column header>"
//   ovRecordColumnMove(view, "name", 0, 2);
//   ovRecordColumnWidths(view, {{"name", 80, 140}}, ovResizeStepText(core, col));
//
// A step names its rows by key and its columns by id. It applies only while its view lives,
// still shows the source it was made on (setItemsSource, a new model: a new source), every
// column it names exists and every row it names is in the source; otherwise it changes
// nothing and leaves the stack (QUndoCommand::setObsolete), and the key that undid it goes on
// to the step below. Row drops will join here as one more step class.

#include "ov_items_view/private/ov_items_view_core.h"

#include <QPointer>
#include <QUndoCommand>

#include <vector>

class OvItemsViewWidget;
class OvItemsViewWidgetPrivate;
class QKeyEvent;
class QUndoStack;

// The stack the view's steps go to: its own, else the application's (null without an
// application object).
QUndoStack *ovUndoStackOf(const OvItemsViewWidgetPrivate &view);

// A committed edit: one step however many rows it wrote; nothing when it wrote none.
void ovRecordEdit(OvItemsViewWidgetPrivate &view, OvEditRecord record);
// A column moved from display position `from` to `to` (counted after its removal), and from
// one pin to another ("Pin column …" / "Unpin column …" when the pin changed).
void ovRecordColumnMove(OvItemsViewWidgetPrivate &view, const QString &columnId, int from, int to,
    OvColumnPin pinBefore, OvColumnPin pinAfter);

struct OvWidthChange
{
    QString columnId;
    double before = 0;
    double after = 0;
};
// Widths changed by one gesture (a resize drag, a fit): one step; nothing when none changed.
void ovRecordColumnWidths(
    OvItemsViewWidgetPrivate &view, std::vector<OvWidthChange> changes, const QString &text);
// "Resize column <header>", "Fit <header> to contents".
QString ovResizeStepText(const OvItemsViewCore &core, int col);
QString ovFitStepText(const OvItemsViewCore &core, const std::vector<OvWidthChange> &changes);

// Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo on the view's stack. False for other keys.
bool ovHandleUndoKey(OvItemsViewWidgetPrivate &view, const QKeyEvent &event);
// One step back or forward; a step that found its rows or columns gone leaves the stack and
// the next one is taken, so one key press changes something whenever something can change.
void ovUndoStep(QUndoStack &stack, bool redo);

// ---- the steps --------------------------------------------------------------------------------

class OvViewCommand : public QUndoCommand
{
protected:
    OvViewCommand(OvItemsViewWidgetPrivate &view, const QString &text);
    // The view's internals while the step applies to it (the view lives, is built and shows the
    // source the step was made on); null otherwise, and the step is then obsolete.
    OvItemsViewWidgetPrivate *target();
    // True once, for the redo() of the push: the change is already made.
    bool skipFirstRedo() { return std::exchange(m_skipRedo, false); }

private:
    QPointer<OvItemsViewWidget> m_view;
    quint64 m_sourceGeneration = 0;
    bool m_skipRedo = true;
};

class OvValueEditCommand final : public OvViewCommand
{
public:
    OvValueEditCommand(OvItemsViewWidgetPrivate &view, OvEditRecord record, const QString &text);
    void undo() override { apply(false); }
    void redo() override
    {
        if (!skipFirstRedo())
            apply(true);
    }

private:
    // Writes the values before (or the value written) back, then shows and selects the rows.
    void apply(bool written);
    OvEditRecord m_record;
};

class OvColumnMoveCommand final : public OvViewCommand
{
public:
    OvColumnMoveCommand(OvItemsViewWidgetPrivate &view, QString columnId, int from, int to,
        OvColumnPin pinBefore, OvColumnPin pinAfter);
    void undo() override { apply(m_from, m_pinBefore); }
    void redo() override
    {
        if (!skipFirstRedo())
            apply(m_to, m_pinAfter);
    }

private:
    void apply(int position, OvColumnPin pin);
    QString m_columnId;
    int m_from;
    int m_to;
    OvColumnPin m_pinBefore;
    OvColumnPin m_pinAfter;
};

class OvColumnWidthCommand final : public OvViewCommand
{
public:
    OvColumnWidthCommand(
        OvItemsViewWidgetPrivate &view, std::vector<OvWidthChange> changes, const QString &text);
    void undo() override { apply(false); }
    void redo() override
    {
        if (!skipFirstRedo())
            apply(true);
    }

private:
    void apply(bool after);
    std::vector<OvWidthChange> m_changes;
};

#pragma once
// Internal to the items view, not part of the API.
//
// The steps a view puts on its undo stack (ov_undo_stack.h): a committed edit, a tick, a column
// moved, column widths changed, a column layout applied, a row drop. Each is recorded after the
// change was made (the first redo() that QUndoStack::push calls does nothing) and undone and
// redone through the same calls a user's gesture makes: the source's setCellValue and
// setCellChecked, the core's moveColumn and setColumnWidth, so the changes are marked as usual
// and land in the layout JSON.
//
//   OvEditRecord written;
//   core.commitEdit(text, &written);
//   ovRecordEdit(view, std::move(written));            // "Edit <column header>"
//   ovRecordColumnMove(view, "name", 0, 2);
//   ovRecordColumnWidths(view, {{"name", 80, 140}}, ovResizeStepText(core, col));
//   OvDropRecording drop(target, source);              // before the drop
//   core.dropAt(dragState, row);
//   drop.record(OvDropMode::move, 3);                  // "Move 3 rows"
//
// A step names its rows by key and its columns by id. It applies only while its view lives,
// still shows the source it was made on (setItemsSource, a new model: a new source), every
// column it names exists and every row it names is in the source; otherwise it changes
// nothing and leaves the stack (QUndoCommand::setObsolete), and the key that undid it goes on
// to the step below. A drop step holds each touched list's edit (ov_drop_list_edit.h) and
// applies only while every view it touched lives with the same source, no refreshItem came
// since (listGeneration) and every list is exactly as the step left it (or found it, to redo).

#include "ov_items_view/private/core/ov_items_view_core.h"

#include <QPointer>
#include <QUndoCommand>

#include <memory>
#include <vector>

class OvItemsViewWidget;
class OvItemsViewWidgetPrivate;
class QKeyEvent;
class QObject;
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

// A tick that wrote data (a bool cell, a text cell's style box): one step.
void ovRecordCheck(OvItemsViewWidgetPrivate &view, const OvCheckRecord &record);

// Applies a layout text as a user's action: one step "Apply column layout" when the order or a
// width changed. A refused text changes nothing and leaves no step.
OvColumnLayoutResult ovApplyColumnLayoutStep(OvItemsViewWidgetPrivate &view, const QString &json);

// The views a drop may change, taken before it: each list's recording is started and its
// selection and scroll position noted. record() after the drop (and the end of the drag) puts
// one step on the target view's stack when some list changed.
class OvDropRecording
{
public:
    // `source` is the view the drag started in: null, or the target itself, for none other.
    OvDropRecording(OvItemsViewWidgetPrivate &target, OvItemsViewWidgetPrivate *source);
    ~OvDropRecording();
    OvDropRecording(const OvDropRecording &) = delete;
    OvDropRecording &operator=(const OvDropRecording &) = delete;
    // "Move 3 rows", "Copy 1 row": `count` items dragged.
    void record(OvDropMode mode, int count);

    // One view's side of a drop: its list's edit, its selection and scroll position.
    struct Part
    {
        QPointer<OvItemsViewWidget> view;
        quint64 sourceGeneration = 0;
        quint64 listGeneration = 0;
        std::shared_ptr<OvListEdit> edit;
        std::vector<OvRowKey> selection[2]; // before, after (in the order selected)
        double offset[2] = {0, 0}; // vertical scroll position before, after
    };

private:
    QPointer<OvItemsViewWidget> m_target;
    std::vector<Part> m_parts;
};

// Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo on the view's stack. False for other keys.
bool ovHandleUndoKey(OvItemsViewWidgetPrivate &view, const QKeyEvent &event);
// Whether the key is one of those three.
bool ovIsUndoKey(const QKeyEvent &event);
// The undo keys anywhere inside the view (grid, header, status bar, the frame): a key a child
// leaves unused comes up to the view and undoes or redoes there, and a window's own shortcut
// for the same key does not take it while the focus is inside the view. An open edit field
// keeps them for its text. The frame keeps what this returns (the filter goes with it).
std::unique_ptr<QObject> ovInstallUndoKeys(OvItemsViewWidgetPrivate &view);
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

// A tick: the value (or style check) before and after, written back through the same call.
class OvCheckCommand final : public OvViewCommand
{
public:
    OvCheckCommand(OvItemsViewWidgetPrivate &view, const OvCheckRecord &record, const QString &text);
    void undo() override { apply(m_record.before); }
    void redo() override
    {
        if (!skipFirstRedo())
            apply(m_record.after);
    }

private:
    void apply(bool checked);
    OvCheckRecord m_record;
};

// An applied column layout: the layout JSON before and after (order and widths), applied again
// through the same call.
class OvColumnLayoutCommand final : public OvViewCommand
{
public:
    OvColumnLayoutCommand(OvItemsViewWidgetPrivate &view, QString before, QString after);
    void undo() override { apply(m_before); }
    void redo() override
    {
        if (!skipFirstRedo())
            apply(m_after);
    }

private:
    void apply(const QString &layout);
    QString m_before;
    QString m_after;
};

// A drop: every list it changed, taken back or made again together, or not at all.
class OvDropCommand final : public QUndoCommand
{
public:
    OvDropCommand(std::vector<OvDropRecording::Part> parts, const QString &text);
    void undo() override { apply(false); }
    void redo() override
    {
        if (!std::exchange(m_skipRedo, false))
            apply(true);
    }

private:
    void apply(bool after);
    std::vector<OvDropRecording::Part> m_parts;
    bool m_skipRedo = true;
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

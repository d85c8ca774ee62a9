/*
 * Turns finished changes of a view (cell values, a column's place or pin, column widths) into
 * QUndoCommands and replays them in either direction. The ovRecord functions drop changes that
 * changed nothing, word the step and hand it to push(). Each apply() starts with target(), looks
 * up its column ids and row keys again, since positions may have shifted, and writes the earlier
 * or later state through the source or the core. A failed lookup marks the command obsolete before
 * it writes anything, which ovUndoStep notices by the shrinking stack.
 */
#include "ov_items_view/private/ov_undo_commands.h"

#include "ov_items_view/ov_undo_stack.h"
#include "ov_items_view/private/ov_items_view_widget_p.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QUndoStack>

#include <algorithm>
#include <unordered_map>

namespace {

QString stepText(const char *text)
{
    return QCoreApplication::translate("OvItemsView", text);
}

// A column without header text goes by its id, so the step text still tells which column is meant.
QString caption(const OvItemsViewColumnDefBase &column)
{
    return column.header.isEmpty() ? column.id : column.header;
}

// Takes ownership of the command: QUndoStack::push keeps it and calls its redo() at once, and
// without a stack it is deleted here. Callers must not touch the command afterwards.
void push(OvItemsViewWidgetPrivate &view, QUndoCommand *command)
{
    if (QUndoStack *stack = ovUndoStackOf(view))
        stack->push(command);
    else
        delete command;
}

// The source row of each key, -1 where the key is gone. Displayed rows are looked at first (a
// key lookup near the hint); the rest in one walk over the source, or among the rows at hand
// of a source that holds only a window of its rows.
std::vector<int> sourceRowsOfKeys(const OvItemsViewCore &core, const std::vector<OvEditRecord::Row> &rows)
{
    // Stays parallel to rows: out[i] belongs to rows[i] in whatever order the keys are found.
    std::vector<int> out(rows.size(), -1);
    std::unordered_map<OvRowKey, std::size_t> missing;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int shown = core.displayRowOfKey(rows[i].key);
        // A row hidden by the filter has no display row though the source may still hold it, so a
        // miss here does not yet mean that the row is gone.
        if (shown >= 0)
            out[i] = core.sourceRow(shown);
        else
            missing.emplace(rows[i].key, i);
    }
    if (missing.empty())
        return out;
    const OvRowSource &source = core.source();
    if (source.can(OvRowSource::windowedRows)) {
        // A key left at -1 here makes OvValueEditCommand::apply give up the whole step.
        for (const auto &[key, i] : missing)
            out[i] = source.loadedRowOfKey(key);
        return out;
    }
    for (int r = 0, n = source.rowCount(); r < n && !missing.empty(); ++r) {
        const auto it = missing.find(source.rowKey(r));
        if (it != missing.end()) {
            out[it->second] = r;
            // Erasing lets the walk stop at the last key sought, and makes the first source row
            // win where several share a key.
            missing.erase(it);
        }
    }
    return out;
}

} // namespace

QUndoStack *ovUndoStackOf(const OvItemsViewWidgetPrivate &view)
{
    return view.undoStack ? view.undoStack.data() : ovDefaultUndoStack();
}

void ovRecordEdit(OvItemsViewWidgetPrivate &view, OvEditRecord record)
{
    // A field committed unchanged (a click elsewhere ends it) is no step.
    const QString text = record.value.toText();
    // Compared as text, so the number 5 and the text "5" count as equal. With rows "a" and "b"
    // both set to "b", only the first is kept, and undo neither writes nor selects the second.
    std::erase_if(record.rows, [&text](const OvEditRecord::Row &row) { return row.before.toText() == text; });
    if (record.rows.empty() || !view.state)
        return;
    const int col = view.state->columnIndexOf(record.columnId);
    const QString name = col >= 0 ? caption(view.state->columnAt(col)) : record.columnId;
    // The name had to be read before this line, as the record is moved into the command.
    push(view, new OvValueEditCommand(view, std::move(record), stepText("Edit %1").arg(name)));
}

void ovRecordColumnMove(OvItemsViewWidgetPrivate &view, const QString &columnId, int from, int to,
    OvColumnPin pinBefore, OvColumnPin pinAfter)
{
    // Equal positions alone are not enough to drop the step: a column pinned where it already
    // stands has from == to but another pin, and undo must restore that.
    if ((from == to && pinBefore == pinAfter) || !view.state)
        return;
    const int col = view.state->columnIndexOf(columnId);
    const QString name = col >= 0 ? caption(view.state->columnAt(col)) : columnId;
    auto *command = new OvColumnMoveCommand(view, columnId, from, to, pinBefore, pinAfter);
    // A change from one pinned side to another also reads as "Pin"; only a change to none reads as
    // "Unpin".
    const char *text = pinBefore == pinAfter ? "Move column %1"
        : pinAfter == OvColumnPin::none      ? "Unpin column %1"
                                             : "Pin column %1";
    command->setText(stepText(text).arg(name));
    push(view, command);
}

void ovRecordColumnWidths(
    OvItemsViewWidgetPrivate &view, std::vector<OvWidthChange> changes, const QString &text)
{
    // Only columns that really changed are kept: of 80 to 80 and 80 to 140, the second alone is
    // recorded, so undo leaves the other column's width as it is by then.
    std::erase_if(changes, [](const OvWidthChange &c) { return c.before == c.after; });
    if (changes.empty() || !view.state)
        return;
    push(view, new OvColumnWidthCommand(view, std::move(changes), text));
}

QString ovResizeStepText(const OvItemsViewCore &core, int col)
{
    return stepText("Resize column %1").arg(core.validColumn(col) ? caption(core.columnAt(col)) : QString());
}

QString ovFitStepText(const OvItemsViewCore &core, const std::vector<OvWidthChange> &changes)
{
    // Counts the entries as passed in, including those whose width did not change. An empty list
    // gets the plural text too.
    if (changes.size() != 1)
        return stepText("Fit columns to contents");
    const int col = core.columnIndexOf(changes.front().columnId);
    return stepText("Fit %1 to contents")
        .arg(col >= 0 ? caption(core.columnAt(col)) : changes.front().columnId);
}

bool ovHandleUndoKey(OvItemsViewWidgetPrivate &view, const QKeyEvent &event)
{
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    const bool shift = mods & Qt::ShiftModifier;
    // Alt is refused because AltGr arrives as Ctrl+Alt on Windows, where the key may be typing a
    // character.
    if (!(mods & Qt::ControlModifier) || (mods & (Qt::AltModifier | Qt::MetaModifier)))
        return false;
    bool redo = false;
    if (event.key() == Qt::Key_Z)
        redo = shift;
    else if (event.key() == Qt::Key_Y && !shift)
        redo = true;
    else
        return false;
    if (QUndoStack *stack = ovUndoStackOf(view))
        ovUndoStep(*stack, redo);
    // The key counts as handled even when there is no stack or nothing left to undo or redo.
    return true;
}

void ovUndoStep(QUndoStack &stack, bool redo)
{
    while (redo ? stack.canRedo() : stack.canUndo()) {
        // With three steps and the top one obsolete, undo() takes the count from 3 to 2 and the
        // loop goes on; the next step applies, the count stays 2 and the loop ends. Every extra
        // round removes a step, so it cannot run forever.
        const int count = stack.count();
        redo ? stack.redo() : stack.undo();
        if (stack.count() == count)
            return; // the step applied (an obsolete one leaves the stack)
    }
}

// ---- OvViewCommand ----------------------------------------------------------------------------

OvViewCommand::OvViewCommand(OvItemsViewWidgetPrivate &view, const QString &text)
    : QUndoCommand(text)
    , m_view(view.q)
    , m_sourceGeneration(view.sourceGeneration)
{
}

// May cancel a gesture, so an apply() must call this before it looks up rows or columns. On null
// the command is already obsolete and the caller just returns.
OvItemsViewWidgetPrivate *OvViewCommand::target()
{
    OvItemsViewWidgetPrivate *d = OvItemsViewWidgetPrivate::of(m_view.data());
    // The generation was copied when the step was recorded. In another source an equal key could
    // belong to an unrelated row.
    if (!d || !d->state || d->sourceGeneration != m_sourceGeneration) {
        setObsolete(true);
        return nullptr;
    }
    // A gesture under way (an edit field opened from elsewhere, a drag) ends as Escape ends
    // it: the step applies to the view as it was before the gesture.
    if (d->interaction.state() != OvInteractionState::idle)
        d->cancelGesture();
    return d;
}

// ---- OvValueEditCommand -----------------------------------------------------------------------

OvValueEditCommand::OvValueEditCommand(
    OvItemsViewWidgetPrivate &view, OvEditRecord record, const QString &text)
    : OvViewCommand(view, text)
    , m_record(std::move(record))
{
}

void OvValueEditCommand::apply(bool written)
{
    OvItemsViewWidgetPrivate *d = target();
    if (!d)
        return;
    OvItemsViewCore &core = *d->state;
    const int col = core.columnIndexOf(m_record.columnId);
    const std::vector<int> rows = col >= 0 ? sourceRowsOfKeys(core, m_record.rows) : std::vector<int>();
    if (col < 0 || std::find(rows.begin(), rows.end(), -1) != rows.end()) {
        // Not half a step: a row or the column left behind the view's back.
        setObsolete(true);
        return;
    }
    // Kept alive by the call: an application's write-back may change the column list.
    const std::shared_ptr<OvItemsViewColumnDefBase> column = d->front->sharedColumnAt(col);
    OvRowSource &source = core.source();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Undo gives each row its own earlier value, redo gives all of them the one value written:
        // rows "a" and "b" set to "c" go back to "a" and "b", and forward to "c" twice.
        const OvValue &value = written ? m_record.value : m_record.rows[i].before;
        // A row that refuses the write is not announced, and the loop still goes on to the others.
        if (source.setCellValue(rows[i], *column, value)) {
            // The application hears of the write as of an edit (it may store its values).
            const QString text = value.toText();
            d->front->valueEdited(rows[i], *column, text);
            emit d->q->valueEdited(rows[i], column->id, text);
        }
    }
    if (core.rowsFollowValues())
        core.refreshSourceRows(rows); // a sort or filter may place them elsewhere now
    else
        core.markSourceRowsValuesChanged(rows);
    // The edited rows are the selection again, the first of them in sight.
    const OvItemsViewSelectionModes mode = core.settingsRef().selectionSettings.selectionMode;
    if (mode != OvItemsViewSelectionModes::none) {
        core.clearSelectedItems();
        for (const OvEditRecord::Row &row : m_record.rows) {
            core.addSelectedKey(row.key);
            // The row kept in single mode is the first one, the same that is scrolled to below.
            if (mode == OvItemsViewSelectionModes::single)
                break;
        }
    }
    // Settled before the row is looked up, as the written value may have given it another display
    // position.
    d->flushChanges();
    // front() relies on ovRecordEdit, which records no edit without rows.
    const int first = core.displayRowOfKey(m_record.rows.front().key);
    // Negative when the row is not displayed, for instance filtered out by its restored value; the
    // step has still applied, there is just nothing to scroll to.
    if (first >= 0) {
        d->jumpToRow(first, false, false, true);
        d->flushChanges();
    }
}

// ---- OvColumnMoveCommand ----------------------------------------------------------------------

OvColumnMoveCommand::OvColumnMoveCommand(OvItemsViewWidgetPrivate &view, QString columnId, int from, int to,
    OvColumnPin pinBefore, OvColumnPin pinAfter)
    : OvViewCommand(view, QString())
    , m_columnId(std::move(columnId))
    , m_from(from)
    , m_to(to)
    , m_pinBefore(pinBefore)
    , m_pinAfter(pinAfter)
{
}

void OvColumnMoveCommand::apply(int position, OvColumnPin pin)
{
    OvItemsViewWidgetPrivate *d = target();
    if (!d)
        return;
    // Found by id, not by the recorded position: to undo a move from 0 to 2, the column is taken
    // from wherever it stands now and placed at 0.
    const int col = d->state->columnIndexOf(m_columnId);
    if (col < 0) {
        setObsolete(true);
        return;
    }
    d->state->placeColumn(col, position, pin); // clamps to the columns there are now
    d->flushChanges();
}

// ---- OvColumnWidthCommand ---------------------------------------------------------------------

OvColumnWidthCommand::OvColumnWidthCommand(
    OvItemsViewWidgetPrivate &view, std::vector<OvWidthChange> changes, const QString &text)
    : OvViewCommand(view, text)
    , m_changes(std::move(changes))
{
}

void OvColumnWidthCommand::apply(bool after)
{
    OvItemsViewWidgetPrivate *d = target();
    if (!d)
        return;
    OvItemsViewCore &core = *d->state;
    // All ids are resolved before the first width is set, so one missing column out of three
    // leaves the other two untouched.
    std::vector<int> cols;
    for (const OvWidthChange &change : m_changes) {
        cols.push_back(core.columnIndexOf(change.columnId));
        if (cols.back() < 0) {
            setObsolete(true);
            return;
        }
    }
    for (std::size_t i = 0; i < cols.size(); ++i)
        core.setColumnWidth(cols[i], after ? m_changes[i].after : m_changes[i].before); // settles resizeWidth
    d->flushChanges();
}

#include "ov_items_view/private/undo/ov_undo_commands.h"

#include "ov_items_view/ov_column_layout_json.h"
#include "ov_items_view/ov_drop_list_edit.h"
#include "ov_items_view/ov_undo_stack.h"
#include "ov_items_view/private/frame/ov_items_view_widget_p.h"
#include "ov_items_view/private/grid/ov_items_grid_view.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QUndoStack>

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace {

QString stepText(const char *text)
{
    return QCoreApplication::translate("OvItemsView", text);
}

QString caption(const OvItemsViewColumnDefBase &column)
{
    return column.header.isEmpty() ? column.id : column.header;
}

// A step's view as it may be changed now: alive, built, showing the source the step was made on;
// a gesture under way ends as Escape ends it (the step applies to the view as it was before the
// gesture). Null otherwise.
OvItemsViewWidgetPrivate *liveView(OvItemsViewWidget *view, quint64 sourceGeneration)
{
    OvItemsViewWidgetPrivate *d = OvItemsViewWidgetPrivate::of(view);
    if (!d || !d->state || d->sourceGeneration != sourceGeneration)
        return nullptr;
    return d;
}
void endGesture(OvItemsViewWidgetPrivate &d)
{
    if (d.interaction.state() != OvInteractionState::idle)
        d.cancelGesture();
}

void push(OvItemsViewWidgetPrivate &view, QUndoCommand *command)
{
    if (QUndoStack *stack = ovUndoStackOf(view))
        stack->push(command);
    else
        delete command;
}

// The source row of each key, -1 where the key is gone. For a few keys the displayed rows are
// looked at first (each a walk over them); the rest, or all of many keys, in one walk over the
// source, or among the rows at hand of a source that holds only a window of its rows.
std::vector<int> sourceRowsOfKeys(const OvItemsViewCore &core, const std::vector<OvEditRecord::Row> &rows)
{
    constexpr std::size_t kKeysLookedUpOneByOne = 8;
    std::vector<int> out(rows.size(), -1);
    std::unordered_map<OvRowKey, std::size_t> missing;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int shown
            = rows.size() <= kKeysLookedUpOneByOne ? core.pipeline.displayRowOfKey(rows[i].key) : -1;
        if (shown >= 0)
            out[i] = core.pipeline.sourceRow(shown);
        else
            missing.emplace(rows[i].key, i);
    }
    if (missing.empty())
        return out;
    const OvRowSource &source = core.source();
    if (source.can(OvRowSource::windowedRows)) {
        for (const auto &[key, i] : missing)
            out[i] = source.loadedRowOfKey(key);
        return out;
    }
    for (int r = 0, n = source.rowCount(); r < n && !missing.empty(); ++r) {
        const auto it = missing.find(source.rowKey(r));
        if (it != missing.end()) {
            out[it->second] = r;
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
    std::erase_if(record.rows, [&text](const OvEditRecord::Row &row) { return row.before.toText() == text; });
    if (record.rows.empty() || !view.state)
        return;
    const int col = view.state->columns.columnIndexOf(record.columnId);
    const QString name = col >= 0 ? caption(view.state->columns.columnAt(col)) : record.columnId;
    push(view,
        new OvValueEditCommand(
            view, std::move(record), stepText(QT_TRANSLATE_NOOP("OvItemsView", "Edit %1")).arg(name)));
}

void ovRecordColumnMove(OvItemsViewWidgetPrivate &view, const QString &columnId, int from, int to,
    OvColumnPin pinBefore, OvColumnPin pinAfter)
{
    if ((from == to && pinBefore == pinAfter) || !view.state)
        return;
    const int col = view.state->columns.columnIndexOf(columnId);
    const QString name = col >= 0 ? caption(view.state->columns.columnAt(col)) : columnId;
    auto *command = new OvColumnMoveCommand(view, columnId, from, to, pinBefore, pinAfter);
    const char *text = pinBefore == pinAfter ? QT_TRANSLATE_NOOP("OvItemsView", "Move column %1")
        : pinAfter == OvColumnPin::none      ? QT_TRANSLATE_NOOP("OvItemsView", "Unpin column %1")
                                             : QT_TRANSLATE_NOOP("OvItemsView", "Pin column %1");
    command->setText(stepText(text).arg(name));
    push(view, command);
}

void ovRecordColumnWidths(
    OvItemsViewWidgetPrivate &view, std::vector<OvWidthChange> changes, const QString &text)
{
    std::erase_if(changes, [](const OvWidthChange &c) { return c.before == c.after; });
    if (changes.empty() || !view.state)
        return;
    push(view, new OvColumnWidthCommand(view, std::move(changes), text));
}

QString ovResizeStepText(const OvItemsViewCore &core, int col)
{
    return stepText(QT_TRANSLATE_NOOP("OvItemsView", "Resize column %1"))
        .arg(core.columns.validColumn(col) ? caption(core.columns.columnAt(col)) : QString());
}

QString ovFitStepText(const OvItemsViewCore &core, const std::vector<OvWidthChange> &changes)
{
    if (changes.size() != 1)
        return stepText(QT_TRANSLATE_NOOP("OvItemsView", "Fit columns to contents"));
    const int col = core.columns.columnIndexOf(changes.front().columnId);
    return stepText(QT_TRANSLATE_NOOP("OvItemsView", "Fit %1 to contents"))
        .arg(col >= 0 ? caption(core.columns.columnAt(col)) : changes.front().columnId);
}

void ovRecordCheck(OvItemsViewWidgetPrivate &view, const OvCheckRecord &record)
{
    if (!record.written || record.before == record.after || !view.state)
        return;
    const int col = view.state->columns.columnIndexOf(record.columnId);
    const QString name = col >= 0 ? caption(view.state->columns.columnAt(col)) : record.columnId;
    push(view,
        new OvCheckCommand(view, record,
            (record.after ? stepText(QT_TRANSLATE_NOOP("OvItemsView", "Tick %1"))
                          : stepText(QT_TRANSLATE_NOOP("OvItemsView", "Untick %1")))
                .arg(name)));
}

OvColumnLayoutResult ovApplyColumnLayoutStep(OvItemsViewWidgetPrivate &view, const QString &json)
{
    if (!view.state)
        return {QCoreApplication::translate("OvColumnLayoutJson", "the view has no source")};
    const QString before = ovColumnLayoutJson(*view.state);
    OvColumnLayoutResult result = ovApplyColumnLayoutJson(*view.state, json);
    if (!result)
        return result;
    const QString after = ovColumnLayoutJson(*view.state);
    if (after != before)
        push(view, new OvColumnLayoutCommand(view, before, after));
    return result;
}

namespace {

// Undo (false) or redo (true) for an undo key; none for any other key.
std::optional<bool> undoKeyRedoes(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    const bool shift = mods & Qt::ShiftModifier;
    if (!(mods & Qt::ControlModifier) || (mods & (Qt::AltModifier | Qt::MetaModifier)))
        return std::nullopt;
    if (event.key() == Qt::Key_Z)
        return shift;
    if (event.key() == Qt::Key_Y && !shift)
        return true;
    return std::nullopt;
}

// Watches the view itself: key events its children leave unused come up to it.
class OvUndoKeys final : public QObject
{
public:
    explicit OvUndoKeys(OvItemsViewWidgetPrivate &view)
        : m_view(view)
    {
        view.q->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            || watched != m_view.q)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (!ovIsUndoKey(*key) || (m_view.grid && m_view.grid->editField()))
            return false; // an open field keeps its own text undo
        key->accept();
        // ShortcutOverride: the key is the view's, so it comes as a key press, not as a
        // window's shortcut.
        if (event->type() == QEvent::KeyPress)
            ovHandleUndoKey(m_view, *key);
        return true;
    }

private:
    OvItemsViewWidgetPrivate &m_view;
};

} // namespace

bool ovIsUndoKey(const QKeyEvent &event)
{
    return undoKeyRedoes(event).has_value();
}

bool ovHandleUndoKey(OvItemsViewWidgetPrivate &view, const QKeyEvent &event)
{
    const std::optional<bool> redo = undoKeyRedoes(event);
    if (!redo)
        return false;
    if (QUndoStack *stack = ovUndoStackOf(view))
        ovUndoStep(*stack, *redo);
    return true;
}

std::unique_ptr<QObject> ovInstallUndoKeys(OvItemsViewWidgetPrivate &view)
{
    return std::make_unique<OvUndoKeys>(view);
}

void ovUndoStep(QUndoStack &stack, bool redo)
{
    while (redo ? stack.canRedo() : stack.canUndo()) {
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

OvItemsViewWidgetPrivate *OvViewCommand::target()
{
    OvItemsViewWidgetPrivate *d = liveView(m_view.data(), m_sourceGeneration);
    if (!d) {
        setObsolete(true);
        return nullptr;
    }
    endGesture(*d);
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
    const int col = core.columns.columnIndexOf(m_record.columnId);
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
        const OvValue &value = written ? m_record.value : m_record.rows[i].before;
        if (source.setCellValue(rows[i], *column, value)) {
            // The application hears of the write as of an edit (it may store its values).
            const QString text = value.toText();
            d->front->valueEdited(rows[i], *column, text);
            emit d->q->valueEdited(rows[i], column->id, text);
        }
    }
    if (core.pipeline.rowsFollowValues())
        core.pipeline.refreshChangedSourceRows(rows); // a sort or filter may place them elsewhere now
    else
        core.changes.markSourceRowValues(rows);
    // The edited rows are the selection again, the first of them in sight.
    const OvItemsViewSelectionModes mode = core.settingsRef().selectionSettings.selectionMode;
    if (mode != OvItemsViewSelectionModes::none) {
        core.selection.clear();
        for (const OvEditRecord::Row &row : m_record.rows) {
            core.selection.add(row.key);
            if (mode == OvItemsViewSelectionModes::single)
                break;
        }
    }
    const int first = core.pipeline.displayRowOfKey(m_record.rows.front().key);
    if (first >= 0) {
        d->jumpToRow(first, {.blink = false, .centerItem = false, .onlyIfNotVisible = true});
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
    const int col = d->state->columns.columnIndexOf(m_columnId);
    if (col < 0) {
        setObsolete(true);
        return;
    }
    d->state->columns.placeColumn(col, position, pin); // clamps to the columns there are now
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
    std::vector<int> cols;
    for (const OvWidthChange &change : m_changes) {
        cols.push_back(core.columns.columnIndexOf(change.columnId));
        if (cols.back() < 0) {
            setObsolete(true);
            return;
        }
    }
    for (std::size_t i = 0; i < cols.size(); ++i)
        core.columns.setWidth(
            cols[i], after ? m_changes[i].after : m_changes[i].before); // settles resizeWidth
}

// ---- OvCheckCommand ---------------------------------------------------------------------------

OvCheckCommand::OvCheckCommand(
    OvItemsViewWidgetPrivate &view, const OvCheckRecord &record, const QString &text)
    : OvViewCommand(view, text)
    , m_record(record)
{
}

void OvCheckCommand::apply(bool checked)
{
    OvItemsViewWidgetPrivate *d = target();
    if (!d)
        return;
    OvItemsViewCore &core = *d->state;
    const int col = core.columns.columnIndexOf(m_record.columnId);
    const int row = col >= 0 ? sourceRowsOfKeys(core, {{m_record.key, {}}}).front() : -1;
    if (row < 0) {
        setObsolete(true);
        return;
    }
    // As a tick writes: its own row only, no event, the selection as it is.
    OvRowSource &source = core.source();
    const OvItemsViewColumnDefBase &column = core.columns.columnAt(col);
    const bool written = m_record.styleCheck ? source.setCellChecked(row, column, checked)
                                             : source.setCellValue(row, column, OvValue(checked));
    if (!written)
        return;
    if (core.pipeline.rowsFollowValues())
        core.pipeline.refreshSourceRows({row});
    else
        core.changes.markSourceRowValues({row});
    const int shown = core.pipeline.displayRowOfKey(m_record.key);
    if (shown >= 0) {
        d->jumpToRow(shown, {.blink = false, .centerItem = false, .onlyIfNotVisible = true});
    }
}

// ---- OvColumnLayoutCommand --------------------------------------------------------------------

OvColumnLayoutCommand::OvColumnLayoutCommand(OvItemsViewWidgetPrivate &view, QString before, QString after)
    : OvViewCommand(view, stepText(QT_TRANSLATE_NOOP("OvItemsView", "Apply column layout")))
    , m_before(std::move(before))
    , m_after(std::move(after))
{
}

void OvColumnLayoutCommand::apply(const QString &layout)
{
    OvItemsViewWidgetPrivate *d = target();
    if (!d)
        return;
    // Every column the layout names must still be there: a layout without one is another layout.
    QString error;
    const auto entries = ovParseColumnLayoutJson(layout, &error);
    const bool complete = entries
        && std::all_of(entries->begin(), entries->end(),
            [d](const OvColumnLayoutEntry &e) { return d->state->columns.columnIndexOf(e.id) >= 0; });
    if (!complete) {
        setObsolete(true);
        return;
    }
    ovApplyColumnLayoutJson(*d->state, layout);
}

// ---- drops ------------------------------------------------------------------------------------

namespace {

OvDropRecording::Part viewPart(OvItemsViewWidgetPrivate &d)
{
    OvDropRecording::Part part;
    part.view = d.q;
    part.sourceGeneration = d.sourceGeneration;
    part.listGeneration = d.listGeneration;
    part.selection[0] = d.state->selection.order();
    part.offset[0] = d.grid ? d.grid->verticalOffset() : 0;
    if (OvDropFront *drops = d.front->dropFront())
        drops->beginListEdit();
    return part;
}

} // namespace

OvDropRecording::OvDropRecording(OvItemsViewWidgetPrivate &target, OvItemsViewWidgetPrivate *source)
    : m_target(target.q)
{
    if (!target.state)
        return;
    m_parts.push_back(viewPart(target));
    if (source && source != &target && source->state)
        m_parts.push_back(viewPart(*source));
}

OvDropRecording::~OvDropRecording()
{
    // Not recorded (the drop was refused, or no stack): recording stops all the same.
    for (Part &part : m_parts) {
        OvItemsViewWidgetPrivate *d = OvItemsViewWidgetPrivate::of(part.view.data());
        if (OvDropFront *drops = d ? d->front->dropFront() : nullptr)
            drops->endListEdit();
    }
}

void OvDropRecording::record(OvDropMode mode, int count)
{
    std::vector<Part> parts;
    for (Part &part : m_parts) {
        OvItemsViewWidgetPrivate *d = OvItemsViewWidgetPrivate::of(part.view.data());
        if (!d || !d->state)
            continue;
        OvDropFront *drops = d->front->dropFront();
        part.edit = drops ? drops->endListEdit() : nullptr;
        if (!part.edit)
            continue; // its list did not change (the origin of a copy)
        part.selection[1] = d->state->selection.order();
        d->executePostedLayout(); // the scroll position as the user sees the view now
        part.offset[1] = d->grid ? d->grid->verticalOffset() : 0;
        parts.push_back(std::move(part));
    }
    m_parts.clear();
    OvItemsViewWidgetPrivate *target = OvItemsViewWidgetPrivate::of(m_target.data());
    if (parts.empty() || !target)
        return;
    // One text per number form, so that English reads right without a translation loaded.
    const bool one = count == 1;
    const QString text = mode == OvDropMode::copy
        ? (one ? QCoreApplication::translate("OvItemsView", "Copy %n row", nullptr, count)
               : QCoreApplication::translate("OvItemsView", "Copy %n rows", nullptr, count))
        : (one ? QCoreApplication::translate("OvItemsView", "Move %n row", nullptr, count)
               : QCoreApplication::translate("OvItemsView", "Move %n rows", nullptr, count));
    push(*target, new OvDropCommand(std::move(parts), text));
}

OvDropCommand::OvDropCommand(std::vector<OvDropRecording::Part> parts, const QString &text)
    : QUndoCommand(text)
    , m_parts(std::move(parts))
{
}

void OvDropCommand::apply(bool after)
{
    // All views or none: every list must be exactly as this step expects before one changes.
    std::vector<OvItemsViewWidgetPrivate *> views;
    for (const OvDropRecording::Part &part : m_parts) {
        OvItemsViewWidgetPrivate *d = liveView(part.view.data(), part.sourceGeneration);
        if (!d || d->listGeneration != part.listGeneration || !d->front->dropFront()
            || !d->front->dropFront()->listEditApplies(*part.edit, after)) {
            setObsolete(true);
            return;
        }
        views.push_back(d);
    }
    const int state = after ? 1 : 0;
    for (std::size_t i = 0; i < views.size(); ++i) {
        OvItemsViewWidgetPrivate &d = *views[i];
        const OvDropRecording::Part &part = m_parts[i];
        endGesture(d);
        OvItemsViewCore &core = *d.state;
        d.front->dropFront()->applyListEdit(*part.edit, after); // listEditApplies said it has one
        core.pipeline.refreshFilter(); // as the drop itself did
        core.selection.clear();
        for (OvRowKey key : part.selection[state])
            core.selection.add(key);
        if (d.grid) {
            d.grid->setVerticalOffset(part.offset[state]);
        }
    }
}

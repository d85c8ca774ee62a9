#pragma once
// Internal to the items view, not part of the API.
//
// OvInteraction: what the pointer and the keyboard are doing in one items view right now, and
// the data of that gesture. It is the one truth the grid, the header and the drag code read:
// each gesture starts only when canStart() allows it, keeps its data here (the pressed cell, the
// open edit field, the column being resized or moved, the running row drag) and ends here.
//
//   if (!interaction.canStart(OvInteractionState::resizingColumn))
//       return;                                   // another gesture holds the view
//   interaction.start(OvColumnResize{col, x, grab, width});
//   if (OvColumnResize *r = interaction.get<OvColumnResize>()) ...   // on every move
//   interaction.end();                            // idle again
//
// Rules (canStart): from idle anything but a row drag starts; a press may turn into a row drag;
// an open edit gives way to a press, an edit elsewhere or a column gesture (the caller commits
// the field first); nothing starts while a column is resized or moved or rows are dragged.

#include <QEvent>
#include <QLineEdit>
#include <QPoint>
#include <QPointer>

#include <variant>

class OvDragController;

enum class OvInteractionState {
    idle,
    pressingRow, // a press on a row; release without travel is a tap, travel starts a drag
    editing, // an edit field is open
    resizingColumn,
    movingColumn,
    draggingRows,
};

struct OvRowPress
{
    int row = -1;
    int col = -1;
    int part = 0; // OvCellPart of the press
    QPoint pos; // viewport position of the press
    bool travelled = false; // moved past the start distance
};
struct OvCellEdit
{
    QPointer<QLineEdit> field; // owned by the grid's viewport
};
struct OvColumnResize
{
    int col = -1;
    int lastX = 0; // global x of the last move
    int grabX = 0; // where the handle was grabbed
    double widthBefore = 0; // restored when the resize is cancelled
};
struct OvColumnMove
{
    int col = -1;
    double grabOffset = 0; // pointer x within the dragged caption
    double x = 0; // left of the floating caption, header coordinates
};
struct OvRowDrag
{
    OvDragController *controller = nullptr; // owned by the source grid, which outlives the drag
};

class OvInteraction
{
public:
    OvInteractionState state() const { return OvInteractionState(m_gesture.index()); }
    bool is(OvInteractionState s) const { return state() == s; }
    // A column is being resized or moved: it keeps its place under the pointer, so a wheel
    // turn then is taken and does nothing.
    bool holdsColumn() const
    {
        return is(OvInteractionState::resizingColumn) || is(OvInteractionState::movingColumn);
    }
    bool swallowsWheel(QEvent *wheel) const
    {
        if (!holdsColumn())
            return false;
        wheel->accept();
        return true;
    }
    bool canStart(OvInteractionState next) const
    {
        switch (state()) {
        case OvInteractionState::idle:
            return next != OvInteractionState::draggingRows;
        case OvInteractionState::pressingRow:
            return next == OvInteractionState::draggingRows;
        case OvInteractionState::editing:
            return next != OvInteractionState::draggingRows;
        default:
            return false;
        }
    }
    template <class G> G *get() { return std::get_if<G>(&m_gesture); }
    template <class G> const G *get() const { return std::get_if<G>(&m_gesture); }
    template <class G> G &start(G gesture) { return m_gesture.emplace<G>(std::move(gesture)); }
    void end() { m_gesture.emplace<std::monostate>(); }
    // The open edit field, while editing.
    QLineEdit *editField() const
    {
        const OvCellEdit *e = get<OvCellEdit>();
        return e ? e->field.data() : nullptr;
    }

private:
    // In the order of OvInteractionState.
    std::variant<std::monostate, OvRowPress, OvCellEdit, OvColumnResize, OvColumnMove, OvRowDrag> m_gesture;
};

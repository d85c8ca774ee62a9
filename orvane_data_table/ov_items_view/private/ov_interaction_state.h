#pragma once
// Internal to the items view, not part of the API.
//
// What the pointer and the keyboard are doing in an items view right now. One value per view:
// the grid, the header and (next) the drag code move it, and each asks it before starting
// something that cannot overlap (a column move while rows are dragged, say).

enum class OvInteractionState {
    idle,
    pressingRow, // a press on a row; release without travel is a tap, travel starts a drag
    editing, // an edit field is open
    resizingColumn,
    movingColumn,
    draggingRows,
};

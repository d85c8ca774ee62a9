#pragma once
// Drag and drop vocabulary shared by the drag state, the drop procedure and the views' settings.

// Where on the target row a drop lands: in its upper or lower half, or (tree nodes) inside it.
enum class OvDropPosition { above, below, inside };
// What a drop does: move the items, copy them, or nothing (the position refuses them).
enum class OvDropMode { move, copy, notAllowed };
// Which modes a drag may use; the one value allows both.
enum class OvDropModeAllowed { copyAndMove };

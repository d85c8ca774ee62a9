#pragma once
// Drag and drop vocabulary shared by the drag state, the drop procedure and the views' settings.

enum class OvDropPosition { above, below, inside };
enum class OvDropMode { move, copy, notAllowed };
enum class OvDropModeAllowed { copyAndMove };

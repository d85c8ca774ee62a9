#pragma once
// The held-keys record lives with the drag state, which switches copy and move with it; this
// header keeps the items view's include path working.
#include "ov_drag_utils/ov_held_keys.h"

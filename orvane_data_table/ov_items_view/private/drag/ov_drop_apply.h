#pragma once
// Internal to the items view, not part of the API.
//
// Applying a drop to an items list: the drop rules, taking moved items (and their subtrees)
// out, inserting the dropped items above, below or inside the target, and taking moved items
// out of the view they came from. The lists are reached through OvDropItems, so this is
// compiled once for every item type.
//
// The results are those of the plain step-by-step procedure: every lookup finds the first
// equal element, several items follow one another from the target on, a copy within one view
// finds the original of the previous item first. The stepwise form costs O(n) per item; the
// form used finds all positions in one pass over the list and builds the new list in a second,
// so moving k rows of n costs O(n + k):
//   - removals: every "remove the first element equal to x" request is counted per value;
//     one pass drops the first `count` occurrences of each value;
//   - insertions: while every value is inserted at most once, "the first element equal to x"
//     is either x's first place in the list left after the removals or its inserted copy, and
//     the copy comes first exactly when it sits in a gap at or before that place. The new
//     items are kept in per-gap lists and merged with the list at the end.
// When a value would be inserted twice (repeated items, a subtree that holds the target), the
// stepwise form runs instead.

#include "ov_drag_utils/ov_accept_drop_result.h"
#include "ov_items_view/ov_items_view_types.h"

#include <optional>
#include <vector>

namespace ov_drop {

struct DropArgs
{
    bool treeView = false;
    OvDropMode mode = OvDropMode::move;
    std::optional<OvDropPosition> position;
};

// Whether the dragged ids may be dropped on `target` (none: the free area) of a view whose
// list is `items`.
OV_DATA_TABLE_EXPORT bool dropAllowed(
    OvDropItems &items, const std::vector<int> &dragged, std::optional<int> target, bool treeView);

// The drop rules, the removals of a move and the insertions of `inserted` (the dragged ids, or
// the application's replacements); false, and nothing changed, when the rules refuse. A
// target that is not an id of the list counts as a drop on the free area.
OV_DATA_TABLE_EXPORT bool insertDroppedItems(OvDropItems &items, const std::vector<int> &dragged,
    const std::vector<int> &inserted, std::optional<int> target, const DropArgs &args);

// The source side of a move to another view: each dropped item's first occurrence goes, in a
// tree view with its whole subtree.
OV_DATA_TABLE_EXPORT void removeMovedItems(
    OvDropItems &items, const std::vector<int> &dropped, bool treeView);

// The item's ancestors include `candidate`.
OV_DATA_TABLE_EXPORT bool isParentOf(OvDropItems &items, int candidate, int item);

} // namespace ov_drop

#pragma once
// The answer of an application's onAcceptDrop callback (drag-drop settings of a view).
//
//   settings.dragDropSettings.onAcceptDrop = [](OvDragState &, const std::vector<Item> &dropped,
//                                               const std::optional<Item> &target) {
//       OvAcceptDropResult<Item> r;
//       r.itemsToInsert = deepCopies(dropped);   // insert copies instead of the dragged items
//       return r;
//   };

#include <optional>
#include <vector>

class OvDragState;

template <class T> struct OvAcceptDropResult
{
    // When set, these items are inserted at the drop position instead of the dragged ones.
    std::optional<std::vector<T>> itemsToInsert;
    // Carried for the application's own use; the items view does not read them.
    bool accepted = true;
    bool refreshSource = true;
};

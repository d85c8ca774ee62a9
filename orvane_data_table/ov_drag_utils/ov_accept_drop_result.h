#pragma once
// The answer of an application's onAcceptDrop callback (drag-drop settings of a view).
//
//   settings.dragDropSettings.onAcceptDrop = [](OvDragState &, const std::vector<Item> &dropped,
//                                               const std::optional<Item> &target) {
//       OvAcceptDropResult<Item> r;
//       r.itemsToInsert = deepCopies(dropped);   // insert copies instead of the dragged items
//       return r;
//   };

#include "ov_items_view/ov_item_text.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

class OvDragState;

// The dragged items without their type: a list of some item type T, with the text form of
// each item. OvDragItemList<T> is the one implementation.
class OvDragItems
{
public:
    virtual ~OvDragItems() = default;
    virtual std::size_t size() const = 0;
    virtual QString itemText(std::size_t index) const = 0;
    bool empty() const { return size() == 0; }
};

template <class T> class OvDragItemList final : public OvDragItems
{
public:
    explicit OvDragItemList(std::vector<T> items_)
        : items(std::move(items_))
    {
    }
    std::size_t size() const override { return items.size(); }
    QString itemText(std::size_t index) const override
    {
        if constexpr (OvHasItemText<T>)
            return index < items.size() ? ovItemText(items[index]) : QString();
        else
            return QString();
    }

    const std::vector<T> items;
};


template <class T> struct OvAcceptDropResult
{
    // When set, these items are inserted at the drop position instead of the dragged ones.
    std::optional<std::vector<T>> itemsToInsert;
    // Carried for the application's own use; the items view does not read them.
    bool accepted = true;
    bool refreshSource = true;
};

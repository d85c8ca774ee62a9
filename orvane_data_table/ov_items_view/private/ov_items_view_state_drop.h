#pragma once
// Internal to the items view, not part of the API.
//
// Member definitions of OvItemsViewState<T> for drag and drop: the drop rules, a drop on this
// view and the removal of items moved to another view. The list algorithms are in
// ov_drop_apply.h. Included by ov_items_view_state.h; not for direct use.

#include "ov_items_view/ov_items_view_state.h"
#include "ov_items_view/private/ov_drop_apply.h"

template <class T> bool OvItemsViewState<T>::isParentOf(const T &candidate, const T &item) const
{
    return ov_drop::isParentOf(candidate, item);
}

template <class T>
bool OvItemsViewState<T>::dropAllowedInternal(
    const std::vector<T> *dragItems, const std::optional<T> &target) const
{
    return ov_drop::dropAllowed(dragItems, target, hasTreeColumn, m_itemsSource->empty());
}

template <class T>
bool OvItemsViewState<T>::insertDroppedItems(
    OvDragState &dragState, const std::vector<T> *itemsToInsert, std::optional<T> target)
{
    const bool applied = ov_drop::insertDroppedItems(*m_itemsSource, dragState.dragItemsAs<T>(),
        itemsToInsert, std::move(target),
        {.treeView = hasTreeColumn, .mode = dragState.dropMode, .position = dragState.dropPosition});
    if (applied)
        refreshFilter();
    return applied;
}

template <class T>
void OvItemsViewState<T>::dropAccepted(
    OvDragState &dragState, const OvDragItems &droppedItems, std::optional<T> target)
{
    const auto *typed = dynamic_cast<const OvDragItemList<T> *>(&droppedItems);
    if (!typed || typed->items.empty())
        return; // items of another type, or nothing dragged
    const std::vector<T> dropped = typed->items; // the drag state's list may be replaced below
    const std::vector<T> &source = *m_itemsSource;
    if (std::find(source.begin(), source.end(), dropped.front()) != source.end()) {
        if (insertDroppedItems(dragState, nullptr, target))
            notifyItemsDropped(dropped, target);
        return;
    }
    const auto &onAcceptDrop = settings->dragDropSettings.onAcceptDrop;
    if (!onAcceptDrop)
        return;
    // Asked before the rules run again: it also hears of a drop that is then refused.
    const OvAcceptDropResult<T> result = onAcceptDrop(dragState, dropped, target);
    const std::vector<T> *insert = result.itemsToInsert ? &*result.itemsToInsert : nullptr;
    if (!insertDroppedItems(dragState, insert, target))
        return;
    // A drop that came back to its own view (its items were no longer in the list) was already
    // taken out above: asking the source again would remove what was just inserted.
    OvDragSource *origin = dragState.dragSource;
    if (origin && origin != static_cast<OvDragSource *>(this))
        origin->dragAcceptedFromTarget(dragState, droppedItems, true);
    notifyItemsDropped(dropped, target);
}

template <class T>
void OvItemsViewState<T>::notifyItemsDropped(const std::vector<T> &dropped, const std::optional<T> &target)
{
    // A copy: the application's handler may change the settings it lives in.
    const auto handler = settings->events.itemsDropped;
    if (handler)
        handler(dropped, target);
}

template <class T>
void OvItemsViewState<T>::dragAcceptedFromTarget(
    OvDragState &dragState, const OvDragItems &droppedItems, bool)
{
    if (dragState.dropMode != OvDropMode::move)
        return; // a copy leaves the source as it is
    const auto *typed = dynamic_cast<const OvDragItemList<T> *>(&droppedItems);
    if (!typed)
        return;
    ov_drop::removeMovedItems(*m_itemsSource, typed->items, hasTreeColumn);
    refreshFilter();
    clearSelectedItems();
    markChanged(OvChange::selection);
}

template <class T> std::shared_ptr<const OvDragItems> OvItemsViewState<T>::beginRowDrag(int row)
{
    if (!validRow(row))
        return nullptr;
    const T item = displayedItems[row];
    if (!isSelected(item))
        addSelectedItem(item, {.fromDragDrop = true});
    orderSelectedItems();
    dragSourceVicinity = OvGridVicinity{0, row};
    markChanged(OvChange::selection);
    return std::make_shared<OvDragItemList<T>>(selectedItems());
}

template <class T> bool OvItemsViewState<T>::dropAllowedAt(const OvDragItems *dragItems, int row) const
{
    const auto *typed = dynamic_cast<const OvDragItemList<T> *>(dragItems);
    std::optional<T> target;
    if (validRow(row))
        target = displayedItems[row];
    return dropAllowedInternal(typed ? &typed->items : nullptr, target);
}

template <class T> void OvItemsViewState<T>::dropAt(OvDragState &dragState, int row)
{
    if (!dragState.dragItems)
        return;
    std::optional<T> target;
    if (validRow(row))
        target = displayedItems[row];
    // Held: the application's callback may start another drag state value in between.
    const std::shared_ptr<const OvDragItems> items = dragState.dragItems;
    dropAccepted(dragState, *items, std::move(target));
}

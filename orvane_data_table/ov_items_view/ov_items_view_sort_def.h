#pragma once
// A sort key and its direction. Every column definition owns one (created with direction
// none); the header advances its direction and hands the same object to the view, so sort
// definitions are told apart by identity (the shared_ptr), not by content.
//
//   auto byName = std::make_shared<OvItemsViewSortDef<Item>>(
//       [](const Item &i) -> OvValue { return i->name; }, OvItemsViewSortDirections::asc);
//   view.addSortDefinition(byName);

#include "ov_items_view/ov_items_view_column_def_base.h"
#include "ov_items_view/ov_value.h"

#include <functional>
#include <utility>

template <class T> struct OvItemsViewSortDef : OvItemsViewSortDefBase
{
    OvItemsViewSortDef() = default;
    explicit OvItemsViewSortDef(std::function<OvValue(const T &)> key,
        OvItemsViewSortDirections dir = OvItemsViewSortDirections::none)
        : getSortValue(std::move(key))
    {
        direction = dir;
    }

    std::function<OvValue(const T &)> getSortValue; // the key; an empty function gives null keys
};

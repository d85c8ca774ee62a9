#pragma once
// Sort and filter definitions of an items view.
//
// A sort definition is a key and a direction. Every column definition owns one (created with
// direction none); the header advances its direction and hands the same object to the view, so
// sort definitions are told apart by identity (the shared_ptr), not by content.
//
//   auto byName = std::make_shared<OvItemsViewSortDef<Item>>(
//       [](const Item &i) -> OvValue { return i->name; }, OvItemsViewSortDirections::asc);
//   view.addSortDefinition(byName);
//   view.addFilter([](const Item &i) { return i->city.contains(u'b'); });   // a filter definition

#include "ov_items_view/ov_items_view_types.h"
#include "ov_items_view/ov_value.h"

#include <functional>
#include <utility>

class OvItemsViewColumnDefBase;

// The untyped part of a sort definition: its direction and its column. Held by shared_ptr; the
// view's sort list and a column's header hand the same object around.
struct OvItemsViewSortDefBase
{
    virtual ~OvItemsViewSortDefBase() = default;
    // asc or desc sort the rows by this key; none leaves it in the view's sort list without
    // effect. The header's sort button advances it none -> asc -> desc -> none.
    OvItemsViewSortDirections direction = OvItemsViewSortDirections::none;
    // The column this definition belongs to, while that column lives (a definition may outlive
    // its column in a view's sort list); null for a definition of the application's own.
    const OvItemsViewColumnDefBase *column = nullptr;
};

// A sort definition over items of type T: a key function and a direction;
// definitions are told apart by identity (the shared_ptr), not by content.
template <class T> struct OvItemsViewSortDef : OvItemsViewSortDefBase
{
    OvItemsViewSortDef() = default;
    // A definition sorting by `key` (compared by ovCompareValues()), in direction `dir`.
    explicit OvItemsViewSortDef(std::function<OvValue(const T &)> key,
        OvItemsViewSortDirections dir = OvItemsViewSortDirections::none)
        : getSortValue(std::move(key))
    {
        direction = dir;
    }

    std::function<OvValue(const T &)> getSortValue; // the key; an empty function gives null keys
};

// One application filter: an item is shown only when every filter of the view answers true.
template <class T> struct OvItemsViewFilterDef
{
    std::function<bool(const T &)> filter{}; // an empty function lets every item pass
};

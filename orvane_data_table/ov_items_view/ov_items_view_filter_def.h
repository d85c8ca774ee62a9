#pragma once
// One application filter: an item is shown only when every filter of the view answers true.
//
//   view.addFilter([](const Item &i) { return i->city.contains(u'b'); });

#include <functional>

template <class T> struct OvItemsViewFilterDef
{
    std::function<bool(const T &)> filter; // an empty function lets every item pass
};

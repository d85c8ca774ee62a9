#pragma once
// Item identity for the selection set.
//
// Items views are generic over any copyable item type T with `==`. The selection keeps its
// items in a hash set, so T also needs a hash that agrees with `==`:
//   - std::hash<T> when it exists: std::shared_ptr, raw pointers (identity), QString, numbers;
//   - otherwise qHash(const T &, size_t seed) (Qt's or your own next to T, found by ADL).
// Items are usually handles (std::shared_ptr<Item>): two handles to the same object are the
// same item, and edits through one are seen through all.
//
//   std::unordered_set<Item, OvItemHash<Item>> set;

#include <QHashFunctions>

#include <concepts>
#include <cstddef>
#include <functional>

// clang-format off
template <class T>
concept OvStdHashable = requires(const T &t) {
    { std::hash<T>{}(t) } -> std::convertible_to<std::size_t>;
};

template <class T>
concept OvQtHashable = requires(const T &t) {
    { qHash(t, std::size_t(0)) } -> std::convertible_to<std::size_t>;
};
// clang-format on

template <class T>
concept OvHashableItem = OvStdHashable<T> || OvQtHashable<T>;

template <class T> struct OvItemHash
{
    static_assert(OvHashableItem<T>,
        "items of a view need std::hash<T> or qHash(const T &, size_t) consistent with ==");

    std::size_t operator()(const T &item) const
    {
        if constexpr (OvStdHashable<T>)
            return std::hash<T>{}(item);
        else
            return static_cast<std::size_t>(qHash(item, std::size_t(0)));
    }
};

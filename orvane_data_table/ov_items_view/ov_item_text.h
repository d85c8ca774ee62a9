#pragma once
// ovItemText(item): the text form of an item, used by default display values, default edit
// values and sorting when a column gives no value function of its own.
//
//   struct Person { QString name; QString toString() const { return name; } };
//   ovItemText(std::make_shared<Person>(Person{"Ann"}));   // "Ann"
//
//   namespace shop { struct Sku { int code; }; QString ovToString(const Sku &s); }
//   ovItemText(shop::Sku{7});                               // shop::ovToString, found by ADL
//
// Resolution, first match wins:
//   1. QString, OvValue, QDateTime, bool and arithmetic types: their OvValue text form;
//   2. a type with a member `QString toString() const` (anything convertible to QString);
//   3. a raw or smart pointer (anything with `*p` and a boolean test): the text of the pointee,
//      "" for a null pointer;
//   4. a free function `ovToString(const T &)` found by argument-dependent lookup.
// A type matching none of these does not compile with a column that needs its text form.

#include "ov_items_view/ov_value.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

#include <concepts>
#include <cstddef>
#include <functional>
#include <type_traits>

namespace ov_detail {

// clang-format off
template <class T>
concept OvValueTextable = std::same_as<T, QString> || std::same_as<T, OvValue> || std::same_as<T, QDateTime>
    || std::is_arithmetic_v<T>;

template <class T>
concept HasToStringMember = requires(const T &t) {
    { t.toString() } -> std::convertible_to<QString>;
};

template <class T>
concept PointerLike = !std::is_array_v<T> && requires(const T &t) {
    *t;
    static_cast<bool>(t);
};

template <class T>
concept HasOvToString = requires(const T &t) {
    { ovToString(t) } -> std::convertible_to<QString>;
};
// clang-format on

template <class T> constexpr bool hasItemText();

// Whether T is pointer-like and its pointee has a text form (recursively).
template <class T> constexpr bool pointeeHasItemText()
{
    if constexpr (PointerLike<T>)
        return hasItemText<std::remove_cvref_t<decltype(*std::declval<const T &>())>>();
    else
        return false;
}

// Whether one of the four rules gives T a text form.
template <class T> constexpr bool hasItemText()
{
    return OvValueTextable<T> || HasToStringMember<T> || pointeeHasItemText<T>() || HasOvToString<T>;
}

} // namespace ov_detail

// Some text form exists for T (see the resolution order above).
template <class T>
concept OvHasItemText = ov_detail::hasItemText<std::remove_cvref_t<T>>();

// The text form of `item` by the first rule that matches (see the top of this header); a type
// that none matches fails to compile here with a message that says what to add.
template <class T> QString ovItemText(const T &item)
{
    using U = std::remove_cvref_t<T>;
    if constexpr (ov_detail::OvValueTextable<U>) {
        return OvValue(item).toText();
    } else if constexpr (ov_detail::HasToStringMember<U>) {
        return QString(item.toString());
    } else if constexpr (ov_detail::pointeeHasItemText<U>()) {
        return item ? ovItemText(*item) : QString();
    } else if constexpr (ov_detail::HasOvToString<U>) {
        return QString(ovToString(item));
    } else {
        static_assert(ov_detail::hasItemText<U>(),
            "ovItemText: give the item type a `QString toString() const` member or a free "
            "`QString ovToString(const T &)` next to it");
        return QString();
    }
}

// ---- item identity ----------------------------------------------------------------------------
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

// The hash of an item as the selection set uses it: std::hash<T> when there is one, else
// qHash(item, 0). A type with neither fails to compile with a message saying so.
template <class T> struct OvItemHash
{
    static_assert(OvHashableItem<T>,
        "items of a view need std::hash<T> or qHash(const T &, size_t) consistent with ==");

    // Equal items (==) must give equal hashes; the view relies on it.
    std::size_t operator()(const T &item) const
    {
        if constexpr (OvStdHashable<T>)
            return std::hash<T>{}(item);
        else
            return static_cast<std::size_t>(qHash(item, std::size_t(0)));
    }
};

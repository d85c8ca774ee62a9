#pragma once
// Internal to the items view, not part of the API.
//
// Sorting a row permutation by precomputed keys, the untyped half of OvItemsViewState<T>::
// sortItems. The typed state calls each active key function once per row, hands the values
// here, and this code orders the permutation with exactly the rules of ovCompareValues.
//
//   OvSortKeys::Builder builder(rowCount, /*descending*/ false);
//   for (row ...) builder.add(keyOf(row));
//   std::vector<OvSortKeys> keys;
//   keys.push_back(std::move(builder).finish());
//   OvSortKeys::sortPermutation(order, keys);   // order holds row numbers < rowCount
//
// Keys of one kind are stored in a compact form, so the comparisons of a large sort touch
// little memory: numbers and instants as order-preserving 64-bit integers, texts as the eight
// UTF-16 units that follow the prefix all texts share, with the full texts kept for ties.
// Columns that mix kinds fall back to ovCompareValues on the values themselves, which is a
// total order over every kind (empty values, numbers, date-times, texts). The sort is stable.

#include "ov_data_table_export.h"
#include "ov_items_view/ov_value.h"

#include <cstdint>
#include <vector>

class OV_DATA_TABLE_EXPORT OvSortKeys
{
    struct TextPrefix
    {
        std::uint64_t high; // units [common, common + 4), big-endian, zero-padded
        std::uint64_t low; // units [common + 4, common + 8)
    };

public:
    // Collects the keys of one sort definition, one per row in row order. Texts are stored
    // as they arrive with their cached units (re-cached in the rare case that a later text
    // shortens the shared prefix), so finish() needs no further pass over the text data.
    class OV_DATA_TABLE_EXPORT Builder
    {
    public:
        Builder(std::size_t rowCount, bool descending);
        void add(OvValue value);
        OvSortKeys finish() &&;

    private:
        void recache();
        void switchToValues();

        std::size_t m_rowCount;
        bool m_descending;
        bool m_textsOnly = true; // every key so far is null, bool or text
        std::vector<QString> m_texts; // their text forms (null and bool compare by them)
        std::vector<TextPrefix> m_prefixes; // their cached units after m_common
        qsizetype m_common = -1; // prefix shared by every text so far; -1: none yet
        std::vector<OvValue> m_values; // once a number or date-time arrived
        std::size_t m_integers = 0, m_doubles = 0, m_validDates = 0;
    };

    // All values at once (same result as a Builder fed in this order).
    OvSortKeys(std::vector<OvValue> values, bool descending);

    // < 0, 0, > 0 as row a sorts before, with or after row b under this key (direction applied).
    int compare(std::uint32_t a, std::uint32_t b) const;

    // Stable sort of `order` (row numbers < the key count) by the keys in priority order.
    static void sortPermutation(std::vector<std::uint32_t> &order, const std::vector<OvSortKeys> &keys);

private:
    enum class Mode { bits, texts, values };
    OvSortKeys() = default;
    int compareAsc(std::uint32_t a, std::uint32_t b) const;
    int compareTexts(std::uint32_t a, std::uint32_t b) const;
    static void sortOneKey(std::vector<std::uint32_t> &order, const OvSortKeys &key);

    Mode m_mode = Mode::values;
    bool m_descending = false;
    std::vector<std::uint64_t> m_bits; // integers, doubles or instants mapped to unsigned order
    std::vector<QString> m_texts; // texts: the text forms
    std::vector<TextPrefix> m_prefixes; // texts: the cached units after the common prefix
    qsizetype m_common = 0; // texts: length of the prefix shared by every text
    std::vector<OvValue> m_values; // the values of a key that mixes kinds
};

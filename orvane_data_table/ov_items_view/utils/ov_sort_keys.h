#pragma once
// Sorting a row permutation by precomputed keys, the untyped half of OvItemsViewState<T>::
// sortItems. The typed state calls each active key function once per row, hands the values
// here, and this code orders the permutation with exactly the rules of ovCompareValues.
//
//   std::vector<OvSortKeys> keys;
//   keys.emplace_back(std::move(valuesOfRows), /*descending*/ false);
//   OvSortKeys::sortPermutation(order, keys);   // order holds row numbers into the values
//
// Keys of one kind are stored in a compact form (integers, doubles, instants, texts with a
// cached 4-unit prefix), so the comparisons of a large sort touch little memory; columns that
// mix kinds fall back to ovCompareValues on the values themselves. The sort is stable, and
// safe for any key mix: a mixed column (numbers beside texts) need not be a strict weak
// order, and a stable merge sort stays within bounds whatever the comparison answers.

#include "ov_items_view/ov_value.h"

#include <cstdint>
#include <vector>

class OvSortKeys
{
public:
    OvSortKeys(std::vector<OvValue> values, bool descending);

    // < 0, 0, > 0 as row a sorts before, with or after row b under this key (direction applied).
    int compare(std::uint32_t a, std::uint32_t b) const;

    // Stable sort of `order` (row numbers < the key count) by the keys in priority order.
    static void sortPermutation(std::vector<std::uint32_t> &order, const std::vector<OvSortKeys> &keys);

private:
    enum class Mode { integers, doubles, numbers, dateTimes, texts, mixed };
    struct TextKey
    {
        std::uint64_t prefix; // first four UTF-16 units, big-endian, zero-padded
        const char16_t *data;
        qsizetype size;
    };

    int compareAsc(std::uint32_t a, std::uint32_t b) const;
    static int compareTextKeys(const TextKey &a, const TextKey &b);

    Mode m_mode = Mode::mixed;
    bool m_descending = false;
    std::vector<qint64> m_integers; // integers; also instants (ms) for dateTimes
    std::vector<double> m_doubles;
    std::vector<QString> m_texts; // keeps the text data of m_textKeys alive
    std::vector<TextKey> m_textKeys;
    std::vector<OvValue> m_values; // numbers (mixed int/double), invalid dates, mixed
};

/*
 * Turns one column of values into compact sort keys and orders row numbers by one or more such
 * keys. The constructor counts the kinds of the values and picks a single storage mode for the
 * whole column; the comparisons then read only the vector that belongs to that mode.
 * sortPermutation() runs a specialised loop for a single integer, date or text key, and otherwise
 * asks compare() key by key. Row numbers index the keys directly, so each key needs a value for
 * every row in the order.
 */
#include "ov_items_view/utils/ov_sort_keys.h"

#include <algorithm>

OvSortKeys::OvSortKeys(std::vector<OvValue> values, bool descending)
    : m_descending(descending)
{
    std::size_t integers = 0, doubles = 0, dates = 0, invalidDates = 0;
    for (const OvValue &v : values) {
        switch (v.kind()) {
        case OvValue::Kind::integer:
            ++integers;
            break;
        case OvValue::Kind::floating:
            ++doubles;
            break;
        case OvValue::Kind::dateTime:
            ++dates;
            invalidDates += v.toDateTime().isValid() ? 0 : 1;
            break;
        default:
            break;
        }
    }
    const std::size_t n = values.size();
    // A column takes a compact mode only if all its values qualify. An empty column lands here
    // too, as 0 equals 0, and stays empty.
    if (integers == n) {
        m_mode = Mode::integers;
        m_integers.reserve(n);
        for (const OvValue &v : values)
            m_integers.push_back(v.toInteger());
    } else if (doubles == n) {
        m_mode = Mode::doubles;
        m_doubles.reserve(n);
        for (const OvValue &v : values)
            m_doubles.push_back(v.toDouble());
    } else if (dates == n && invalidDates == 0) {
        // One invalid date is enough to send the whole column to mixed mode, because it has no
        // instant to store as milliseconds.
        m_mode = Mode::dateTimes;
        m_integers.reserve(n);
        for (const OvValue &v : values)
            m_integers.push_back(v.toDateTime().toMSecsSinceEpoch());
    } else if (integers + doubles == 0 && dates == 0) {
        // Null, bool and text keys all compare by their text forms.
        m_mode = Mode::texts;
        m_texts.reserve(n);
        // Each text key points into the character data of its string in m_texts, so the two
        // vectors stay index for index together and the strings must not be modified afterwards.
        m_textKeys.reserve(n);
        for (const OvValue &v : values) {
            m_texts.push_back(v.toText());
            const QString &t = m_texts.back();
            std::uint64_t prefix = 0;
            // Packs the first unit highest, so comparing two integers compares the units from left
            // to right. "ab" becomes 0x0061006200000000, which is below "b" with
            // 0x0062000000000000.
            for (qsizetype i = 0; i < 4; ++i)
                prefix = (prefix << 16) | (i < t.size() ? std::uint64_t(t.utf16()[i]) : 0u);
            m_textKeys.push_back({prefix, reinterpret_cast<const char16_t *>(t.utf16()), t.size()});
        }
    } else {
        m_mode = integers + doubles == n ? Mode::numbers : Mode::mixed;
        m_values = std::move(values);
    }
}

int OvSortKeys::compareTextKeys(const TextKey &a, const TextKey &b)
{
    // Equal prefixes decide nothing (a shorter text is padded with zeros); the full texts do.
    if (a.prefix != b.prefix)
        return a.prefix < b.prefix ? -1 : 1;
    return ovCompareTexts(QStringView(a.data, a.size), QStringView(b.data, b.size));
}

int OvSortKeys::compareAsc(std::uint32_t a, std::uint32_t b) const
{
    switch (m_mode) {
    case Mode::integers:
    case Mode::dateTimes: {
        const qint64 x = m_integers[a], y = m_integers[b];
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case Mode::doubles:
        return ovCompareNumbers(m_doubles[a], m_doubles[b]);
    case Mode::texts:
        return compareTextKeys(m_textKeys[a], m_textKeys[b]);
    case Mode::numbers:
    case Mode::mixed:
        return ovCompareValues(m_values[a], m_values[b]);
    }
    return 0;
}

// For keys that compare equal both directions give 0, so such rows keep their earlier order in a
// descending sort as well.
int OvSortKeys::compare(std::uint32_t a, std::uint32_t b) const
{
    // Descending swaps the two keys (not the sign): exact for every comparison rule.
    return m_descending ? compareAsc(b, a) : compareAsc(a, b);
}

namespace {

template <class Less> void stableSort(std::vector<std::uint32_t> &order, Less less)
{
    std::stable_sort(order.begin(), order.end(), less);
}

template <class Cmp> void sortOneKey(std::vector<std::uint32_t> &order, bool descending, Cmp cmp)
{
    // The direction is chosen once, outside the comparisons. Reversing the sorted result instead
    // would also reverse rows with equal keys.
    if (descending)
        stableSort(order, [&](std::uint32_t a, std::uint32_t b) { return cmp(b, a) < 0; });
    else
        stableSort(order, [&](std::uint32_t a, std::uint32_t b) { return cmp(a, b) < 0; });
}

} // namespace

void OvSortKeys::sortPermutation(std::vector<std::uint32_t> &order, const std::vector<OvSortKeys> &keys)
{
    // No keys means no sorting, and the given order stays as it is.
    if (keys.empty() || order.size() < 2)
        return;
    if (keys.size() == 1) {
        // One key: a comparison specialised to its storage, without the per-call dispatch.
        const OvSortKeys &k = keys.front();
        switch (k.m_mode) {
        case Mode::integers:
        case Mode::dateTimes: {
            const qint64 *v = k.m_integers.data();
            sortOneKey(order, k.m_descending,
                [v](std::uint32_t a, std::uint32_t b) { return v[a] < v[b] ? -1 : (v[a] > v[b] ? 1 : 0); });
            return;
        }
        case Mode::texts: {
            const TextKey *v = k.m_textKeys.data();
            sortOneKey(order, k.m_descending,
                [v](std::uint32_t a, std::uint32_t b) { return compareTextKeys(v[a], v[b]); });
            return;
        }
        // Doubles, numbers and mixed values have no specialised loop and go on to the general sort
        // below.
        default:
            break;
        }
    }
    // The first key that tells two rows apart decides. For rows (1, 5) and (1, 3) the first key
    // gives 0 and the second puts the 3 first when ascending. If all keys are equal the answer is
    // false, and the stable sort leaves the rows in their order.
    stableSort(order, [&keys](std::uint32_t a, std::uint32_t b) {
        for (const OvSortKeys &k : keys) {
            const int c = k.compare(a, b);
            if (c != 0)
                return c < 0;
        }
        return false;
    });
}

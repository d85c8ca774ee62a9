/*
 * Turns one sort key per row into a form that is cheap to compare and orders row numbers by it. A
 * Builder takes the keys in row order and holds them as texts until a number or date-time arrives,
 * then as plain values. Its finish() settles on one of three modes: 64-bit integers, texts with
 * cached units, or the values themselves. sortPermutation() then reorders the row numbers, which
 * index straight into the stored keys, so each key object needs an entry for every row in the
 * order.
 */
#include "ov_items_view/private/pipeline/ov_sort_keys.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr std::uint64_t kSignBit = std::uint64_t(1) << 63;

// Flipping the sign bit moves the signed range onto the unsigned one in the same order: the
// smallest qint64 becomes 0, -1 becomes 0x7FFFFFFFFFFFFFFF and 0 becomes 0x8000000000000000.
std::uint64_t integerBits(qint64 v)
{
    return std::uint64_t(v) ^ kSignBit;
}

// An unsigned key whose order is that of ovCompareNumbers: -0 equals 0, NaN after everything.
std::uint64_t doubleBits(double d)
{
    if (std::isnan(d))
        return ~std::uint64_t(0);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(d == 0 ? 0.0 : d);
    // Positive numbers get the top bit, which puts them above the negatives; negatives are
    // inverted because their raw bits grow with magnitude. So -2 < -1 < 1 holds for the keys too,
    // and +infinity, 0xFFF0000000000000, stays below the all-ones NaN key.
    return (bits & kSignBit) ? ~bits : bits | kSignBit;
}

// The first unit lands in the top 16 bits, so comparing two packed integers compares the units
// from left to right. Units past the end read as 0, also when `from` itself lies beyond the text:
// "ab" from 0 gives 0x0061006200000000.
std::uint64_t packUnits(QStringView t, qsizetype from)
{
    std::uint64_t packed = 0;
    const qsizetype n = t.size();
    const char16_t *units = t.utf16();
    for (qsizetype i = from; i < from + 4; ++i)
        packed = (packed << 16) | (i < n ? std::uint64_t(units[i]) : 0u);
    return packed;
}

// Length of the prefix `a` and `b` share, at most `limit`.
qsizetype commonPrefixLength(QStringView a, QStringView b, qsizetype limit)
{
    const qsizetype n = std::min({limit, a.size(), b.size()});
    const char16_t *pa = a.utf16();
    const char16_t *pb = b.utf16();
    qsizetype i = 0;
    while (i + 4 <= n && std::memcmp(pa + i, pb + i, 8) == 0)
        i += 4;
    // Finds the exact end inside the block of four that differed, or among the last one to three
    // units.
    while (i < n && pa[i] == pb[i])
        ++i;
    return i;
}

} // namespace

OvSortKeys::Builder::Builder(std::size_t rowCount, bool descending)
    : m_rowCount(rowCount)
    , m_descending(descending)
{
    m_texts.reserve(rowCount);
    m_prefixes.reserve(rowCount);
}

// Needed whenever m_common shrinks, since the cached units start right after it. Both vectors must
// have equal length here, so add() calls this before it appends the new key.
void OvSortKeys::Builder::recache()
{
    for (std::size_t i = 0; i < m_texts.size(); ++i)
        m_prefixes[i] = {packUnits(m_texts[i], m_common), packUnits(m_texts[i], m_common + 4)};
}

// Null and bool keys added earlier go over as the texts they were turned into. Nothing moved here
// is in the three counters, so a key that began with texts cannot end up in Mode::bits.
void OvSortKeys::Builder::switchToValues()
{
    m_textsOnly = false;
    m_values.reserve(m_rowCount);
    for (QString &t : m_texts)
        m_values.emplace_back(std::move(t));
    m_texts = {};
    m_prefixes = {};
}

void OvSortKeys::Builder::add(OvValue value)
{
    const OvValue::Kind kind = value.kind();
    const bool textual
        = kind == OvValue::Kind::null || kind == OvValue::Kind::boolean || kind == OvValue::Kind::text;
    if (m_textsOnly && textual) {
        // Null and bool keys only ever compare by their text forms, so they are kept as such.
        QString text = std::move(value).toText();
        if (m_common < 0) {
            m_common = text.size();
        } else if (m_common > 0) {
            // Comparing with the first text is enough, as the earlier ones all share its first
            // m_common units. After "item10" m_common is 6; "item12" lowers it to 5, and the
            // cached units then start at "0" and "2".
            const qsizetype common = commonPrefixLength(m_texts.front(), text, m_common);
            if (common < m_common) {
                m_common = common;
                recache(); // in practice only for the first few keys
            }
        }
        m_prefixes.push_back({packUnits(text, m_common), packUnits(text, m_common + 4)});
        m_texts.push_back(std::move(text));
        return;
    }
    if (m_textsOnly)
        switchToValues();
    // An invalid date-time is counted nowhere, which sends the whole key to Mode::values and
    // leaves its place to ovCompareValues.
    if (kind == OvValue::Kind::integer)
        ++m_integers;
    else if (kind == OvValue::Kind::floating)
        ++m_doubles;
    else if (kind == OvValue::Kind::dateTime && value.toDateTime().isValid())
        ++m_validDates;
    m_values.push_back(std::move(value));
}

OvSortKeys OvSortKeys::Builder::finish() &&
{
    OvSortKeys keys;
    keys.m_descending = m_descending;
    if (m_textsOnly) {
        keys.m_mode = Mode::texts;
        // With no keys at all m_common is still -1, which must not reach the comparisons as a
        // length.
        keys.m_common = std::max<qsizetype>(m_common, 0);
        keys.m_texts = std::move(m_texts);
        keys.m_prefixes = std::move(m_prefixes);
        return keys;
    }
    const std::size_t n = m_values.size();
    // n is at least 1 here, because leaving text storage is followed by a push, so at most one
    // counter can equal it. Integers mixed with doubles, such as 1 and 2.5, give counts 1 and 1
    // against n = 2 and stay values.
    if (m_integers == n || m_doubles == n || m_validDates == n) {
        keys.m_mode = Mode::bits;
        keys.m_bits.reserve(n);
        for (const OvValue &v : m_values) {
            if (m_integers == n)
                keys.m_bits.push_back(integerBits(v.toInteger()));
            else if (m_doubles == n)
                keys.m_bits.push_back(doubleBits(v.toDouble()));
            else
                keys.m_bits.push_back(integerBits(v.toDateTime().toMSecsSinceEpoch()));
        }
    } else {
        keys.m_mode = Mode::values;
        keys.m_values = std::move(m_values);
    }
    return keys;
}

OvSortKeys::OvSortKeys(std::vector<OvValue> values, bool descending)
{
    Builder builder(values.size(), descending);
    for (OvValue &v : values)
        builder.add(std::move(v));
    *this = std::move(builder).finish();
}

// Reads the full texts only when all eight cached units tie. mid(m_common) stays in range because
// no text is shorter than the common prefix.
int OvSortKeys::compareTexts(std::uint32_t a, std::uint32_t b) const
{
    const TextPrefix &x = m_prefixes[a];
    const TextPrefix &y = m_prefixes[b];
    if (x.high != y.high)
        return x.high < y.high ? -1 : 1;
    if (x.low != y.low)
        return x.low < y.low ? -1 : 1;
    // Equal cached units (a shorter text is padded with zeros, which a real U+0000 also
    // matches): the texts after the common prefix decide.
    return ovCompareTexts(QStringView(m_texts[a]).mid(m_common), QStringView(m_texts[b]).mid(m_common));
}

int OvSortKeys::compareAsc(std::uint32_t a, std::uint32_t b) const
{
    switch (m_mode) {
    case Mode::bits:
        // Compared rather than subtracted: a 64-bit unsigned difference would not fit the int
        // result.
        return m_bits[a] < m_bits[b] ? -1 : (m_bits[a] > m_bits[b] ? 1 : 0);
    case Mode::texts:
        return compareTexts(a, b);
    case Mode::values:
        return ovCompareValues(m_values[a], m_values[b]);
    }
    return 0;
}

int OvSortKeys::compare(std::uint32_t a, std::uint32_t b) const
{
    // Descending swaps the two keys (not the sign): exact for every comparison rule.
    return m_descending ? compareAsc(b, a) : compareAsc(a, b);
}

namespace {

// Sorts entries (key and row) instead of rows: the merge passes then read and write memory in
// sequence rather than looking keys up at random. `make(row)` builds an entry, `cmp(a, b)`
// compares two entries three-way, `rowOf(e)` gives an entry's row back.
template <class Entry, class Make, class Cmp>
void sortEntries(std::vector<std::uint32_t> &order, bool descending, Make make, Cmp cmp)
{
    std::vector<Entry> entries;
    entries.reserve(order.size());
    for (std::uint32_t row : order)
        entries.push_back(make(row));
    // Swapping the arguments keeps ties in their incoming order, which reversing an ascending
    // result would not: for keys 5, 7, 5 in rows 0, 1, 2 this gives 1, 0, 2 and not 1, 2, 0.
    if (descending)
        std::stable_sort(
            entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) { return cmp(b, a) < 0; });
    else
        std::stable_sort(
            entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) { return cmp(a, b) < 0; });
    for (std::size_t i = 0; i < entries.size(); ++i)
        order[i] = entries[i].row;
}

struct BitsEntry
{
    std::uint64_t key;
    std::uint32_t row;
};

// The first six cached units and the row in 16 bytes: they decide almost every comparison.
struct TextEntry
{
    std::uint64_t high;
    std::uint32_t next;
    std::uint32_t row;
};

} // namespace

void OvSortKeys::sortOneKey(std::vector<std::uint32_t> &order, const OvSortKeys &key)
{
    switch (key.m_mode) {
    case Mode::bits:
        sortEntries<BitsEntry>(
            order, key.m_descending,
            [&key](std::uint32_t row) {
                return BitsEntry{key.m_bits[row], row};
            },
            [](const BitsEntry &x, const BitsEntry &y) {
                return x.key < y.key ? -1 : (x.key > y.key ? 1 : 0);
            });
        return;
    case Mode::texts:
        sortEntries<TextEntry>(
            order, key.m_descending,
            [&key](std::uint32_t row) {
                const TextPrefix &p = key.m_prefixes[row];
                // The upper half of `low` holds units five and six after the common prefix; the
                // last two are left out to keep the entry at 16 bytes.
                return TextEntry{p.high, std::uint32_t(p.low >> 32), row};
            },
            [&key](const TextEntry &x, const TextEntry &y) {
                if (x.high != y.high)
                    return x.high < y.high ? -1 : 1;
                if (x.next != y.next)
                    return x.next < y.next ? -1 : 1;
                // Six equal units: compareTexts() goes on to the remaining two cached ones and
                // then to the texts.
                return key.compareTexts(x.row, y.row);
            });
        return;
    case Mode::values:
        break;
    }
    const bool descending = key.m_descending;
    std::stable_sort(order.begin(), order.end(), [&key, descending](std::uint32_t a, std::uint32_t b) {
        return (descending ? key.compareAsc(b, a) : key.compareAsc(a, b)) < 0;
    });
}

void OvSortKeys::sortPermutation(std::vector<std::uint32_t> &order, const std::vector<OvSortKeys> &keys)
{
    if (keys.empty() || order.size() < 2)
        return;
    if (keys.size() == 1) {
        sortOneKey(order, keys.front());
        return;
    }
    // The keys are asked in priority order and the first that tells the rows apart decides. Rows
    // equal under all keys return false both ways, so the stable sort leaves them in their
    // incoming order.
    std::stable_sort(order.begin(), order.end(), [&keys](std::uint32_t a, std::uint32_t b) {
        for (const OvSortKeys &k : keys) {
            const int c = k.compare(a, b);
            if (c != 0)
                return c < 0;
        }
        return false;
    });
}

/*
 * Keeps keys in a vector in insertion order and finds them through a linear-probing table that
 * stores slot + 1, with 0 for an empty entry. Only present keys have a table entry, while erased
 * ones leave a hole in the vector until it is trimmed or compacted. Whatever moves a key to
 * another slot must therefore refill the table.
 */
#include "ov_items_view/private/selection/ov_key_set.h"

#include <algorithm>
#include <bit>

void OvKeySet::reserve(std::size_t n)
{
    m_keys.reserve(n);
    m_live.reserve(n);
    // Room for n keys at half load, rounded up to the power of two that the masks need: n = 100
    // gives 256 entries.
    if (m_table.size() < 2 * n)
        resizeTable(std::bit_ceil(2 * n));
}

bool OvKeySet::insert(OvRowKey key)
{
    const std::uint32_t hash = hashOf(key);
    if (!m_table.empty() && findEntry(key, hash) != kNone)
        return false;
    // The ninth key in a table of 16 gives 18 > 16 and doubles it. The half left empty is what
    // ends every probe.
    if (2 * (m_count + 1) > m_table.size())
        resizeTable(std::max<std::size_t>(16, 2 * m_table.size()));
    const std::size_t slot = m_keys.size();
    m_keys.push_back(key);
    m_live.push_back(1);
    place(hash, slot);
    ++m_count;
    return true;
}

bool OvKeySet::erase(OvRowKey key)
{
    if (m_table.empty())
        return false;
    const std::size_t at = findEntry(key, hashOf(key));
    if (at == kNone)
        return false;
    const std::size_t slot = m_table[at] - 1;
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    const std::size_t mask = m_table.size() - 1;
    std::size_t hole = at;
    for (std::size_t j = (at + 1) & mask; m_table[j]; j = (j + 1) & mask) {
        const std::size_t home = homeOf(hashOf(m_keys[m_table[j] - 1]));
        // An entry may move back only if its home is not after the hole. With mask 15, hole 15 and
        // j = 1, home 14 gives 3 >= 2 and moves; home 0 gives 1 >= 2 and stays.
        if (((j - home) & mask) >= ((j - hole) & mask)) {
            m_table[hole] = m_table[j];
            hole = j;
        }
    }
    m_table[hole] = 0;
    m_live[slot] = 0;
    ++m_holes;
    --m_count;
    while (!m_live.empty() && !m_live.back()) { // the last key stays the anchor
        m_keys.pop_back();
        m_live.pop_back();
        --m_holes;
    }
    if (m_holes > 64 && m_holes > m_count)
        compact();
    return true;
}

void OvKeySet::clear()
{
    if (m_count < m_table.size() / 16) {
        // A table much larger than the keys is emptied entry by entry.
        const std::size_t mask = m_table.size() - 1;
        for (std::size_t slot = 0; slot < m_keys.size(); ++slot) {
            if (!m_live[slot])
                continue;
            std::size_t i = homeOf(hashOf(m_keys[slot]));
            // Searches for the slot number and runs past empty entries, since this loop has
            // already zeroed some that findEntry() would stop at.
            while (m_table[i] != slot + 1)
                i = (i + 1) & mask;
            m_table[i] = 0;
        }
    } else {
        std::fill(m_table.begin(), m_table.end(), 0u);
    }
    m_keys.clear();
    m_live.clear();
    m_count = 0;
    m_holes = 0;
}

void OvKeySet::place(std::uint32_t hash, std::size_t slot) const
{
    const std::size_t mask = m_table.size() - 1;
    std::size_t i = homeOf(hash);
    while (m_table[i])
        i = (i + 1) & mask;
    m_table[i] = std::uint32_t(slot + 1);
}

void OvKeySet::resizeTable(std::size_t capacity) const
{
    std::vector<std::uint32_t> old = std::move(m_table);
    m_table.assign(capacity, 0);
    // homeOf() takes the top bits of the hash: 16 entries give a shift of 28, leaving four bits.
    // Must be set before place() runs.
    m_shift = 32 - std::countr_zero(capacity);
    for (std::uint32_t e : old) {
        if (e)
            place(hashOf(m_keys[e - 1]), e - 1);
    }
}

void OvKeySet::compact() const
{
    if (!m_holes)
        return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < m_keys.size(); ++r) {
        if (!m_live[r])
            continue;
        m_keys[w++] = m_keys[r];
    }
    m_keys.erase(m_keys.begin() + std::ptrdiff_t(w), m_keys.end());
    m_live.assign(w, 1);
    m_holes = 0;
    std::fill(m_table.begin(), m_table.end(), 0u);
    for (std::size_t slot = 0; slot < w; ++slot)
        place(hashOf(m_keys[slot]), slot);
}

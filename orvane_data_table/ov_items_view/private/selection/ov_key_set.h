#pragma once
// Internal to the items view, not part of the API.
//
// OvKeySet: the selection's container, a set of row keys that remembers the order they were
// added in. Membership, insertion and removal are O(1) expected, so ticking one box of a large
// selection touches neither the rows nor the rest of the selection. The keys sit in one vector
// in insertion order (a removed key leaves a hole until the holes outnumber the keys or the
// order is read) and an open-addressing table of slot numbers finds them: no allocation per
// key, 8 + 1 bytes per key plus 8 to 16 bytes of table.

#include "ov_data_table_export.h"
#include "ov_items_view/ov_row_source.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class OV_DATA_TABLE_EXPORT OvKeySet
{
public:
    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    bool contains(OvRowKey key) const { return !m_table.empty() && findEntry(key, hashOf(key)) != kNone; }

    void reserve(std::size_t n);
    // Appends `key` when it is absent; true when it was added.
    bool insert(OvRowKey key);
    // Removes `key` when present; true when it was there.
    bool erase(OvRowKey key);
    // Keeps the buffers: fresh pages cost more than the work of a select-all.
    void clear();
    // The key added last that is still present; null when empty.
    const OvRowKey *last() const { return m_count ? &m_keys.back() : nullptr; }
    // The keys in the order they were added.
    const std::vector<OvRowKey> &ordered() const
    {
        compact();
        return m_keys;
    }

private:
    static constexpr std::size_t kNone = ~std::size_t(0);

    // Keys are often addresses: the multiply spreads them over the top bits.
    static std::uint32_t hashOf(OvRowKey key) { return std::uint32_t((key * 0x9E3779B97F4A7C15ull) >> 32); }
    std::size_t homeOf(std::uint32_t hash) const { return m_shift >= 32 ? 0 : std::size_t(hash >> m_shift); }
    std::size_t findEntry(OvRowKey key, std::uint32_t hash) const
    {
        const std::size_t mask = m_table.size() - 1;
        for (std::size_t i = homeOf(hash);; i = (i + 1) & mask) {
            const std::uint32_t e = m_table[i];
            if (!e)
                return kNone;
            if (m_keys[e - 1] == key)
                return i;
        }
    }
    void place(std::uint32_t hash, std::size_t slot) const;
    void resizeTable(std::size_t capacity) const;
    // Closes the holes; the slots move, so the table is filled anew.
    void compact() const;

    // Mutable: reading the order closes the holes, which changes no observable content.
    mutable std::vector<OvRowKey> m_keys; // in insertion order; holes where keys were removed
    mutable std::vector<std::uint8_t> m_live; // 1 where m_keys holds a present key
    // Slot in m_keys + 1 per entry, 0 = empty. Power-of-two size, at most half full; or empty.
    mutable std::vector<std::uint32_t> m_table;
    mutable int m_shift = 32; // 32 - log2(table size)
    std::size_t m_count = 0;
    mutable std::size_t m_holes = 0;
};

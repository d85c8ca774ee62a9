// OvRowKeyIndex (declared in ov_items_view.h): source rows by key in an open-addressed table of
// row numbers. A slot holds row + 1 (0: empty); the key of a slot's row is read back from the
// source, so the table costs 4 bytes a slot (two slots a row at most) and cannot disagree with
// the list it was built from. Rows of one key (an item that stands in the list twice, or keys
// of equal hashes) lie in one probe run.
#include "ov_items_view/ov_items_view.h"

#include <algorithm>
#include <bit>

namespace {
// Fibonacci hashing: addresses share their low bits (alignment), the product's high bits do not.
std::size_t slotOf(OvRowKey key, int shift)
{
    return std::size_t((key * 0x9E3779B97F4A7C15ull) >> shift);
}
} // namespace

OvRowKeyIndex::OvRowKeyIndex() = default;
OvRowKeyIndex::~OvRowKeyIndex() = default;

void OvRowKeyIndex::build(const OvRowSource &source, const void *list) const
{
    const int count = std::max(source.rowCount(), 0);
    const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(16, std::size_t(count) * 2));
    m_shift = 64 - std::countr_zero(capacity);
    m_slots.assign(capacity, 0);
    const std::size_t mask = capacity - 1;
    for (int row = 0; row < count; ++row) {
        std::size_t s = slotOf(source.rowKey(row), m_shift);
        while (m_slots[s] != 0)
            s = (s + 1) & mask;
        m_slots[s] = std::uint32_t(row) + 1;
    }
    m_list = list;
    m_count = count;
    m_valid = true;
}

std::vector<int> OvRowKeyIndex::rowsOfKey(const OvRowSource &source, const void *list, OvRowKey key) const
{
    // A list replaced or resized behind the view's back is caught here too; a change in place
    // is announced (invalidate) by whoever makes it.
    if (!m_valid || m_list != list || m_count != source.rowCount())
        build(source, list);
    std::vector<int> rows;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t s = slotOf(key, m_shift); m_slots[s] != 0; s = (s + 1) & mask) {
        const int row = int(m_slots[s] - 1);
        if (source.rowKey(row) == key)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::size_t OvRowKeyIndex::memoryBytes() const
{
    return m_slots.capacity() * sizeof(std::uint32_t);
}

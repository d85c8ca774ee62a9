#pragma once
// Internal to the items view, not part of the API.
//
// OvDisplayedItems<T>: the rows an items view shows, as a read-only view over the filtered
// items and a sort permutation (empty = source order). Row r of the grid shows items[r].
//
//   const auto &rows = state.displayedItems;
//   for (const Item &item : rows) ...
//   qsizetype row = rows.indexOf(item);      // -1 when the item is not displayed
//
// Keeping the permutation instead of a second list of items costs 4 bytes per row and no
// reference counting when a sort reorders a million shared pointers.

#include <QtGlobal>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

template <class T> class OvDisplayedItems
{
public:
    OvDisplayedItems(const std::vector<T> &filtered, const std::vector<std::uint32_t> &order)
        : m_filtered(&filtered)
        , m_order(&order)
    {
    }

    std::size_t size() const { return m_filtered->size(); }
    bool empty() const { return m_filtered->empty(); }
    // Row `row` (0 <= row < size()).
    const T &operator[](std::size_t row) const
    {
        return m_order->empty() ? (*m_filtered)[row] : (*m_filtered)[(*m_order)[row]];
    }

    // Row of the first occurrence of `item`, -1 when it is not displayed. Two tight linear
    // scans (items by ==, then the permutation), about a millisecond per million rows, which
    // jump-to and range selection can afford once per call.
    qsizetype indexOf(const T &item) const
    {
        const std::vector<T> &f = *m_filtered;
        if (m_order->empty()) {
            for (std::size_t i = 0; i < f.size(); ++i) {
                if (f[i] == item)
                    return qsizetype(i);
            }
            return -1;
        }
        // The first occurrence in display order: the smallest row among equal items.
        qsizetype best = -1;
        for (std::size_t i = 0; i < f.size(); ++i) {
            if (!(f[i] == item))
                continue;
            const std::vector<std::uint32_t> &o = *m_order;
            for (std::size_t r = 0; r < o.size(); ++r) {
                if (o[r] == i) {
                    if (best < 0 || qsizetype(r) < best)
                        best = qsizetype(r);
                    break;
                }
            }
        }
        return best;
    }
    bool contains(const T &item) const { return indexOf(item) >= 0; }

    std::vector<T> toVector() const { return std::vector<T>(begin(), end()); }

    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T *;
        using reference = const T &;

        const_iterator() = default;
        const_iterator(const OvDisplayedItems *items, std::size_t row)
            : m_items(items)
            , m_row(row)
        {
        }
        reference operator*() const { return (*m_items)[m_row]; }
        pointer operator->() const { return &(*m_items)[m_row]; }
        reference operator[](difference_type n) const { return (*m_items)[m_row + n]; }
        const_iterator &operator++()
        {
            ++m_row;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator t = *this;
            ++m_row;
            return t;
        }
        const_iterator &operator--()
        {
            --m_row;
            return *this;
        }
        const_iterator operator--(int)
        {
            const_iterator t = *this;
            --m_row;
            return t;
        }
        const_iterator &operator+=(difference_type n)
        {
            m_row += n;
            return *this;
        }
        const_iterator &operator-=(difference_type n)
        {
            m_row -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const const_iterator &a, const const_iterator &b)
        {
            return difference_type(a.m_row) - difference_type(b.m_row);
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b)
        {
            return a.m_row == b.m_row;
        }
        friend auto operator<=>(const const_iterator &a, const const_iterator &b)
        {
            return a.m_row <=> b.m_row;
        }

    private:
        const OvDisplayedItems *m_items = nullptr;
        std::size_t m_row = 0;
    };

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

private:
    const std::vector<T> *m_filtered;
    const std::vector<std::uint32_t> *m_order;
};

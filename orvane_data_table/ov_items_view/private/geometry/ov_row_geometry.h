#pragma once
// Internal to the items view, not part of the API.
//
// Row tops and column lefts of the grid, each owned by one plain class: it alone fills and
// invalidates its cache. Everyone else asks it for a top, a height or a range.
//
//   OvRowGeometry rows(source);        // source answers the row count and heights
//   rows.invalidate();                 // the displayed list was rebuilt or reordered
//   rows.splice(at, removed, inserted);// rows were replaced in place (expand, collapse)
//   rows.moveRow(from, to);            // one row re-placed (an edit under a sort)
//   double y = rows.top(r);            // refills lazily, one height call per row
//
// Uniform heights need no cache at all (top = r * h). Per-item heights keep prefix sums with
// one extra entry for the total, so bottom(r) == top(r + 1) for every row.

#include "ov_data_table_export.h"

#include <cstddef>
#include <vector>

// What the row geometry reads: the number of rows and their heights, already sanitised.
class OV_DATA_TABLE_EXPORT OvRowHeightSource
{
public:
    virtual ~OvRowHeightSource() = default;
    virtual int rowCount() const = 0;
    // Every row has the same height (the settings' fixed height): no cache is needed.
    virtual bool hasUniformRowHeight() const = 0;
    virtual double uniformRowHeight() const = 0;
    // Height of one row (per-item mode).
    virtual double rowHeightAt(int row) const = 0;
    // Appends the tops of rows [from, to) starting at `top`, and returns the top after the last
    // one. One height call per row; the typed data state overrides it with a tight loop.
    virtual double appendRowTops(std::vector<double> &tops, int from, int to, double top) const;
};

class OV_DATA_TABLE_EXPORT OvRowGeometry
{
public:
    // The height used when a height is not a positive finite number and no usable fallback is
    // given either.
    static constexpr double kDefaultRowHeight = 35;

    // `height` when it is a positive finite number, else `fallback` checked the same way, else
    // kDefaultRowHeight. The one sanitiser of row heights: it keeps all walks finite and monotonic.
    static double sanitize(double height, double fallback = kDefaultRowHeight);

    explicit OvRowGeometry(const OvRowHeightSource &source)
        : m_source(source)
    {
    }

    // The rows were rebuilt or reordered: the cache refills at the next question.
    void invalidate() { m_dirty = true; }
    bool isDirty() const { return m_dirty; }
    // Rows [at, at + removed) were replaced by `inserted` rows. With a valid cache only the
    // tops from `at` on are recomputed; otherwise this is invalidate().
    void splice(int at, int removed, int inserted);
    // The row at `from` now stands at `to` (the rows between moved up or down by one) and may
    // have a new height: only that row's height is read, the rows between shift by a height and
    // the rows past both move by the height difference. Otherwise (no valid cache) invalidate().
    void moveRow(int from, int to);

    int rowCount() const { return m_source.rowCount(); }
    bool isUniform() const { return m_source.hasUniformRowHeight(); }
    double top(int row) const;
    double height(int row) const;
    double bottom(int row) const { return top(row) + height(row); }
    double totalHeight() const;

    // First row whose bottom reaches v, searched from `start` (the previous first row): when that
    // row's bottom is at or below v the search goes backwards and keeps a row whose bottom is
    // exactly at v; otherwise it goes forwards and skips such a row. Binary search, with exactly
    // the result of the row-by-row walk.
    int findFirstVisible(int start, double v) const;
    // First row from `first` whose top lies strictly beyond `end`; the last row when none does.
    int findLastVisible(int first, double end) const;

    // Bytes held by the cache.
    std::size_t memoryBytes() const { return m_tops.capacity() * sizeof(double); }

private:
    void ensure() const;

    const OvRowHeightSource &m_source;
    mutable std::vector<double> m_tops; // rowCount + 1 entries when filled (last = total)
    mutable bool m_dirty = true;
};

// Column widths as the column geometry reads them.
class OvColumnWidthSource
{
public:
    virtual ~OvColumnWidthSource() = default;
    virtual int columnCount() const = 0;
    virtual double columnWidthAt(int col) const = 0;
};

class OV_DATA_TABLE_EXPORT OvColumnGeometry
{
public:
    explicit OvColumnGeometry(const OvColumnWidthSource &source)
        : m_source(source)
    {
    }

    // A width or the order of the columns changed.
    void invalidate() { m_dirty = true; }
    bool isDirty() const { return m_dirty; }

    int columnCount() const { return m_source.columnCount(); }
    double left(int col) const;
    double width(int col) const { return m_source.columnWidthAt(col); }
    double right(int col) const { return left(col) + width(col); }
    double totalWidth() const;
    // Same rules as the row search, over columns (a plain walk: columns are few).
    int findFirstVisible(int start, double h) const;
    int findLastVisible(int first, double end) const;
    // The column under content x, or -1.
    int columnAt(double x) const;

private:
    void ensure() const;

    const OvColumnWidthSource &m_source;
    mutable std::vector<double> m_lefts; // columnCount + 1 entries when filled
    mutable bool m_dirty = true;
};

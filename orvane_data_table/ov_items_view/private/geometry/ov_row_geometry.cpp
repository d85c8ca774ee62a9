#include "ov_items_view/private/geometry/ov_row_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

double OvRowHeightSource::appendRowTops(std::vector<double> &tops, int from, int to, double top) const
{
    for (int r = from; r < to; ++r) {
        tops.push_back(top);
        top += rowHeightAt(r);
    }
    return top;
}

double OvRowGeometry::sanitize(double height, double fallback)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    if (height > 0 && height < inf)
        return height;
    if (fallback > 0 && fallback < inf)
        return fallback;
    return kDefaultRowHeight;
}

void OvRowGeometry::ensure() const
{
    // The application may set or clear getRowHeight between two builds: a cache made in the
    // other mode does not apply.
    if (!m_dirty && (isUniform() || m_tops.size() == std::size_t(rowCount()) + 1))
        return;
    m_dirty = false;
    if (isUniform()) {
        // Uniform rows are index arithmetic: give the memory of a former per-item list back.
        std::vector<double>().swap(m_tops);
        return;
    }
    const int n = rowCount();
    m_tops.clear(); // keeps the buffer: no fresh pages for a million rows on every refresh
    m_tops.reserve(std::size_t(n) + 1);
    const double total = m_source.appendRowTops(m_tops, 0, n, 0.0);
    m_tops.push_back(total);
}

void OvRowGeometry::splice(int at, int removed, int inserted)
{
    if (m_dirty || isUniform()) {
        m_dirty = true;
        return;
    }
    const int oldCount = int(m_tops.size()) - 1;
    if (at < 0 || removed < 0 || inserted < 0 || at + removed > oldCount
        || rowCount() != oldCount - removed + inserted) {
        m_dirty = true;
        return;
    }
    // Heights of the rows after the splice are unchanged: shift them by the height difference
    // instead of asking for them again.
    const double start = m_tops[std::size_t(at)];
    const double oldEnd = m_tops[std::size_t(at + removed)];
    std::vector<double> middle;
    middle.reserve(std::size_t(inserted));
    const double newEnd = m_source.appendRowTops(middle, at, at + inserted, start);
    const double delta = newEnd - oldEnd;
    auto first = m_tops.begin() + at;
    if (inserted > removed)
        m_tops.insert(first + removed, std::size_t(inserted - removed), 0.0);
    else if (removed > inserted)
        m_tops.erase(first + inserted, first + removed);
    std::copy(middle.begin(), middle.end(), m_tops.begin() + at);
    if (delta != 0) {
        for (auto it = m_tops.begin() + at + inserted; it != m_tops.end(); ++it)
            *it += delta;
    }
}

void OvRowGeometry::moveRow(int from, int to)
{
    const int n = int(m_tops.size()) - 1;
    if (m_dirty || isUniform() || from < 0 || to < 0 || from >= n || to >= n || rowCount() != n) {
        m_dirty = true;
        return;
    }
    double *t = m_tops.data();
    const double oldHeight = t[from + 1] - t[from];
    const double newHeight = m_source.rowHeightAt(to);
    // Tops are recomputed from their neighbours rather than summed again, so a move costs the
    // rows it passes, not the list: the rows between keep their heights.
    if (from < to) {
        for (int i = from; i <= to; ++i) // the rows (from, to] move up by the old height
            t[i] = t[i + 1] - oldHeight;
    } else {
        for (int i = from; i > to; --i) // the rows [to, from) move down by the new height
            t[i] = t[i - 1] + newHeight;
    }
    const double delta = newHeight - oldHeight;
    if (delta != 0) {
        for (int i = std::max(from, to) + 1; i <= n; ++i)
            t[i] += delta;
    }
}

double OvRowGeometry::top(int row) const
{
    ensure();
    if (isUniform())
        return row * m_source.uniformRowHeight();
    return m_tops[std::size_t(std::clamp(row, 0, int(m_tops.size()) - 1))];
}

double OvRowGeometry::height(int row) const
{
    ensure();
    if (isUniform())
        return m_source.uniformRowHeight();
    const std::size_t r = std::size_t(row);
    return r + 1 < m_tops.size() ? m_tops[r + 1] - m_tops[r] : 0;
}

double OvRowGeometry::totalHeight() const
{
    ensure();
    if (isUniform())
        return rowCount() * m_source.uniformRowHeight();
    return m_tops.back();
}

int OvRowGeometry::findFirstVisible(int start, double v) const
{
    const int maxRow = rowCount() - 1;
    if (maxRow < 0)
        return 0;
    ensure();
    // bottom(k) == top(k + 1): the bottoms grow with k, so both walks are binary searches.
    auto bottom = [&](int k) {
        return isUniform() ? (k + 1) * m_source.uniformRowHeight() : m_tops[std::size_t(k) + 1];
    };
    const int i = std::clamp(start, 0, maxRow);
    if (!(bottom(i) < v)) {
        // Backwards: k + 1 for the first k (from i down) whose bottom is strictly above v, that
        // is the first row in [0, i] whose bottom is >= v.
        if (std::isnan(v))
            return 0;
        int lo = 0, hi = i;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (bottom(mid) < v)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }
    // Forwards: the first row after i whose bottom lies strictly beyond v; maxRow when none does.
    int lo = i, hi = maxRow;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (bottom(mid) > v)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

int OvRowGeometry::findLastVisible(int first, double end) const
{
    const int maxRow = rowCount() - 1;
    if (maxRow < 0)
        return 0;
    ensure();
    first = std::clamp(first, 0, maxRow);
    if (isUniform()) {
        const double h = m_source.uniformRowHeight();
        // Fixed heights are index arithmetic: the first row that starts at or after `end`.
        const double last = std::ceil(end / h);
        return !(last > first) ? first : last >= maxRow ? maxRow : int(last);
    }
    const auto begin = m_tops.begin() + first;
    const auto stop = m_tops.begin() + maxRow + 1;
    const auto it = std::upper_bound(begin, stop, end);
    return it == stop ? maxRow : int(it - m_tops.begin());
}

// ---- columns ------------------------------------------------------------------------------------

void OvColumnGeometry::ensure() const
{
    const int n = columnCount();
    if (!m_dirty && int(m_lefts.size()) == n + 1)
        return;
    m_dirty = false;
    m_lefts.clear();
    double sum = 0;
    for (int c = 0; c < n; ++c) {
        m_lefts.push_back(sum);
        sum += m_source.columnWidthAt(c);
    }
    m_lefts.push_back(sum);
}

double OvColumnGeometry::left(int col) const
{
    ensure();
    return m_lefts[std::size_t(std::clamp(col, 0, int(m_lefts.size()) - 1))];
}

double OvColumnGeometry::totalWidth() const
{
    ensure();
    return m_lefts.back();
}

int OvColumnGeometry::findFirstVisible(int start, double h) const
{
    const int maxCol = columnCount() - 1;
    if (maxCol < 0)
        return 0;
    ensure();
    auto rightOf = [&](int k) { return m_lefts[std::size_t(k)] + width(k); };
    int k = std::clamp(start, 0, maxCol);
    if (!(rightOf(k) < h)) {
        for (; k >= 0; --k) {
            if (rightOf(k) < h)
                return k + 1;
        }
        return 0;
    }
    for (; k < maxCol; ++k) {
        if (rightOf(k) > h)
            return k;
    }
    return maxCol;
}

int OvColumnGeometry::findLastVisible(int first, double end) const
{
    const int maxCol = columnCount() - 1;
    if (maxCol < 0)
        return 0;
    ensure();
    for (int c = std::max(first, 0); c <= maxCol; ++c) {
        if (m_lefts[std::size_t(c)] > end)
            return c;
    }
    return maxCol;
}

int OvColumnGeometry::columnAt(double x) const
{
    const int n = columnCount();
    if (n == 0 || !(x >= 0))
        return -1;
    ensure();
    const auto it = std::upper_bound(m_lefts.begin(), m_lefts.begin() + n, x);
    const int c = int(it - m_lefts.begin()) - 1;
    return c >= 0 && x < m_lefts[std::size_t(c)] + width(c) ? c : -1;
}

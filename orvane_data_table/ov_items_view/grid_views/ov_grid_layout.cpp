#include "ov_items_view/grid_views/ov_grid_layout.h"

#include <algorithm>
#include <cmath>

double OvGridLayout::sanitizeHeight(double height, double fallback)
{
    return OvItemsViewStateBase::usableRowHeight(height, fallback);
}

double OvGridLayout::fixedRowHeight(OvItemsViewStateBase &state)
{
    return sanitizeHeight(state.settingsBase().rowHeight, kOvDefaultMinRowHeight);
}

double OvGridLayout::rowHeight(OvItemsViewStateBase &state, int row)
{
    return isFixedHeight(state) ? fixedRowHeight(state) : state.rowHeightAt(row);
}

void OvGridLayout::fillRowTops(OvItemsViewStateBase &state)
{
    state.fillRowTops();
}

void OvGridLayout::fillColLefts(OvItemsViewStateBase &state)
{
    const int n = state.columnCount();
    std::vector<double> lefts;
    lefts.reserve(static_cast<size_t>(n));
    double sum = 0;
    for (int c = 0; c < n; ++c) {
        lefts.push_back(sum);
        sum += state.columnAt(c).columnWidth;
    }
    state.colLefts = std::move(lefts);
}

static void ensureRowTops(OvItemsViewStateBase &state)
{
    if (state.rowTops.size() != static_cast<size_t>(state.displayedCount()))
        OvGridLayout::fillRowTops(state);
}

static void ensureColLefts(OvItemsViewStateBase &state)
{
    if (state.colLefts.size() != static_cast<size_t>(state.columnCount()))
        OvGridLayout::fillColLefts(state);
}

double OvGridLayout::rowTop(OvItemsViewStateBase &state, int row)
{
    if (isFixedHeight(state))
        return row * fixedRowHeight(state);
    ensureRowTops(state);
    return state.rowTops[static_cast<size_t>(row)];
}

double OvGridLayout::contentHeight(OvItemsViewStateBase &state)
{
    const int n = state.displayedCount();
    if (n == 0)
        return 0;
    if (isFixedHeight(state))
        return fixedRowHeight(state) * n;
    ensureRowTops(state);
    return state.rowTops[static_cast<size_t>(n - 1)] + rowHeight(state, n - 1);
}

int OvGridLayout::findFirstVisibleRow(OvItemsViewStateBase &state, int maxRow, double v)
{
    ensureRowTops(state);
    if (maxRow < 0)
        return 0;
    const std::vector<double> &tops = state.rowTops;
    // bottom(k) = tops[k + 1] for k < maxRow; the last row's bottom adds its own height.
    auto bottom = [&](int k) {
        return k < maxRow ? tops[static_cast<size_t>(k) + 1] : tops[static_cast<size_t>(k)] + rowHeight(state, k);
    };
    const int i = std::clamp(state.firstVisibleRow, 0, maxRow);
    if (!(bottom(i) < v)) {
        // Backwards: k + 1 for the first k (from i down) whose bottom is strictly above v. The
        // bottoms increase with k, so that is the first row in [0, i] whose bottom is >= v.
        if (std::isnan(v))
            return 0;
        int lo = 0, hi = i; // answer in [lo, hi]; bottom(hi) >= v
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
    int lo = i, hi = maxRow; // bottom(i) < v; answer in (i, maxRow]
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (bottom(mid) > v)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

int OvGridLayout::findLastVisibleRow(OvItemsViewStateBase &state, int firstRow, int maxRow, double v, double H)
{
    ensureRowTops(state);
    const double end = v + H + kOvGridOverscan;
    const auto begin = state.rowTops.begin() + firstRow;
    const auto last = state.rowTops.begin() + maxRow + 1;
    const auto it = std::upper_bound(begin, last, end);
    return it == last ? maxRow : static_cast<int>(it - state.rowTops.begin());
}

int OvGridLayout::findFirstVisibleCol(OvItemsViewStateBase &state, int maxCol, double h)
{
    ensureColLefts(state);
    if (maxCol < 0)
        return 0;
    auto right = [&](int k) { return state.colLefts[static_cast<size_t>(k)] + state.columnAt(k).columnWidth; };
    int k = std::clamp(state.firstVisibleCol, 0, maxCol);
    // Columns are few: a plain walk, with the same edge rules as the row search.
    if (!(right(k) < h)) {
        for (; k >= 0; --k) {
            if (right(k) < h)
                return k + 1;
        }
        return 0;
    }
    for (; k < maxCol; ++k) {
        if (right(k) > h)
            return k;
    }
    return maxCol;
}

int OvGridLayout::findLastVisibleCol(OvItemsViewStateBase &state, int firstCol, int maxCol, double h, double W)
{
    ensureColLefts(state);
    const double end = h + W + kOvGridOverscan;
    for (int c = firstCol; c <= maxCol; ++c) {
        if (state.colLefts[static_cast<size_t>(c)] > end)
            return c;
    }
    return maxCol;
}

OvGridPass OvGridLayout::layoutPass(OvItemsViewStateBase &state, double h, double v, double W, double H)
{
    OvGridPass pass;
    const int rowCount = state.displayedCount();
    const int maxCol = state.columnCount() - 1;
    const int maxRow = rowCount - 1;
    if (rowCount == 0 || maxCol < 0)
        return pass;
    pass.empty = false;

    state.viewPortWidth = W;
    if (maxCol == 0 && state.columnAt(0).autoWidth && state.columnAt(0).columnWidth != W) {
        state.columnAt(0).columnWidth = W;
        state.columnAt(0).resizeWidth = W;
        state.colLefts.clear();
    }

    int firstCol = findFirstVisibleCol(state, maxCol, h);
    int lastCol = findLastVisibleCol(state, firstCol, maxCol, h, W);

    int firstRow;
    int lastRow;
    if (isFixedHeight(state)) {
        const double rh = fixedRowHeight(state);
        const double first = std::floor(v / rh);
        const double last = std::ceil((v + H + kOvGridOverscan) / rh);
        // Compare as doubles: a huge or NaN offset must not overflow the int conversion.
        firstRow = !(first > 0) ? 0 : first >= maxRow ? maxRow : static_cast<int>(first);
        lastRow = !(last > 0) ? 0 : last >= maxRow ? maxRow : static_cast<int>(last);
        lastRow = std::max(lastRow, firstRow);
        ensureRowTops(state); // not read by the fixed layout, but by jump-to
    } else {
        firstRow = findFirstVisibleRow(state, maxRow, v);
        lastRow = findLastVisibleRow(state, firstRow, maxRow, v, H);
    }

    // Keep the row of a pending edit request built so its cell can take the request.
    if (state.requestEditRow && *state.requestEditRow >= 0 && *state.requestEditRow <= maxRow) {
        firstRow = std::min(firstRow, *state.requestEditRow);
        lastRow = std::max(lastRow, *state.requestEditRow);
    }
    if (state.requestEditCol && *state.requestEditCol >= 0 && *state.requestEditCol <= maxCol) {
        firstCol = std::min(firstCol, *state.requestEditCol);
        lastCol = std::max(lastCol, *state.requestEditCol);
    }
    state.firstVisibleCol = firstCol;
    state.firstVisibleRow = firstRow;
    state.lastVisibleRow = lastRow;

    // The row a drag started from stays alive however far the view scrolls (not stored).
    if (state.dragSourceVicinity) {
        const int s = std::clamp(state.dragSourceVicinity->row, 0, maxRow);
        firstRow = std::min(firstRow, s);
        lastRow = std::max(lastRow, s);
    }

    ensureColLefts(state);
    pass.contentHeight = contentHeight(state);
    pass.contentWidth = state.colLefts[static_cast<size_t>(maxCol)] + state.columnAt(maxCol).columnWidth;
    state.totalColumnsWidth = pass.contentWidth;
    pass.firstRow = firstRow;
    pass.lastRow = lastRow;
    pass.firstCol = firstCol;
    pass.lastCol = lastCol;
    return pass;
}

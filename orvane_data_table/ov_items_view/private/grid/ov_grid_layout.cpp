/*
 * Works out which rows and columns of the grid to build for one scroll offset and viewport size.
 * Columns come first, since pins decide which of them scroll, then the rows. The row range then
 * grows in two steps, for a pending edit and for a drag, and is copied into the pass before each,
 * so callers can tell the three ranges apart. The state is only read.
 */
#include "ov_items_view/private/grid/ov_grid_layout.h"

#include <algorithm>
#include <cmath>

OvGridPass OvGridLayout::layoutPass(
    const OvItemsViewCore &state, double h, double v, double W, double H, const OvShownRange &from)
{
    OvGridPass pass;
    const int rowCount = state.pipeline.displayedCount();
    const int maxCol = state.columns.columnCount() - 1;
    const int maxRow = rowCount - 1;
    if (rowCount == 0 || maxCol < 0)
        return pass;
    pass.empty = false;
    const OvRowGeometry &rows = state.pipeline.geometry;
    const OvColumnGeometry &cols = state.columns.geometry();

    const OvColumnBands bands(cols, state.columns.pinnedLeftCount(), state.columns.pinnedRightCount(), h, W);
    int firstCol = 0;
    int lastCol = -1;
    // Asks the bands rather than the pin counts: in a viewport too narrow for the pins they are
    // set aside, and all columns take this path.
    if (!bands.any()) {
        firstCol = cols.findFirstVisible(from.firstCol, h);
        lastCol = cols.findLastVisible(firstCol, h + W + kOvGridOverscan);
    } else if (bands.firstScrolling() <= bands.lastScrolling()) {
        const int lo = bands.firstScrolling();
        const int hi = bands.lastScrolling();
        // The search runs over all columns and can land on a pinned one, so both its start and its
        // result are held to the scrolling columns.
        firstCol = std::clamp(
            cols.findFirstVisible(std::clamp(from.firstCol, lo, hi), bands.scrollContentLeft()), lo, hi);
        lastCol = std::clamp(
            cols.findLastVisible(firstCol, bands.scrollContentRight(W) + kOvGridOverscan), firstCol, hi);
    } else {
        // An empty range, last before first, so a loop over it does nothing.
        firstCol = bands.firstScrolling(); // every column is pinned
        lastCol = firstCol - 1;
    }

    int firstRow;
    int lastRow;
    if (rows.isUniform()) {
        const double rh = state.pipeline.uniformRowHeight();
        // With v = 100 and rows of 35, floor(2.86) gives row 2, which spans 70 to 105.
        const double first = std::floor(v / rh);
        // Compare as doubles: a huge or NaN offset must not overflow the int conversion.
        firstRow = !(first > 0) ? 0 : first >= maxRow ? maxRow : static_cast<int>(first);
        lastRow = std::max(rows.findLastVisible(firstRow, v + H + kOvGridOverscan), firstRow);
    } else {
        firstRow = rows.findFirstVisible(from.firstRow, v);
        lastRow = rows.findLastVisible(firstRow, v + H + kOvGridOverscan);
    }

    pass.bandFirstRow = firstRow;
    pass.bandLastRow = lastRow;

    // Keep the row of a pending edit request built so its cell can take the request.
    if (state.requestEditRow && *state.requestEditRow >= 0 && *state.requestEditRow <= maxRow) {
        firstRow = std::min(firstRow, *state.requestEditRow);
        lastRow = std::max(lastRow, *state.requestEditRow);
    }
    // A pinned column is shown anyway; widening to it would pull in every scrolling column on the
    // way.
    if (state.requestEditCol && *state.requestEditCol >= 0 && *state.requestEditCol <= maxCol
        && !bands.isPinned(*state.requestEditCol)) {
        firstCol = std::min(firstCol, *state.requestEditCol);
        lastCol = std::max(lastCol, *state.requestEditCol);
    }
    // Must stay ahead of the drag widening: with rows 100 to 122 in range and a drag from row 0,
    // shownFirstRow stays 100 while firstRow becomes 0.
    pass.shownFirstRow = firstRow;
    pass.shownLastRow = lastRow;

    // The row a drag started from stays alive however far the view scrolls (not stored).
    if (state.dragSourceVicinity) {
        // The list may have shrunk since the drag began, so the row is clamped to the last one.
        const int s = std::clamp(state.dragSourceVicinity->row, 0, maxRow);
        firstRow = std::min(firstRow, s);
        lastRow = std::max(lastRow, s);
    }

    pass.contentHeight = rows.totalHeight();
    pass.contentWidth = cols.totalWidth();
    pass.firstRow = firstRow;
    pass.lastRow = lastRow;
    pass.firstCol = firstCol;
    pass.lastCol = lastCol;
    pass.bands = bands;
    return pass;
}

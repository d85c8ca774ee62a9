/*
 * Turns scroll offsets and a viewport size into the row and column ranges a grid must lay out.
 * layoutPass only reads the state and returns its result, so a caller can run it again after
 * correcting an offset. store is the separate step that writes a pass back, and the first visible
 * indexes it saves feed the next pass's searches.
 */
#include "ov_items_view/private/ov_grid_layout.h"

#include <algorithm>
#include <cmath>

OvGridPass OvGridLayout::layoutPass(const OvItemsViewCore &state, double h, double v, double W, double H)
{
    OvGridPass pass;
    const int rowCount = state.displayedCount();
    const int maxCol = state.columnCount() - 1;
    const int maxRow = rowCount - 1;
    if (rowCount == 0 || maxCol < 0)
        return pass;
    // From here maxRow and maxCol are at least 0, which the clamps below rely on.
    pass.empty = false;
    const OvRowGeometry &rows = state.rowGeometry;
    const OvColumnGeometry &cols = state.columnGeometry;

    int firstCol = cols.findFirstVisible(state.firstVisibleCol, h);
    int lastCol = cols.findLastVisible(firstCol, h + W + kOvGridOverscan);

    int firstRow;
    int lastRow;
    if (rows.isUniform()) {
        const double rh = state.uniformRowHeight();
        // With 40-pixel rows, v = 250 gives 6.25, so row 6 comes first.
        const double first = std::floor(v / rh);
        // Compare as doubles: a huge or NaN offset must not overflow the int conversion.
        firstRow = !(first > 0) ? 0 : first >= maxRow ? maxRow : static_cast<int>(first);
        lastRow = std::max(rows.findLastVisible(firstRow, v + H + kOvGridOverscan), firstRow);
    } else {
        firstRow = rows.findFirstVisible(state.firstVisibleRow, v);
        lastRow = rows.findLastVisible(firstRow, v + H + kOvGridOverscan);
    }

    // Taken before the widening below: with band 100 to 120 and a request for row 5, firstRow
    // becomes 5, yet callers can still skip rows 6 to 99.
    pass.bandFirstRow = firstRow;
    pass.bandLastRow = lastRow;

    // Keep the row of a pending edit request built so its cell can take the request.
    if (state.requestEditRow && *state.requestEditRow >= 0 && *state.requestEditRow <= maxRow) {
        firstRow = std::min(firstRow, *state.requestEditRow);
        lastRow = std::max(lastRow, *state.requestEditRow);
    }
    if (state.requestEditCol && *state.requestEditCol >= 0 && *state.requestEditCol <= maxCol) {
        firstCol = std::min(firstCol, *state.requestEditCol);
        lastCol = std::max(lastCol, *state.requestEditCol);
    }
    pass.shownFirstRow = firstRow;
    pass.shownLastRow = lastRow;

    // The row a drag started from stays alive however far the view scrolls (not stored).
    if (state.dragSourceVicinity) {
        // Rows may have gone since the drag began: source row 80 of 50 remaining rows counts as
        // 49.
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
    return pass;
}

void OvGridLayout::store(OvItemsViewCore &state, const OvGridPass &pass)
{
    if (pass.empty)
        return;
    state.firstVisibleCol = pass.firstCol;
    // The shown range leaves out the drag source, so a distant drag doesn't distort the stored
    // rows.
    state.firstVisibleRow = pass.shownFirstRow;
    state.lastVisibleRow = pass.shownLastRow;
    state.totalColumnsWidth = pass.contentWidth;
}

#pragma once
// Row and column geometry of the items grid, free of widgets so tests can drive it directly.
//
//   OvGridPass pass = OvGridLayout::layoutPass(state, h, v, viewportWidth, viewportHeight);
//   for (int r = pass.firstRow; r <= pass.lastRow; ++r) place row r at OvGridLayout::rowTop(state, r) - v
//
// Rows are virtualised: a pass covers the rows that meet the viewport plus an overscan band of
// kOvGridOverscan pixels below it (and one row beyond), never above. Heights are either fixed
// (the rowHeight setting) or per item; per-item heights go through the row-top cache
// (prefix sums) that the data state keeps and that this class refills when it finds it empty.
// All offsets are content coordinates in logical pixels.

#include "ov_items_view/ov_items_view_state_base.h"

inline constexpr double kOvGridOverscan = 250;
inline constexpr double kOvDefaultMinRowHeight = 35;

struct OvGridPass
{
    bool empty = true;         // nothing displayed: no rows, ranges start at 0
    int firstRow = 0;
    int lastRow = -1;          // inclusive; widened for an edit request and a running drag
    int firstCol = 0;
    int lastCol = -1;
    double contentHeight = 0;  // total height of all displayed rows
    double contentWidth = 0;   // total width of all columns (totalColumnsWidth)
};

class OvGridLayout
{
public:
    // A usable height: `height` when it is a positive finite number, else `fallback` (itself
    // checked the same way, finally kOvDefaultMinRowHeight). Keeps the walks finite.
    static double sanitizeHeight(double height, double fallback);

    // The rowHeight setting as the layout uses it (never <= 0, NaN or infinite).
    static double fixedRowHeight(OvItemsViewStateBase &state);
    static bool isFixedHeight(OvItemsViewStateBase &state) { return !state.hasRowHeightFunction(); }
    // Height of displayed row `row` (sanitised).
    static double rowHeight(OvItemsViewStateBase &state, int row);
    // Top of displayed row `row` in content coordinates (fills the row-top cache when needed in
    // variable-height mode).
    static double rowTop(OvItemsViewStateBase &state, int row);
    static double contentHeight(OvItemsViewStateBase &state);

    // Rebuild the caches: one height call per displayed item / one width per column.
    static void fillRowTops(OvItemsViewStateBase &state);
    static void fillColLefts(OvItemsViewStateBase &state);

    // First row whose bottom reaches v, starting from the previous first visible row: when that
    // row's bottom is at or below v the search goes backwards and keeps a row whose bottom is
    // exactly at v; otherwise it goes forwards and skips such a row. Uses binary search over
    // the row-top cache, with exactly the result of the row-by-row walk.
    static int findFirstVisibleRow(OvItemsViewStateBase &state, int maxRow, double v);
    // First row from firstRow whose top lies strictly beyond v + H + overscan; else maxRow.
    static int findLastVisibleRow(OvItemsViewStateBase &state, int firstRow, int maxRow, double v, double H);
    static int findFirstVisibleCol(OvItemsViewStateBase &state, int maxCol, double h);
    static int findLastVisibleCol(OvItemsViewStateBase &state, int firstCol, int maxCol, double h, double W);

    // One layout pass: stores viewPortWidth, firstVisibleCol/Row, lastVisibleRow and
    // totalColumnsWidth in the state, applies the auto width of a single column, and returns
    // the range of rows to lay out (widened for a running drag, which is not stored).
    static OvGridPass layoutPass(OvItemsViewStateBase &state, double h, double v, double W, double H);
};

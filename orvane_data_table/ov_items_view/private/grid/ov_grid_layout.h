#pragma once
// Internal to the items view, not part of the API.
//
// One layout pass of the items grid, free of widgets so tests can drive it directly.
//
//   OvGridPass pass = OvGridLayout::layoutPass(state, h, v, viewportWidth, viewportHeight, shown);
//   if (!pass.empty) shown = pass.shownRange();    // the next pass searches from there
//   for (int r = pass.firstRow; r <= pass.lastRow; ++r) place row r at state.pipeline.geometry.top(r) - v
//
// Rows are virtualised: a pass covers the rows that meet the viewport plus an overscan band of
// kOvGridOverscan pixels below it (and one row beyond), never above. Columns likewise: the pass
// names the first and last column that meet the viewport plus the band at its right; with pinned
// columns (ov_column_bands.h), the scrolling columns that meet the band between the pinned
// groups, and the pinned columns are always shown besides. The geometry itself (row tops,
// column lefts) belongs to the row pipeline and the column state; the pass reads them and stores
// nothing: the grid keeps the range it showed.

#include "ov_items_view/private/core/ov_items_view_core.h"
#include "ov_items_view/private/geometry/ov_column_bands.h"

inline constexpr double kOvGridOverscan = 250;

// The range a pass showed: where the next pass starts its searches, what jump-to asks.
struct OvShownRange
{
    int firstCol = 0;
    int firstRow = 0; // widened for an edit request, not for a running drag
    int lastRow = 0;
    double contentWidth = 0; // total width of all columns
};

struct OvGridPass
{
    bool empty = true; // nothing displayed: no rows, ranges start at 0
    int firstRow = 0;
    int lastRow = -1; // inclusive; widened for an edit request and a running drag
    int firstCol = 0; // the scrolling columns in range (all columns when none is pinned)
    int lastCol = -1;
    OvColumnBands bands; // where the pinned and scrolling columns sit
    int bandFirstRow = 0; // the rows that meet the viewport plus the band, not widened
    int bandLastRow = -1;
    // The range widened for an edit request only: what the state records as shown (a running
    // drag keeps its source row alive without making it count as shown).
    int shownFirstRow = 0;
    int shownLastRow = -1;
    double contentHeight = 0; // total height of all displayed rows
    double contentWidth = 0; // total width of all columns
    OvShownRange shownRange() const { return {firstCol, shownFirstRow, shownLastRow, contentWidth}; }
};

class OvGridLayout
{
public:
    // The range of rows and columns to lay out at offsets h, v in a W x H viewport. Reads the
    // state only: the row and column geometry, the pending edit request, a running drag; `from`
    // (the range the last pass showed) is the starting point of its searches.
    static OvGridPass layoutPass(
        const OvItemsViewCore &state, double h, double v, double W, double H, const OvShownRange &from = {});
};

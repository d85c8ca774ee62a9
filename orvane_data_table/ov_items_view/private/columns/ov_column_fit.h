#pragma once
// Internal to the items view, not part of the API.
//
// Fit to contents: the width that shows a column's widest content uncut, as Qt's
// QHeaderView::resizeSectionToContents gives it. The measurement reads the data state only
// (tests drive it without a widget); the fit itself, in ov_column_fit.cpp too, goes through the
// core's setColumnWidth like the end of a resize drag.
//
//   const std::vector<int> rows = ovFitRows(core.pipeline.displayedCount(), firstInSight, lastInSight);
//   if (std::optional<double> w = ovFitColumnWidth(core, col, {.rows = rows}))
//       core.columns.setWidth(col, *w);
//
// What is measured, and why it stays bounded for a million rows:
//   - the rows in sight, and a sample of at most kOvFitSampleRows more: every k-th displayed row
//     from row 0, k = ceil(rowCount / kOvFitSampleRows) (every row when there are no more);
//     rows not at hand yet (placeholders) are skipped;
//   - per row the cell's display text (what the cell and the clipboard show) in the cell font,
//     the widest line of a multi-line text; a tree cell adds its indentation, a styled cell of
//     a source its check box and icon, a custom cell in sight its widget's preferred width;
//   - the caption in the header font, plus the resize handle (the sort button, shown only under
//     the pointer, is not counted).
// Check-box columns (bool, select) and the reorder column keep their width.

#include "ov_items_view/private/core/ov_items_view_core.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

class OvItemsViewWidgetPrivate;
class QWidget;

// Rows measured besides those in sight.
inline constexpr int kOvFitSampleRows = 1000;
// Free space left and right of a fitted caption, and of a fitted cell text at the default cell
// padding (4), in logical pixels.
inline constexpr int kOvFitTextMargin = 6;
// What a data cell adds to its text at the default padding: both margins and the 2 px by which
// the cell's content box is narrower than its column (the grid line and the gap before it).
inline constexpr int kOvFitCellPadding = 2 * kOvFitTextMargin + 2;
// A fitted cell keeps its text 2 px clear of the view's cell padding on each side.
inline int ovFitTextMargin(double cellPadding)
{
    return (cellPadding > 0 ? int(std::lround(std::min(cellPadding, 1000.0))) : 0) + 2;
}

// The displayed rows a fit measures: [firstInSight, lastInSight] (clamped to the rows) and the
// sample rule above, ascending, each once.
std::vector<int> ovFitRows(int rowCount, int firstInSight, int lastInSight);

struct OvFitArgs
{
    std::vector<int> rows; // displayed rows to measure (ovFitRows)
    const QWidget *styleWidget = nullptr; // for the check box size of styled cells
    // The preferred width of a custom cell's live widget on a displayed row, 0 when it has
    // none; unset: custom cells are measured by their display text only.
    std::function<int(int row)> customCellWidth = {};
};

// The width that shows every measured cell and the caption of display column `col` uncut,
// within the column limits (wider than OvColumnHeader::kMinColumnWidth, at most
// kOvMaxColumnWidth); nullopt for a column that keeps its width.
std::optional<double> ovFitColumnWidth(const OvItemsViewCore &core, int col, const OvFitArgs &args);

// Fits display columns `cols` of a built view: measures each against the rows in sight now and
// the sample, sets the widths through setColumnWidth (marking the change, settling the resize
// width) and relayouts once. Returns whether some column's width changed.
bool ovFitColumnsToContents(OvItemsViewWidgetPrivate &view, const std::vector<int> &cols);

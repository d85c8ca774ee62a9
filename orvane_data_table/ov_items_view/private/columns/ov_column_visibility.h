#pragma once
// Internal to the items view, not part of the API.
//
// Hidden columns: a column whose definition says `hidden` takes no room (the core's
// columnWidthAt answers 0, so the geometry, the hit tests and the paint pass step over it), has
// no header section, never opens an edit field, and is left out of copies, exports and what
// assistive technology sees. The helpers here answer the questions those places ask in display
// order; the view changes the flag only through ovSetColumnHidden.
//
//   if (ovCanHideColumn(core, col))
//       ovSetColumnHidden(core, col, true);        // marks the change; the view relayouts
//   int k = ovShownColumnIndex(core, col);          // its place among the shown columns
//
// One data column always stays shown: hiding the last one is refused. The select and reorder
// columns follow the view's settings and are not hidden or shown here.

#include "ov_items_view/private/core/ov_items_view_core.h"

#include <vector>

// The column exists and is not hidden.
bool ovIsColumnShown(const OvItemsViewCore &core, int col);
// A column the user may hide and show: not the select or reorder column.
bool ovIsHideableColumn(const OvItemsViewCore &core, int col);
// Hiding `col` is allowed now: it is shown, hideable and another data column stays shown.
bool ovCanHideColumn(const OvItemsViewCore &core, int col);
// Hides or shows a column and marks the change. False, with nothing changed, when the column
// does not exist, is not hideable, already is so, or is the last shown data column.
bool ovSetColumnHidden(OvItemsViewCore &core, int col, bool hidden);
// A view whose application hid every data column shows the first of them again, so the grid
// never stands empty with rows in it. True when it showed one.
bool ovKeepOneColumnShown(OvItemsViewCore &core);

// The shown columns in display order.
std::vector<int> ovShownColumns(const OvItemsViewCore &core);
int ovShownColumnCount(const OvItemsViewCore &core);
// The place of `col` among the shown columns, -1 when it is hidden or out of range.
int ovShownColumnIndex(const OvItemsViewCore &core, int col);
// The display column of the `index`-th shown column, -1 when there is none.
int ovShownColumnAt(const OvItemsViewCore &core, int index);
// The nearest shown column after (`step` 1) or before (`step` -1) `col`, -1 when none.
int ovNextShownColumn(const OvItemsViewCore &core, int col, int step);
// `col` when it is shown, else the nearest shown column after it, else before it; -1 when no
// column is shown.
int ovShownColumnNear(const OvItemsViewCore &core, int col);

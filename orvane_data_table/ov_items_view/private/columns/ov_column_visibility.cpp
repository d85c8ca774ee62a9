/*
 * Answers which columns take part in display and changes their hidden flag, working straight on
 * the definitions the core hands out. No list of shown columns is kept: each question walks the
 * display order again, so an answer holds only until the next column change. Nearly all of it
 * rests on ovIsColumnShown(), which also rejects indices out of range. The two functions that
 * write the flag follow it with a geometry invalidation and a change mark.
 */
#include "ov_items_view/private/columns/ov_column_visibility.h"

#include <algorithm>

namespace {

bool isDataColumn(const OvItemsViewColumnDefBase &column)
{
    return column.columnType != CdItemsViewColumnTypes::select
        && column.columnType != CdItemsViewColumnTypes::reorder;
}

bool isShownDataColumn(const OvItemsViewCore &core, int col)
{
    return ovIsColumnShown(core, col) && isDataColumn(core.columnAt(col));
}

} // namespace

bool ovIsColumnShown(const OvItemsViewCore &core, int col)
{
    return core.validColumn(col) && !core.columnAt(col).hidden;
}

bool ovIsHideableColumn(const OvItemsViewCore &core, int col)
{
    return core.validColumn(col) && isDataColumn(core.columnAt(col));
}

bool ovCanHideColumn(const OvItemsViewCore &core, int col)
{
    // The hideable test must stay first: it checks the index, and columnAt() hands out a reference
    // that needs a valid column.
    if (!ovIsHideableColumn(core, col) || core.columnAt(col).hidden)
        return false;
    for (int c = 0; c < core.columnCount(); ++c) {
        if (c != col && isShownDataColumn(core, c))
            return true;
    }
    return false;
}

bool ovSetColumnHidden(OvItemsViewCore &core, int col, bool hidden)
{
    if (!ovIsHideableColumn(core, col) || core.columnAt(col).hidden == hidden)
        return false;
    if (hidden && !ovCanHideColumn(core, col))
        return false;
    core.columnAt(col).hidden = hidden;
    // An edit asked for in the column that goes would open a field nobody can see.
    if (hidden && core.requestEditCol == col)
        core.clearRequestEditMode();
    core.columnGeometry.invalidate();
    // The set of shown columns changes (header sections, cells, the accessible table) and the
    // lefts of the columns after it move.
    core.markChanged(OvChange::columns | OvChange::columnWidths);
    return true;
}

bool ovKeepOneColumnShown(OvItemsViewCore &core)
{
    // Remembers the first hidden data column while looking for a shown one. With select, A hidden,
    // B hidden, `first` ends at 1 and A comes back; had B been shown, the loop would return early
    // with nothing changed.
    int first = -1;
    for (int c = 0; c < core.columnCount(); ++c) {
        if (!core.validColumn(c) || !isDataColumn(core.columnAt(c)))
            continue;
        if (!core.columnAt(c).hidden)
            return false;
        if (first < 0)
            first = c;
    }
    if (first < 0)
        return false; // no data column at all: nothing to show
    core.columnAt(first).hidden = false;
    core.columnGeometry.invalidate();
    core.markChanged(OvChange::columns | OvChange::columnWidths);
    return true;
}

std::vector<int> ovShownColumns(const OvItemsViewCore &core)
{
    std::vector<int> cols;
    for (int c = 0; c < core.columnCount(); ++c) {
        if (ovIsColumnShown(core, c))
            cols.push_back(c);
    }
    return cols;
}

int ovShownColumnCount(const OvItemsViewCore &core)
{
    int n = 0;
    for (int c = 0; c < core.columnCount(); ++c)
        n += ovIsColumnShown(core, c) ? 1 : 0;
    return n;
}

int ovShownColumnIndex(const OvItemsViewCore &core, int col)
{
    if (!ovIsColumnShown(core, col))
        return -1;
    int index = 0;
    for (int c = 0; c < col; ++c)
        index += ovIsColumnShown(core, c) ? 1 : 0;
    return index;
}

int ovShownColumnAt(const OvItemsViewCore &core, int index)
{
    if (index < 0)
        return -1;
    // `index` counts down on shown columns only, because && skips the decrement for hidden ones.
    // With shown, hidden, shown and index 1, column 0 lowers it to 0, column 1 is passed over and
    // column 2 is returned.
    for (int c = 0; c < core.columnCount(); ++c) {
        if (ovIsColumnShown(core, c) && index-- == 0)
            return c;
    }
    return -1;
}

int ovNextShownColumn(const OvItemsViewCore &core, int col, int step)
{
    // `col` itself is not tested. `step` must not be 0, or the loop would never leave a hidden
    // column.
    for (int c = col + step; c >= 0 && c < core.columnCount(); c += step) {
        if (ovIsColumnShown(core, c))
            return c;
    }
    return -1;
}

int ovShownColumnNear(const OvItemsViewCore &core, int col)
{
    // The inner max keeps the upper bound at 0 for an empty list, since std::clamp needs bounds in
    // order; the searches then give -1.
    col = std::clamp(col, 0, std::max(0, core.columnCount() - 1));
    if (ovIsColumnShown(core, col))
        return col;
    const int after = ovNextShownColumn(core, col, 1);
    return after >= 0 ? after : ovNextShownColumn(core, col, -1);
}

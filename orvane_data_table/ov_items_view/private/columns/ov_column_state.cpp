// The column state. Sections, in order: reading; hidden columns; pinned groups; changes; the
// application's records as inputs, and the one place that writes back into them.

#include "ov_items_view/private/columns/ov_column_state.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool isDataColumn(const OvItemsViewColumnDefBase &column)
{
    return column.columnType != CdItemsViewColumnTypes::select
        && column.columnType != CdItemsViewColumnTypes::reorder;
}

int rankOf(OvColumnPin pin)
{
    return pin == OvColumnPin::left ? 0 : pin == OvColumnPin::none ? 1 : 2;
}

} // namespace

OvColumnState::OvColumnState(OvItemsViewFront &front, OvChangeLog &changes)
    : m_front(&front)
    , m_changes(&changes)
{
}

// ---- reading ----------------------------------------------------------------------------------

int OvColumnState::columnIndexOf(const QString &id) const
{
    for (int c = 0; c < columnCount(); ++c) {
        if (m_front->columnAt(c) && m_front->columnAt(c)->id == id)
            return c;
    }
    return -1;
}

int OvColumnState::firstColumnOfType(CdItemsViewColumnTypes type) const
{
    for (int c = 0; c < columnCount(); ++c) {
        if (m_front->columnAt(c) && m_front->columnAt(c)->columnType == type)
            return c;
    }
    return -1;
}

double OvColumnState::width(int col) const
{
    if (const Column *c = slot(col))
        return c->width;
    return validColumn(col) ? columnAt(col).columnWidth : 0;
}

double OvColumnState::resizeWidth(int col) const
{
    if (const Column *c = slot(col))
        return c->resizeWidth;
    return width(col);
}

bool OvColumnState::isHidden(int col) const
{
    if (const Column *c = slot(col))
        return c->hidden;
    return validColumn(col) && columnAt(col).hidden;
}

OvColumnPin OvColumnState::pin(int col) const
{
    if (const Column *c = slot(col))
        return c->pin;
    return validColumn(col) ? columnAt(col).pinned : OvColumnPin::none;
}

OvItemsViewSortDirections OvColumnState::sortDirection(int col) const
{
    if (const Column *c = slot(col))
        return c->sortDirection;
    return validColumn(col) && columnAt(col).sortDef ? columnAt(col).sortDef->direction
                                                     : OvItemsViewSortDirections::none;
}

bool OvColumnState::isSortIconHovered(int col) const
{
    const Column *c = slot(col);
    return c && c->sortIconHovered;
}

bool OvColumnState::hasLiveCells(int col) const
{
    const Column *c = slot(col);
    return c && c->liveCells;
}

// ---- hidden columns -----------------------------------------------------------------------------

bool OvColumnState::isHideable(int col) const
{
    return validColumn(col) && isDataColumn(columnAt(col));
}

bool OvColumnState::canHide(int col) const
{
    if (!isHideable(col) || isHidden(col))
        return false;
    for (int c = 0; c < columnCount(); ++c) {
        if (c != col && isShown(c) && isDataColumn(columnAt(c)))
            return true;
    }
    return false;
}

std::vector<int> OvColumnState::shownColumns() const
{
    std::vector<int> cols;
    for (int c = 0; c < columnCount(); ++c) {
        if (isShown(c))
            cols.push_back(c);
    }
    return cols;
}

int OvColumnState::shownColumnCount() const
{
    int n = 0;
    for (int c = 0; c < columnCount(); ++c)
        n += isShown(c) ? 1 : 0;
    return n;
}

int OvColumnState::shownIndexOf(int col) const
{
    if (!isShown(col))
        return -1;
    int index = 0;
    for (int c = 0; c < col; ++c)
        index += isShown(c) ? 1 : 0;
    return index;
}

int OvColumnState::shownColumnAt(int index) const
{
    if (index < 0)
        return -1;
    for (int c = 0; c < columnCount(); ++c) {
        if (isShown(c) && index-- == 0)
            return c;
    }
    return -1;
}

int OvColumnState::nextShownColumn(int col, int step) const
{
    for (int c = col + step; c >= 0 && c < columnCount(); c += step) {
        if (isShown(c))
            return c;
    }
    return -1;
}

int OvColumnState::shownColumnNear(int col) const
{
    col = std::clamp(col, 0, std::max(0, columnCount() - 1));
    if (isShown(col))
        return col;
    const int after = nextShownColumn(col, 1);
    return after >= 0 ? after : nextShownColumn(col, -1);
}

bool OvColumnState::setHidden(int col, bool hidden)
{
    sync();
    if (!isHideable(col) || isHidden(col) == hidden)
        return false;
    if (hidden && !canHide(col))
        return false;
    Column *c = slot(col);
    if (!c)
        return false;
    c->hidden = hidden;
    publish(col);
    invalidate();
    // The set of shown columns changes (header sections, cells, the accessible table) and the
    // lefts of the columns after it move.
    m_changes->markChanged(OvChange::columns | OvChange::columnWidths);
    return true;
}

bool OvColumnState::keepOneColumnShown()
{
    int first = -1;
    for (int c = 0; c < columnCount(); ++c) {
        if (!validColumn(c) || !isDataColumn(columnAt(c)))
            continue;
        if (!isHidden(c))
            return false;
        if (first < 0)
            first = c;
    }
    if (first < 0 || !slot(first))
        return false; // no data column at all: nothing to show
    slot(first)->hidden = false;
    publish(first);
    invalidate();
    m_changes->markChanged(OvChange::columns | OvChange::columnWidths);
    return true;
}

// ---- pinned groups ------------------------------------------------------------------------------

void OvColumnState::orderPinnedColumns()
{
    const int n = columnCount();
    auto rank = [this](int c) { return rankOf(validColumn(c) ? pin(c) : OvColumnPin::none); };
    bool ordered = true;
    for (int c = 1; c < n && ordered; ++c)
        ordered = rank(c - 1) <= rank(c);
    if (!ordered) {
        // A stable insertion by moves, so the logical numbering follows every column.
        for (int c = 1; c < n; ++c) {
            int to = c;
            while (to > 0 && rank(to - 1) > rank(c))
                --to;
            if (to != c)
                moveColumn(c, to);
        }
    }
    int left = 0;
    int right = 0;
    for (int c = 0; c < n; ++c) {
        const int r = rank(c);
        left += r == 0;
        right += r == 2;
    }
    if (left != m_pinnedLeft || right != m_pinnedRight) {
        m_pinnedLeft = left;
        m_pinnedRight = right;
        invalidate();
        m_changes->markChanged(OvChange::columnOrder);
    }
}

OvColumnPin OvColumnState::pinForMove(int from, int to) const
{
    const int n = columnCount();
    if (!validColumn(from))
        return OvColumnPin::none;
    const OvColumnPin own = pin(from);
    // The groups as they stand without the moved column.
    const int left = m_pinnedLeft - (own == OvColumnPin::left);
    const int right = m_pinnedRight - (own == OvColumnPin::right);
    const int rightStart = n - 1 - right;
    if (to < left)
        return OvColumnPin::left;
    if (to > rightStart)
        return OvColumnPin::right;
    if (to == left && own == OvColumnPin::left)
        return OvColumnPin::left;
    if (to == rightStart && own == OvColumnPin::right)
        return OvColumnPin::right;
    return OvColumnPin::none;
}

int OvColumnState::placeColumn(int from, int to, OvColumnPin side)
{
    const int n = columnCount();
    if (!validColumn(from))
        return from;
    const OvColumnPin own = pin(from);
    const int left = m_pinnedLeft - (own == OvColumnPin::left);
    const int right = m_pinnedRight - (own == OvColumnPin::right);
    const int rightStart = n - 1 - right;
    switch (side) {
    case OvColumnPin::left:
        to = std::clamp(to, 0, left);
        break;
    case OvColumnPin::right:
        to = std::clamp(to, rightStart, n - 1);
        break;
    case OvColumnPin::none:
        to = std::clamp(to, left, rightStart);
        break;
    }
    moveColumn(from, to);
    if (own != side) {
        if (Column *c = slot(to))
            c->pin = side;
        publish(to);
        m_pinnedLeft = left + (side == OvColumnPin::left);
        m_pinnedRight = right + (side == OvColumnPin::right);
        invalidate();
        m_changes->markChanged(OvChange::columnOrder);
    }
    return to;
}

int OvColumnState::setPinned(int col, OvColumnPin side)
{
    sync();
    if (!validColumn(col) || pin(col) == side)
        return col;
    const OvColumnPin own = pin(col);
    const int n = columnCount();
    int to = 0;
    if (side == OvColumnPin::left)
        to = m_pinnedLeft; // after the left group (it does not hold the column)
    else if (side == OvColumnPin::right)
        to = n - 1 - m_pinnedRight; // before the right group
    else if (own == OvColumnPin::left)
        to = m_pinnedLeft - 1; // the first scrolling column
    else
        to = n - m_pinnedRight; // the last scrolling column
    return placeColumn(col, to, side);
}

// ---- changes ------------------------------------------------------------------------------------

void OvColumnState::moveColumn(int from, int to)
{
    const int n = columnCount();
    if (from < 0 || from >= n || n == 0)
        return;
    to = std::clamp(to, 0, n - 1);
    if (from == to)
        return;
    // The list shows the display order: the move is written there at once.
    m_front->moveColumn(from, to);
    if (m_logicalOfDisplay.size() == std::size_t(n)) {
        const int logical = m_logicalOfDisplay[std::size_t(from)];
        m_logicalOfDisplay.erase(m_logicalOfDisplay.begin() + from);
        m_logicalOfDisplay.insert(m_logicalOfDisplay.begin() + to, logical);
        for (int d = std::min(from, to); d <= std::max(from, to); ++d)
            m_displayOfLogical[std::size_t(m_logicalOfDisplay[std::size_t(d)])] = d;
    }
    invalidate();
    m_changes->markChanged(OvChange::columnOrder);
}

void OvColumnState::setWidth(int col, double width, bool settle)
{
    sync();
    Column *c = slot(col);
    if (!c || !std::isfinite(width))
        return;
    width = std::min(width, kOvMaxColumnWidth);
    if (settle)
        c->resizeWidth = width;
    if (c->width == width)
        return;
    c->width = width;
    publish(col);
    invalidate();
    m_changes->markChanged(OvChange::columnWidths);
}

void OvColumnState::resizeBy(int col, double dx)
{
    sync();
    Column *c = slot(col);
    if (!c)
        return;
    // Clamped before the check: past the bound the column keeps the bound's width, and a drag
    // back narrows it at once. At kMinResizeWidth or below the column stays where it was.
    c->resizeWidth = std::min(c->resizeWidth + dx, kOvMaxColumnWidth);
    if (c->resizeWidth > kMinResizeWidth)
        setWidth(col, c->resizeWidth, false); // a width change: nothing is rebuilt
}

void OvColumnState::setSortDirection(int col, OvItemsViewSortDirections direction)
{
    sync();
    Column *c = slot(col);
    if (!c || !columnAt(col).sortDef)
        return;
    c->sortDirection = direction;
    publish(col);
}

void OvColumnState::setSortIconHovered(int col, bool hovered)
{
    if (Column *c = slot(col)) {
        c->sortIconHovered = hovered;
        publish(col);
    }
}

void OvColumnState::setLiveCells(int col)
{
    if (Column *c = slot(col))
        c->liveCells = true;
}

void OvColumnState::setViewportWidth(double width)
{
    m_viewportWidth = width;
    // A lone column defined without a width fills the viewport.
    if (columnCount() == 1 && validColumn(0) && columnAt(0).autoWidth)
        setWidth(0, width);
}

OvColumnLayoutResult OvColumnState::applyLayout(const std::vector<OvColumnLayoutEntry> &entries)
{
    sync();
    // The hidden flags the text leaves: the first entry of an id decides (later repeats are
    // skipped below), columns it does not name keep theirs. The select and reorder columns
    // follow the settings and ignore the member. A text that would hide every data column is
    // refused: one always stays shown.
    std::vector<const OvColumnLayoutEntry *> entryOf(std::size_t(columnCount()), nullptr);
    for (const OvColumnLayoutEntry &entry : entries) {
        const int c = columnIndexOf(entry.id);
        if (c >= 0 && !entryOf[std::size_t(c)])
            entryOf[std::size_t(c)] = &entry;
    }
    bool anyData = false;
    bool anyShown = false;
    for (int c = 0; c < columnCount(); ++c) {
        if (!isHideable(c))
            continue;
        anyData = true;
        const OvColumnLayoutEntry *entry = entryOf[std::size_t(c)];
        anyShown = anyShown || !(entry ? entry->hidden : isHidden(c));
    }
    if (anyData && !anyShown)
        return {QCoreApplication::translate("OvColumnLayoutJson", "the layout hides every column")};
    // Columns at `placed` and beyond are the remaining ones, in their previous relative order;
    // moving a match to `placed` keeps that order for the others.
    int placed = 0;
    for (const OvColumnLayoutEntry &entry : entries) {
        for (int c = placed; c < columnCount(); ++c) {
            Column *column = slot(c);
            if (!column || columnAt(c).id != entry.id)
                continue;
            column->width = column->resizeWidth = entry.columnWidth;
            column->pin = entry.pinned;
            if (isHideable(c))
                column->hidden = entry.hidden;
            publish(c);
            moveColumn(c, placed);
            ++placed;
            break;
        }
    }
    orderPinnedColumns();
    invalidate();
    m_changes->markChanged(OvChange::columns);
    return {};
}

// ---- the application's records ------------------------------------------------------------------

OvColumnState::Column OvColumnState::fromDefinition(const OvItemsViewColumnDefBase &def)
{
    Column c;
    c.def = &def;
    c.width = c.resizeWidth = c.writtenWidth = def.columnWidth;
    c.hidden = c.writtenHidden = def.hidden;
    c.pin = c.writtenPin = def.pinned;
    c.sortDirection = c.writtenDirection
        = def.sortDef ? def.sortDef->direction : OvItemsViewSortDirections::none;
    c.sortIconHovered = def.sortIconHovered;
    return c;
}

void OvColumnState::publish(int col)
{
    Column *c = slot(col);
    if (!c)
        return;
    OvItemsViewColumnDefBase &def = columnAt(col);
    def.columnWidth = c->writtenWidth = c->width;
    def.hidden = c->writtenHidden = c->hidden;
    def.pinned = c->writtenPin = c->pin;
    def.sortIconHovered = c->sortIconHovered;
    if (def.sortDef)
        def.sortDef->direction = c->writtenDirection = c->sortDirection;
}

void OvColumnState::syncColumnOrder()
{
    const int n = columnCount();
    bool same = m_logicalOfDisplay.size() == std::size_t(n);
    for (int d = 0; d < n && same; ++d)
        same = m_columns[std::size_t(m_logicalOfDisplay[std::size_t(d)])].def == m_front->columnAt(d);
    if (same)
        return;
    // Columns came, went or were reordered by the application: number them afresh. Columns that
    // stay keep what the view holds of them.
    const bool first = m_columns.empty();
    std::vector<Column> columns(static_cast<std::size_t>(n));
    for (int d = 0; d < n; ++d) {
        const OvItemsViewColumnDefBase *def = m_front->columnAt(d);
        const auto kept = std::find_if(
            m_columns.begin(), m_columns.end(), [def](const Column &c) { return def && c.def == def; });
        if (kept != m_columns.end())
            columns[std::size_t(d)] = *kept;
        else if (def)
            columns[std::size_t(d)] = fromDefinition(*def);
    }
    m_columns = std::move(columns);
    m_logicalOfDisplay.resize(std::size_t(n));
    m_displayOfLogical.resize(std::size_t(n));
    for (int d = 0; d < n; ++d)
        m_logicalOfDisplay[std::size_t(d)] = m_displayOfLogical[std::size_t(d)] = d;
    invalidate();
    if (!first)
        m_changes->markChanged(OvChange::columns);
}

void OvColumnState::takeDefinitionValues()
{
    // A value in a definition other than the one the view wrote there is the application's.
    for (int col = 0; col < columnCount(); ++col) {
        Column *c = slot(col);
        if (!c)
            continue;
        const OvItemsViewColumnDefBase &def = columnAt(col);
        bool changed = false;
        if (def.columnWidth != c->writtenWidth
            && !(std::isnan(def.columnWidth) && std::isnan(c->writtenWidth))) {
            c->width = c->resizeWidth = c->writtenWidth = def.columnWidth;
            changed = true;
        }
        if (def.hidden != c->writtenHidden) {
            c->hidden = c->writtenHidden = def.hidden;
            changed = true;
        }
        if (def.pinned != c->writtenPin) {
            c->pin = c->writtenPin = def.pinned;
            changed = true;
        }
        if (def.sortDef && def.sortDef->direction != c->writtenDirection)
            c->sortDirection = c->writtenDirection = def.sortDef->direction;
        if (changed)
            invalidate();
    }
}

void OvColumnState::checkWidths()
{
    const int n = columnCount();
    for (int col = 0; col < n; ++col) {
        Column *c = slot(col);
        if (!c)
            continue;
        // Negative widths are reset once the view has two columns (a lone column may be
        // autoWidth); a NaN or infinite width would poison every column offset, so always.
        const bool nonFinite = !std::isfinite(c->width);
        if (nonFinite || (c->width < 0 && n >= 2)) {
            c->width = c->resizeWidth = 100;
            publish(col);
            invalidate();
        }
    }
}

void OvColumnState::removeColumnWithId(CdItemsViewColumnTypes type, const QString &id)
{
    for (int c = 0; c < columnCount(); ++c) {
        const OvItemsViewColumnDefBase *column = m_front->columnAt(c);
        if (column && column->columnType == type && column->id == id) {
            m_front->removeColumn(c);
            invalidate();
            return;
        }
    }
}

void OvColumnState::specialColumns(bool atRelayout)
{
    const OvItemsViewSettingsRef s = m_front->settings();
    const bool showSelect = s.selectionSettings.showSelectColumn;
    const bool showReorder = s.dragDropSettings.showReorderColumn;
    if (!atRelayout) {
        // A new view: a column is added or taken out as the settings say.
        if (showSelect && firstColumnOfType(CdItemsViewColumnTypes::select) < 0)
            m_front->insertSpecialColumn(0, CdItemsViewColumnTypes::select);
        else if (!showSelect)
            removeColumnWithId(CdItemsViewColumnTypes::select, QStringLiteral("select__col_"));
        if (showReorder && firstColumnOfType(CdItemsViewColumnTypes::reorder) < 0)
            m_front->insertSpecialColumn(0, CdItemsViewColumnTypes::reorder);
        else if (!showReorder)
            removeColumnWithId(CdItemsViewColumnTypes::reorder, QStringLiteral("reorder__col_"));
        return;
    }
    if (showSelect && firstColumnOfType(CdItemsViewColumnTypes::select) < 0) {
        m_front->insertSpecialColumn(0, CdItemsViewColumnTypes::select);
        invalidate();
    }
    if (showReorder && firstColumnOfType(CdItemsViewColumnTypes::reorder) < 0) {
        m_front->insertSpecialColumn(0, CdItemsViewColumnTypes::reorder);
        invalidate();
    }
    // Only the columns the view added itself are taken out again; a select or reorder column
    // that the application defined stays.
    if (!showSelect)
        removeColumnWithId(CdItemsViewColumnTypes::select, QStringLiteral("select__col_"));
    if (!showReorder)
        removeColumnWithId(CdItemsViewColumnTypes::reorder, QStringLiteral("reorder__col_"));
}

void OvColumnState::fill()
{
    m_front->removeEmptyColumns(); // an empty slot in the application's list is no column
    specialColumns(false);
    syncColumnOrder();
}

void OvColumnState::sync()
{
    syncColumnOrder();
    takeDefinitionValues();
}

void OvColumnState::takeInputs()
{
    sync();
    checkWidths();
    const int before = columnCount();
    m_front->removeEmptyColumns(); // an empty slot in the application's list is no column
    if (columnCount() != before)
        invalidate();
    specialColumns(true);
    syncColumnOrder();
    orderPinnedColumns();
    keepOneColumnShown(); // an application that hid every data column sees the first one
}

// The data state: its owners, columns and sorting, and the source's notices handed to the owner
// they concern. Cells, editing and drag and drop are in ov_items_view_core_rows.cpp.

#include "ov_items_view/private/core/ov_items_view_core.h"

#include <algorithm>

OvItemsViewCore::OvItemsViewCore(OvRowSource &source, OvItemsViewFront &front)
    : m_source(&source)
    , m_front(&front)
{
    // The columns come first: fill() drops empty slots and settles the select and reorder columns,
    // so refreshTreeColumn() scans the finished list and the pipeline knows about a tree column
    // before its first filter run.
    columns.fill();
    refreshTreeColumn();
    pipeline.setListener(this);
    m_source->setListener(this);
    pipeline.refreshFilter();
    // A new state has nothing to report yet: listeners hear from the first change on.
    changes.take();
}

OvItemsViewCore::~OvItemsViewCore()
{
    // Detaches only while this object is still the listener; if another one has taken over the
    // source, clearing it would cut that one off from its notices.
    if (m_source->listener() == this)
        m_source->setListener(nullptr);
}

void OvItemsViewCore::setSource(OvRowSource &source)
{
    // The old source has to be released before m_source is overwritten, as afterwards it can't be
    // reached from here and would go on notifying this object. Passing the current source again is
    // fine: it is detached and attached once more.
    if (m_source->listener() == this)
        m_source->setListener(nullptr);
    m_source = &source;
    m_source->setListener(this);
    pipeline.setSource(source);
}

void OvItemsViewCore::refreshTreeColumn()
{
    // One tree column is enough to set the flag. The list may hold empty slots, hence the null
    // test before isTreeColumn().
    bool tree = false;
    for (int c = 0; c < columnCount(); ++c)
        tree = tree || (m_front->columnAt(c) && m_front->columnAt(c)->isTreeColumn());
    pipeline.hasTreeColumn = tree;
}

void OvItemsViewCore::checkSelectionState()
{
    columns.takeInputs();
    selection.followMode();
}

void OvItemsViewCore::setThemeOverrides(const OvItemsViewTheme &light, const OvItemsViewTheme &dark)
{
    themeLight = light;
    themeDark = dark;
    markChanged(OvChange::look);
}

// ---- change path ---------------------------------------------------------------------------------

void OvItemsViewCore::resolveNamedRows(const std::vector<int> &rows)
{
    // Changes can be named by source row or by key; here they become display rows. If source row 7
    // is named and `rows` holds 3 and 4, with 4 showing source row 7, only 4 is added as a value
    // row.
    const std::vector<int> &namedSourceRows = changes.namedSourceRows();
    const std::vector<OvRowKey> &namedKeys = changes.namedKeys();
    if (namedSourceRows.empty() && namedKeys.empty())
        return;
    auto named = [](const auto &list, auto value) {
        return std::find(list.begin(), list.end(), value) != list.end();
    };
    for (int row : rows) {
        if (validRow(row)
            && (named(namedSourceRows, sourceRow(row))
                || (!namedKeys.empty() && named(namedKeys, keyAt(row)))))
            changes.addValueRow(row);
    }
    // Names that matched none of `rows` are dropped as well, so a later call does not resolve them
    // again.
    changes.clearNamedRows();
}

// ---- columns and sorting ----------------------------------------------------------------------------

bool OvItemsViewCore::isColumnSortActive(int col) const
{
    return validColumn(col) && pipeline.isSortDefinitionActive(columnAt(col).sortDef.get());
}

void OvItemsViewCore::addColumnSortDefinition(int col)
{
    if (validColumn(col))
        pipeline.addSortDefinition(columnAt(col).sortDef);
}

void OvItemsViewCore::clearInactiveSortDirections()
{
    // Brings directions back in line with the pipeline: a sortable column whose definition is no
    // longer active there loses its direction. Columns that do not allow sorting are left as they
    // are.
    for (int c = 0; c < columnCount(); ++c) {
        if (validColumn(c) && columnAt(c).allowSorting && !isColumnSortActive(c))
            columns.setSortDirection(c, OvItemsViewSortDirections::none);
    }
}

void OvItemsViewCore::setColumnSort(int col, OvItemsViewSortDirections direction, bool add)
{
    // A column without a sort definition is refused before anything is reset, so the sorting in
    // force survives such a call.
    if (!validColumn(col) || !columnAt(col).sortDef)
        return;
    const auto &def = columnAt(col).sortDef;
    // With A sorted and a call for B, `add` false sets A to none, empties the list and leaves B as
    // its only entry; `add` true keeps A and its direction.
    if (!add) {
        // The others fall back to no direction, as a plain header click leaves them. A column's
        // own definition is the column state's; another is the application's own record.
        for (const auto &other : pipeline.sortDefs) {
            if (!other || other == def)
                continue;
            // The id finds a candidate, and the address comparison proves it is the same record: a
            // definition may point to a column object that is no longer in the list while another
            // there has its id.
            const int owner = other->column ? columns.columnIndexOf(other->column->id) : -1;
            if (owner >= 0 && &columnAt(owner) == other->column)
                columns.setSortDirection(owner, OvItemsViewSortDirections::none);
            else
                other->direction = OvItemsViewSortDirections::none;
        }
        // Emptied only after the loop, which needs the list to reach the definitions it resets.
        pipeline.clearSortDefinitions();
    }
    // The direction is set before the definition is added, because the column state writes it into
    // the sort definition that the pipeline then receives.
    columns.setSortDirection(col, direction);
    addColumnSortDefinition(col);
    markChanged(OvChange::columns); // the header shows the new arrows
}

// ---- the source's notices ------------------------------------------------------------------------------

void OvItemsViewCore::sourceRowsChanged(int first, int last)
{
    pipeline.sourceRowsChanged(first, last);
}

void OvItemsViewCore::sourceRowsInserted(int first, int count)
{
    // Insertions and removals share one splice of (first, removed, inserted): three rows inserted
    // at 5 give (5, 0, 3), three removed there (5, 3, 0). Empty notices stop here.
    if (count > 0)
        pipeline.spliceSourceRows(first, 0, count);
}

void OvItemsViewCore::sourceRowsRemoved(int first, int count)
{
    if (count > 0)
        pipeline.spliceSourceRows(first, count, 0);
}

void OvItemsViewCore::sourceRowsMoved(int, int, int)
{
    // The range and target are dropped; the pipeline learns only that rows moved.
    pipeline.sourceRowsMoved();
}

void OvItemsViewCore::sourceReset()
{
    pipeline.sourceReset();
}

void OvItemsViewCore::sourceRowsLoaded(int first, int last)
{
    pipeline.sourceRowsLoaded(first, last);
}

void OvItemsViewCore::sourceHeadersChanged()
{
    markChanged(OvChange::columns);
}

void OvItemsViewCore::appendHeldKeys(std::vector<OvRowKey> &keys) const
{
    // Gathers keys from the selection, the row being edited and the view's listener. It appends to
    // what the caller passed and does not check for duplicates, so a key may occur more than once.
    selection.appendHeldKeys(keys);
    if (m_editKey)
        keys.push_back(*m_editKey);
    if (changes.listener())
        changes.listener()->appendHeldKeys(keys);
}

void OvItemsViewCore::sourceNoticeChanged()
{
    if (OvItemsViewChangeListener *listener = changes.listener())
        listener->sourceNoticeChanged();
}

void OvItemsViewCore::sourceEditFailed(int row, const QString &columnId, const QString &message)
{
    // `row` is a source row and may have no display row, in which case nothing is marked. The
    // listener is told of the failure either way, and receives the source row, not the display
    // row.
    const int shown = pipeline.displayRowOfSourceRow(row);
    if (shown >= 0)
        changes.markRowValues(shown);
    if (OvItemsViewChangeListener *listener = changes.listener())
        listener->editFailed(row, columnId, message);
}

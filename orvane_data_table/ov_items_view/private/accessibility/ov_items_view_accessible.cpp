/*
 * Presents the items grid to assistive technologies through Qt's accessibility framework. A
 * factory makes a table interface for a grid, which enters itself in a shared map; the grid's
 * change notifications look it up there and do nothing when there is none. The table makes cell
 * interfaces on demand, registers them with Qt and caches their ids by position. A cell keeps only
 * its grid, row and display column, and reads text, state and tree data from the grid's core at
 * each call. Row and column changes must empty the cache before their events go out, since a
 * listener may answer by asking for cells.
 */
#include "ov_items_view/private/accessibility/ov_items_view_accessible.h"

#include "ov_items_view/private/grid/ov_items_grid_view.h"
#include "ov_items_view/private/header/ov_column_header_accessible.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

namespace {

// The live table interfaces by grid, so the grid's notifications reach the one that exists
// without making one for a view no assistive technology asked about.
QHash<const OvItemsGridView *, OvGridAccessible *> &liveInterfaces()
{
    static QHash<const OvItemsGridView *, OvGridAccessible *> map;
    return map;
}

std::function<void(QAccessibleEvent *)> &eventSpy()
{
    static std::function<void(QAccessibleEvent *)> spy;
    return spy;
}

// An installed spy counts as a listener, so events are built and announced even while QAccessible
// is inactive.
bool listening()
{
    return QAccessible::isActive() || bool(eventSpy());
}

// The event lives on the caller's stack, so a spy must not keep the pointer after it returns.
void announce(QAccessibleEvent *event)
{
    if (eventSpy())
        eventSpy()(event);
    QAccessible::updateAccessibility(event);
}

// Packs a position into one cache key: the row moved up by one in the high half, the column in the
// low half. The shift by one turns the header row -1 into 0, so the high half is never negative.
// Row 2, column 5 gives (3 << 32) | 5.
qint64 cellKey(int row, int col)
{
    return (qint64(row + 1) << 32) | quint32(col);
}

// Qt calls this with the class name of the object and then of its base classes, until an interface
// comes back; null means "not ours" and lets Qt's own factories answer. The casts rest on the name
// compared just before them, and the widget check comes first because both results need a QWidget.
QAccessibleInterface *itemsViewAccessibleFactory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("OvItemsGridView"))
        return new OvGridAccessible(static_cast<OvItemsGridView *>(object));
    if (className == QLatin1String("OvEditNote"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::AlertMessage);
    return nullptr;
}

// Gives the display column of the first tree column, or -1. The result counts hidden columns too,
// so compare it with a cell's m_col and not with an index among the shown columns.
int treeColumn(const OvItemsViewCore &s)
{
    // The pipeline's flag spares the walk over the columns, which matters because cells ask this
    // in many of their queries.
    if (!s.pipeline.hasTreeColumn)
        return -1;
    for (int c = 0; c < s.columns.columnCount(); ++c) {
        if (s.columns.columnAt(c).isTreeColumn())
            return c;
    }
    return -1;
}

bool selectable(const OvItemsViewCore &s)
{
    // settingsRef() is called on a non-const core, hence the cast; the settings are only read
    // here.
    return const_cast<OvItemsViewCore &>(s).settingsRef().selectionSettings.selectionMode
        != OvItemsViewSelectionModes::none;
}

} // namespace

void ovInstallItemsViewAccessibility()
{
    // The initialiser of a function-local static runs once, so further calls leave the factory
    // registered a single time.
    static const bool installed = [] {
        QAccessible::installFactory(itemsViewAccessibleFactory);
        return true;
    }();
    (void)installed;
}

void ovAnnounceAlert(QWidget *note)
{
    if (!note || !listening())
        return;
    QAccessibleEvent event(note, QAccessible::Alert);
    announce(&event);
}

void ovSetAccessibleEventSpy(std::function<void(QAccessibleEvent *)> spy)
{
    eventSpy() = std::move(spy);
}

// Order matters: the cache is emptied first, then the reset is announced, then the selection, and
// the current cell last, so that a listener which starts over after the reset still ends on the
// focused cell.
void ovNotifyAccessibleChanges(OvItemsGridView *grid, OvChanges changes)
{
    OvGridAccessible *table = OvGridAccessible::existing(grid);
    if (!table)
        return;
    const bool model = ovHas(changes, OvChange::items) || ovHas(changes, OvChange::order)
        || ovHas(changes, OvChange::columns) || ovHas(changes, OvChange::columnOrder);
    // Done before the check for listeners: stale cells must go even when nobody listens now.
    // Clearing `announced` makes the current cell count as new, because the same row and column
    // may hold another item after the change.
    if (model) {
        table->dropCells();
        table->announced = {-1, -1};
    }
    if (!listening())
        return;
    if (model) {
        QAccessibleTableModelChangeEvent event(grid, QAccessibleTableModelChangeEvent::ModelReset);
        announce(&event);
    }
    if (ovHas(changes, OvChange::selection)) {
        QAccessibleEvent event(grid, QAccessible::SelectionWithin);
        announce(&event);
    }
    if (model)
        ovNotifyAccessibleCurrentCell(grid);
}

void ovNotifyAccessibleCurrentCell(OvItemsGridView *grid, bool force)
{
    OvGridAccessible *table = OvGridAccessible::existing(grid);
    if (!table || !grid->hasFocus())
        return;
    // The current cell counts as moved only when row or column differ from the last announced
    // pair, unless `force` is set. A row below 0 means there is no current cell, and `announced`
    // then keeps its old value.
    const std::pair<int, int> current{grid->currentRow(), grid->currentColumn()};
    if ((current == table->announced && !force) || current.first < 0)
        return;
    // Recorded before the check for listeners, so a cell reached while nobody listens also counts
    // as announced.
    table->announced = current;
    if (!listening())
        return;
    // The index is -1 when the current column is hidden or the index does not fit an int; there is
    // no child to name then.
    const int index = table->childIndex(current.first, current.second);
    if (index < 0)
        return;
    QAccessibleEvent event(grid, QAccessible::Focus);
    // The event names the grid and a child index, and Qt turns the index into a cell through
    // child(). childIndex() and child() must therefore stay exact inverses.
    event.setChild(index);
    announce(&event);
}

// ---- the grid -----------------------------------------------------------------------------------

OvGridAccessible::OvGridAccessible(OvItemsGridView *grid)
    : QAccessibleWidget(grid)
    , announced{-1, -1}
{
    // From here on existing() finds this interface, and the grid's notifications take effect.
    liveInterfaces().insert(grid, this);
}

OvGridAccessible::~OvGridAccessible()
{
    // The cells are registered with Qt under their own ids and would outlive the table if they
    // were not deleted here.
    dropCells();
    // The grid may already be gone (the cache deletes interfaces after their objects): look
    // the entry up by value.
    auto &map = liveInterfaces();
    for (auto it = map.begin(); it != map.end();) {
        if (it.value() == this)
            it = map.erase(it);
        else
            ++it;
    }
}

OvGridAccessible *OvGridAccessible::existing(const OvItemsGridView *grid)
{
    return liveInterfaces().value(grid, nullptr);
}

OvItemsGridView *OvGridAccessible::grid() const
{
    return static_cast<OvItemsGridView *>(widget());
}

// Null once the grid is gone or while it has no state; the table's methods then report no rows, no
// columns and no cells.
OvItemsViewCore *OvGridAccessible::dataState() const
{
    OvItemsGridView *g = grid();
    return g ? g->state() : nullptr;
}

bool OvGridAccessible::isTree() const
{
    const OvItemsViewCore *s = dataState();
    return s && treeColumn(*s) >= 0;
}

// Numbers the children row by row with the header row first. With 4 shown columns, the cell at row
// 2 in the second shown column gets (2 + 1) * 4 + 1 = 13, and the header cells get 0 to 3.
int OvGridAccessible::childIndex(int row, int col) const
{
    const int cols = columnCount();
    const int shown = dataState() ? dataState()->columns.shownIndexOf(col) : -1;
    if (row < -1 || row >= rowCount() || shown < 0)
        return -1;
    // Computed in 64 bits, because rows times columns can pass the int that Qt uses for child
    // indices.
    const qint64 index = qint64(row + 1) * cols + shown;
    return index > INT_MAX ? -1 : int(index);
}

// The row is a displayed row or -1 for the header, and `col` is a display column. Qt owns the
// registered interface and the table keeps only its id, so a pointer returned here is good until
// the next dropCells(), which this method itself may call when the cache is full.
QAccessibleInterface *OvGridAccessible::cell(int row, int col) const
{
    if (row < -1 || row >= rowCount() || !dataState() || !dataState()->columns.isShown(col))
        return nullptr;
    const qint64 key = cellKey(row, col);
    auto it = m_cells.constFind(key);
    if (it != m_cells.constEnd())
        return QAccessible::accessibleInterface(*it);
    // The cache is emptied whole and not trimmed, so this must happen before the new cell is made;
    // otherwise the cell about to be returned would be deleted too.
    if (m_cells.size() >= kMaxCachedCells)
        const_cast<OvGridAccessible *>(this)->dropCells();
    auto *cell = new OvGridCellAccessible(grid(), row, col);
    m_cells.insert(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

void OvGridAccessible::dropCells()
{
    // The ids are copied and the map cleared first, so no lookup can find an id whose interface is
    // being deleted.
    const auto ids = m_cells.values();
    m_cells.clear();
    for (QAccessible::Id id : ids)
        QAccessible::deleteAccessibleInterface(id);
}

void *OvGridAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

QAccessible::Role OvGridAccessible::role() const
{
    // The role follows the columns at the time of the call, so a grid that gains a tree column
    // turns from table to tree.
    return isTree() ? QAccessible::Tree : QAccessible::Table;
}

QAccessible::State OvGridAccessible::state() const
{
    QAccessible::State st = QAccessibleWidget::state();
    if (const OvItemsViewCore *s = dataState()) {
        // Both flags are set for multiple selection only; single and no selection leave them as
        // false.
        const auto mode = const_cast<OvItemsViewCore *>(s)->settingsRef().selectionSettings.selectionMode;
        st.multiSelectable = mode == OvItemsViewSelectionModes::multiple;
        st.extSelectable = mode == OvItemsViewSelectionModes::multiple;
    }
    return st;
}

QString OvGridAccessible::text(QAccessible::Text t) const
{
    QString s = QAccessibleWidget::text(t);
    // A name given to the items view names its table.
    if (s.isEmpty() && t == QAccessible::Name && grid()) {
        // Looks from the nearest parent outwards and takes the first name found. The items view
        // widget is the last one asked, so a name given to a window or panel around it is not
        // taken for the table's.
        for (QWidget *w = grid()->parentWidget(); w && s.isEmpty(); w = w->parentWidget()) {
            s = w->accessibleName();
            if (w->inherits("OvItemsViewWidget"))
                break;
        }
    }
    return s;
}

int OvGridAccessible::childCount() const
{
    // The extra row is the header row. The count is capped at INT_MAX where the product would
    // overflow.
    const qint64 n = qint64(rowCount() + 1) * columnCount();
    return n > INT_MAX ? INT_MAX : int(n);
}

// The inverse of childIndex(). With 4 shown columns, index 13 gives row 13 / 4 - 1 = 2 and shown
// column 13 % 4 = 1, which is then turned into a display column for cell().
QAccessibleInterface *OvGridAccessible::child(int index) const
{
    const int cols = columnCount();
    // No shown columns means no children, and the check also keeps the division below from
    // dividing by zero. A missing core reports 0 columns, so dataState() is not null past this
    // point.
    if (index < 0 || cols == 0)
        return nullptr;
    return cell(index / cols - 1, dataState()->columns.shownColumnAt(index % cols));
}

int OvGridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child || child->parent() != this)
        return -1;
    auto *cell = const_cast<QAccessibleInterface *>(child)->tableCellInterface();
    const OvItemsViewCore *s = dataState();
    // The cell reports its column among the shown ones, while childIndex() wants a display column,
    // hence the conversion.
    return cell && s ? childIndex(cell->rowIndex(), s->columns.shownColumnAt(cell->columnIndex())) : -1;
}

// Takes screen coordinates, as Qt passes them. A point outside the viewport, or one where the hit
// test finds no row or no column, gives null.
QAccessibleInterface *OvGridAccessible::childAt(int x, int y) const
{
    OvItemsGridView *g = grid();
    if (!g || !dataState())
        return nullptr;
    const QPoint pos = g->viewport()->mapFromGlobal(QPoint(x, y));
    if (!g->viewport()->rect().contains(pos))
        return nullptr;
    const OvItemsGridView::Hit hit = g->hitTest(pos);
    return hit.row >= 0 && hit.col >= 0 ? cell(hit.row, hit.col) : nullptr;
}

QAccessibleInterface *OvGridAccessible::focusChild() const
{
    OvItemsGridView *g = grid();
    if (!g || !g->hasFocus() || g->currentRow() < 0)
        return nullptr;
    return cell(g->currentRow(), g->currentColumn());
}

int OvGridAccessible::selectedCellCount() const
{
    return selectedRowCount() * columnCount();
}

QList<QAccessibleInterface *> OvGridAccessible::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    // The cells of the list must survive its making: start the cache over first if needed.
    if (m_cells.size() + kMaxListedCells > kMaxCachedCells)
        const_cast<OvGridAccessible *>(this)->dropCells();
    const std::vector<int> cols = dataState() ? dataState()->columns.shownColumns() : std::vector<int>();
    // Stops within a row once the cap is reached. With 10 shown columns, 409 selected rows give
    // 4090 cells and the 410th adds only its first 6.
    for (int row : selectedRows()) {
        for (std::size_t c = 0; c < cols.size() && cells.size() < kMaxListedCells; ++c)
            cells << cell(row, cols[c]);
        if (cells.size() >= kMaxListedCells)
            break;
    }
    return cells;
}

QString OvGridAccessible::columnDescription(int column) const
{
    const OvItemsViewCore *s = dataState();
    const int col = s ? s->columns.shownColumnAt(column) : -1;
    // The given column counts shown columns; an index that matches none gives an empty text.
    return col >= 0 ? s->columns.columnAt(col).header : QString();
}

int OvGridAccessible::selectedRowCount() const
{
    // Selected items that are not displayed (filtered out, in a closed node) do not count.
    const OvItemsViewCore *s = dataState();
    if (!s || s->selection.count() == 0)
        return 0;
    int n = 0;
    // Asks row by row over everything displayed, so the cost grows with the number of rows; the
    // test for an empty selection above avoids it in the plain case.
    const int rows = s->pipeline.displayedCount();
    for (int r = 0; r < rows; ++r)
        n += s->selection.isRowSelected(r) ? 1 : 0;
    return n;
}

QList<int> OvGridAccessible::selectedRows() const
{
    QList<int> rows;
    const OvItemsViewCore *s = dataState();
    if (!s || s->selection.count() == 0)
        return rows;
    const int n = s->pipeline.displayedCount();
    for (int r = 0; r < n; ++r) {
        if (s->selection.isRowSelected(r))
            rows << r;
    }
    return rows;
}

int OvGridAccessible::columnCount() const
{
    // The table's columns are the shown ones: a hidden column has no cells to read.
    const OvItemsViewCore *s = dataState();
    return s ? s->columns.shownColumnCount() : 0;
}

QAccessibleInterface *OvGridAccessible::cellAt(int row, int column) const
{
    const OvItemsViewCore *s = dataState();
    return s ? cell(row, s->columns.shownColumnAt(column)) : nullptr;
}

int OvGridAccessible::rowCount() const
{
    const OvItemsViewCore *s = dataState();
    return s ? s->pipeline.displayedCount() : 0;
}

bool OvGridAccessible::isRowSelected(int row) const
{
    const OvItemsViewCore *s = dataState();
    return s && s->selection.isRowSelected(row);
}

// Tells whether the row is selected afterwards, not whether anything changed. Rows outside the
// displayed range and grids without selection are refused.
bool OvGridAccessible::selectRow(int row)
{
    OvItemsViewCore *s = dataState();
    if (!s || row < 0 || row >= s->pipeline.displayedCount() || !selectable(*s))
        return false;
    // An already selected row is left alone, so asking twice has the same result as asking once.
    if (s->selection.isRowSelected(row))
        return true;
    // As the row's check box would: added to a multiple selection, replacing a single one.
    s->selection.select(row, {.origin = OvSelectOrigin::selectBox});
    return s->selection.isRowSelected(row);
}

bool OvGridAccessible::unselectRow(int row)
{
    OvItemsViewCore *s = dataState();
    if (!s || row < 0 || row >= s->pipeline.displayedCount())
        return false;
    s->selection.deselect(row);
    // Read back from the selection, so a row that was not selected to begin with also counts as a
    // success.
    return !s->selection.isRowSelected(row);
}

// Qt passes announced table model changes on to this method. After ovNotifyAccessibleChanges() the
// cache is already empty and this finds nothing to drop.
void OvGridAccessible::modelChange(QAccessibleTableModelChangeEvent *)
{
    dropCells();
}

// ---- cells --------------------------------------------------------------------------------------

OvGridCellAccessible::OvGridCellAccessible(OvItemsGridView *grid, int row, int col)
    : m_grid(grid)
    , m_row(row)
    , m_col(col)
{
}

OvItemsViewCore *OvGridCellAccessible::dataState() const
{
    return m_grid ? m_grid->state() : nullptr;
}

// A cell stands for a position, so it turns invalid when the rows become fewer than its index or
// its column is hidden. Row -1 is the header and stays valid while its column is shown. A true
// result also proves that the core, and with it the grid, exists.
bool OvGridCellAccessible::isValid() const
{
    const OvItemsViewCore *s = dataState();
    return s && m_row >= -1 && m_row < s->pipeline.displayedCount() && s->columns.isShown(m_col);
}

// Turns the display column into one among the shown columns: with display column 1 hidden, display
// column 3 is the table's column 2.
int OvGridCellAccessible::columnIndex() const
{
    const OvItemsViewCore *s = dataState();
    return s ? s->columns.shownIndexOf(m_col) : -1;
}

// object() is null for a cell, so Qt has no object from which to find the window, and it is given
// here. It can be null before the native window exists.
QWindow *OvGridCellAccessible::window() const
{
    return m_grid ? m_grid->window()->windowHandle() : nullptr;
}

QAccessibleInterface *OvGridCellAccessible::parent() const
{
    return m_grid ? QAccessible::queryAccessibleInterface(m_grid.data()) : nullptr;
}

// Reads the tree column's data for this cell's row, whichever column the cell is in, so each cell
// of a row can tell its level. Headers, invalid cells and grids without a tree column get a
// default OvCellData.
OvCellData OvGridCellAccessible::treeData() const
{
    const OvItemsViewCore *s = dataState();
    if (!s || isHeader() || !isValid())
        return {};
    const int tree = treeColumn(*s);
    return tree < 0 ? OvCellData{} : s->cellData(m_row, tree);
}

int OvGridCellAccessible::treeLevel() const
{
    return treeData().level;
}

bool OvGridCellAccessible::isExpandable() const
{
    // Only the tree cell of a row opens and closes it; the row's other cells only tell its level.
    const OvItemsViewCore *s = dataState();
    return s && m_col == treeColumn(*s) && treeData().hasChildren;
}

bool OvGridCellAccessible::isExpanded() const
{
    return isExpandable() && treeData().expanded;
}

int OvGridCellAccessible::treeChildCount() const
{
    return treeData().childCount;
}

QString OvGridCellAccessible::text(QAccessible::Text t) const
{
    const OvItemsViewCore *s = dataState();
    // Must come before the switch: it covers a missing core, which the cases below use unchecked.
    if (!isValid())
        return QString();
    switch (t) {
    case QAccessible::Name: {
        if (isHeader())
            return s->columns.columnAt(m_col).header;
        return s->cellText(m_row, m_col);
    }
    case QAccessible::Description:
        if (isHeader())
            return ovColumnSortStateText(*s, m_col);
        // Qt's bridges carry no tree level of their own: say it, and what the node holds.
        if (!isHeader() && s->pipeline.hasTreeColumn && s->columns.columnAt(m_col).isTreeColumn()) {
            const OvCellData d = treeData();
            //: What a screen reader says of a tree cell: its depth, counted from 1
            QString text = QCoreApplication::translate("OvItemsView", "level %1").arg(d.level + 1);
            if (d.hasChildren) {
                // What a screen reader says of a tree node: its child count, open or not.
                const int n = d.childCount;
                const bool one = n == 1; // the English texts without a translator, as for the undo texts
                // The count picks the singular or plural text and fills in %n. An open node at
                // depth 1 with 3 children reads "level 2, 3 items, expanded"; a node without
                // children reads its level alone.
                text += d.expanded
                    ? (one ? QCoreApplication::translate("OvItemsView", ", %n item, expanded", nullptr, n)
                           : QCoreApplication::translate("OvItemsView", ", %n items, expanded", nullptr, n))
                    : (one ? QCoreApplication::translate("OvItemsView", ", %n item, collapsed", nullptr, n)
                           : QCoreApplication::translate("OvItemsView", ", %n items, collapsed", nullptr, n));
            }
            return text;
        }
        return QString();
    default:
        return QString();
    }
}

// The visible part of the cell in screen coordinates. A cell scrolled out of view gives an empty
// rectangle, which state() relies on to report it as offscreen.
QRect OvGridCellAccessible::rect() const
{
    if (!m_grid || isHeader() || !isValid())
        return QRect();
    QRect r = m_grid->cellRect(m_row, m_col);
    if (r.isEmpty())
        return QRect();
    r = r.intersected(m_grid->viewport()->rect());
    return r.isEmpty() ? QRect() : QRect(m_grid->viewport()->mapToGlobal(r.topLeft()), r.size());
}

QAccessible::Role OvGridCellAccessible::role() const
{
    if (isHeader())
        return QAccessible::ColumnHeader;
    const OvItemsViewCore *s = dataState();
    // In a tree each data cell is a tree item, not only those of the tree column.
    return s && treeColumn(*s) >= 0 ? QAccessible::TreeItem : QAccessible::Cell;
}

QAccessible::State OvGridCellAccessible::state() const
{
    QAccessible::State st;
    const OvItemsViewCore *s = dataState();
    // Returns with the invalid flag alone; everything below needs the core and the grid to exist.
    if (!isValid()) {
        st.invalid = true;
        return st;
    }
    if (isHeader())
        return st;
    st.selectable = selectable(*s);
    // Selection works by row, so the cells of a selected row all report it.
    st.selected = s->selection.isRowSelected(m_row);
    st.focusable = true;
    st.focused = m_grid->hasFocus() && m_grid->currentRow() == m_row && m_grid->currentColumn() == m_col;
    if (rect().isEmpty()) {
        st.invisible = true;
        st.offscreen = true;
    }
    const OvCellData d = treeData();
    // Only the tree cell carries the open or closed state, though treeData() gives the same answer
    // to each cell of the row.
    if (d.hasChildren && m_col == treeColumn(*s)) {
        st.expandable = true;
        st.expanded = d.expanded;
        st.collapsed = !d.expanded;
    }
    // Any cell that shows a check box: a bool or select column, a library box from a column's
    // builder, a styled cell's box.
    if (const std::optional<OvGridCheckBox> box = m_grid->checkBoxAt(m_row, m_col)) {
        st.checkable = true;
        // A box without a value is undetermined: it reports mixed and not checked.
        st.checked = box->state.value_or(false);
        st.checkStateMixed = !box->state.has_value();
    }
    st.editable = s->canEditCell(m_row, m_col);
    return st;
}

void *OvGridCellAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // Headers offer neither interface, so Qt's tableCellInterface() and actionInterface() return
    // null for them.
    if (t == QAccessible::TableCellInterface && !isHeader())
        return static_cast<QAccessibleTableCellInterface *>(this);
    if (t == QAccessible::ActionInterface && !isHeader())
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

bool OvGridCellAccessible::isSelected() const
{
    const OvItemsViewCore *s = dataState();
    return s && !isHeader() && s->selection.isRowSelected(m_row);
}

QList<QAccessibleInterface *> OvGridCellAccessible::columnHeaderCells() const
{
    auto *table = m_grid ? OvGridAccessible::existing(m_grid) : nullptr;
    if (!table || isHeader())
        return {};
    QAccessibleInterface *header = table->cell(-1, m_col);
    return header ? QList<QAccessibleInterface *>{header} : QList<QAccessibleInterface *>{};
}

QStringList OvGridCellAccessible::actionNames() const
{
    if (isExpandable())
        return {toggleAction()};
    // A check box cell ticks with the toggle action, as a click on its box does.
    const OvItemsViewCore *s = dataState();
    if (s && !isHeader() && isValid() && m_grid) {
        if (const std::optional<OvGridCheckBox> box = m_grid->checkBoxAt(m_row, m_col); box && box->checkable)
            return {toggleAction()};
    }
    return {};
}

// Follows the order of actionNames(): a tree cell with children opens or closes even if it also
// shows a check box, and other cells pass the action to the grid's check box.
void OvGridCellAccessible::doAction(const QString &actionName)
{
    OvItemsViewCore *s = dataState();
    if (!s || actionName != toggleAction())
        return;
    if (isExpandable()) {
        // Nothing of this cell is used after the call: opening or closing changes the rows, and
        // the notification of that change deletes the cached cells, this one included.
        s->pipeline.toggleExpandedRow(m_row);
        return;
    }
    if (m_grid)
        m_grid->tickCheckBox(m_row, m_col);
}

/*
 * Builds the accessibility tree for the column header strip: a factory hands Qt a row interface
 * for the strip, and the row hands out one virtual interface per shown column. A section keeps
 * only a guarded strip pointer and a column id, and nearly every query first turns that id into
 * the current column index, so answers follow moves, hiding and removal. Names, sort state,
 * geometry and tick state are read from the view's state or the strip at the time of the call,
 * with nothing cached but the interface ids. Actions go back through the strip's sort click or the
 * view's selection. The factory has to be installed before Qt first asks for the strip's
 * interface.
 */
#include "ov_items_view/private/header/ov_column_header_accessible.h"

#include "ov_items_view/private/core/ov_items_view_core.h"
#include "ov_items_view/private/frame/ov_items_view_widget_p.h"
#include "ov_items_view/private/header/ov_column_header.h"

#include <QCoreApplication>
#include <QWindow>

#include <algorithm>

namespace {

QAccessibleInterface *columnHeaderAccessibleFactory(const QString &className, QObject *object)
{
    // Qt asks the factories with a class name as well as the object, so the name is what makes the
    // static_cast below valid.
    if (object && object->isWidgetType() && className == QLatin1String("OvColumnHeader"))
        return new OvColumnHeaderAccessible(static_cast<OvColumnHeader *>(object));
    // Null tells Qt that this factory does not handle the object, and it goes on looking.
    return nullptr;
}

} // namespace

// Counts the keys that really sort and notes where this column's key stands among them. With
// sortDefs of ascending, none, descending, the third column gets rank 2 of 2 active and reads
// "sorted descending, key 2 of 2"; the idle entry takes no number.
QString ovColumnSortStateText(const OvItemsViewCore &s, int col)
{
    if (!s.columns.validColumn(col) || !s.columns.columnAt(col).allowSorting)
        return QString();
    const OvItemsViewColumnDefBase &def = s.columns.columnAt(col);
    int rank = 0;
    int active = 0;
    for (const auto &d : s.pipeline.sortDefs) {
        if (!d || d->direction == OvItemsViewSortDirections::none)
            continue;
        ++active;
        // Keys are matched by pointer identity, so the column and the pipeline have to share the
        // same sort definition object.
        if (d.get() == def.sortDef.get())
            rank = active;
    }
    if (rank == 0)
        //: What a screen reader says of a sortable column that does not sort now
        return QCoreApplication::translate("OvItemsView", "not sorted");
    // def.sortDef is not null here: a nonzero rank means it matched a non-null entry in the loop.
    const bool asc = def.sortDef->direction == OvItemsViewSortDirections::asc;
    QString text = asc ? QCoreApplication::translate("OvItemsView", "sorted ascending")
                       : QCoreApplication::translate("OvItemsView", "sorted descending");
    if (active > 1)
        //: Said after the sort direction while several columns sort: "key 2 of 3"
        text += QCoreApplication::translate("OvItemsView", ", key %1 of %2").arg(rank).arg(active);
    return text;
}

void ovInstallColumnHeaderAccessibility()
{
    // The static initializer runs once per process, however often this function is called.
    static const bool installed = [] {
        QAccessible::installFactory(columnHeaderAccessibleFactory);
        return true;
    }();
    (void)installed;
}

// ---- the strip ------------------------------------------------------------------------------

OvColumnHeaderAccessible::OvColumnHeaderAccessible(OvColumnHeader *header)
    : QAccessibleWidget(header, QAccessible::Row)
{
}

OvColumnHeaderAccessible::~OvColumnHeaderAccessible()
{
    // The sections have no QObject whose destruction would make Qt drop them, so the registered
    // interfaces have to be deleted here by id.
    for (const QAccessible::Id id : std::as_const(m_sections))
        QAccessible::deleteAccessibleInterface(id);
}

OvColumnHeader *OvColumnHeaderAccessible::header() const
{
    return static_cast<OvColumnHeader *>(widget());
}

QString OvColumnHeaderAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        // A name set on the widget itself wins over the default one.
        const QString own = QAccessibleWidget::text(t);
        //: What a screen reader calls the strip of column captions above the rows
        return own.isEmpty() ? QCoreApplication::translate("OvItemsView", "Column headers") : own;
    }
    return QAccessibleWidget::text(t);
}

int OvColumnHeaderAccessible::childCount() const
{
    // The view may have no state yet; reporting no children then also makes child() return before
    // it reads the state.
    return header()->view()->state ? header()->state().columns.shownColumnCount() : 0;
}

QAccessibleInterface *OvColumnHeaderAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    const OvItemsViewCore &s = header()->state();
    const int col = s.columns.shownColumnAt(index);
    if (!s.columns.validColumn(col))
        return nullptr;
    // Keyed by id rather than index: after a move, index 0 yields the interface already made for
    // the column now standing there. Entries of hidden or removed columns stay in the hash, so a
    // column that comes back under its id gets its old interface again.
    const QString id = s.columns.columnAt(col).id;
    auto it = m_sections.constFind(id);
    if (it == m_sections.constEnd())
        it = m_sections.insert(
            id, QAccessible::registerAccessibleInterface(new OvHeaderSectionAccessible(header(), id)));
    return QAccessible::accessibleInterface(*it);
}

int OvColumnHeaderAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *section = dynamic_cast<const OvHeaderSectionAccessible *>(child);
    if (!section || !header()->view()->state)
        return -1;
    const int col = section->column();
    const std::vector<int> shown = header()->state().columns.shownColumns();
    const auto it = std::find(shown.begin(), shown.end(), col);
    return it == shown.end() ? -1 : int(it - shown.begin());
}

QAccessibleInterface *OvColumnHeaderAccessible::childAt(int x, int y) const
{
    if (!header()->view()->state)
        return nullptr;
    // Qt passes screen coordinates, while columnAt() expects a position in the strip.
    const int col = header()->columnAt(header()->mapFromGlobal(QPoint(x, y)));
    if (col < 0)
        return nullptr;
    // columnAt() gives a column index, but child() takes a place in display order. If the shown
    // columns are 2, 0, 1, a hit on column 0 becomes child 1.
    const std::vector<int> shown = header()->state().columns.shownColumns();
    const auto it = std::find(shown.begin(), shown.end(), col);
    return it == shown.end() ? nullptr : child(int(it - shown.begin()));
}

// ---- one header cell ------------------------------------------------------------------------

OvHeaderSectionAccessible::OvHeaderSectionAccessible(OvColumnHeader *header, QString columnId)
    : m_header(header)
    , m_id(std::move(columnId))
{
}

// Searches for the id on every call, so the result should not be kept across changes to the
// columns. A hidden column gives -1 just as a missing one does, and so does a destroyed strip,
// whose QPointer has become null.
int OvHeaderSectionAccessible::column() const
{
    if (!m_header || !m_header->view()->state)
        return -1;
    const OvColumnState &columns = m_header->state().columns;
    for (int c = 0; c < columns.columnCount(); ++c) {
        if (columns.validColumn(c) && columns.columnAt(c).id == m_id)
            return columns.isShown(c) ? c : -1;
    }
    return -1;
}

bool OvHeaderSectionAccessible::isValid() const
{
    return column() >= 0;
}

QWindow *OvHeaderSectionAccessible::window() const
{
    return m_header ? m_header->window()->windowHandle() : nullptr;
}

QAccessibleInterface *OvHeaderSectionAccessible::parent() const
{
    return m_header ? QAccessible::queryAccessibleInterface(m_header.data()) : nullptr;
}

bool OvHeaderSectionAccessible::isSelectAll() const
{
    const int col = column();
    if (col < 0)
        return false;
    const OvItemsViewCore &s = m_header->state();
    return s.columns.columnAt(col).columnType == CdItemsViewColumnTypes::select
        && s.settingsRef().selectionSettings.selectionMode == OvItemsViewSelectionModes::multiple;
}

QString OvHeaderSectionAccessible::text(QAccessible::Text t) const
{
    const int col = column();
    if (col < 0)
        return QString();
    const OvItemsViewCore &s = m_header->state();
    const OvItemsViewColumnDefBase &def = s.columns.columnAt(col);
    switch (t) {
    case QAccessible::Name:
        // The order matters: a caption wins even for special columns, and the id is the last
        // resort, so that a column without a caption still has a name.
        if (!def.header.isEmpty())
            return def.header;
        // The special columns show no caption; they are named by what they hold.
        if (def.columnType == CdItemsViewColumnTypes::select && isSelectAll())
            return QCoreApplication::translate("OvItemsView", "Select all");
        if (def.columnType == CdItemsViewColumnTypes::select)
            //: What a screen reader calls the column of the rows' selection boxes
            return QCoreApplication::translate("OvItemsView", "Selection");
        if (def.columnType == CdItemsViewColumnTypes::reorder)
            //: What a screen reader calls the column of the rows' drag handles
            return QCoreApplication::translate("OvItemsView", "Row handles");
        return def.id;
    case QAccessible::Description:
        return ovColumnSortStateText(s, col);
    default:
        return QString();
    }
}

QRect OvHeaderSectionAccessible::rect() const
{
    const int col = column();
    if (col < 0)
        return QRect();
    // Clips the cell to the strip's visible part. In a strip 400 pixels wide, a cell at x 380 with
    // width 100 is reported 20 pixels wide; one wholly outside gives an empty rectangle.
    const QRect r = m_header->sectionRect(col).intersected(m_header->rect());
    return r.isEmpty() ? QRect() : QRect(m_header->mapToGlobal(r.topLeft()), r.size());
}

QAccessible::State OvHeaderSectionAccessible::state() const
{
    QAccessible::State st;
    const int col = column();
    if (col < 0) {
        st.invalid = true;
        return st;
    }
    // Scrolled out of sight is not invalid: the section still has its column, name and actions.
    st.invisible = m_header->sectionRect(col).intersected(m_header->rect()).isEmpty();
    st.offscreen = st.invisible;
    if (isSelectAll()) {
        st.checkable = true;
        const std::optional<bool> all = m_header->selectAllState();
        // An empty optional means partly ticked; it compares unequal to true, so only the mixed
        // flag is set then.
        st.checked = all == true;
        st.checkStateMixed = !all.has_value();
    }
    return st;
}

void *OvHeaderSectionAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The explicit cast is needed because the action interface is a second base class, whose
    // address within the object differs from that of the first.
    if (t == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

QStringList OvHeaderSectionAccessible::actionNames() const
{
    const int col = column();
    if (col < 0)
        return {};
    if (isSelectAll())
        return {toggleAction()};
    if (m_header->state().columns.columnAt(col).allowSorting)
        return {pressAction()};
    return {};
}

void OvHeaderSectionAccessible::doAction(const QString &actionName)
{
    const int col = column();
    // Checks against the actions offered now, since the column may have been hidden or its sorting
    // turned off after the client read the list. Past this point the action is either press or
    // toggle.
    if (col < 0 || !actionNames().contains(actionName))
        return;
    if (actionName == pressAction()) {
        m_header->sortClicked(col);
        return;
    }
    // As a tap on the box: a ticked or partly ticked box clears the selection, an unticked one
    // selects every displayed row.
    m_header->state().selection.selectAll(m_header->selectAllState() == false);
}

// The grid as assistive technology sees it: a table (or a tree) with header cells, cell texts,
// the selection and the current cell, read and driven through QAccessible only; a million
// rows answer without being walked; focus, selection and row changes are announced.
#include "items_view_probe.h"
#include "ov_items_view/ov_default_cells.h"
#include "ov_items_view/ov_held_keys.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/ov_items_view_column_tree_def.h"
#include "ov_items_view/ov_model_items_view.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>

namespace {

struct Rec
{
    int index = 0;
    QString text;
};
using Item = std::shared_ptr<Rec>;

// Records what the grid announces while an assistive technology listens.
struct Announcements
{
    // The spy is a static function without an instance of its own, so `current` tells it which
    // recorder to fill. Only one recorder can listen at a time.
    Announcements()
    {
        current = this;
        OvItemsViewTestAccess::setAccessibleEventSpy(&record);
    }
    // The static `current` would otherwise keep pointing at a destroyed recorder.
    ~Announcements()
    {
        OvItemsViewTestAccess::setAccessibleEventSpy({});
        current = nullptr;
    }
    static void record(QAccessibleEvent *event)
    {
        if (!current || event->object() != current->grid)
            return;
        // Stays -1 for events that carry no model change. The cast below is valid only because the
        // event type has been checked first.
        int change = -1;
        if (event->type() == QAccessible::TableModelChanged)
            change = static_cast<QAccessibleTableModelChangeEvent *>(event)->modelChangeType();
        current->events.push_back({event->type(), event->child(), change});
    }
    // A child of -2 means any child. -1 cannot serve for that, since Qt uses it for an event about
    // the object itself rather than one of its children.
    bool has(QAccessible::Event type, int child = -2) const
    {
        for (const auto &e : events)
            if (e.type == type && (child == -2 || e.child == child))
                return true;
        return false;
    }
    struct Entry
    {
        QAccessible::Event type;
        int child;
        int change;
    };
    static inline Announcements *current = nullptr;
    // Set by the test after construction; events of other objects, such as the header or a second
    // window, are dropped in record().
    QObject *grid = nullptr;
    std::vector<Entry> events;
};

// Shows a view over the caller's items, columns and settings and holds the accessible interface of
// its grid. The view gets the addresses of all three, so a test declares them before the fixture
// and they are destroyed after it.
template <class T> struct ViewFixture
{
    ViewFixture(std::vector<T> &items, OvColumnDefs<T> &columns, OvItemsViewSettings<T> &settings)
    {
        OvHeldKeys::install();
        view = new OvItemsView<T>({.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
        view->resize(600, 400);
        view->show();
        // Geometry and hit tests below need a window that is really on the screen, so the
        // interface is fetched only after the window is exposed.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        table = QAccessible::queryAccessibleInterface(grid());
    }
    ~ViewFixture() { delete view; }
    OvItemsGridView *grid() const { return probe::grid(view); }
    QAccessibleTableInterface *t() const { return table->tableInterface(); }
    // A missing cell gives a text that no record has, so a comparison fails with a readable
    // message instead of following a null pointer.
    QString cellName(int row, int col) const
    {
        QAccessibleInterface *cell = t()->cellAt(row, col);
        return cell ? cell->text(QAccessible::Name) : QStringLiteral("<none>");
    }

    OvItemsView<T> *view = nullptr;
    QAccessibleInterface *table = nullptr;
};

// Only the Text column has setEditValue. The tests rely on that difference: a Text cell reports
// itself editable, and a click on an Index cell opens no edit field that would take the focus from
// the grid.
OvColumnDefs<Item> recColumns()
{
    return {OvItemsViewColumnDef<Item>::create({.id = "index",
                .header = "Index",
                .columnWidth = 80,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->index; }}),
        OvItemsViewColumnDef<Item>::create({.id = "text",
            .header = "Text",
            .columnWidth = 160,
            .getDisplayValue = [](const Item &i) -> OvValue { return i->text; },
            .setEditValue = [](Item &i, const OvValue &v) { i->text = v.toText(); }})};
}

} // namespace

// Runs in stages over one view: structure, selection by click, moves by key, then sorting. Each
// stage starts from the state the one before it left. With the select column in front, column 0 is
// the select box, 1 is Index and 2 is Text.
TEST(Accessibility, SmallTableGivesCellsHeadersSelectionAndCurrentCell)
{
    std::vector<Item> items;
    for (int i = 0; i < 6; ++i)
        items.push_back(std::make_shared<Rec>(Rec{i, QStringLiteral("t%1").arg(i)}));
    OvColumnDefs<Item> columns = recColumns();
    const auto indexColumn = columns[0]; // the select column goes in front of it
    indexColumn->allowSorting = true;
    OvItemsViewSettings<Item> settings{.rowHeight = 40};
    settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
    settings.selectionSettings.showSelectColumn = true;
    ViewFixture<Item> f(items, columns, settings);
    ASSERT_TRUE(f.table);
    // Declared after the fixture, so it hears nothing of the view's construction and is gone
    // before the view is deleted.
    Announcements heard;
    heard.grid = f.grid();

    ASSERT_TRUE(f.t()) << "the grid offers the table interface";
    EXPECT_EQ(f.table->role(), QAccessible::Table);
    EXPECT_EQ(f.t()->rowCount(), 6);
    EXPECT_EQ(f.t()->columnCount(), 3) << "select column, Index, Text";
    EXPECT_EQ(f.table->childCount(), 7 * 3) << "a header row, then the cells";
    EXPECT_EQ(f.t()->columnDescription(1), "Index");
    // Children are numbered row by row with the header row first, so child 2 is the third header
    // cell. A cell's number is (row + 1) * columns + column.
    QAccessibleInterface *header = f.table->child(2);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(header->text(QAccessible::Name), "Text");

    QAccessibleInterface *cell = f.t()->cellAt(4, 2);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_EQ(cell->text(QAccessible::Name), "t4");
    EXPECT_EQ(cell->parent(), f.table);
    // Row 4, column 2 gives (4 + 1) * 3 + 2 = 17, and asking for child 17 must give back the very
    // same pointer.
    EXPECT_EQ(f.table->indexOfChild(cell), 5 * 3 + 2);
    EXPECT_EQ(f.table->child(5 * 3 + 2), cell) << "one interface per cell, cached";
    QAccessibleTableCellInterface *ci = cell->tableCellInterface();
    ASSERT_TRUE(ci);
    EXPECT_EQ(ci->rowIndex(), 4);
    EXPECT_EQ(ci->columnIndex(), 2);
    EXPECT_EQ(ci->columnHeaderCells(), QList<QAccessibleInterface *>{header});
    EXPECT_TRUE(cell->state().editable);
    EXPECT_FALSE(cell->rect().isEmpty()) << "a laid-out cell has its place on the screen";
    // rect() and childAt() both work in screen coordinates, so the centre of a cell's rectangle
    // must lead back to that cell.
    EXPECT_EQ(f.table->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
    EXPECT_TRUE(f.table->state().multiSelectable);

    // Selection through real clicks and keys is what the interface reports, and is announced.
    probe::clickCell(f.view, 1, 1);
    EXPECT_EQ(f.t()->selectedRows(), QList<int>{1});
    EXPECT_TRUE(f.t()->cellAt(1, 1)->state().selected);
    EXPECT_TRUE(f.t()->cellAt(1, 0)->state().checked) << "the select column's box";
    EXPECT_TRUE(heard.has(QAccessible::SelectionWithin));

    // The current cell is the focused child, announced as it moves.
    f.grid()->setFocus();
    // Drops what the click and setFocus() announced, so the focus events left are those of the two
    // key presses.
    heard.events.clear();
    // The click above made row 1 current, so one step down leads to row 2.
    QTest::keyClick(f.grid(), Qt::Key_Down);
    QTest::keyClick(f.grid(), Qt::Key_Right);
    ASSERT_EQ(f.grid()->currentRow(), 2);
    QAccessibleInterface *focused = f.table->focusChild();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->tableCellInterface()->rowIndex(), 2);
    EXPECT_EQ(focused->tableCellInterface()->columnIndex(), f.grid()->currentColumn());
    EXPECT_TRUE(focused->state().focused);
    // Two key presses can announce more than one cell; the last announcement has to match where
    // the grid ended up. -1 means that none came, which the assertion below catches.
    const int announcedChild = [&] {
        int last = -1;
        for (const auto &e : heard.events)
            if (e.type == QAccessible::Focus)
                last = e.child;
        return last;
    }();
    ASSERT_GE(announcedChild, 0) << "the move is announced";
    EXPECT_EQ(f.table->child(announcedChild), focused) << "the announced child is the current cell";

    // Sorting resets the model: the cached cells go, a new interface reads the new order.
    const QAccessible::Id before = QAccessible::uniqueId(f.t()->cellAt(0, 2));
    heard.events.clear();
    indexColumn->typedSortDef()->direction = OvItemsViewSortDirections::desc;
    f.view->addSortDefinition(indexColumn->typedSortDef());
    QCoreApplication::processEvents(); // the relayout that follows tells assistive technology
    // Other table changes, such as inserted rows, have the same event type, so the kind of change
    // is compared too.
    bool reset = false;
    for (const auto &e : heard.events)
        reset |= e.type == QAccessible::TableModelChanged
            && e.change == QAccessibleTableModelChangeEvent::ModelReset;
    EXPECT_TRUE(reset);
    EXPECT_EQ(QAccessible::accessibleInterface(before), nullptr) << "the old cell interface is gone";
    // Index descending puts record 5 first, and column 2 shows its text.
    EXPECT_EQ(f.cellName(0, 2), "t5");
}

// The source list holds all four nodes, but b and c lie beneath the closed a, so only a and d are
// rows at first. Opening a through its accessible action must bring the other two in.
TEST(Accessibility, TreeRowsTellLevelChildrenAndOpenState)
{
    using probe::NodePtr;
    const auto make = probe::makeNode;
    NodePtr a = make("a", 0, nullptr), b = make("b", 1, a), c = make("c", 1, a), d = make("d", 0, nullptr);
    std::vector<NodePtr> items{a, b, c, d};
    OvColumnDefs<NodePtr> columns{OvItemsViewColumnTreeDef<NodePtr>::create({.id = "tree",
        .header = "Tree",
        .columnWidth = 300,
        .buildDisplay =
            [](const OvBuildContext &ctx, const NodePtr &n, const OvItemsViewDisplayInfo &i) {
                return ovBuildTextCell(ctx, n->text, Qt::AlignLeft | Qt::AlignVCenter, i);
            },
        .getLevel = [](const NodePtr &n) { return n->level; },
        .getDisplayValue = [](const NodePtr &n) -> OvValue { return n->text; }})};
    OvItemsViewSettings<NodePtr> settings;
    ViewFixture<NodePtr> f(items, columns, settings);
    ASSERT_TRUE(f.t());
    EXPECT_EQ(f.table->role(), QAccessible::Tree);
    EXPECT_EQ(f.t()->rowCount(), 2);

    QAccessibleInterface *top = f.t()->cellAt(0, 0);
    EXPECT_EQ(top->role(), QAccessible::TreeItem);
    EXPECT_EQ(top->text(QAccessible::Name), "a");
    // Spoken levels count from 1 while getLevel counts from 0: a has level 0 and is read as level
    // 1, its child b has level 1 and is read as level 2.
    EXPECT_EQ(top->text(QAccessible::Description), "level 1, 2 items, collapsed");
    EXPECT_TRUE(top->state().expandable);
    EXPECT_TRUE(top->state().collapsed);
    EXPECT_FALSE(f.t()->cellAt(1, 0)->state().expandable) << "d has no children";

    // Opened through the interface, as a screen reader's toggle would.
    QAccessibleActionInterface *actions = top->actionInterface();
    ASSERT_TRUE(actions);
    // The exact list is compared, so a second action on this cell would fail here too.
    ASSERT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});
    actions->doAction(QAccessibleActionInterface::toggleAction());
    // The new rows are read only after pending events have run, so the test holds whether the view
    // rebuilds at once or later.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.t()->rowCount(), 4);
    // Fetched again instead of reusing `top`, since the change of rows may have replaced the cell
    // interfaces.
    QAccessibleInterface *opened = f.t()->cellAt(0, 0);
    EXPECT_TRUE(opened->state().expanded);
    EXPECT_EQ(opened->text(QAccessible::Description), "level 1, 2 items, expanded");
    QAccessibleInterface *child = f.t()->cellAt(1, 0);
    EXPECT_EQ(child->text(QAccessible::Name), "b");
    // A node without children is described by its level alone, with no item count and no open
    // state.
    EXPECT_EQ(child->text(QAccessible::Description), "level 2");
}

// Guards the cost of reading a large table: it queries and selects rows far out of sight, then
// checks that no row height was asked for and no further row was laid out. A change that makes an
// accessible query walk the rows shows up in heightCalls.
TEST(Accessibility, MillionRowsAnswerWithoutWalkingTheRows)
{
    constexpr int count = 1000000;
    std::vector<Item> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i)
        items.push_back(std::make_shared<Rec>(Rec{i, QStringLiteral("t%1").arg(i)}));
    OvColumnDefs<Item> columns = recColumns();
    int heightCalls = 0;
    OvItemsViewSettings<Item> settings{.getRowHeight = [&](const Item &i) {
        ++heightCalls;
        // Heights differ from row to row, 55 for indexes 0, 3, 6 and 35 for those between, so a
        // row's position cannot be had by multiplying its number by one height.
        return i->index % 3 ? 35.0 : 55.0;
    }};
    settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
    ViewFixture<Item> f(items, columns, settings);
    ASSERT_TRUE(f.t());
    // The first layout may ask for heights as it likes; only calls from here on count. The number
    // of laid-out rows is taken as a baseline for the same reason.
    heightCalls = 0;
    const std::size_t laidOut = probe::rows(f.view).size();

    EXPECT_EQ(f.t()->rowCount(), count);
    EXPECT_EQ(f.t()->columnCount(), 2);
    EXPECT_EQ(f.cellName(999998, 1), "t999998");
    EXPECT_EQ(f.cellName(999998, 0), "999998");
    QAccessibleInterface *far = f.t()->cellAt(999998, 1);
    EXPECT_TRUE(far->state().offscreen) << "not scrolled to, not laid out";
    EXPECT_TRUE(far->rect().isEmpty());
    // With two columns this is 999999 * 2 + 1 = 1999999, worked out from the row number alone.
    EXPECT_EQ(f.table->indexOfChild(far), (999998 + 1) * 2 + 1);

    // Selecting through the interface selects the item.
    EXPECT_TRUE(f.t()->selectRow(999998));
    // In multiple mode the second call adds to the selection rather than replacing it. The rows
    // are then reported in ascending order, 12 before 999998, although 999998 was selected first.
    EXPECT_TRUE(f.t()->selectRow(12));
    // Looks past the interface into the view's own state, where the selection is kept by item and
    // not by row number.
    EXPECT_TRUE(OvItemsViewTestAccess::state(f.view)->isSelected(items[999998]));
    EXPECT_EQ(f.t()->selectedRows(), (QList<int>{12, 999998}));
    EXPECT_EQ(f.t()->selectedRowCount(), 2);
    EXPECT_TRUE(far->state().selected);
    EXPECT_TRUE(f.t()->unselectRow(12));
    EXPECT_EQ(f.t()->selectedRows(), QList<int>{999998});
    // Lets work queued by the selection changes run before the counters are read, so that deferred
    // layout would be counted as well.
    QCoreApplication::processEvents();

    EXPECT_EQ(heightCalls, 0) << "no row geometry was recomputed";
    EXPECT_EQ(probe::rows(f.view).size(), laidOut) << "nothing beyond the rows in sight was laid out";
    EXPECT_FALSE(f.grid()->isRowLaidOut(999998));
}

// What each kind of cell tells an assistive technology: every cell that shows a check box is
// checkable and says whether it is checked (a bool column's box, a library box from a column's
// builder, a Qt model's check state), and of a tree row only the tree cell opens and closes.
TEST(Accessibility, CheckBoxCellsAreCheckableAndOnlyTheTreeCellExpands)
{
    using probe::NodePtr;
    const auto make = probe::makeNode;
    NodePtr a = make("a", 0, nullptr), b = make("b", 1, a), d = make("d", 0, nullptr);
    std::vector<NodePtr> items{a, b, d};
    // Each node starts with one of the three box states: a is true, b is false and d has no value.
    // The bool column and the box column both read and write this map, so a toggle can be checked
    // at its source.
    std::map<const probe::Node *, std::optional<bool>> flags{
        {a.get(), true}, {b.get(), false}, {d.get(), std::nullopt}};
    OvColumnDefs<NodePtr> columns{
        OvItemsViewColumnTreeDef<NodePtr>::create({.id = "tree",
            .header = "Tree",
            .columnWidth = 200,
            .buildDisplay =
                [](const OvBuildContext &ctx, const NodePtr &n, const OvItemsViewDisplayInfo &i) {
                    return ovBuildTextCell(ctx, n->text, Qt::AlignLeft | Qt::AlignVCenter, i);
                },
            .getLevel = [](const NodePtr &n) { return n->level; },
            .getDisplayValue = [](const NodePtr &n) -> OvValue { return n->text; }}),
        OvItemsViewColumnDef<NodePtr>::create({.id = "flag",
            .columnWidth = 60,
            .getDisplayValue = [&](const NodePtr &n) -> OvValue {
                const std::optional<bool> f = flags[n.get()];
                // Without a value the bool column gets a text instead of a bool. Such a cell stays
                // checkable but must report the mixed state, not unchecked.
                return f ? OvValue(*f) : OvValue(QStringLiteral("?"));
            },
            .setEditValue = [&](NodePtr &n, const OvValue &v) { flags[n.get()] = v.toBool(); },
            .columnType = CdItemsViewColumnTypes::bool_}),
        OvItemsViewColumnDef<NodePtr>::create({.id = "box",
            .columnWidth = 60,
            .buildDisplay
            = [&](const OvBuildContext &ctx, const NodePtr &n, const OvItemsViewDisplayInfo &i) {
                  // `n` is captured by value because the callback can run after the builder has
                  // returned, when the reference parameter is no longer valid. This column has no
                  // getDisplayValue, so its check state has to come from the box it builds.
                  return ovBuildBoolCell(
                      ctx, flags[n.get()], [&, n](bool v) { flags[n.get()] = v; }, i);
              }})};
    OvItemsViewSettings<NodePtr> settings;
    ViewFixture<NodePtr> f(items, columns, settings);
    ASSERT_TRUE(f.t());
    // Sets the flag on the node directly, so the view has to be told to work out its rows again.
    // They are then a, b and d, in that order.
    a->expanded = true;
    f.view->refreshFilter();
    QCoreApplication::processEvents();
    ASSERT_EQ(f.t()->rowCount(), 3);

    // Each line names a cell and the state it must report. Rows are a, b, d; columns are the tree,
    // the bool column and the built box. Expandable and checkable never occur together here, which
    // is what keeps a row's open state out of its box cells.
    const struct
    {
        int row;
        int col;
        bool checkable;
        bool checked;
        bool mixed;
        bool expandable;
        bool expanded;
    } cases[] = {
        {0, 0, false, false, false, true, true}, // a's tree cell
        {0, 1, true, true, false, false, false}, // a's bool column: not expandable itself
        {0, 2, true, true, false, false, false}, // a's library box
        {1, 1, true, false, false, false, false},
        {1, 2, true, false, false, false, false},
        {2, 0, false, false, false, false, false}, // d has no children
        {2, 1, true, false, true, false, false}, // not a bool: undetermined
        {2, 2, true, false, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.row << "," << c.col);
        QAccessibleInterface *cell = f.t()->cellAt(c.row, c.col);
        ASSERT_TRUE(cell);
        const QAccessible::State st = cell->state();
        // The state flags are one-bit integer fields; the conversion gives both sides of the
        // comparison the same type.
        EXPECT_EQ(bool(st.checkable), c.checkable);
        EXPECT_EQ(bool(st.checked), c.checked);
        EXPECT_EQ(bool(st.checkStateMixed), c.mixed);
        EXPECT_EQ(bool(st.expandable), c.expandable);
        EXPECT_EQ(bool(st.expanded), c.expanded);
        // A cell may offer no action interface at all, which counts as an empty list. For d's tree
        // cell, neither expandable nor checkable, no toggle is the expected answer.
        const QStringList actions
            = cell->actionInterface() ? cell->actionInterface()->actionNames() : QStringList();
        EXPECT_EQ(actions.contains(QAccessibleActionInterface::toggleAction()), c.expandable || c.checkable)
            << "the tree cell opens, a box ticks";
    }
    // The toggle action of a box ticks it, as a click does.
    f.t()->cellAt(1, 1)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(flags[b.get()], std::optional<bool>(true));
    EXPECT_TRUE(f.t()->cellAt(1, 1)->state().checked);

    // A Qt model's check state is a check box too.
    QStandardItemModel model(2, 1);
    for (int r = 0; r < 2; ++r) {
        auto *item = new QStandardItem(QStringLiteral("m%1").arg(r));
        item->setCheckable(true);
        item->setCheckState(r == 0 ? Qt::Checked : Qt::Unchecked);
        model.setItem(r, 0, item);
    }
    OvModelItemsView modelView(&model);
    modelView.resize(300, 200);
    modelView.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&modelView));
    QAccessibleInterface *modelTable = QAccessible::queryAccessibleInterface(probe::grid(&modelView));
    ASSERT_TRUE(modelTable && modelTable->tableInterface());
    for (int r = 0; r < 2; ++r) {
        const QAccessible::State st = modelTable->tableInterface()->cellAt(r, 0)->state();
        EXPECT_TRUE(st.checkable) << r;
        EXPECT_EQ(bool(st.checked), r == 0) << r;
    }
}

// A click tells the assistive technology which cell it landed on, also when that cell was the
// current one before the focus went away and came back with the click.
TEST(Accessibility, AClickAnnouncesTheClickedCell)
{
    std::vector<Item> items;
    for (int i = 0; i < 6; ++i)
        items.push_back(std::make_shared<Rec>(Rec{i, QStringLiteral("t%1").arg(i)}));
    OvColumnDefs<Item> columns = recColumns();
    OvItemsViewSettings<Item> settings{.rowHeight = 40};
    ViewFixture<Item> f(items, columns, settings);
    ASSERT_TRUE(f.table);
    // A second window that takes the focus away from the grid between rounds.
    QLineEdit elsewhere;
    elsewhere.show();
    Announcements heard;
    heard.grid = f.grid();
    // Starts at -2 because -1 has a meaning on both sides: an event about the grid itself, and
    // indexOfChild() for an interface that is no child. With no focus event at all the comparison
    // still fails.
    auto lastFocusedChild = [&] {
        int last = -2;
        for (const auto &e : heard.events)
            if (e.type == QAccessible::Focus)
                last = e.child;
        return last;
    };
    // In the first round the click moves the current cell to row 3. In the second that cell is
    // already current when the focus returns, so nothing moves and the click must be announced all
    // the same.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        elsewhere.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
        elsewhere.setFocus();
        // Cleared while the other window has the focus. Activating the view may announce a cell of
        // its own, so only the last focus event, after the click, is compared.
        heard.events.clear();
        f.view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.view));
        probe::clickCell(f.view, 3, 0); // the read-only column: no edit field takes the focus
        QCoreApplication::processEvents();
        ASSERT_TRUE(f.grid()->hasFocus());
        // Row 3, column 0 of two columns is child (3 + 1) * 2 + 0 = 8.
        EXPECT_EQ(lastFocusedChild(), f.table->indexOfChild(f.t()->cellAt(3, 0)));
    }
}

// The header strip: one named header cell per shown column (its sort state as description),
// nothing unnamed beneath it, and its actions sort and select as clicks do.
TEST(Accessibility, HeaderStripIsOneNamedCellPerColumn)
{
    std::vector<Item> items;
    for (int i = 0; i < 4; ++i)
        items.push_back(std::make_shared<Rec>(Rec{i, QStringLiteral("t%1").arg(3 - i)}));
    OvColumnDefs<Item> columns = recColumns();
    columns[0]->allowSorting = true;
    columns[1]->allowSorting = true;
    // Has a header text but is hidden, so the name Gone must not turn up in the strip.
    columns.push_back(OvItemsViewColumnDef<Item>::create({.id = "gone", .header = "Gone", .hidden = true}));
    OvItemsViewSettings<Item> settings{.rowHeight = 40};
    settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
    settings.selectionSettings.showSelectColumn = true;
    settings.dragDropSettings.showReorderColumn = true;
    ViewFixture<Item> f(items, columns, settings);
    QAccessibleInterface *strip = QAccessible::queryAccessibleInterface(probe::header(f.view));
    ASSERT_TRUE(strip);
    EXPECT_FALSE(strip->text(QAccessible::Name).isEmpty());

    // Collects the names in order and checks role, parent and index of every cell on the way, so
    // each later call repeats those checks on the strip as it then is.
    auto names = [&] {
        QStringList n;
        for (int i = 0; i < strip->childCount(); ++i) {
            QAccessibleInterface *c = strip->child(i);
            EXPECT_EQ(c->role(), QAccessible::ColumnHeader);
            EXPECT_EQ(c->childCount(), 0) << "nothing beneath a header cell";
            EXPECT_EQ(strip->indexOfChild(c), i);
            EXPECT_EQ(c->parent(), strip);
            n << c->text(QAccessible::Name);
        }
        return n;
    };
    // Reorder and select columns in front, named by what they hold; the hidden column has none.
    EXPECT_EQ(names(), (QStringList{"Row handles", "Select all", "Index", "Text"}));
    // Finds a cell by name on each call, so the steps below do not depend on positions or on an
    // interface kept from before a sort. Null when no cell has that name.
    auto section = [&](const QString &name) -> QAccessibleInterface * {
        for (int i = 0; i < strip->childCount(); ++i)
            if (strip->child(i)->text(QAccessible::Name) == name)
                return strip->child(i);
        return nullptr;
    };
    // Each cell lies where the pointer finds it.
    for (const QString &name : {QStringLiteral("Index"), QStringLiteral("Text")}) {
        const QRect r = section(name)->rect();
        ASSERT_FALSE(r.isEmpty()) << name.toStdString();
        EXPECT_EQ(strip->childAt(r.center().x(), r.center().y()), section(name));
    }

    // The sort state, through the press action and through a real click on the sort button.
    struct Step
    {
        std::function<void()> act;
        QString index;
        QString text;
    };
    // The steps build on each other. Pressing Text sorts by it alone; the Shift click adds Index
    // as second key; pressing Index without Shift drops Text and, as Index was ascending already,
    // turns it to descending. Changing the order of the steps changes the expected texts.
    const Step steps[] = {
        {[] {}, "not sorted", "not sorted"},
        {[&] { section("Text")->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); },
            "not sorted", "sorted ascending"},
        {[&] {
             // Shift is sent as a key as well as with the click, and released again so that the
             // next step is a plain press. Header cell 2 is Index, after the row handles and the
             // select column.
             QTest::keyPress(f.view, Qt::Key_Shift);
             QTest::mouseClick(probe::header(f.view)->headerCell(2)->sortButton(), Qt::LeftButton,
                 Qt::ShiftModifier, QPoint(12, 12));
             QTest::keyRelease(f.view, Qt::Key_Shift);
         },
            "sorted ascending, key 2 of 2", "sorted ascending, key 1 of 2"},
        {[&] { section("Index")->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); },
            "sorted descending", "not sorted"},
    };
    for (const Step &s : steps) {
        s.act();
        QCoreApplication::processEvents();
        EXPECT_EQ(section("Index")->text(QAccessible::Description), s.index);
        EXPECT_EQ(section("Text")->text(QAccessible::Description), s.text);
        // The table's own header cells (its first row) say the same.
        EXPECT_EQ(f.table->child(2)->text(QAccessible::Description), s.index);
        // In the table's header row children 0 and 1 are likewise the handles and the select
        // column, so Index is child 2 and Text is child 3.
        EXPECT_EQ(f.table->child(3)->text(QAccessible::Description), s.text);
    }
    // Column 2 is Index here. The first row now holds the record with index 3, whose text is "0",
    // so a "3" cannot have come from the Text column.
    EXPECT_EQ(f.cellName(0, 2), "3") << "the rows follow: index descending";

    // The select-all cell is a check box: toggled, it selects every row; again, none.
    QAccessibleInterface *all = section("Select all");
    ASSERT_TRUE(all->actionInterface());
    EXPECT_TRUE(all->state().checkable);
    EXPECT_FALSE(all->state().checked);
    all->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(f.view->selectedItems().size(), 4u);
    EXPECT_TRUE(all->state().checked);
    all->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.view->selectedItems().empty());

    // A column moving (pinned to the left edge) keeps each cell on its column.
    QAccessibleInterface *text = section("Text");
    ASSERT_TRUE(f.view->setColumnPinned(QStringLiteral("text"), OvColumnPin::left));
    QCoreApplication::processEvents();
    // value(0) gives an empty text for an empty list, so a strip without cells fails the
    // comparison instead of ending the test run.
    EXPECT_EQ(names().value(0), "Text");
    EXPECT_EQ(text->text(QAccessible::Name), "Text");
    EXPECT_EQ(strip->indexOfChild(text), 0);

    // No object in the view's tree is unnamed: the widgets the header is made of stay out of it.
    std::function<void(QAccessibleInterface *, int)> walk = [&](QAccessibleInterface *i, int depth) {
        if (!i || depth > 8)
            return;
        // Cells without a QObject behind them are passed over. For the others the whole chain of
        // parents is climbed, so a widget nested deep inside the header is found too, while the
        // header itself is allowed.
        if (i->object() && i->object() != probe::header(f.view)) {
            for (QObject *o = i->object()->parent(); o; o = o->parent())
                EXPECT_NE(o, probe::header(f.view))
                    << "a header part in the tree: " << i->object()->metaObject()->className();
        }
        const int n = std::min(i->childCount(), 40); // the grid's cells are covered above
        for (int c = 0; c < n; ++c)
            walk(i->child(c), depth + 1);
    };
    walk(QAccessible::queryAccessibleInterface(f.view), 0);
}

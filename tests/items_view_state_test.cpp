// The data state's item pipeline (tree visibility, filters, sorting), its caches, the special
// columns, edit navigation and write-back, and the controller operations around them.
#include "ov_items_view/ov_items_view_column_tree_def.h"
#include "ov_items_view/private/core/ov_items_view_state.h"
#include "ov_items_view/private/testing/ov_items_view_test_access.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// The members are filled by position in person(), so their order here matters: last name, first
// name, value, height. The text form turns the names round, so person("Smith", "Ann") reads "Ann
// Smith" in the expected lists.
struct Person
{
    QString last;
    QString first;
    OvValue value; // a column whose display value varies by test
    double height = 10;
    QString toString() const { return first + u' ' + last; }
};
using Item = std::shared_ptr<Person>;

Item person(const char *last, const char *first, OvValue value = OvValue(), double height = 10)
{
    return std::make_shared<Person>(Person{last, first, value, height});
}

// Tests address the columns by index: 0 is the last name, 1 the first name, 2 the varying value, 3
// the column without a display function. The state exists only after make(), so sortBy() and
// shown() must come after it.
struct Fixture
{
    Fixture()
    {
        columns.push_back(OvItemsViewColumnDef<Item>::create(
            {.id = "last", .getDisplayValue = [](const Item &i) -> OvValue { return i->last; }}));
        columns.push_back(OvItemsViewColumnDef<Item>::create(
            {.id = "first", .getDisplayValue = [](const Item &i) -> OvValue { return i->first; }}));
        columns.push_back(OvItemsViewColumnDef<Item>::create(
            {.id = "value", .getDisplayValue = [](const Item &i) { return i->value; }}));
        columns.push_back(OvItemsViewColumnDef<Item>::create({.id = "plain"})); // the item's text form
    }
    // The list is moved into the fixture before the state is built over it. Later changes to the
    // fixture's columns and settings reach the state once it checks them again, which several
    // tests rely on.
    OvItemsViewState<Item> &make(std::vector<Item> list)
    {
        items = std::move(list);
        state = std::make_unique<OvItemsViewState<Item>>(
            columns, items, [this] { ++rebuilds; }, &settings, nullptr);
        return *state;
    }
    // Each call replaces the earlier sort keys. The order of the pairs is the priority: the first
    // pair decides, and later ones only break its ties.
    void sortBy(std::initializer_list<std::pair<int, OvItemsViewSortDirections>> keys)
    {
        state->sortDefs.clear();
        for (auto [col, dir] : keys) {
            columns[col]->typedSortDef()->direction = dir;
            state->addSortDefinition(columns[col]->typedSortDef());
        }
        state->sortItems();
    }
    // Without a column the rows are given by their text form; with one, by the text of that
    // column's sort key, which shows what the sort actually compared.
    QStringList shown(int col = -1) const
    {
        QStringList out;
        for (const Item &i : state->displayedItems)
            out << (col < 0 ? i->toString() : columns[col]->sortValue(i).toText());
        return out;
    }

    // The list, columns and settings are declared before the state built over them, so they are
    // destroyed after it.
    std::vector<Item> items;
    OvColumnDefs<Item> columns;
    OvItemsViewSettings<Item> settings;
    std::unique_ptr<OvItemsViewState<Item>> state;
    int rebuilds = 0;
};

// "a" followed by n - 1 real U+0000 units.
OvValue nul(int n)
{
    // Built by count, since a plain character literal would end at its first zero. nul(2) is the
    // letter and one U+0000, nul(3) the letter and two.
    return QString(u'a') + QString(n - 1, QChar(0));
}

constexpr auto asc = OvItemsViewSortDirections::asc;
constexpr auto desc = OvItemsViewSortDirections::desc;

} // namespace

TEST(ItemsViewState, SortKeysInPriorityOrderAndReAddedKeyDropsToLast)
{
    Fixture f;
    f.make({person("Smith", "Ann"), person("Brown", "Zoe"), person("Smith", "Bob"), person("Brown", "Al")});
    f.sortBy({{0, asc}, {1, desc}});
    EXPECT_EQ(f.shown(), QStringList({"Zoe Brown", "Al Brown", "Bob Smith", "Ann Smith"}));
    // Neither building the state nor adding the two definitions counts as a rebuild; the one
    // counted comes from sortItems().
    EXPECT_EQ(f.rebuilds, 1);

    // Handing the last-name key again moves it behind the first-name key.
    f.state->addSortDefinition(f.columns[0]->typedSortDef());
    f.state->sortItems();
    // First names now decide, descending: Zoe, Bob, Ann, Al. They are all different, so the
    // last-name key has no tie left to break.
    EXPECT_EQ(f.shown(), QStringList({"Zoe Brown", "Bob Smith", "Ann Smith", "Al Brown"}));

    f.sortBy({{0, desc}, {1, asc}});
    EXPECT_EQ(f.shown(), QStringList({"Ann Smith", "Bob Smith", "Al Brown", "Zoe Brown"}));

    // No active definition: back to source order.
    f.sortBy({{0, OvItemsViewSortDirections::none}});
    EXPECT_EQ(f.shown(), QStringList({"Ann Smith", "Zoe Brown", "Bob Smith", "Al Brown"}));
}

TEST(ItemsViewState, SortValueKinds)
{
    // One row per kind of sort key. Values are given in source order, and where two keys compare
    // equal, as -0.0 and 0.0 do, the expected order is the one they were given in.
    const struct
    {
        const char *name;
        std::vector<OvValue> values;
        int column;
        QStringList expected; // text forms of the sort keys in displayed order
    } cases[] = {
        {"numbers by value", {10, 9, 100}, 2, {"9", "10", "100"}},
        {"texts ordinally", {"10", "9", "100"}, 2, {"10", "100", "9"}},
        {"ints and doubles together", {2.5, 2, 3, 1.0}, 2, {"1.0", "2", "2.5", "3"}},
        {"null display values sort as empty text", {10, OvValue(), 9}, 2, {"", "9", "10"}},
        {"no display function: the item's text form", {1, 2, 3}, 3, {"a C", "b B", "c A"}},
        {"texts sharing a long prefix", {"item 10", "item 9", "item 100", "item 1"}, 2,
            {"item 1", "item 10", "item 100", "item 9"}},
        {"shared prefix shrinking after the first keys", {"abcdef2", "abcdef1", "abX"}, 2,
            {"abX", "abcdef1", "abcdef2"}},
        {"texts equal beyond the cached units", {"x123456789b", "x123456789a", "x12345678"}, 2,
            {"x12345678", "x123456789a", "x123456789b"}},
        {"a real U+0000 against a shorter text", {nul(2), "a", nul(3)}, 2,
            {"a", nul(2).toText(), nul(3).toText()}},
        {"doubles: -0 equals 0, NaN last", {std::nan(""), 1.5, -0.0, 0.0, -HUGE_VAL}, 2,
            {"-Infinity", "-0.0", "0.0", "1.5", "NaN"}},
        {"null and bool by their text forms", {true, OvValue(), false, "m"}, 2, {"", "false", "m", "true"}},
        {"dates by instant",
            {QDateTime(QDate(2024, 1, 2), QTime(0, 0)), QDateTime(QDate(2023, 12, 31), QTime(0, 0))}, 2,
            {"2023-12-31T00:00:00.000", "2024-01-02T00:00:00.000"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        std::vector<Item> list;
        // Both name arrays hold five entries, so a case may have at most five values.
        const char *lasts[] = {"A", "B", "C", "D", "E"};
        // The first three run against the last names, so the text forms "c A", "b B", "a C" sort
        // into the reverse of the source order. The case for the column without a display function
        // could not pass on an unsorted list.
        const char *firsts[] = {"c", "b", "a", "d", "e"};
        for (std::size_t i = 0; i < c.values.size(); ++i)
            list.push_back(person(lasts[i], firsts[i], c.values[i]));
        f.make(list);
        f.sortBy({{c.column, asc}});
        EXPECT_EQ(f.shown(c.column), c.expected);
    }
}

TEST(ItemsViewState, MixedKindColumnSortsSafely)
{
    // Numbers beside texts (and nulls): one total order, numbers before texts. The sort is the
    // stable sort of the source order by that comparison, in both directions.
    Fixture f;
    std::vector<Item> list;
    std::mt19937 random(7);
    for (int i = 0; i < 5000; ++i) {
        const int n = int(random() % 1000);
        // Every seventh row is null; of the others, multiples of 3 hold text and the rest a
        // number. So rows 0 to 4 are null, number, number, text, number. With 5000 rows and only
        // 1000 possible values, many keys are equal, and the order of ties is really tested.
        list.push_back(person("x", "y",
            i % 7 == 0 ? OvValue() : (i % 3 ? OvValue(n) : OvValue(QString::number(n * 7 % 1000)))));
    }
    f.make(list);
    for (const auto direction : {desc, asc}) {
        f.sortBy({{2, direction}});
        std::vector<Item> expected = f.items;
        // Descending swaps the two arguments instead of reversing an ascending result. Equal keys
        // therefore stay in source order in both directions; a reversed list would turn them round
        // as well.
        std::stable_sort(expected.begin(), expected.end(), [&](const Item &a, const Item &b) {
            const OvValue x = f.columns[2]->sortValue(a), y = f.columns[2]->sortValue(b);
            return (direction == desc ? ovCompareValues(y, x) : ovCompareValues(x, y)) < 0;
        });
        EXPECT_EQ(f.state->displayedItems.toVector(), expected);
    }
}

TEST(ItemsViewState, FiltersAreAndedAndShortCircuit)
{
    Fixture f;
    OvItemsViewState<Item> &s = f.make(
        {person("Abbot", "Ann"), person("Cole", "Bea"), person("Bach", "Ivy"), person("Kabb", "Dan")});
    // Counts how often the second filter runs. Without the short circuit it would be asked for all
    // four people.
    int secondAsked = 0;
    // The match is case-sensitive: the capital in "Ann" does not count, while "Bea" and "Dan"
    // pass.
    s.filterDefs.push_back({[](const Item &i) { return i->first.contains(u'a'); }});
    s.filterDefs.push_back({[&](const Item &i) {
        ++secondAsked;
        return i->last.contains(u'b');
    }});
    s.refreshFilter();
    // Of the two that reach the second filter, "Cole" has no b and "Kabb" has, so only Dan
    // remains.
    EXPECT_EQ(f.shown(), QStringList({"Dan Kabb"}));
    EXPECT_EQ(secondAsked, 2); // "Bea" and "Dan" have an a; "Ann" and "Ivy" do not
}

// The row tops as the grid sees them (refilled on demand).
static std::vector<double> tops(const OvItemsViewState<Item> &s)
{
    std::vector<double> t;
    for (int r = 0; r < s.displayedCount(); ++r)
        t.push_back(s.rowGeometry.top(r));
    return t;
}

TEST(ItemsViewState, RefilterRestoresSourceOrderAndEmptiesRowTops)
{
    Fixture f;
    // Heights come from the items, so the row tops depend on the display order. In source order
    // the heights 30, 10, 20 would give the tops 0, 30, 40.
    f.settings.getRowHeight = [](const Item &i) { return i->height; };
    OvItemsViewState<Item> &s
        = f.make({person("C", "c", {}, 30), person("A", "a", {}, 10), person("B", "b", {}, 20)});
    f.sortBy({{0, asc}});
    // Each top is the sum of the heights above it: 0, then 10, then 10 + 20.
    EXPECT_EQ(tops(s), (std::vector<double>{0, 10, 30})); // heights in sorted order: 10, 20, 30

    s.filterDefs.push_back({[](const Item &i) { return i->last != "A"; }});
    s.refreshFilter();
    EXPECT_TRUE(s.rowGeometry.isDirty());
    EXPECT_EQ(f.shown(), QStringList({"c C", "b B"})); // source order despite the active sort key
    // Refiltering leaves the sort key in place without applying it; the sortItems() call below
    // needs no new definition.
    EXPECT_TRUE(s.isColumnSortActive(0));

    // Refills the row tops, so that the dirty flag checked next can only come from sortItems().
    tops(s);
    s.sortItems();
    EXPECT_TRUE(s.rowGeometry.isDirty());
    EXPECT_EQ(f.shown(), QStringList({"b B", "c C"}));
}

TEST(ItemsViewState, EmptySourceSortsHarmlessly)
{
    Fixture f;
    OvItemsViewState<Item> &s = f.make({});
    f.sortBy({{0, asc}, {2, desc}});
    EXPECT_EQ(s.displayedCount(), 0);
    // Looking up an item that is not displayed gives -1, here with no rows at all.
    EXPECT_EQ(s.displayedItems.indexOf(person("A", "a")), -1);
}

namespace {
struct Node : OvItemsViewTreeItem<Node>
{
    QString name;
    QString toString() const { return name; }
};
using NodePtr = std::shared_ptr<Node>;
} // namespace

TEST(ItemsViewState, TreeRowsFollowCollapsedAncestors)
{
    // root → child → grandchild, plus a second root; handed over in pre-order.
    std::vector<NodePtr> nodes;
    // Nodes join the list in the order of the calls, so a parent must be added before its children
    // and a subtree finished before the next root. The level follows from the parent, one deeper
    // each time.
    auto add = [&](const char *name, const NodePtr &parent) {
        auto n = std::make_shared<Node>();
        n->name = name;
        if (parent) {
            n->level = parent->level + 1;
            n->parent = parent;
            parent->children.push_back(n);
        }
        nodes.push_back(n);
        return n;
    };
    NodePtr root = add("root", nullptr);
    NodePtr child = add("child", root);
    add("grandchild", child);
    add("root2", nullptr);

    OvColumnDefs<NodePtr> columns{OvItemsViewColumnTreeDef<NodePtr>::create(
        {.id = "tree", .header = "Tree", .getLevel = [](const NodePtr &n) { return n->level; }})};
    int rebuilds = 0;
    // No settings are given here: the tree rows are worked out from the columns and the nodes
    // alone.
    OvItemsViewState<NodePtr> s(
        columns, nodes, [&] { ++rebuilds; }, nullptr, nullptr);
    auto shown = [&] {
        QStringList out;
        for (const NodePtr &n : s.displayedItems)
            out << n->name;
        return out;
    };
    // Everything below depends on the tree column being recognised, so the test stops here if it
    // is not.
    ASSERT_TRUE(s.hasTreeColumn);
    // New nodes start collapsed, so only the two roots show at first.
    EXPECT_EQ(shown(), QStringList({"root", "root2"}));

    s.toggleExpanded(root);
    EXPECT_EQ(shown(), QStringList({"root", "child", "root2"}));
    EXPECT_EQ(rebuilds, 1);
    s.toggleExpanded(child);
    EXPECT_EQ(shown(), QStringList({"root", "child", "grandchild", "root2"}));
    // Collapsing the root hides the grandchild too, although its parent stays expanded.
    s.toggleExpanded(root);
    EXPECT_EQ(shown(), QStringList({"root", "root2"}));
    s.toggleExpanded(root);
    // The child kept its own expanded flag while the root was closed. Opening the root again
    // therefore brings back the whole subtree, not just the child.
    EXPECT_EQ(shown(), QStringList({"root", "child", "grandchild", "root2"}));

    // A parent that no longer exists ends the walk: the orphan counts as top level.
    NodePtr orphan = std::make_shared<Node>();
    orphan->parent = std::make_shared<Node>(); // the temporary dies at once
    // A living parent would be collapsed, as new nodes are, and the answer would be false. The
    // node's link does not keep its parent alive, so here there is nothing left to ask.
    EXPECT_TRUE(OvTreeAccess<NodePtr>::allParentsAreExpanded(orphan));
}

TEST(ItemsViewState, SpecialColumnsComeAndGoWithTheSettings)
{
    Fixture f;
    f.settings.selectionSettings.showSelectColumn = true;
    f.settings.dragDropSettings.showReorderColumn = true;
    OvItemsViewState<Item> &s = f.make({person("A", "a")});
    // The fixture's four columns plus the two special ones. The checks by index below rely on this
    // count.
    ASSERT_EQ(s.core.columns.columnCount(), 6);
    EXPECT_EQ(s.core.columns.columnAt(0).id, "reorder__col_");
    EXPECT_EQ(s.core.columns.columnAt(0).columnWidth, 40);
    EXPECT_EQ(s.core.columns.columnAt(1).id, "select__col_");
    EXPECT_EQ(s.core.columns.columnAt(1).columnWidth, 50);

    // The geometry has to be filled first; otherwise the dirty check further down would pass
    // without showing that removing columns invalidates it.
    s.core.columns.geometry().totalWidth(); // filled
    f.settings.selectionSettings.showSelectColumn = false;
    f.settings.dragDropSettings.showReorderColumn = false;
    // Changing the settings alone does not touch the columns; this call brings them into line.
    s.checkSelectionState();
    EXPECT_EQ(s.core.columns.columnCount(), 4);
    EXPECT_EQ(s.core.columns.columnAt(0).id, "last");
    EXPECT_TRUE(s.core.columns.geometry().isDirty());

    // A select column the application defined itself stays.
    f.columns.push_back(
        OvItemsViewColumnDef<Item>::create({.id = "mine", .columnType = CdItemsViewColumnTypes::select}));
    // The select setting is still off, so the fifth column can only be the application's own.
    s.checkSelectionState();
    EXPECT_EQ(s.core.columns.columnCount(), 5);

    f.columns.insert(f.columns.begin() + 1, nullptr); // an empty slot is dropped, not dereferenced
    s.checkSelectionState();
    EXPECT_EQ(s.core.columns.columnCount(), 5);
}

TEST(ItemsViewState, NegativeAndNonFiniteWidthsAreReset)
{
    Fixture f;
    OvItemsViewState<Item> &s = f.make({});
    f.columns[0]->columnWidth = -5;
    // NaN compares false with everything, so a test for negative widths alone would not catch it.
    f.columns[1]->columnWidth = std::nan("");
    s.core.checkSelectionState(); // the relayout's check of the columns
    EXPECT_EQ(f.columns[0]->columnWidth, 100);
    EXPECT_EQ(f.columns[1]->columnWidth, 100);
    // The width used for resizing must follow the reset too, and not keep the NaN.
    EXPECT_EQ(s.core.columns.resizeWidth(1), 100);

    // Shrinks the list to one column, for which the width check makes an exception.
    f.columns.resize(1);
    f.columns[0]->columnWidth = -5;
    s.core.checkSelectionState();
    EXPECT_EQ(f.columns[0]->columnWidth, -5); // a lone column keeps its width
}

namespace {
// Three columns; 0 and 1 editable (1 refuses items whose value is false), 2 read-only.
struct EditFixture : Fixture
{
    // The base fixture has already added its four columns; they are cleared and replaced by three
    // whose ids are their indexes. The callbacks capture this object, so it must stay where it was
    // made.
    EditFixture(int rows)
    {
        columns.clear();
        for (int c = 0; c < 2; ++c) {
            columns.push_back(OvItemsViewColumnDef<Item>::create({.id = QString::number(c),
                .setEditValue =
                    [this](Item &i, const OvValue &v) {
                        // Records the write and leaves the item unchanged, so a test can check
                        // which items were written, in what order and with what text.
                        written.push_back({i, v.toText()});
                    },
                .allowEdit
                = [c](const Item &i) { return c == 0 || !i->value.isBool() || i->value.toBool(); }}));
        }
        // With neither a write-back nor an edit rule, this column is the read-only one that
        // navigation has to step over.
        columns.push_back(OvItemsViewColumnDef<Item>::create({.id = "2"}));
        std::vector<Item> list;
        for (int r = 0; r < rows; ++r)
            list.push_back(person("L", qPrintable(QString::number(r))));
        // Multiple selection lets the write-back test select three rows at once.
        settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
        make(list);
    }
    std::vector<std::pair<Item, QString>> written;
};
} // namespace

TEST(ItemsViewState, EditNavigationSkipsCellsThatCannotBeEdited)
{
    using D = OvItemsViewMoveFocusDirections;
    // Tab and Shift+Tab walk the cells row by row, Enter and Shift+Enter stay in their column.
    // From row 4, column 1, Tab passes read-only column 2 and lands on row 5, column 0. From row
    // 1, column 1, Enter passes rows 2 and 3, which refuse, and lands on row 4. Where nothing is
    // found, the target numbers are not checked.
    const struct
    {
        const char *name;
        int row, col;
        D direction;
        bool found;
        int toRow, toCol;
    } cases[] = {
        {"Tab from column 1 wraps to column 0 of the next row", 4, 1, D::right, true, 5, 0},
        {"Shift+Tab from column 0 wraps to column 1 of the row above", 5, 0, D::left, true, 4, 1},
        {"Enter in the last row finds nothing", 5, 0, D::down, false, 0, 0},
        {"Shift+Enter in row 1 opens row 0", 1, 0, D::up, true, 0, 0},
        {"Enter skips items that refuse editing", 1, 1, D::down, true, 4, 1},
        {"Tab past the last cell finds nothing", 5, 1, D::right, false, 0, 0},
        {"Shift+Tab before the first cell finds nothing", 0, 0, D::left, false, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EditFixture f(6);
        f.items[2]->value = false; // rows 2 and 3 refuse column 1
        f.items[3]->value = false;
        // Read after the fixture is built, so that only rebuilds caused by the request are
        // compared.
        const int rebuildsBefore = f.rebuilds;
        // Takes out the changes noted so far, so that an edit change found later belongs to this
        // request.
        f.state->core.changes.take();
        EXPECT_EQ(f.state->requestEditModeFor(c.row, c.col, c.direction), c.found);
        if (c.found) {
            EXPECT_EQ(f.state->requestEditRow, c.toRow);
            EXPECT_EQ(f.state->requestEditCol, c.toCol);
            EXPECT_TRUE(f.state->isRowSelected(c.toRow));
            EXPECT_TRUE(ovHas(f.state->core.changes.take(), OvChange::edit))
                << "the view brings the row into sight";
            EXPECT_GT(f.rebuilds, rebuildsBefore);
        } else {
            // A request that finds no cell must leave no trace: no pending cell, no selection and
            // no rebuild.
            EXPECT_FALSE(f.state->requestEditRow.has_value());
            EXPECT_EQ(f.state->selectedCount(), 0);
            EXPECT_EQ(f.rebuilds, rebuildsBefore);
        }
    }
}

TEST(ItemsViewState, WriteBackReachesSelectedItemsAndNeverLosesTheEdit)
{
    EditFixture f(4);
    int events = 0;
    // The handler checks its arguments on each call, so every commit in this test that reports an
    // event has to edit row 2, column 1.
    f.settings.events.valueWasEdited
        = [&](const Item &item, OvItemsViewColumnDef<Item> &col, const QString &text) {
              ++events;
              EXPECT_EQ(item, f.items[2]);
              EXPECT_EQ(col.id, "1");
              EXPECT_EQ(text, "new");
          };
    // Rows 3, 0, 2 selected; row 1's allowEdit refuses column 1 but is not selected anyway.
    for (int r : {3, 0, 2})
        f.state->core.selection.select(r, {.origin = OvSelectOrigin::selectBox});
    f.items[0]->value = false; // refuses column 1: keeps its value in a multi-row edit
    f.state->beginEdit(2, 1);
    f.state->commitEdit("new");
    // Three rows are selected and one of them refuses, which leaves two writes. The rows were
    // selected as 3, 0, 2, yet the writes come as 2, then 3.
    ASSERT_EQ(f.written.size(), 2u);
    EXPECT_EQ(f.written[0].first, f.items[2]); // source order
    EXPECT_EQ(f.written[1].first, f.items[3]);
    // The event is reported once per commit, for the edited item, however many selected items were
    // written.
    EXPECT_EQ(events, 1);

    // The edited item is not selected (single mode unselects on a second tap): it is written.
    f.written.clear();
    f.state->clearSelectedItems();
    f.state->beginEdit(2, 1);
    f.state->commitEdit("new");
    // With nothing selected, the write goes to the edited item alone.
    ASSERT_EQ(f.written.size(), 1u);
    EXPECT_EQ(f.written[0].first, f.items[2]);

    // A read-only column writes nothing and reports nothing.
    f.state->beginEdit(2, 2);
    f.state->commitEdit("new");
    // The list was not cleared before this commit, so the one entry is still the earlier write.
    // Likewise the two events are those of the two commits before it.
    EXPECT_EQ(f.written.size(), 1u);
    EXPECT_EQ(events, 2);
}

TEST(ItemsViewController, OperationsBeforeAndAfterTheViewIsBuilt)
{
    Fixture f;
    std::vector<Item> first{person("A", "a"), person("B", "b"), person("C", "c")};
    std::vector<Item> second{person("D", "d")};
    OvItemsView<Item> view({.itemsSource = &first, .columnDefs = &f.columns});
    int refreshes = 0;
    QObject::connect(&view, &OvItemsViewWidget::refreshed, [&] { ++refreshes; });
    auto shown = [&] {
        QStringList out;
        for (const Item &i : view.displayedItems())
            out << i->first + u' ' + i->last;
        return out;
    };
    // Every call acts before the first show, as a Qt view takes them; nothing is laid out yet.
    view.setFilter([](const Item &) { return false; });
    view.refreshSorting();
    view.clearSortDefinitions();
    // The filter set above outlives the change of list, so the new list's only item is hidden as
    // well.
    view.setItemsSource(second);
    EXPECT_EQ(view.displayedCount(), 0) << "the filter acts before the first show";
    // Builds the expected text by hand: the columns' own JSON joined by commas inside brackets. A
    // size above 1 means a column already follows the opening bracket, so a comma is due.
    QString layout = QStringLiteral("[");
    for (const auto &c : f.columns)
        layout += (layout.size() > 1 ? QStringLiteral(",") : QString()) + c->toJson();
    EXPECT_EQ(view.getColumnLayoutJson(), layout + u']');
    // An empty layout is accepted and takes no column away: the sorting steps below still use the
    // first one.
    EXPECT_TRUE(view.setColumnLayoutFromJson("[]"));
    view.clearFilter();
    EXPECT_EQ(shown(), QStringList({"d D"}));
    view.setItemsSource(first);
    EXPECT_EQ(refreshes, 0) << "the widgets are made and laid out at the first show";
    EXPECT_FALSE(OvItemsViewTestAccess::isBuilt(&view));

    view.show();
    EXPECT_EQ(shown(), QStringList({"a A", "b B", "c C"}));
    view.setFilter([](const Item &i) { return i->last != "A"; });
    view.setFilter([](const Item &i) { return i->last != "B"; }); // replaces the first
    // Item A, which the first filter would reject, is back. Had the two filters been combined,
    // only "c C" would show.
    EXPECT_EQ(shown(), QStringList({"a A", "c C"}));
    EXPECT_EQ(OvItemsViewTestAccess::state(view)->filterDefs.size(), 1u);
    view.clearFilter();
    EXPECT_EQ(view.displayedCount(), 3);

    f.columns[0]->typedSortDef()->direction = desc;
    // Adding the definition sorts at once, with no separate refresh; clearing the definitions
    // below likewise restores the source order directly.
    view.addSortDefinition(f.columns[0]->typedSortDef());
    EXPECT_EQ(shown(), QStringList({"c C", "b B", "a A"}));
    view.clearSortDefinitions();
    EXPECT_EQ(shown(), QStringList({"a A", "b B", "c C"}));
    EXPECT_TRUE(view.sortByColumn(f.columns[0]->id, desc));
    EXPECT_EQ(shown(), QStringList({"c C", "b B", "a A"}));
    // An unknown column id is reported by the return value.
    EXPECT_FALSE(view.sortByColumn("no such column", desc));

    // Switching the source back and forth changes neither list.
    view.setItemsSource(second);
    EXPECT_EQ(shown(), QStringList({"d D"}));
    view.setItemsSource(first);
    view.setItemsSource(first);
    // The descending order set earlier is not carried over to a newly set list, which shows in its
    // own order. Setting the same list twice changes nothing.
    EXPECT_EQ(shown(), QStringList({"a A", "b B", "c C"}));
    // The view filtered and sorted without adding to or removing from the application's own lists.
    EXPECT_EQ(first.size(), 3u);
    EXPECT_EQ(second.size(), 1u);
    // Only a lower bound is checked, as the number of refreshes after the first show is not part
    // of what this test fixes.
    EXPECT_GT(refreshes, 0);
}

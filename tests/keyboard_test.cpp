// The grid without a mouse: moving the current row, selecting with Shift / Control / Space /
// Ctrl+A, paging, trees opened and closed with Left / Right, F2 opening the edit field, and
// Tab leaving the view.
#include "items_view_probe.h"
#include "ov_items_view/ov_default_cells.h"
#include "ov_items_view/ov_held_keys.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/ov_items_view_column_tree_def.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

namespace {

// One row's data. The index equals the row number as long as nothing sorts or filters the list,
// and the text is what an edit writes to.
struct Rec
{
    int index = 0;
    QString text;
};
using Item = std::shared_ptr<Rec>;

// A window with the grid above a line edit, so that Tab has somewhere to go when it leaves the
// view. Tests send keys through press() and read the outcome from the grid and the view's state.
struct KeyFixture
{
    explicit KeyFixture(OvItemsViewSelectionModes mode)
    {
        OvHeldKeys::install();
        for (int i = 0; i < 50; ++i)
            items.push_back(std::make_shared<Rec>(Rec{i, QStringLiteral("t%1").arg(i)}));
        columns = {OvItemsViewColumnDef<Item>::create({.id = "index",
                       .columnWidth = 80,
                       .getDisplayValue = [](const Item &i) -> OvValue { return i->index; }}),
            OvItemsViewColumnDef<Item>::create({.id = "text",
                .columnWidth = 120,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->text; },
                .setEditValue = [](Item &i, const OvValue &v) { i->text = v.toText(); }})};
        settings.rowHeight = 40;
        settings.selectionSettings.selectionMode = mode;
        window.resize(400, 340);
        // The layout belongs to the window, and adding the view and the line edit to it makes them
        // the window's children. The window therefore deletes both, and the raw pointers here own
        // nothing.
        auto *layout = new QVBoxLayout(&window);
        view = new OvItemsView<Item>({.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
        next = new QLineEdit;
        layout->addWidget(view);
        layout->addWidget(next);
        window.show();
        // EXPECT and not ASSERT, because ASSERT returns from the function and can't be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        grid()->setFocus();
    }
    OvItemsGridView *grid() const { return probe::grid(view); }
    // Presses each key on the grid; a '+' in front holds Shift, a '^' Control.
    void press(std::initializer_list<const char *> keys)
    {
        for (const char *k : keys) {
            QString name = QString::fromLatin1(k);
            Qt::KeyboardModifiers mods;
            const bool shift = name.startsWith(u'+');
            // The prefix is cut off before the name is parsed: "+Down" becomes Shift with "Down",
            // "^A" becomes Control with "A". A key takes one prefix at most.
            if (shift || name.startsWith(u'^')) {
                mods = shift ? Qt::ShiftModifier : Qt::ControlModifier;
                name.remove(0, 1);
            }
            const int key = QKeySequence::fromString(name)[0].key();
            const Qt::Key holder = shift ? Qt::Key_Shift : Qt::Key_Control;
            // The modifier is also sent as a key of its own, pressed before and released after, so
            // code that follows key events sees it held as well as code that reads the event's
            // modifiers. Without a prefix the holder is Key_Control but goes unused, as mods is
            // empty.
            if (mods)
                QTest::keyPress(grid(), holder);
            QTest::keyClick(grid(), Qt::Key(key), mods);
            if (mods)
                QTest::keyRelease(grid(), holder);
        }
    }
    // Asks the state about each row in ascending order, so the result can be compared directly
    // with a sorted list.
    std::vector<int> selectedRows() const
    {
        std::vector<int> rows;
        for (int r = 0; r < int(items.size()); ++r)
            if (OvItemsViewTestAccess::state(view)->isRowSelected(r))
                rows.push_back(r);
        return rows;
    }

    std::vector<Item> items;
    OvColumnDefs<Item> columns;
    OvItemsViewSettings<Item> settings;
    // Declared after the items, columns and settings, so it is destroyed before them, and the view
    // inside it goes while the data it points to still exists.
    QWidget window;
    OvItemsView<Item> *view = nullptr;
    QLineEdit *next = nullptr;
};

} // namespace

TEST(Keyboard, MovesSelectAsClicksWould)
{
    using M = OvItemsViewSelectionModes;
    // The first Down goes to row 0, so two of them end on row 1. In the Shift case three Downs
    // select row 2, which becomes the anchor, and two more with Shift reach row 4 and select 2 to
    // 4. With Control the current row moves on while the selection stays at row 0, which is why
    // Space on row 1 then gives 0 and 1.
    const struct
    {
        const char *name;
        M mode;
        std::initializer_list<const char *> keys;
        int current;
        std::vector<int> selected;
    } cases[] = {
        {"Down selects in single mode", M::single, {"Down", "Down"}, 1, {1}},
        {"no selection in mode none", M::none, {"Down", "Down"}, 1, {}},
        {"Shift extends from the anchor", M::multiple, {"Down", "Down", "Down", "+Down", "+Down"}, 4,
            {2, 3, 4}},
        {"Control moves without selecting", M::multiple, {"Down", "^Down", "^Down"}, 2, {0}},
        {"Space toggles as a Control-click", M::multiple, {"Down", "^Down", "Space"}, 1, {0, 1}},
        {"Space again unselects", M::multiple, {"Down", "Space"}, 0, {}},
        {"Up stops at the first row", M::single, {"Down", "Up", "Up"}, 0, {0}},
        {"Ctrl+End goes to the last row without selecting", M::multiple, {"Down", "^End"}, 49, {0}},
        {"Ctrl+Home after Ctrl+End", M::multiple, {"^End", "^Home"}, 0, {}},
        {"End stays in the row", M::multiple, {"Down", "Down", "End"}, 1, {1}},
        {"Ctrl+A selects all", M::multiple, {"Down", "^A"}, 0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so no selection, anchor or current row carries over.
        KeyFixture f(c.mode);
        f.press(c.keys);
        EXPECT_EQ(f.grid()->currentRow(), c.current);
        // All 50 rows are expected here, so the count is compared and the case's empty list isn't
        // read.
        if (std::string(c.name) == "Ctrl+A selects all")
            EXPECT_EQ(OvItemsViewTestAccess::state(f.view)->selectedCount(), 50);
        else
            EXPECT_EQ(f.selectedRows(), c.selected);
        EXPECT_TRUE(f.grid()->isFocusRingVisible());
        // The whole row has to fit in the viewport. For Ctrl+End this means the grid has scrolled,
        // since row 49 begins at 49 * 40 = 1960.
        const QRect row = f.grid()->rowRect(c.current);
        EXPECT_TRUE(f.grid()->viewport()->rect().contains(row)) << "the current row is in sight";
    }
}

TEST(Keyboard, PageDownMovesByTheViewportAndAClickMovesTheFrame)
{
    KeyFixture f(OvItemsViewSelectionModes::single);
    f.press({"Down", "PgDown"});
    // Only whole rows count: a viewport of 250 gives 250 / 40 = 6, so PgDown from row 0 lands on
    // row 6.
    const int page = f.grid()->viewport()->height() / 40;
    EXPECT_EQ(f.grid()->currentRow(), page);
    probe::clickCell(f.view, page - 1, 0);
    EXPECT_EQ(f.grid()->currentRow(), page - 1);
    EXPECT_EQ(f.grid()->currentColumn(), 0);
    EXPECT_TRUE(f.grid()->isFocusRingVisible()) << "the clicked cell is framed, as in Qt's views";
}

TEST(Keyboard, F2EditsTheCurrentCellAndTabLeavesTheView)
{
    KeyFixture f(OvItemsViewSelectionModes::multiple);
    // Two Downs reach row 1. Right is needed before F2 because the first column has no
    // setEditValue and can't be edited.
    f.press({"Down", "Down", "Right", "F2"});
    QLineEdit *field = probe::editField(f.view);
    ASSERT_TRUE(field) << "the current cell opens";
    EXPECT_EQ(OvItemsViewTestAccess::state(f.view)->editCell(), (OvGridVicinity{1, 1}));
    // The typed text replaces the old one: the item ends as "x" and not as "t1x".
    QTest::keyClicks(field, "x");
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(probe::editField(f.view));
    // This holds while escapeCancelsEdit is left at its default. KeysActAsInQtViews sets it, and
    // there Escape leaves the text as it was.
    EXPECT_EQ(f.items[1]->text, "x") << "no key cancels an edit here: Escape leaves the field and commits";
    EXPECT_TRUE(f.grid()->hasFocus()) << "the grid keeps the focus after the field closes";
    QTest::keyClick(f.grid(), Qt::Key_Tab);
    EXPECT_TRUE(f.next->hasFocus());
}

using probe::NodePtr;

TEST(Keyboard, LeftAndRightOpenCloseAndWalkATree)
{
    const auto make = probe::makeNode;
    // The nodes stand in depth-first order, b and c at level 1 directly after their parent a.
    NodePtr a = make("a", 0, nullptr), b = make("b", 1, a), c = make("c", 1, a), d = make("d", 0, nullptr);
    std::vector<NodePtr> items{a, b, c, d};
    OvColumnDefs<NodePtr> columns{OvItemsViewColumnTreeDef<NodePtr>::create({.id = "tree",
        .header = "Tree",
        .columnWidth = 300,
        .buildDisplay =
            [](const OvBuildContext &ctx, const NodePtr &n, const OvItemsViewDisplayInfo &i) {
                return ovBuildTextCell(ctx, n->text, Qt::AlignLeft | Qt::AlignVCenter, i);
            },
        .getLevel = [](const NodePtr &n) { return n->level; }})};
    OvItemsView<NodePtr> view({.itemsSource = &items, .columnDefs = &columns});
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    OvItemsGridView *grid = probe::grid(&view);
    grid->setFocus();
    // Joins the texts of the rows now displayed, so a closed a reads "a d" and an open one "a b c
    // d".
    auto shown = [&] {
        QStringList t;
        for (const NodePtr &n : OvItemsViewTestAccess::state(view)->displayedItems)
            t << n->text;
        return t.join(' ');
    };
    // The steps run on one view and each starts where the last ended, so their order matters.
    // Right opens a closed node without moving, and on an open one goes to its first child. Left
    // on the leaf c goes up to its parent in row 0, and on the open a closes it.
    const struct
    {
        int key;
        QString shown;
        int current;
    } steps[] = {
        {Qt::Key_Down, "a d", 0},
        {Qt::Key_Right, "a b c d", 0},
        {Qt::Key_Right, "a b c d", 1},
        {Qt::Key_Down, "a b c d", 2},
        {Qt::Key_Left, "a b c d", 0},
        {Qt::Key_Left, "a d", 0},
    };
    for (const auto &s : steps) {
        QTest::keyClick(grid, Qt::Key(s.key));
        EXPECT_EQ(shown(), s.shown) << s.key;
        EXPECT_EQ(grid->currentRow(), s.current) << s.key;
    }
}

namespace {

// Like Rec, with a flag for the check box column.
struct FlagRec
{
    int index = 0;
    QString text;
    bool flag = false;
};
using FlagItem = std::shared_ptr<FlagRec>;

// A read-only number, an editable text and a check box, between two line edits.
struct QtKeysFixture
{
    QtKeysFixture()
    {
        OvHeldKeys::install();
        for (int i = 0; i < 50; ++i)
            items.push_back(std::make_shared<FlagRec>(FlagRec{i, QStringLiteral("t%1").arg(i)}));
        // What a cell accepts follows from its column: index has no setEditValue and so is
        // read-only, text can be edited, and flag is shown as a check box through its column type.
        columns = {OvItemsViewColumnDef<FlagItem>::create({.id = "index",
                       .columnWidth = 80,
                       .getDisplayValue = [](const FlagItem &i) -> OvValue { return i->index; }}),
            OvItemsViewColumnDef<FlagItem>::create({.id = "text",
                .columnWidth = 120,
                .getDisplayValue = [](const FlagItem &i) -> OvValue { return i->text; },
                .setEditValue = [](FlagItem &i, const OvValue &v) { i->text = v.toText(); }}),
            OvItemsViewColumnDef<FlagItem>::create({.id = "flag",
                .columnWidth = 60,
                .getDisplayValue = [](const FlagItem &i) -> OvValue { return i->flag; },
                .setEditValue = [](FlagItem &i, const OvValue &v) { i->flag = v.toBool(); },
                .columnType = CdItemsViewColumnTypes::bool_})};
        settings.rowHeight = 40;
        settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
        window.resize(400, 360);
        auto *layout = new QVBoxLayout(&window);
        before = new QLineEdit;
        view = new OvItemsView<FlagItem>(
            {.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
        after = new QLineEdit;
        // Added in the order Tab should walk them, so that one Tab from before enters the grid.
        layout->addWidget(before);
        layout->addWidget(view);
        layout->addWidget(after);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // QApplication::focusWidget(), which the test relies on, reports a widget only while the
        // application has the active window.
        window.activateWindow();
        before->setFocus();
        // Connected after the first setFocus, so the set-up isn't recorded. From here on every
        // focus change in the application adds its new widget, which may be null.
        watch = QObject::connect(qApp, &QApplication::focusChanged, &window,
            [this](QWidget *, QWidget *now) { focusedOnTheWay.push_back(now); });
    }
    // The list is destroyed before the window, and a window going away can still change the focus.
    // Without this the lambda would then append to a list that no longer exists.
    ~QtKeysFixture() { QObject::disconnect(watch); }
    OvItemsGridView *grid() const { return probe::grid(view); }

    std::vector<FlagItem> items;
    OvColumnDefs<FlagItem> columns;
    OvItemsViewSettings<FlagItem> settings;
    QWidget window;
    QLineEdit *before = nullptr;
    OvItemsView<FlagItem> *view = nullptr;
    QLineEdit *after = nullptr;
    // QPointer because an edit field may be deleted after it had the focus; its entry then turns
    // null and doesn't dangle.
    std::vector<QPointer<QWidget>> focusedOnTheWay;
    QMetaObject::Connection watch;
};

} // namespace

// Keys where nothing else fixes them, as Qt's views take them: Tab brings the focus in and
// frames a cell; F2 edits only a cell that can be edited; Space ticks a box; Home and End stay
// in the row, with Control they go to the first and last row; leaving an edit keeps the focus in
// the grid without passing it to another widget on the way.
TEST(Keyboard, KeysActAsInQtViews)
{
    enum class Focus { grid, field };
    // Moving with Right, Home or End selects nothing here, so the {0} in the F2 case comes with
    // the opening of the field. Space on the check box ticks it and leaves the selection empty.
    // Control with End or Home moves the column too: to (49, 2), then back to (0, 0). In the Enter
    // case row 0 receives "y", while the current cell, the selection and the open field move on to
    // row 1.
    const struct
    {
        const char *name;
        std::vector<std::pair<int, Qt::KeyboardModifiers>> keys; // after a Tab into the view
        QString typed; // typed into the edit field after the keys, then `closing` is pressed
        // A value of 0 means no key closes an edit, and the typing step is skipped with it.
        int closing;
        int row;
        int col;
        Focus focus;
        QString text0; // what row 0's text reads afterwards
        bool flag0;
        std::vector<int> selected;
    } cases[] = {
        {"Tab in frames the first cell and selects nothing", {}, {}, 0, 0, 0, Focus::grid, "t0", false, {}},
        {"F2 on a read-only cell opens nothing", {{Qt::Key_F2, {}}}, {}, 0, 0, 0, Focus::grid, "t0", false,
            {}},
        {"F2 on an editable cell opens it", {{Qt::Key_Right, {}}, {Qt::Key_F2, {}}}, {}, 0, 0, 1,
            Focus::field, "t0", false, {0}},
        {"Space on a check box ticks it", {{Qt::Key_End, {}}, {Qt::Key_Space, {}}}, {}, 0, 0, 2, Focus::grid,
            "t0", true, {}},
        {"Home goes to the row's first cell", {{Qt::Key_Right, {}}, {Qt::Key_Home, {}}}, {}, 0, 0, 0,
            Focus::grid, "t0", false, {}},
        {"End goes to the row's last cell", {{Qt::Key_End, {}}}, {}, 0, 0, 2, Focus::grid, "t0", false, {}},
        {"Ctrl+End goes to the last row", {{Qt::Key_End, Qt::ControlModifier}}, {}, 0, 49, 2, Focus::grid,
            "t0", false, {}},
        {"Ctrl+Home goes back to the first row",
            {{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Home, Qt::ControlModifier}}, {}, 0, 0, 0,
            Focus::grid, "t0", false, {}},
        {"Escape leaves an edit unwritten, the focus in the grid", {{Qt::Key_Right, {}}, {Qt::Key_F2, {}}},
            "x", Qt::Key_Escape, 0, 1, Focus::grid, "t0", false, {0}},
        {"Enter writes and opens the cell below", {{Qt::Key_Right, {}}, {Qt::Key_F2, {}}}, "y",
            Qt::Key_Return, 1, 1, Focus::field, "y", false, {1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QtKeysFixture f;
        // Set after the view was built, which works because the view holds a pointer to these
        // settings. Only the Escape case depends on it.
        f.settings.escapeCancelsEdit = true; // as Qt's views take Escape
        ASSERT_TRUE(f.before->hasFocus());
        // A real Tab and not setFocus(), since framing the first cell on the way in is part of
        // what is tested.
        QTest::keyClick(f.before, Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), f.grid())
            << (QApplication::focusWidget() == f.before         ? "before"
                       : QApplication::focusWidget() == f.after ? "after"
                                                                : "other");
        // Sent to whichever widget has the focus at that moment, as a keyboard would do, and not
        // always to the grid.
        for (const auto &[key, mods] : c.keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), mods);
        if (c.closing) {
            QLineEdit *field = probe::editField(f.view);
            ASSERT_TRUE(field);
            // Drops the changes made by tabbing in and opening the field, so only those caused by
            // closing it are judged.
            f.focusedOnTheWay.clear();
            QTest::keyClicks(field, c.typed);
            QTest::keyClick(field, Qt::Key(c.closing));
            // Lets pending events run first, so that focus changes they cause are in the list too.
            QCoreApplication::processEvents();
            // An entry that turned null differs from both line edits and passes.
            for (const QPointer<QWidget> &w : f.focusedOnTheWay)
                EXPECT_TRUE(w != f.before && w != f.after) << "the focus passed another widget";
        }
        if (c.focus == Focus::field) {
            ASSERT_TRUE(probe::editField(f.view));
            EXPECT_EQ(QApplication::focusWidget(), probe::editField(f.view));
            // The column comes first: row 0 of the text column is (1, 0).
            EXPECT_EQ(OvItemsViewTestAccess::state(f.view)->editCell(), (OvGridVicinity{c.col, c.row}));
        } else {
            EXPECT_FALSE(probe::editField(f.view));
            EXPECT_EQ(QApplication::focusWidget(), f.grid());
            EXPECT_TRUE(f.grid()->isFocusRingVisible()) << "the current cell is framed";
        }
        EXPECT_EQ(f.grid()->currentRow(), c.row);
        EXPECT_EQ(f.grid()->currentColumn(), c.col);
        // Row 0 is checked in every case, even where the current row has moved on, because that is
        // the row the edits and the tick act on.
        EXPECT_EQ(f.items[0]->text, c.text0);
        EXPECT_EQ(f.items[0]->flag, c.flag0);
        std::vector<int> selected;
        for (int r = 0; r < int(f.items.size()); ++r)
            if (OvItemsViewTestAccess::state(f.view)->isRowSelected(r))
                selected.push_back(r);
        EXPECT_EQ(selected, c.selected);
    }
}

// Undo and redo through real events: cells edited by a click, typing and Enter, boxes ticked,
// columns moved and resized by header drags, rows dragged within and between views and trees,
// Ctrl+Z / Ctrl+Shift+Z / Ctrl+Y on the grid; and steps whose rows, lists or columns went behind
// the view's back.
#include "items_view_probe.h"
#include "ov_drag_utils/ov_drag_drop_provider.h"
#include "ov_items_view/ov_default_cells.h"
#include "ov_items_view/ov_held_keys.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/ov_items_view_column_tree_def.h"
#include "ov_items_view/ov_status_view_settings.h"
#include "ov_items_view/ov_undo_stack.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>

#include <array>
#include <map>
#include <random>

namespace {

// The row item of the flat views. Lists hold it through shared_ptr, and shared pointers compare by
// address, so a list comparison tells which records stand where but not what they hold; the texts
// and the flag have to be compared on their own.
struct Rec
{
    QString a, b;
    bool flag = false;
};
using Item = std::shared_ptr<Rec>;

// Presses on display row `from` of `source` (a cell of column `col`) and releases over row `to`
// of `target` near its top (above), middle (inside a tree node) or bottom (below); Control held
// for a copy.
template <class T>
void dropRow(OvItemsView<T> *source, int from, int col, OvItemsView<T> *target, int to, OvDropPosition where,
    bool copy = false)
{
    OvItemsGridView *sg = probe::grid(source);
    OvItemsGridView *tg = probe::grid(target);
    // Both rows have to be laid out, since the press and release points are taken from their
    // places on screen. A failed ASSERT leaves only this helper, so a caller that goes on with
    // more steps has to ask HasFatalFailure() itself.
    ASSERT_TRUE(sg->isRowLaidOut(from)) << from;
    ASSERT_TRUE(tg->isRowLaidOut(to)) << to;
    const QRect r = tg->rowRect(to);
    // For a row rectangle from y 0 to 29 the release lands at 2, 14 or 26: near the top edge, in
    // the middle, or near the bottom edge. These points decide the drop position, so a much lower
    // row height would bring the three zones too close together.
    const int y = where == OvDropPosition::above ? r.top() + 2
        : where == OvDropPosition::inside        ? r.center().y()
                                                 : r.bottom() - 3;
    // Control goes down before the drag starts and comes up after the release, so it is held for
    // the whole gesture including the drop. Left down, it would turn later drops into copies too.
    if (copy)
        QTest::keyPress(sg, Qt::Key_Control);
    probe::dragRow(
        sg->viewport(), probe::cellCenter(source, from, col), tg->viewport(), QPoint(r.left() + 30, y));
    if (copy)
        QTest::keyRelease(sg, Qt::Key_Control);
}

template <class T> std::vector<T> selectedOf(OvItemsView<T> *view)
{
    // Gives a vector of its own, so a selection read before an undo stays as it was and can be
    // compared with one read later.
    return view->selectedItems();
}

// Two flat views side by side in one window, sharing one drag state and one undo stack: `view`
// (columns a, b, c) and `other` (a, c, flag). Rows are dragged anywhere in both; a drop from the
// other view inserts the dragged items themselves.
struct UndoFixture : ::testing::Test
{
    // The lists, column definitions and settings are filled before the views are built, because
    // the views are given their addresses. An ASSERT that fails in here keeps the test body from
    // running.
    void SetUp() override
    {
        OvHeldKeys::install();
        for (int i = 0; i < 30; ++i)
            items.push_back(std::make_shared<Rec>(Rec{QString("a%1").arg(i), QString("b%1").arg(i)}));
        for (int i = 0; i < 12; ++i)
            otherItems.push_back(std::make_shared<Rec>(Rec{QString("o%1").arg(i), QString("p%1").arg(i)}));
        // The pointers of both lists in a fixed order. Snapshots read the values from here, so an
        // item is still checked once, and at the same place, after it was moved, copied to the
        // other list or left out of one.
        all = items;
        all.insert(all.end(), otherItems.begin(), otherItems.end());
        // Columns a and b have a setter, so a click on them opens a field. Column c has none and
        // shows the same text in its rows, which makes it the place to press for a selection or a
        // drag.
        columns = {
            OvItemsViewColumnDef<Item>::create({.id = "a",
                .header = "A",
                .columnWidth = 80,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->a; },
                .getEditValue = [](const Item &i) -> OvValue { return i->a; },
                .setEditValue = [](Item &i, const OvValue &v) { i->a = v.toText(); }}),
            OvItemsViewColumnDef<Item>::create({.id = "b",
                .header = "B",
                .columnWidth = 80,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->b; },
                .getEditValue = [](const Item &i) -> OvValue { return i->b; },
                .setEditValue = [](Item &i, const OvValue &v) { i->b = v.toText(); }}),
            OvItemsViewColumnDef<Item>::create({.id = "c",
                .header = "C",
                .columnWidth = 80,
                .getDisplayValue = [](const Item &) -> OvValue { return QString("c"); }}),
        };
        // Here column a has no setter either, so only the flag column writes to the item. The item
        // type is the same as in the first view, which lets rows go from one list to the other.
        otherColumns = {
            OvItemsViewColumnDef<Item>::create({.id = "a",
                .header = "A",
                .columnWidth = 80,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->a; }}),
            OvItemsViewColumnDef<Item>::create({.id = "c",
                .header = "C",
                .columnWidth = 80,
                .getDisplayValue = [](const Item &) -> OvValue { return QString("c"); }}),
            OvItemsViewColumnDef<Item>::create({.id = "flag",
                .header = "Flag",
                .columnWidth = 60,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->flag; },
                .setEditValue = [](Item &i, const OvValue &v) { i->flag = v.toBool(); },
                .columnType = CdItemsViewColumnTypes::bool_}),
        };
        // Both views get the same rules, so a drag may start and end in either of them. Several
        // rows can be selected, which the steps over two or three rows need.
        for (OvItemsViewSettings<Item> *s : {&settings, &otherSettings}) {
            s->rowHeight = 30;
            s->multiLineEdit = true;
            s->selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
            s->dragDropSettings.allowDrag = true;
            s->dragDropSettings.allowReorder = true;
            s->dragDropSettings.onAcceptDrop
                = [](OvDragState &, const std::vector<Item> &, const std::optional<Item> &) {
                      return OvAcceptDropResult<Item>{};
                  };
        }
        auto *content = new QWidget;
        provider = std::make_unique<OvDragDropProvider>(content);
        view = std::make_unique<OvItemsView<Item>>(
            OvItemsView<Item>::Args{.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
        other = std::make_unique<OvItemsView<Item>>(OvItemsView<Item>::Args{
            .itemsSource = &otherItems, .columnDefs = &otherColumns, .settings = &otherSettings});
        // addWidget makes the content widget the parent of both views, while the unique_ptr
        // members own them as well. That works because members are destroyed in reverse order: the
        // views go first and leave their parent's child list, so they are not deleted twice.
        auto *layout = new QHBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view.get());
        layout->addWidget(other.get());
        view->setUndoStack(&stack); // each test on a stack of its own
        other->setUndoStack(&stack);
        // The height leaves room for about eight rows of 30 pixels under the header. Tests that
        // click or drag without scrolling therefore keep to low row numbers.
        provider->resize(860, 300);
        provider->show();
        // Clicks are aimed at positions on screen, so the window has to be shown and laid out
        // before a test sends its first event.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(provider.get()));
        // Qt reports a focus widget only for the active window; the tests that compare
        // QApplication::focusWidget() depend on this.
        QApplication::setActiveWindow(provider.get());
    }

    OvItemsGridView *grid() const { return probe::grid(view.get()); }
    OvColumnHeader *header() const { return probe::header(view.get()); }
    // The place in the columns vector is the display index, because a header drag reorders this
    // vector itself. The index is good only until the next column move, so the tests look it up
    // again by id.
    int displayIndex(const QString &id) const
    {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (columns[c]->id == id)
                return int(c);
        }
        return -1;
    }
    // The id has to exist: the -1 of a failed search would turn into a huge index here. A test
    // that removes a column must not ask for that column's width afterwards.
    double width(const QString &id) const { return columns[std::size_t(displayIndex(id))]->columnWidth; }
    // Joins the ids in display order, so a check can read "bca". This is unambiguous because the
    // ids in this view are single letters.
    QString order() const
    {
        QString out;
        for (const auto &c : columns)
            out += c->id;
        return out;
    }
    // Click on the cell, type, Enter.
    void edit(int row, const QString &columnId, const QString &text)
    {
        ASSERT_TRUE(grid()->isRowLaidOut(row)) << row;
        probe::clickCell(view.get(), row, displayIndex(columnId));
        QLineEdit *field = probe::editField(view.get());
        ASSERT_TRUE(field) << "a click on an editable cell opens the field";
        // Typing replaces the selected text, so the field holds exactly the new text whatever
        // stood in the cell before.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        // Enter commits and opens the field of the row below: Escape leaves that one as it is.
        if (QLineEdit *next = probe::editField(view.get()))
            QTest::keyClick(next, Qt::Key_Escape);
        // A field left open would put the next helper in the middle of an edit, where Ctrl+Z
        // belongs to the field's text and not to the stack.
        ASSERT_FALSE(probe::editField(view.get()));
    }
    // The key is sent to the grid itself, so these two helpers work wherever the focus is. Tests
    // about the focus send their keys to QApplication::focusWidget() instead.
    void undo() { QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier); }
    void redo() { QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
    // Column c of `view`, column c of `other`: cells that neither edit nor tick.
    int plainColumn(OvItemsView<Item> *v) const { return v == view.get() ? displayIndex("c") : 1; }
    void drop(OvItemsView<Item> *from, int row, OvItemsView<Item> *to, int target, OvDropPosition where,
        bool copy = false)
    {
        // The column is looked up for each drop, since column c of the first view may have been
        // dragged elsewhere by then. The helpers here do not move columns of the second view, so
        // its index is fixed.
        dropRow(from, row, plainColumn(from), to, target, where, copy);
    }
    // Click on the plain cells of these rows, Control held after the first.
    void select(OvItemsView<Item> *v, std::initializer_list<int> rows)
    {
        // The first click comes without a modifier and replaces the former selection; the others
        // add to it. For {6, 8}: click 6, Control down, click 8, Control up. Control is given both
        // as a key event and as the modifier of the click.
        bool first = true;
        for (int r : rows) {
            if (!first)
                QTest::keyPress(probe::grid(v), Qt::Key_Control);
            probe::clickCell(v, r, plainColumn(v), first ? Qt::KeyboardModifiers() : Qt::ControlModifier);
            if (!first)
                QTest::keyRelease(probe::grid(v), Qt::Key_Control);
            first = false;
        }
    }
    static void moveHeld(QWidget *w, QPoint pos)
    {
        // For a move event Qt expects no single button and the held ones in the next argument.
        // With the left button missing there, the move would look like plain hovering and not like
        // part of a drag.
        QMouseEvent move(
            QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    // Drags the caption of the column at display index `col` by `dx` pixels.
    void dragColumn(int col, int dx)
    {
        QWidget *caption = header()->headerCell(col)->caption();
        const QPoint from(10, 10);
        QTest::mousePress(caption, Qt::LeftButton, {}, from);
        // The first move of 20 pixels starts the drag in the right direction, the second goes to
        // the end point. For column 0 and dx 200 the pointer goes from x 10 to 30 and then 210,
        // past two columns of 80, and "abc" becomes "bca".
        moveHeld(caption, from + QPoint(dx > 0 ? 20 : -20, 0));
        moveHeld(caption, from + QPoint(dx, 0));
        QTest::mouseRelease(caption, Qt::LeftButton, {}, from + QPoint(dx, 0));
    }
    // Drags the resize handle of the column at display index `col` by `dx` pixels.
    void resizeColumn(int col, int dx)
    {
        QWidget *handle = header()->headerCell(col)->resizeHandle();
        // The press is at x 2 of the handle, and the move and the release are offset from that
        // same point, so the width changes by dx: 80 and a dx of 40 give 120.
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(2, 10));
        moveHeld(handle, QPoint(2 + dx, 10));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(2 + dx, 10));
    }

    // Everything a step may change: both lists, the values, the column order, the widths.
    struct Snapshot
    {
        // Copies of the lists, not references, so later drops do not alter a snapshot. The shared
        // pointers also keep the items alive as long as the snapshot is.
        std::vector<Item> items, otherItems;
        std::vector<std::pair<QString, QString>> values;
        std::vector<bool> flags;
        QString order;
        std::map<QString, double> widths;
        // Compares member by member, the widths as exact doubles. An undo therefore has to put
        // back the stored number; a width worked out again with a small rounding difference would
        // fail.
        bool operator==(const Snapshot &) const = default;
    };
    Snapshot snapshot() const
    {
        // The braces follow the order of the members: both lists and the column order are taken at
        // once, while values, flags and widths start empty and are filled below.
        Snapshot s{items, otherItems, {}, {}, order(), {}};
        for (const Item &i : all) {
            s.values.emplace_back(i->a, i->b);
            s.flags.push_back(i->flag);
        }
        // Widths are kept by id, apart from the order, so a moved column changes only the order
        // string and a resized one only its entry here.
        for (const auto &c : columns)
            s.widths[c->id] = c->columnWidth;
        return s;
    }

    // Declared first and so destroyed last: the views that were given its address are gone before
    // the stack is.
    QUndoStack stack;
    // The views work on these lists through pointers, so the members must stay declared before the
    // views to outlive them.
    std::vector<Item> items, otherItems;
    std::vector<Item> all; // every item either list held at the start
    OvColumnDefs<Item> columns, otherColumns;
    OvItemsViewSettings<Item> settings, otherSettings;
    std::unique_ptr<OvDragDropProvider> provider; // destroyed after the views it shows
    std::unique_ptr<OvItemsView<Item>> view;
    std::unique_ptr<OvItemsView<Item>> other;
};

} // namespace

// A null stack means the default one, which belongs to the application object and so outlives this
// fixture. Both the edit and the undo have to go there, and the stack of the fixture has to stay
// empty.
TEST_F(UndoFixture, ViewsShareTheApplicationStackUnlessGivenTheirOwn)
{
    EXPECT_EQ(view->undoStack(), &stack);
    view->setUndoStack(nullptr);
    ASSERT_TRUE(ovDefaultUndoStack());
    EXPECT_EQ(view->undoStack(), ovDefaultUndoStack());
    EXPECT_EQ(ovDefaultUndoStack()->parent(), QCoreApplication::instance());
    // The default stack is shared by whatever uses it in this process, so the test counts from the
    // number found and not from zero.
    const int before = ovDefaultUndoStack()->count();
    edit(1, "a", "shared");
    EXPECT_EQ(ovDefaultUndoStack()->count(), before + 1);
    EXPECT_EQ(stack.count(), 0);
    undo();
    EXPECT_EQ(items[1]->a, "a1");
    // The steps left here belong to a view that is destroyed at the end of this test, while the
    // stack lives on; they are taken out before that.
    ovDefaultUndoStack()->clear();
}

TEST_F(UndoFixture, AnEditIsUndoneAndRedoneExactlyAndShown)
{
    edit(2, "b", "changed");
    ASSERT_EQ(items[2]->b, "changed");
    ASSERT_EQ(stack.count(), 1);
    // The step is named after the column's header "B", not after its id "b".
    EXPECT_EQ(stack.undoText(), "Edit B");
    probe::clickCell(view.get(), 5, displayIndex("c")); // the selection moves elsewhere
    undo();
    EXPECT_EQ(items[2]->b, "b2");
    // The item and the shown text are checked apart: an undo that wrote the value back without
    // refreshing the cell would pass the first check only.
    EXPECT_EQ(probe::cellText(view.get(), 2, displayIndex("b")), "b2");
    auto *state = OvItemsViewTestAccess::state(view);
    EXPECT_TRUE(state->isSelected(items[2])) << "the edited row is selected again";
    EXPECT_FALSE(state->isSelected(items[5]));
    redo();
    EXPECT_EQ(items[2]->b, "changed");
    EXPECT_EQ(probe::cellText(view.get(), 2, displayIndex("b")), "changed");
    undo();
    QTest::keyClick(grid(), Qt::Key_Y, Qt::ControlModifier); // Ctrl+Y redoes too
    EXPECT_EQ(items[2]->b, "changed");

    // An open field keeps Ctrl+Z for its own text: the stack is not touched.
    probe::clickCell(view.get(), 3, displayIndex("a"));
    QLineEdit *field = probe::editField(view.get());
    ASSERT_TRUE(field);
    QTest::keyClicks(field, "x");
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(items[2]->b, "changed");
    // index() counts the steps in effect. The redone edit makes it 1, and an undo that slipped
    // past the field would have made it 0.
    EXPECT_EQ(stack.index(), 1);
    QTest::keyClick(field, Qt::Key_Escape);
}

TEST_F(UndoFixture, AWriteToEverySelectedRowIsOneStep)
{
    probe::clickCell(view.get(), 1, displayIndex("c"));
    // Control stays down over both clicks, so rows 3 and 6 join row 1. The selection has to stand
    // before the click on the editable cell, as it decides which rows the field writes.
    QTest::keyPress(view.get(), Qt::Key_Control);
    probe::clickCell(view.get(), 3, displayIndex("c"), Qt::ControlModifier);
    probe::clickCell(view.get(), 6, displayIndex("c"), Qt::ControlModifier);
    QTest::keyRelease(view.get(), Qt::Key_Control);
    probe::clickCell(view.get(), 3, displayIndex("a")); // selected: the field writes all three
    QLineEdit *field = probe::editField(view.get());
    ASSERT_TRUE(field);
    QTest::keyClicks(field, "all");
    QTest::keyClick(field, Qt::Key_Return);
    if (QLineEdit *next = probe::editField(view.get()))
        QTest::keyClick(next, Qt::Key_Escape);
    ASSERT_EQ(items[1]->a, "all");
    ASSERT_EQ(items[6]->a, "all");
    ASSERT_EQ(stack.count(), 1) << "one write, one step";

    // Moves the selection off the written rows first; otherwise the checks below would pass even
    // if undo did not select them again.
    probe::clickCell(view.get(), 10, displayIndex("c"));
    undo();
    for (int r : {1, 3, 6}) {
        EXPECT_EQ(items[std::size_t(r)]->a, QString("a%1").arg(r));
        EXPECT_TRUE(OvItemsViewTestAccess::state(view)->isSelected(items[std::size_t(r)])) << r;
    }
    // Three and not four: undo replaces the selection, so row 10, clicked just before, is no
    // longer in it.
    EXPECT_EQ(OvItemsViewTestAccess::core(view.get())->selection.count(), 3);
    redo();
    for (int r : {1, 3, 6})
        EXPECT_EQ(items[std::size_t(r)]->a, "all");
    // Row 2 lies between the selected rows 1 and 3, so this tells a write to the selection from a
    // write to a range.
    EXPECT_EQ(items[2]->a, "a2");
}

TEST_F(UndoFixture, AnUndoneWriteToSortedRowsPlacesEachRowByItsOwnValue)
{
    // Sorted by A: undo writes each row's own old value back, and each row goes where a fresh
    // sort puts it (not all of them beside the first one).
    ASSERT_TRUE(view->sortByColumn("a", OvItemsViewSortDirections::asc));
    // Several rows hold "a15" after the write, so the first text alone could not tell them apart;
    // the second, which the test leaves alone, can.
    auto named = [](const Item &i) { return i->a + u'/' + i->b; };
    // Reads the rows in display order: sourceRowAt turns a displayed row into its index in the
    // list.
    auto shown = [&] {
        QStringList rows;
        for (int r = 0; r < view->displayedCount(); ++r)
            rows << named(items[std::size_t(view->sourceRowAt(r))]);
        return rows;
    };
    // The expected order, sorted afresh from the list with a stable sort. Rows with equal values
    // keep their order in the list, so the view has to settle ties the same way to pass.
    auto sortedByA = [&] {
        std::vector<Item> rows = items;
        std::stable_sort(rows.begin(), rows.end(),
            [](const Item &x, const Item &y) { return ovCompareValues(x->a, y->a) < 0; });
        QStringList names;
        for (const Item &i : rows)
            names << named(i);
        return names;
    };
    ASSERT_EQ(shown(), sortedByA());
    select(view.get(), {2, 9, 20});
    probe::clickCell(view.get(), 9, displayIndex("a"));
    QLineEdit *field = probe::editField(view.get());
    ASSERT_TRUE(field);
    QTest::keyClicks(field, "a15");
    QTest::keyClick(field, Qt::Key_Return);
    if (QLineEdit *next = probe::editField(view.get()))
        QTest::keyClick(next, Qt::Key_Escape);
    ASSERT_EQ(stack.count(), 1);
    view->refreshSorting(); // the application sorts again after its write
    ASSERT_EQ(shown(), sortedByA());
    // No refreshSorting() follows the undo or the redo: the steps have to place the rows
    // themselves, unlike the first write, which needed the call above.
    undo();
    EXPECT_EQ(shown(), sortedByA());
    redo();
    EXPECT_EQ(shown(), sortedByA());
}

TEST_F(UndoFixture, UndoKeysActRightAfterAHeaderGestureWhereverTheFocusWas)
{
    // The keyboard was elsewhere in the window (a filter field of the page) when the header was
    // used: the gesture gives it to the rows, so Ctrl+Z undoes and Ctrl+Y redoes at once. The
    // keys go where the window system sends them: to the widget with the focus.
    auto *field = new QLineEdit(provider.get());
    field->move(0, 0);
    field->show();
    QWidget *window = provider.get();
    // Clicks sent to the window handle need window coordinates. They take the path of real input,
    // in which Qt finds the widget under the pointer, unlike the events the drag helpers send
    // straight to a widget.
    auto inWindow = [window](QWidget *w, QPoint pos) { return w->mapTo(window, pos); };
    // The cases run one after the other on the same view, and each one leaves its change in place.
    // That is why the gestures look up their columns when they run and not when the table is
    // built.
    const struct
    {
        const char *name;
        std::function<void()> gesture;
    } cases[] = {
        {"a header drag", [&] { dragColumn(displayIndex("a"), 170); }},
        {"a resize", [&] { resizeColumn(displayIndex("b"), 45); }},
        {"a pin from the header menu",
            [&] {
                QWidget *caption = header()->headerCell(displayIndex("c"))->caption();
                QTest::mouseClick(
                    window->windowHandle(), Qt::RightButton, {}, inWindow(caption, QPoint(8, 10)));
                probe::choose(probe::openMenu(), "Pin to left");
            }},
        {"a fit by double click",
            [&] {
                QWidget *handle = header()->headerCell(displayIndex("a"))->resizeHandle();
                QTest::mouseDClick(
                    window->windowHandle(), Qt::LeftButton, {}, inWindow(handle, QPoint(2, 10)));
            }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        field->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), field);
        // The layout text stands for the whole column state, so one comparison covers a move, a
        // resize, a pin and a fit alike.
        const QString before = view->getColumnLayoutJson();
        const int steps = stack.count();
        c.gesture();
        QCoreApplication::processEvents();
        const QString after = view->getColumnLayoutJson();
        ASSERT_NE(after, before) << "the gesture changed the columns";
        // The case before ended redone, so nothing was waiting to be redone. A push onto a
        // QUndoStack drops undone steps, and with one of those the count would not go up by
        // exactly one.
        ASSERT_EQ(stack.count(), steps + 1);
        QWidget *focus = QApplication::focusWidget();
        // The focus may be on the view or on a widget inside it; which one is left open. It is
        // read again before the later keys, so they follow the focus if it moves.
        ASSERT_TRUE(focus && (focus == view.get() || view->isAncestorOf(focus)))
            << "the focus stayed outside";
        QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(view->getColumnLayoutJson(), before) << "undone";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(view->getColumnLayoutJson(), after) << "redone";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(view->getColumnLayoutJson(), after) << "redone by Ctrl+Shift+Z";
    }
}

TEST_F(UndoFixture, UndoKeysActFromAnyPartOfTheViewBeforeAWindowsShortcut)
{
    // A window shortcut on Ctrl+Z of the application's (an Edit menu on another stack, say): it
    // has the key outside the view; inside, the view undoes its own step.
    int windowUndos = 0;
    auto *windowUndo = new QAction(provider.get());
    // An action added to the window takes its shortcut anywhere in that window. Qt first offers
    // the key to the focused widget as a ShortcutOverride event, and only a widget that accepts it
    // keeps the key from the action.
    windowUndo->setShortcut(QKeySequence::Undo);
    QObject::connect(windowUndo, &QAction::triggered, [&] { ++windowUndos; });
    provider->addAction(windowUndo);
    auto *button = new QPushButton(QStringLiteral("elsewhere"), provider.get());
    button->show();
    // With a status side bar beside the rows.
    settings.statusViewSettings = std::make_shared<OvStatusViewSettings<Item>>(OvStatusViewSettings<Item>{
        .itemsDef
        = {{.text = "odd", .color = 0xFFF44336, .showItem = [](const Item &i) { return i->a.size() % 2; }}}});
    // The status settings were set after the view was built, so the bar appears only after this
    // refresh. Its one entry picks items whose first text has an odd length: "a12" with 3
    // characters, but not "a5" with 2.
    view->refresh();
    QWidget *statusBar = OvItemsViewTestAccess::statusBar(view.get());
    ASSERT_TRUE(statusBar);
    // The parts are cast to QWidget * because a braced list in a loop needs a single type. Each
    // pass makes its own resize and undoes it, so the next part starts from the same width.
    for (QWidget *part : {static_cast<QWidget *>(grid()), static_cast<QWidget *>(header()), statusBar,
             static_cast<QWidget *>(view.get())}) {
        SCOPED_TRACE(part->metaObject()->className());
        const double before = width("b");
        resizeColumn(displayIndex("b"), 30);
        ASSERT_NE(width("b"), before);
        part->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), part);
        QTest::keyClick(part, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(width("b"), before);
        EXPECT_EQ(windowUndos, 0) << "the window's shortcut did not take the key";
    }
    // The counterpart to the loop: it shows that the window's shortcut does work, so the zero
    // counted above means that the view kept the key.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(windowUndos, 1) << "outside the view the window's shortcut has the key";
    // An open edit field keeps the keys for its text, whatever the window's shortcut is.
    probe::clickCell(view.get(), 2, displayIndex("a"));
    QLineEdit *field = probe::editField(view.get());
    ASSERT_TRUE(field);
    QTest::keyClicks(field, "x");
    const int index = stack.index();
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(stack.index(), index);
    QTest::keyClick(field, Qt::Key_Escape);
}

TEST_F(UndoFixture, ColumnMovesResizesAndFitsAreStepsThatReachTheLayout)
{
    const QString layout0 = view->getColumnLayoutJson();
    // Column a goes 200 pixels to the right, over b and c of 80 each, and ends last.
    dragColumn(0, 200);
    ASSERT_EQ(order(), "bca");
    resizeColumn(displayIndex("b"), 40);
    ASSERT_EQ(width("b"), 120);
    ASSERT_TRUE(view->fitColumnToContents("c"));
    const double fitted = width("c");
    // A fit that came out at the old width would change nothing and could not show that undo puts
    // the width back.
    ASSERT_NE(fitted, 80);
    ASSERT_EQ(stack.count(), 3);
    EXPECT_EQ(stack.undoText(), "Fit C to contents");
    const QString layout3 = view->getColumnLayoutJson();

    // The steps come back newest first: the fit, then the resize, then the move. Each one must
    // touch only its own property, so the order is still "bca" until the third undo.
    undo();
    EXPECT_EQ(width("c"), 80);
    undo();
    EXPECT_EQ(width("b"), 80);
    // The width in the column definition and the width of the header widget are separate, so both
    // are checked.
    EXPECT_EQ(header()->headerCell(displayIndex("b"))->width(), 80) << "the header follows";
    undo();
    EXPECT_EQ(order(), "abc");
    EXPECT_EQ(view->getColumnLayoutJson(), layout0);
    for (int i = 0; i < 3; ++i)
        redo();
    EXPECT_EQ(order(), "bca");
    EXPECT_EQ(width("b"), 120);
    EXPECT_EQ(width("c"), fitted);
    EXPECT_EQ(view->getColumnLayoutJson(), layout3);
}

// Any mix of steps undone to the end gives the start again, and redone, the state before the
// undo; checked for a few seeds. Drops move and copy rows within and between the two views.
TEST_F(UndoFixture, AnySequenceUndoneGivesTheStartAndRedoneTheEnd)
{
    for (unsigned seed : {1u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        // Gives 0 to n - 1, and n must be above zero, as it is the divisor. The generator starts
        // from a fixed seed, so a failing sequence comes back when the test is run again.
        auto below = [&rng](int n) { return int(rng() % unsigned(n)); };
        // Only the first seven rows at most are picked. The view must have rows, or below() would
        // divide by zero.
        auto shownRow = [&](OvItemsView<Item> *v) { return below(std::min(v->displayedCount(), 7)); };
        const Snapshot start = snapshot();
        for (int step = 0; step < 24; ++step) {
            OvItemsView<Item> *from = below(2) ? view.get() : other.get();
            // Two draws in three keep the drop within the same view, one in three takes it to the
            // other.
            OvItemsView<Item> *to = below(3) ? from : (from == view.get() ? other.get() : view.get());
            const auto where = below(2) ? OvDropPosition::above : OvDropPosition::below;
            const int op = below(6);
            // A step whose source or target has no rows is passed over before a row is drawn from
            // it.
            if ((op >= 3 && (from->displayedCount() == 0 || to->displayedCount() == 0))
                || (op == 0 && view->displayedCount() == 0))
                continue;
            switch (op) {
            case 0:
                // The text holds the seed and the step, such as "v7_3", so an edit does not write
                // a value that is already there.
                edit(below(std::min(6, view->displayedCount())), below(2) ? "a" : "b",
                    QString("v%1_%2").arg(seed).arg(step));
                break;
            case 1:
                // The distance is 90 to 209 pixels to either side, more than the starting width of
                // one column. A drag at the edge may still move nothing; the test asks only that
                // the whole sequence changed something.
                dragColumn(below(3), below(2) ? 90 + below(120) : -90 - below(120));
                break;
            case 2:
                resizeColumn(below(3), below(70) - 30);
                break;
            case 3:
            case 4:
                drop(from, shownRow(from), to, shownRow(to), where);
                break;
            default:
                // A copy between the views (within one, an item would stand twice in a list).
                drop(from, shownRow(from), from == view.get() ? other.get() : view.get(),
                    shownRow(from == view.get() ? other.get() : view.get()), where, true);
                break;
            }
            // An ASSERT in a helper ends that helper alone. Without this check the loop would go
            // on from a half-done step and report errors that only follow from the first.
            if (HasFatalFailure())
                return;
        }
        const Snapshot end = snapshot();
        // If the steps had changed nothing, the comparisons below would hold without proving
        // anything.
        ASSERT_NE(end, start);
        while (stack.canUndo())
            undo();
        EXPECT_TRUE(snapshot() == start);
        while (stack.canRedo())
            redo();
        EXPECT_TRUE(snapshot() == end);
        // Goes back to the start again, so the next seed begins with the original lists, and its
        // snapshot is not built on the leftovers of this one.
        while (stack.canUndo())
            undo();
        stack.clear();
    }
}

// A step whose rows, source or column went behind the view's back changes nothing and leaves
// the stack; the same key press goes on to the step below.
struct BehindTheBack
{
    // Also the suffix of the generated test name, so it may hold only letters, digits and
    // underscores.
    const char *name;
    std::function<void(UndoFixture &)> change;
    int stepsLeft; // after one Ctrl+Z
    double widthA; // of column a after that key press
};
struct DroppedSteps : UndoFixture, ::testing::WithParamInterface<BehindTheBack>
{
};

// The stack holds an edit of row 2, a resize from 80 to 110 and an edit of row 5. With the row or
// the column of the last edit gone, that step is dropped and the same key undoes the resize: 2
// steps, width 80. With the list replaced, none of the three is left and the width stays 110.
TEST_P(DroppedSteps, AStepOnWhatWentChangesNothingAndTheKeyGoesOn)
{
    // These copies keep the records alive and readable after the change takes one of them out of
    // the list.
    const Item first = items[2];
    const Item second = items[5];
    edit(2, "a", "one");
    resizeColumn(displayIndex("a"), 30);
    edit(5, "b", "two");
    ASSERT_EQ(stack.count(), 3);
    GetParam().change(*this);
    undo();
    EXPECT_EQ(second->b, "two") << "nothing written back to the row";
    EXPECT_EQ(first->a, "one") << "one key press undoes one step at most";
    EXPECT_EQ(stack.count(), GetParam().stepsLeft);
    EXPECT_EQ(width("a"), GetParam().widthA);
    while (stack.canUndo())
        undo();
    // With steps left, further undos reach the first edit and bring "a2" back. With the stack
    // empty there is nothing to undo and the typed text stays; after the redo both ways end at
    // "one".
    EXPECT_EQ(first->a, GetParam().stepsLeft > 0 ? "a2" : "one");
    while (stack.canRedo())
        redo();
    EXPECT_EQ(first->a, "one");
}

// At file scope, so the list outlives the view that takes it as its source.
std::vector<Item> g_otherItems{std::make_shared<Rec>(Rec{"o0", "p0"})};

INSTANTIATE_TEST_SUITE_P(Undo, DroppedSteps,
    ::testing::Values(BehindTheBack{"RowRemoved",
                          [](UndoFixture &f) {
                              // Takes out the row of the newest step by changing the list
                              // directly; the view learns of it only through the refresh.
                              f.items.erase(f.items.begin() + 5);
                              f.view->refreshFilter();
                          },
                          2, 80},
        BehindTheBack{"ColumnRemoved",
            [](UndoFixture &f) {
                f.columns.erase(f.columns.begin() + f.displayIndex("b"));
                f.view->refresh();
            },
            2, 80},
        BehindTheBack{
            "ItemsSourceReplaced", [](UndoFixture &f) { f.view->setItemsSource(g_otherItems); }, 0, 110}),
    [](const ::testing::TestParamInfo<BehindTheBack> &info) { return std::string(info.param.name); });

// ---- drops ------------------------------------------------------------------------------------

TEST_F(UndoFixture, AMoveWithinAViewIsUndoneWithItsSelectionAndScrollPosition)
{
    OvItemsGridView *g = grid();
    // 150 pixels are five rows of 30, so the drop is made at a scroll position other than zero,
    // and undo has something to restore.
    g->setVerticalOffset(150); // rows 5 .. 12 in sight
    QApplication::processEvents();
    select(view.get(), {6, 8});
    const std::vector<Item> before = items;
    const std::vector<Item> dragged{items[6], items[8]};
    // The press is on row 8, which is selected, so both selected rows go along. With 6 and 8 taken
    // out, the old row 10 moves up to index 8, and the two land below it at 9 and 10.
    drop(view.get(), 8, view.get(), 10, OvDropPosition::below);
    ASSERT_NE(items, before);
    const std::vector<Item> after = items;
    EXPECT_EQ(items[9], dragged[0]);
    EXPECT_EQ(items[10], dragged[1]);
    ASSERT_EQ(stack.count(), 1) << "one drop, one step";
    EXPECT_EQ(stack.undoText(), "Move 2 rows");
    // Taken right after the drop, because redo has to bring back this selection and offset, not
    // those the user had just before the undo.
    const std::vector<Item> selectedAfter = selectedOf(view.get());
    const double offsetAfter = g->verticalOffset();

    g->setVerticalOffset(0); // the user looks elsewhere and picks another row
    probe::clickCell(view.get(), 1, plainColumn(view.get()));
    undo();
    EXPECT_EQ(items, before);
    EXPECT_EQ(selectedOf(view.get()), dragged) << "the dragged rows are the selection again";
    EXPECT_EQ(g->verticalOffset(), 150) << "back where the drop was made";
    EXPECT_EQ(probe::cellText(view.get(), 8, displayIndex("a")), "a8") << "the view shows the list";
    redo();
    EXPECT_EQ(items, after);
    EXPECT_EQ(selectedOf(view.get()), selectedAfter);
    EXPECT_EQ(g->verticalOffset(), offsetAfter);
    EXPECT_EQ(probe::cellText(view.get(), 10, displayIndex("a")), "a8");
}

// A move or a copy between two views is one step that restores both lists; with a stack of
// its own, the target view holds the step.
TEST_F(UndoFixture, ADropBetweenViewsIsOneStepOverBothLists)
{
    struct Case
    {
        const char *name;
        bool copy;
        bool ownStack; // `other` (the target) has a stack of its own
        const char *text;
    };
    const Case cases[] = {
        {"move", false, false, "Move 2 rows"},
        {"copy", true, false, "Copy 2 rows"},
        {"move onto a view with its own stack", false, true, "Move 2 rows"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QUndoStack own;
        // With a shared stack the step is in reach of both views. With two stacks it has to go to
        // the target's one, and the source's stack stays empty.
        other->setUndoStack(c.ownStack ? &own : &stack);
        QUndoStack &target = c.ownStack ? own : stack;
        const Snapshot before = snapshot();
        select(view.get(), {2, 4});
        drop(view.get(), 4, other.get(), 3, OvDropPosition::above, c.copy);
        // Two rows on top of the 12 are 14, dropped above row 3 and so at 3 and 4 in their old
        // order. The source keeps its 30 rows for a copy and has 28 after a move.
        ASSERT_EQ(otherItems.size(), 14u);
        EXPECT_EQ(otherItems[3], before.items[2]);
        EXPECT_EQ(otherItems[4], before.items[4]);
        EXPECT_EQ(items.size(), c.copy ? 30u : 28u);
        ASSERT_EQ(target.count(), 1);
        EXPECT_EQ(target.undoText(), c.text);
        EXPECT_EQ(stack.count(), c.ownStack ? 0 : 1);
        const Snapshot after = snapshot();
        // The key goes to the target view in each case, since its stack holds the step whether it
        // is shared or not. Undo still has to restore the source's list too.
        QTest::keyClick(probe::grid(other.get()), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(snapshot() == before);
        EXPECT_EQ(OvItemsViewTestAccess::state(other)->displayedCount(), 12);
        EXPECT_EQ(OvItemsViewTestAccess::state(view)->displayedCount(), 30);
        // The two rows are selected again in the view they came from, not in the one where the key
        // was pressed.
        EXPECT_EQ(selectedOf(view.get()), (std::vector<Item>{before.items[2], before.items[4]}));
        QTest::keyClick(probe::grid(other.get()), Qt::Key_Y, Qt::ControlModifier);
        EXPECT_TRUE(snapshot() == after);
        // Undone once more, so the next case finds both lists as they were at the start; its
        // expected sizes and indexes depend on that.
        QTest::keyClick(probe::grid(other.get()), Qt::Key_Z, Qt::ControlModifier);
        target.clear();
        view->clearSelection();
    }
}

// A tick of a bool cell is a step; a tick of the select column changes only the selection and
// is none.
TEST_F(UndoFixture, ATickIsAStepASelectBoxIsNot)
{
    otherSettings.selectionSettings.showSelectColumn = true;
    other->refresh();
    ASSERT_EQ(otherColumns.front()->columnType, CdItemsViewColumnTypes::select);
    // The select column is put in front of the others in the definitions themselves, so the flag
    // column moves from index 2 to 3.
    const int flag = 3; // select, a, c, flag
    ASSERT_EQ(otherColumns[flag]->id, "flag");
    probe::clickCell(other.get(), 2, flag);
    ASSERT_TRUE(otherItems[2]->flag);
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.undoText(), "Tick Flag");
    probe::clickCell(other.get(), 4, 0); // the select box
    ASSERT_TRUE(other->isSelected(otherItems[4]));
    EXPECT_EQ(stack.count(), 1) << "a selection change is no step";
    QTest::keyClick(probe::grid(other.get()), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(otherItems[2]->flag);
    // The fallback is the opposite of what is expected, here and after the redo, so a cell with no
    // check state at all fails both checks.
    EXPECT_FALSE(OvItemsViewTestAccess::state(other)->cellData(2, flag).check.value_or(true))
        << "shown unticked";
    // This differs from undoing an edit made in a field, which selects the edited row again: row 4
    // stays selected although the tick was in row 2.
    EXPECT_TRUE(other->isSelected(otherItems[4])) << "undo leaves the selection alone";
    QTest::keyClick(probe::grid(other.get()), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(otherItems[2]->flag);
    EXPECT_TRUE(OvItemsViewTestAccess::state(other)->cellData(2, flag).check.value_or(false));
}

// An application's own layout call leaves no step (a layout restored at start-up); applied for
// its user, the layout is one step back to the order and widths before.
TEST_F(UndoFixture, ALayoutAppliedForTheUserIsOneStep)
{
    const QString before = view->getColumnLayoutJson();
    // Names only c and a. Column b is not in the text and comes after the named ones, which gives
    // "cab".
    const QString layout = R"([{"id":"c","columnWidth":50.0},{"id":"a","columnWidth":120.0}])";
    ASSERT_TRUE(view->setColumnLayoutFromJson(layout));
    EXPECT_EQ(order(), "cab");
    EXPECT_EQ(stack.count(), 0);
    // Back to the starting layout, again without a step, so the step recorded later leads back to
    // exactly this text.
    ASSERT_TRUE(view->setColumnLayoutFromJson(before));
    // The id is a number and not a text, so the call is refused as a whole and returns false.
    EXPECT_FALSE(view->setColumnLayoutFromJson("[{\"id\":1}]", OvChangeOrigin::user));
    EXPECT_EQ(stack.count(), 0) << "a refused text is no step";
    ASSERT_TRUE(view->setColumnLayoutFromJson(layout, OvChangeOrigin::user));
    const QString after = view->getColumnLayoutJson();
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.undoText(), "Apply column layout");
    // Unlike the refused text this call succeeds, yet it adds no step, so a return of true does
    // not mean that a step was recorded.
    ASSERT_TRUE(view->setColumnLayoutFromJson(after, OvChangeOrigin::user));
    EXPECT_EQ(stack.count(), 1) << "the same layout again changes nothing";
    undo();
    EXPECT_EQ(view->getColumnLayoutJson(), before);
    EXPECT_EQ(header()->headerCell(displayIndex("a"))->width(), 80) << "the header follows";
    redo();
    EXPECT_EQ(view->getColumnLayoutJson(), after);
    EXPECT_EQ(width("a"), 120);
}

// A drop step whose lists changed behind the views' backs changes nothing, leaves the stack and
// does not crash; the key goes on to the step below (a column resize here).
struct ListChange
{
    const char *name;
    std::function<void(UndoFixture &)> change;
};
// GoogleTest finds this overload through the type of its argument and prints the name; without it
// the parameter would be printed as raw bytes.
void PrintTo(const ListChange &c, std::ostream *os)
{
    *os << c.name;
}
struct DroppedDropSteps : UndoFixture, ::testing::WithParamInterface<ListChange>
{
};

// The stack holds a resize from 80 to 110 and, on top of it, a drop into the second view. After
// the change the drop step is discarded and the same key undoes the resize: width 80, one step
// left, which can be redone.
TEST_P(DroppedDropSteps, ADropOnAChangedListIsNotUndone)
{
    resizeColumn(displayIndex("a"), 30);
    drop(view.get(), 1, other.get(), 2, OvDropPosition::below);
    ASSERT_EQ(stack.count(), 2);
    GetParam().change(*this);
    // Taken after the change, since this is the state that undo must leave alone, not the one
    // before the drop.
    const std::vector<Item> left = items;
    const std::vector<Item> right = otherItems;
    undo();
    EXPECT_EQ(items, left);
    EXPECT_EQ(otherItems, right);
    EXPECT_EQ(width("a"), 80) << "the key went on to the resize";
    EXPECT_EQ(stack.count(), 1);
    // Only the resize can come back, so the lists have to stay as they were through the redo too.
    while (stack.canRedo())
        redo();
    EXPECT_EQ(items, left);
    EXPECT_EQ(otherItems, right);
}

// At file scope for the same reason as the other replacement list: it has to outlive the view that
// shows it.
std::vector<Item> g_replacement{std::make_shared<Rec>(Rec{"r0", "s0"})};

INSTANTIATE_TEST_SUITE_P(Undo, DroppedDropSteps,
    ::testing::Values(
        ListChange{"SourceReplaced", [](UndoFixture &f) { f.other->setItemsSource(g_replacement); }},
        ListChange{"ItemAppended",
            [](UndoFixture &f) {
                // The new item goes to the end, so the dropped row still stands where the drop put
                // it. A difference elsewhere in the list is enough to give the step up.
                f.otherItems.push_back(std::make_shared<Rec>(Rec{"new", "new"}));
                f.other->refreshFilter();
            }},
        ListChange{"ItemRefreshed",
            [](UndoFixture &f) {
                // The list keeps the same pointers in the same places; only a value of item 0
                // changes. The refresh of that item is still enough to make the drop step invalid.
                f.items[0]->a = "changed";
                f.view->refreshItem(f.items[0]);
            }},
        ListChange{"ReorderedInAnotherView",
            [](UndoFixture &f) {
                // A drop within `other` on a stack of its own: the list the step left is gone.
                QUndoStack own;
                // This stack lives only in the lambda, so the view is put back on the shared one
                // before the lambda ends.
                f.other->setUndoStack(&own);
                f.drop(f.other.get(), 0, f.other.get(), 5, OvDropPosition::below);
                f.other->setUndoStack(&f.stack);
            }},
        ListChange{"TargetViewDestroyed", [](UndoFixture &f) { f.other.reset(); }}),
    [](const ::testing::TestParamInfo<ListChange> &info) { return std::string(info.param.name); });

// ---- trees --------------------------------------------------------------------------------------

using probe::makeNode;
using probe::Node;
using probe::NodePtr;

// Two trees side by side, every node expanded, sharing a stack: left A(A1(A11, A12), A2), B(B1),
// C; right X(X1), Y.
struct TreeUndoFixture : ::testing::Test
{
    void SetUp() override
    {
        OvHeldKeys::install();
        // Roots get level 0, children one more than their parent. Nodes are added to the common
        // list as they are made, parents before children, and the tests rely on the resulting
        // indexes: A 0, A1 1, A11 2, A12 3, A2 4, B 5, B1 6, C 7, X 8, X1 9, Y 10.
        auto node = [this](const QString &text, const NodePtr &parent) {
            NodePtr n = makeNode(text, parent ? parent->level + 1 : 0, parent);
            n->expanded = true;
            all.push_back(n);
            return n;
        };
        const NodePtr a = node("A", nullptr), a1 = node("A1", a);
        node("A11", a1);
        node("A12", a1);
        node("A2", a);
        const NodePtr b = node("B", nullptr);
        node("B1", b);
        node("C", nullptr);
        // Taken before the right tree is made, so it holds the first eight nodes. The list is
        // flat: children stand in it as rows of their own, right after their parent.
        left = all;
        const NodePtr x = node("X", nullptr);
        node("X1", x);
        node("Y", nullptr);
        // The rest of the common list from index 8 on: X, X1 and Y.
        right.assign(all.begin() + std::ptrdiff_t(left.size()), all.end());
        for (OvColumnDefs<NodePtr> *c : {&leftColumns, &rightColumns})
            *c = {OvItemsViewColumnTreeDef<NodePtr>::create({.id = "t",
                .header = "T",
                .columnWidth = 200,
                .buildDisplay =
                    [](const OvBuildContext &ctx, const NodePtr &n, const OvItemsViewDisplayInfo &i) {
                        return ovBuildTextCell(ctx, n->text, Qt::AlignLeft | Qt::AlignVCenter, i);
                    },
                .getLevel = [](const NodePtr &n) { return n->level; },
                .getDisplayValue = [](const NodePtr &n) -> OvValue { return n->text; }})};
        for (OvItemsViewSettings<NodePtr> *s : {&leftSettings, &rightSettings}) {
            s->rowHeight = 30;
            s->selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
            s->dragDropSettings.allowDrag = true;
            s->dragDropSettings.allowReorder = true;
            s->dragDropSettings.onAcceptDrop
                = [](OvDragState &, const std::vector<NodePtr> &, const std::optional<NodePtr> &) {
                      return OvAcceptDropResult<NodePtr>{};
                  };
        }
        auto *content = new QWidget;
        provider = std::make_unique<OvDragDropProvider>(content);
        leftView = std::make_unique<OvItemsView<NodePtr>>(OvItemsView<NodePtr>::Args{
            .itemsSource = &left, .columnDefs = &leftColumns, .settings = &leftSettings});
        rightView = std::make_unique<OvItemsView<NodePtr>>(OvItemsView<NodePtr>::Args{
            .itemsSource = &right, .columnDefs = &rightColumns, .settings = &rightSettings});
        auto *layout = new QHBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(leftView.get());
        layout->addWidget(rightView.get());
        leftView->setUndoStack(&stack);
        rightView->setUndoStack(&stack);
        provider->resize(700, 500);
        provider->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(provider.get()));
        QApplication::setActiveWindow(provider.get());
    }
    // Both keys go to the left grid even when the drop was made in the right tree; the shared
    // stack makes that work.
    void undo() { QTest::keyClick(probe::grid(leftView.get()), Qt::Key_Z, Qt::ControlModifier); }
    void redo() { QTest::keyClick(probe::grid(leftView.get()), Qt::Key_Y, Qt::ControlModifier); }
    int rowOf(OvItemsView<NodePtr> *v, const NodePtr &n) const { return int(v->displayedItems().indexOf(n)); }

    // Both lists and every node's links.
    struct Links
    {
        // The node holds its parent as a weak pointer, which has no equality of its own, so the
        // plain address is kept for comparison; it is null for a root.
        Node *parent;
        int level;
        std::vector<NodePtr> children;
        bool expanded;
        bool operator==(const Links &) const = default;
    };
    struct Snapshot
    {
        std::vector<NodePtr> left, right;
        std::vector<Links> links;
        bool operator==(const Snapshot &) const = default;
    };
    Snapshot snapshot() const
    {
        Snapshot s{left, right, {}};
        // Goes over the nodes made in SetUp and not over the two lists, so a node that left its
        // list still has its links checked. The children are compared in order, which shows
        // whether a node went back to its old place among its siblings.
        for (const NodePtr &n : all)
            s.links.push_back({n->parent.lock().get(), n->level, n->children, n->expanded});
        return s;
    }

    QUndoStack stack;
    std::vector<NodePtr> all, left, right;
    OvColumnDefs<NodePtr> leftColumns, rightColumns;
    OvItemsViewSettings<NodePtr> leftSettings, rightSettings;
    std::unique_ptr<OvDragDropProvider> provider;
    std::unique_ptr<OvItemsView<NodePtr>> leftView, rightView;
};

TEST_F(TreeUndoFixture, ANodeMovedIntoAnotherNodeGoesBackWithItsChildren)
{
    const Snapshot before = snapshot();
    // The indexes follow the order of creation in SetUp: 1 is A1 and 6 is B1.
    const NodePtr a1 = all[1], b1 = all[6];
    // A1 (with A11, A12) inside B1.
    dropRow(leftView.get(), rowOf(leftView.get(), a1), 0, leftView.get(), rowOf(leftView.get(), b1),
        OvDropPosition::inside);
    ASSERT_EQ(a1->parent.lock(), b1);
    ASSERT_EQ(b1->children.back(), a1);
    // B is at level 0, B1 at 1, A1 now at 2 and A11 at 3, where it was at 2 before. The move has
    // to shift the whole subtree and not only the dragged node.
    ASSERT_EQ(all[2]->level, 3) << "A11 one level deeper";
    ASSERT_EQ(stack.undoText(), "Move 1 row");
    const Snapshot after = snapshot();
    undo();
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(a1->parent.lock(), all[0]);
    EXPECT_EQ(all[0]->children.front(), a1) << "first child of A again";
    // The nodes are all expanded, so the displayed rows equal the list itself, and one comparison
    // shows that the view follows it.
    EXPECT_EQ(leftView->displayedItems().toVector(), before.left);
    redo();
    EXPECT_TRUE(snapshot() == after);
    EXPECT_EQ(leftView->displayedItems().toVector(), after.left);
}

// Random drops within and between the trees (above, inside, below; moves and copies): undone
// to the end, the start; redone, the state before the undo.
TEST_F(TreeUndoFixture, AnySequenceOfDropsUndoneGivesTheStart)
{
    for (unsigned seed : {3u, 11u, 29u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        auto below = [&rng](int n) { return int(rng() % unsigned(n)); };
        const Snapshot start = snapshot();
        for (int step = 0; step < 20; ++step) {
            OvItemsView<NodePtr> *from = below(2) ? leftView.get() : rightView.get();
            // Source and target are drawn separately, so about half of the drops stay within one
            // tree.
            OvItemsView<NodePtr> *to = below(2) ? leftView.get() : rightView.get();
            const int fromCount = std::min(from->displayedCount(), 14);
            const int toCount = std::min(to->displayedCount(), 14);
            // Passed over because below() divides by the count, and an empty tree has no row to
            // drag or to drop on.
            if (fromCount == 0 || toCount == 0)
                continue;
            // One of the three positions, equally likely. A drop inside changes parents and
            // levels, while one above or below also has to settle the place among siblings.
            const OvDropPosition where = std::array{
                OvDropPosition::above, OvDropPosition::inside, OvDropPosition::below}[std::size_t(below(3))];
            // Copies only between the trees: within one, a node would stand twice in a list.
            dropRow(from, below(fromCount), 0, to, below(toCount), where, from != to && below(3) == 0);
            if (HasFatalFailure())
                return;
        }
        const Snapshot end = snapshot();
        ASSERT_NE(end, start);
        while (stack.canUndo())
            undo();
        EXPECT_TRUE(snapshot() == start);
        while (stack.canRedo())
            redo();
        EXPECT_TRUE(snapshot() == end);
        // The next seed starts again from the original trees, with no steps left from this one.
        while (stack.canUndo())
            undo();
        stack.clear();
    }
}

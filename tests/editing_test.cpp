// Inline editing through real clicks and keys: Tab / Shift+Tab / Enter / Shift+Enter moves,
// skipped cells, multi-row write-back and commit on focus loss.
#include "items_view_probe.h"
#include "ov_items_view/ov_held_keys.h"
#include "ov_items_view/ov_items_view.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTest>

namespace {

// Drives a shown grid with mouse and key events, then compares three things: the items themselves,
// the edits reported through the valueWasEdited callback, and the cell holding the edit field. The
// fixture owns items, columns and settings and hands the view their addresses, so a test can
// change them in place while the view is up. A typical test clicks a cell, types into the field
// and ends the edit with a key, a click elsewhere or a rebuild. The later tests also look at the
// drawn text and the repainted area.
struct Rec
{
    QString a, b, c;
    // Read only by column b's allowEdit, so setting it leaves column a of the same row editable.
    bool lockedB = false;
};
using Item = std::shared_ptr<Rec>;

// Rows of three columns; a and b can be edited (b not where lockedB), c cannot.
struct EditFixture : ::testing::Test
{
    // Appends to items rather than replacing them, so a test that calls this a second time has to
    // clear the list first. Row i holds "a<i>" and "b<i>", which lets a check tell from the text
    // alone where a value came from.
    void SetUp() override
    {
        OvHeldKeys::install();
        for (int i = 0; i < 30; ++i)
            items.push_back(std::make_shared<Rec>(Rec{QString("a%1").arg(i), QString("b%1").arg(i), "c"}));
        // The order here gives the column indexes used by the tests: a is 0, b is 1, c is 2.
        // Column c has neither getEditValue nor setEditValue, so tests click it to select a row or
        // leave a field without opening another.
        columns = {
            OvItemsViewColumnDef<Item>::create({.id = "a",
                .columnWidth = 80,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->a; },
                .getEditValue = [](const Item &i) -> OvValue { return i->a; },
                .setEditValue = [](Item &i, const OvValue &v) { i->a = v.toText(); }}),
            OvItemsViewColumnDef<Item>::create({.id = "b",
                .columnWidth = 80,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->b; },
                .getEditValue = [](const Item &i) -> OvValue { return i->b; },
                .setEditValue = [](Item &i, const OvValue &v) { i->b = v.toText(); },
                .allowEdit = [](const Item &i) { return !i->lockedB; }}),
            OvItemsViewColumnDef<Item>::create({.id = "c",
                .columnWidth = 80,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->c; }}),
        };
        settings.rowHeight = 40;
        settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
        settings.events.valueWasEdited
            = [this](const Item &item, OvItemsViewColumnDef<Item> &col, const QString &text) {
                  edits.push_back({item, col.id, text});
              };
        // The view gets pointers to the fixture's members, not its own lists, so they have to
        // outlive it.
        view = std::make_unique<OvItemsView<Item>>(
            OvItemsView<Item>::Args{.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
        view->resize(400, 300);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    OvItemsGridView *grid() const { return probe::grid(view.get()); }
    // A failed ASSERT returns from this helper only, not from the calling test. Rows outside the
    // laid-out range have to be scrolled in before the click.
    void click(int row, int col, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        ASSERT_TRUE(grid()->isRowLaidOut(row)) << row << "," << col;
        probe::clickCell(view.get(), row, col, mods);
    }
    // The cell that shows an edit field, as (row, col); (-1, -1) when none.
    std::pair<int, int> editing() const
    {
        // Needs both a field and an edit cell in the view's state; with either one absent the
        // answer is (-1, -1). Each successful call also checks that the field's top left corner
        // matches its cell.
        QLineEdit *f = probe::editField(view.get());
        const auto cell = OvItemsViewTestAccess::state(view)->editCell();
        if (!f || !cell)
            return {-1, -1};
        EXPECT_EQ(f->geometry().topLeft(), grid()->cellRect(cell->row, cell->column).topLeft())
            << "the field sits on its cell";
        return {cell->row, cell->column};
    }
    QLineEdit *field() const { return probe::editField(view.get()); }
    // Sends the text, then the closing key. An empty text sends no characters, so the field keeps
    // what it had.
    void type(const QString &text, int key, Qt::KeyboardModifiers mods = {})
    {
        QLineEdit *f = field();
        ASSERT_TRUE(f);
        QTest::keyClicks(f, text);
        if (mods & Qt::ShiftModifier)
            QTest::keyPress(f, Qt::Key_Shift);
        QTest::keyClick(f, Qt::Key(key), mods);
        // The key may have closed the field or opened another, so f can be stale here. The field
        // is looked up again, and the view takes the release when there is none.
        if (mods & Qt::ShiftModifier)
            QTest::keyRelease(field() ? static_cast<QWidget *>(field()) : view.get(), Qt::Key_Shift);
    }

    struct Edit
    {
        Item item;
        QString column, text;
    };
    std::vector<Item> items;
    OvColumnDefs<Item> columns;
    OvItemsViewSettings<Item> settings;
    std::vector<Edit> edits;
    // Declared last so that it is destroyed first, while the members it points to still exist.
    std::unique_ptr<OvItemsView<Item>> view;
};

} // namespace

TEST_F(EditFixture, ClickOpensTheFieldWithItsWholeTextSelected)
{
    click(2, 1);
    ASSERT_EQ(editing(), std::make_pair(2, 1));
    EXPECT_EQ(field()->text(), "b2");
    EXPECT_EQ(field()->selectedText(), "b2");
    EXPECT_TRUE(OvItemsViewTestAccess::state(view)->isSelected(items[2])) << "editing selects the row";
    click(3, 2); // a cell that cannot be edited: the field commits on losing the focus
    EXPECT_EQ(editing(), std::make_pair(-1, -1));
    EXPECT_EQ(items[2]->b, "b2");
    // Nothing was typed, yet leaving the field still counts as one edit: an unchanged text is
    // reported too.
    ASSERT_EQ(edits.size(), 1u);
}

TEST_F(EditFixture, TabAndShiftTabMoveAndWrapOverCellsThatCannotBeEdited)
{
    struct Case
    {
        int row, col, key;
        Qt::KeyboardModifiers mods;
        std::pair<int, int> opens;
    };
    const Case cases[] = {
        {4, 1, Qt::Key_Tab, {}, {5, 0}}, // skips c, wraps to the next row
        {5, 0, Qt::Key_Tab, Qt::ShiftModifier, {4, 1}}, // back over the wrap
        {5, 0, Qt::Key_Backtab, {}, {4, 1}}, // what Shift+Tab sends on X11
        {1, 0, Qt::Key_Return, {}, {2, 0}}, // down in the same column
        {1, 0, Qt::Key_Return, Qt::ShiftModifier, {0, 0}}, // up
    };
    for (const Case &c : cases) {
        click(c.row, c.col);
        ASSERT_EQ(editing(), std::make_pair(c.row, c.col));
        type("x", c.key, c.mods);
        EXPECT_EQ(editing(), c.opens) << "from " << c.row << "," << c.col << " key " << c.key;
        if (QLineEdit *f = field())
            QTest::keyClick(f, Qt::Key_Escape); // leaves the new field without writing
        // 20 % 6 is 2, so this clicks row 2 in column c, which opens no field, and the next case
        // starts from a closed editor.
        click(20 % 6, 2); // leave the field
    }
    // The whole text was selected, so typing replaced it.
    EXPECT_EQ(items[4]->b, "x");
    // Both Return cases start in this cell. The second types over the "x" left by the first, so
    // the result is "x" and not "xx".
    EXPECT_EQ(items[1]->a, "x");
}

TEST_F(EditFixture, EnterSkipsItemsWhoseAllowEditRefusesAndStopsAtTheLastRow)
{
    // Set without a refresh, so the expected jump from row 2 to row 5 depends on allowEdit being
    // asked after the view was first shown.
    items[3]->lockedB = true;
    items[4]->lockedB = true;
    click(2, 1);
    type("!", Qt::Key_Return);
    EXPECT_EQ(editing(), std::make_pair(5, 1));
    EXPECT_EQ(items[3]->b, "b3");

    // The last row: Enter commits and closes; nothing else opens; no edit colour stays behind.
    view->jumpTo(items[29], {.blink = false});
    click(29, 0);
    type("z", Qt::Key_Return);
    EXPECT_EQ(editing(), std::make_pair(-1, -1));
    EXPECT_EQ(items[29]->a, "z");
    EXPECT_FALSE(OvItemsViewTestAccess::state(view)->editingCol.has_value());
}

TEST_F(EditFixture, EnterTowardsARowOutsideTheViewScrollsItInAndOpensIt)
{
    // Integer division by the row height of 40 counts the rows that fit whole. A height of 260
    // would give 6: rows 0 to 5 fit, and row 6 is at most partly visible.
    const int lastShown = grid()->viewport()->height() / 40; // first row below the area
    click(lastShown - 1, 0);
    type("", Qt::Key_Return);
    EXPECT_EQ(editing(), std::make_pair(lastShown, 0));
    EXPECT_GT(grid()->verticalOffset(), 0) << "scrolled by the least amount";
    EXPECT_LE(grid()->rowRect(lastShown).bottom(), grid()->viewport()->height());
}

TEST_F(EditFixture, OneEditWritesEverySelectedRowAndReportsOnce)
{
    click(1, 2);
    // Control is sent as a key of its own and also passed as a modifier with each click.
    QTest::keyPress(view.get(), Qt::Key_Control);
    click(3, 2, Qt::ControlModifier);
    click(6, 2, Qt::ControlModifier);
    QTest::keyRelease(view.get(), Qt::Key_Control);
    ASSERT_EQ(OvItemsViewTestAccess::state(view)->selectedCount(), 3);
    click(3, 0); // already selected: stays in the selection while editing
    ASSERT_EQ(editing(), std::make_pair(3, 0));
    QTest::keyClicks(field(), "new");
    QTest::keyClick(field(), Qt::Key_Return);
    EXPECT_EQ(items[1]->a, "new");
    EXPECT_EQ(items[3]->a, "new");
    EXPECT_EQ(items[6]->a, "new");
    // Row 2 lies between selected rows but is not selected itself, so a write to the whole range 1
    // to 6 would show here.
    EXPECT_EQ(items[2]->a, "a2");
    ASSERT_EQ(edits.size(), 1u) << "one event per committed edit, no second write on Enter";
    EXPECT_EQ(edits[0].item, items[3]);
    EXPECT_EQ(edits[0].text, "new");
    EXPECT_EQ(edits[0].column, "a");
}

// An edit field belongs to the item and column it was opened for: whatever rebuilds the rows
// or columns under it writes the typed text there (and to the other selected rows), once, and
// nowhere else.
TEST_F(EditFixture, RebuildsUnderAnOpenFieldWriteToItsOwnItemAndColumn)
{
    // Moves the pointer in eight steps, 25 pixels each for a dx of 200. The move events are built
    // by hand so that they carry the left button as held down.
    auto captionDrag = [&](int col, int dx) {
        QWidget *caption = probe::header(view.get())->headerCell(col)->caption();
        const QPoint from(20, 20);
        QTest::mousePress(caption, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 8; ++i) {
            const QPoint p = from + QPoint(dx * i / 8, 0);
            QMouseEvent move(
                QEvent::MouseMove, p, caption->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(caption, &move);
        }
        QTest::mouseRelease(caption, Qt::LeftButton, {}, from + QPoint(dx, 0));
    };
    // Each rebuild reads the fixture's view when it runs, since the loop makes a new view per
    // case. The filter case hides the very item being edited.
    const struct
    {
        const char *name;
        std::function<void()> rebuild;
    } cases[] = {
        {"sort click",
            [&] {
                QTest::mouseClick(probe::header(view.get())->headerCell(0)->sortButton(), Qt::LeftButton, {},
                    QPoint(12, 12));
            }},
        {"column move", [&] { captionDrag(0, 200); }},
        {"filter", [&] { view->setFilter([](const Item &i) { return i->a != "a2"; }); }},
        {"scrolled out of range", [&] { view->jumpTo(items[29], {.blink = false}); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The view goes first because it points into items. Clearing items keeps SetUp from
        // appending a second set of 30.
        view.reset();
        items.clear();
        edits.clear();
        SetUp();
        // SetUp has just created new column definitions, so sorting must be switched on again for
        // every case, followed by a refresh.
        columns[0]->allowSorting = true;
        view->refresh();
        QTest::keyPress(view.get(), Qt::Key_Control);
        click(2, 2, Qt::ControlModifier);
        click(4, 2, Qt::ControlModifier);
        QTest::keyRelease(view.get(), Qt::Key_Control);
        click(2, 1);
        ASSERT_EQ(editing(), std::make_pair(2, 1));
        QTest::keyClicks(field(), "typed");
        c.rebuild();
        // Waits with the event loop running, since the field may close only after the rebuild call
        // has returned.
        QTRY_VERIFY(!field());
        QStringList typedAt;
        // Searches all items, not just rows 2 and 4, so a stray write is caught. One into column a
        // would read "typed/b2".
        for (const Item &i : items) {
            if (i->a == "typed" || i->b == "typed" || i->c == "typed")
                typedAt << QStringLiteral("%1/%2").arg(i->a, i->b);
        }
        EXPECT_EQ(typedAt, (QStringList{"a2/typed", "a4/typed"}));
        ASSERT_EQ(edits.size(), 1u) << "written exactly once";
        EXPECT_EQ(edits[0].item, items[2]);
        EXPECT_EQ(edits[0].column, "b");
    }
}

// Escape cancels where the view takes it as Qt's views do; by default no key cancels, and
// Escape leaves the field committing its text, as a click elsewhere does.
TEST_F(EditFixture, EscapeCancelsOnlyWhereTheViewSaysSo)
{
    for (const bool cancels : {true, false}) {
        SCOPED_TRACE(cancels ? "escapeCancelsEdit" : "no key cancels");
        settings.escapeCancelsEdit = cancels;
        edits.clear();
        // Puts the value back behind the view's back, hence the refreshItem, so neither round
        // depends on what the other wrote.
        items[2]->a = "a2";
        view->refreshItem(items[2]);
        click(2, 0);
        QTest::keyClicks(field(), "gone");
        QTest::keyClick(field(), Qt::Key_Escape);
        EXPECT_EQ(editing(), std::make_pair(-1, -1));
        const QString shown = cancels ? "a2" : "gone";
        EXPECT_EQ(items[2]->a, shown);
        EXPECT_EQ(edits.size(), cancels ? 0u : 1u) << "reported once when written, else not at all";
        EXPECT_EQ(probe::cellText(view.get(), 2, 0), shown);
    }
}

// Collects what the grid's viewport repaints.
class PaintRecorder : public QObject
{
public:
    explicit PaintRecorder(QWidget *w) { w->installEventFilter(this); }
    QRegion painted;
    // Returning false lets the viewport go on to paint as usual; the regions add up from
    // construction onwards.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(e)->region();
        return false;
    }
};

TEST_F(EditFixture, ACommitRepaintsItsRowsOnlyUnlessTheRowHeightChanged)
{
    // The height depends on the edited value, so committing "tall" grows row 0 from 40 to 80,
    // while "y" leaves row 1 at 40.
    settings.getRowHeight = [](const Item &i) { return i->a == "tall" ? 80.0 : 40.0; };
    view->refresh();
    click(0, 0);
    type("tall", Qt::Key_Return); // commits row 0, opens row 1
    ASSERT_EQ(editing(), std::make_pair(1, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(grid()->rowRect(0).height(), 80);
    EXPECT_EQ(grid()->rowRect(1).top() - grid()->rowRect(0).top(), 80) << "the rows below moved";

    // Attached only after the pending events have run, so repaints caused by the height change are
    // not counted.
    PaintRecorder recorder(grid()->viewport());
    type("y", Qt::Key_Return); // same height: nothing moves
    ASSERT_EQ(editing(), std::make_pair(2, 0));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(items[1]->a, "y");
    EXPECT_EQ(probe::cellText(view.get(), 1, 0), "y");
    const QRegion rows = QRegion(grid()->rowRect(1)) + grid()->rowRect(2);
    // Without this check the next one would also pass if nothing had been repainted at all.
    EXPECT_FALSE(recorder.painted.isEmpty());
    // Subtracting the two rows leaves whatever was painted outside them, which must be nothing.
    EXPECT_TRUE((recorder.painted - rows).isEmpty())
        << "repainted beyond the committed and the newly edited row: y "
        << recorder.painted.boundingRect().top() << ".." << recorder.painted.boundingRect().bottom()
        << ", rows 1..2 at " << rows.boundingRect().top() << ".." << rows.boundingRect().bottom();
}

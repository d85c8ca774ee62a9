// Undo and redo through real events: cells edited by a click, typing and Enter, columns moved
// and resized by header drags, Ctrl+Z / Ctrl+Shift+Z / Ctrl+Y on the grid; and steps whose rows
// or columns went behind the view's back.
#include "items_view_probe.h"
#include "ov_items_view/ov_held_keys.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/ov_undo_stack.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QUndoStack>

#include <map>
#include <random>

namespace {

struct Rec
{
    QString a, b;
};
using Item = std::shared_ptr<Rec>;

struct UndoFixture : ::testing::Test
{
    void SetUp() override
    {
        OvHeldKeys::install();
        for (int i = 0; i < 30; ++i)
            items.push_back(std::make_shared<Rec>(Rec{QString("a%1").arg(i), QString("b%1").arg(i)}));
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
        settings.rowHeight = 30;
        settings.multiLineEdit = true;
        settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
        view = std::make_unique<OvItemsView<Item>>(
            OvItemsView<Item>::Args{.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
        view->setUndoStack(&stack); // each test on a stack of its own
        view->resize(420, 300);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    OvItemsGridView *grid() const { return probe::grid(view.get()); }
    OvColumnHeader *header() const { return probe::header(view.get()); }
    int displayIndex(const QString &id) const
    {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (columns[c]->id == id)
                return int(c);
        }
        return -1;
    }
    double width(const QString &id) const { return columns[std::size_t(displayIndex(id))]->columnWidth; }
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
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        // Enter commits and opens the field of the row below: Escape leaves that one as it is.
        if (QLineEdit *next = probe::editField(view.get()))
            QTest::keyClick(next, Qt::Key_Escape);
        ASSERT_FALSE(probe::editField(view.get()));
    }
    void undo() { QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier); }
    void redo() { QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
    static void moveHeld(QWidget *w, QPoint pos)
    {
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
        moveHeld(caption, from + QPoint(dx > 0 ? 20 : -20, 0));
        moveHeld(caption, from + QPoint(dx, 0));
        QTest::mouseRelease(caption, Qt::LeftButton, {}, from + QPoint(dx, 0));
    }
    // Drags the resize handle of the column at display index `col` by `dx` pixels.
    void resizeColumn(int col, int dx)
    {
        QWidget *handle = header()->headerCell(col)->resizeHandle();
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(2, 10));
        moveHeld(handle, QPoint(2 + dx, 10));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(2 + dx, 10));
    }

    // Everything a step may change: the values, the column order, the widths.
    struct Snapshot
    {
        std::vector<std::pair<QString, QString>> values;
        QString order;
        std::map<QString, double> widths;
        bool operator==(const Snapshot &) const = default;
    };
    Snapshot snapshot() const
    {
        Snapshot s{{}, order(), {}};
        for (const Item &i : items)
            s.values.emplace_back(i->a, i->b);
        for (const auto &c : columns)
            s.widths[c->id] = c->columnWidth;
        return s;
    }

    QUndoStack stack;
    std::vector<Item> items;
    OvColumnDefs<Item> columns;
    OvItemsViewSettings<Item> settings;
    std::unique_ptr<OvItemsView<Item>> view;
};

} // namespace

TEST_F(UndoFixture, ViewsShareTheApplicationStackUnlessGivenTheirOwn)
{
    EXPECT_EQ(view->undoStack(), &stack);
    view->setUndoStack(nullptr);
    ASSERT_TRUE(ovDefaultUndoStack());
    EXPECT_EQ(view->undoStack(), ovDefaultUndoStack());
    EXPECT_EQ(ovDefaultUndoStack()->parent(), QCoreApplication::instance());
    const int before = ovDefaultUndoStack()->count();
    edit(1, "a", "shared");
    EXPECT_EQ(ovDefaultUndoStack()->count(), before + 1);
    EXPECT_EQ(stack.count(), 0);
    undo();
    EXPECT_EQ(items[1]->a, "a1");
    ovDefaultUndoStack()->clear();
}

TEST_F(UndoFixture, AnEditIsUndoneAndRedoneExactlyAndShown)
{
    edit(2, "b", "changed");
    ASSERT_EQ(items[2]->b, "changed");
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.undoText(), "Edit B");
    probe::clickCell(view.get(), 5, displayIndex("c")); // the selection moves elsewhere
    undo();
    EXPECT_EQ(items[2]->b, "b2");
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
    EXPECT_EQ(stack.index(), 1);
    QTest::keyClick(field, Qt::Key_Escape);
}

TEST_F(UndoFixture, AWriteToEverySelectedRowIsOneStep)
{
    probe::clickCell(view.get(), 1, displayIndex("c"));
    QTest::keyPress(view.get(), Qt::Key_Control);
    probe::clickCell(view.get(), 3, displayIndex("c"));
    probe::clickCell(view.get(), 6, displayIndex("c"));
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

    probe::clickCell(view.get(), 10, displayIndex("c"));
    undo();
    for (int r : {1, 3, 6}) {
        EXPECT_EQ(items[std::size_t(r)]->a, QString("a%1").arg(r));
        EXPECT_TRUE(OvItemsViewTestAccess::state(view)->isSelected(items[std::size_t(r)])) << r;
    }
    EXPECT_EQ(OvItemsViewTestAccess::core(view.get())->selectedCount(), 3);
    redo();
    for (int r : {1, 3, 6})
        EXPECT_EQ(items[std::size_t(r)]->a, "all");
    EXPECT_EQ(items[2]->a, "a2");
}

TEST_F(UndoFixture, ColumnMovesResizesAndFitsAreStepsThatReachTheLayout)
{
    const QString layout0 = view->getColumnLayoutJson();
    dragColumn(0, 200);
    ASSERT_EQ(order(), "bca");
    resizeColumn(displayIndex("b"), 40);
    ASSERT_EQ(width("b"), 120);
    ASSERT_TRUE(view->fitColumnToContents("c"));
    const double fitted = width("c");
    ASSERT_NE(fitted, 80);
    ASSERT_EQ(stack.count(), 3);
    EXPECT_EQ(stack.undoText(), "Fit C to contents");
    const QString layout3 = view->getColumnLayoutJson();

    undo();
    EXPECT_EQ(width("c"), 80);
    undo();
    EXPECT_EQ(width("b"), 80);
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
// undo; checked for a few seeds.
TEST_F(UndoFixture, AnySequenceUndoneGivesTheStartAndRedoneTheEnd)
{
    for (unsigned seed : {1u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        auto below = [&rng](int n) { return int(rng() % unsigned(n)); };
        const Snapshot start = snapshot();
        for (int step = 0; step < 16; ++step) {
            switch (below(3)) {
            case 0:
                edit(below(6), below(2) ? "a" : "b", QString("v%1_%2").arg(seed).arg(step));
                break;
            case 1:
                dragColumn(below(3), below(2) ? 90 + below(120) : -90 - below(120));
                break;
            default:
                resizeColumn(below(3), below(70) - 30);
                break;
            }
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
        while (stack.canUndo())
            undo();
        stack.clear();
    }
}

// A step whose rows, source or column went behind the view's back changes nothing and leaves
// the stack; the same key press goes on to the step below.
struct BehindTheBack
{
    const char *name;
    std::function<void(UndoFixture &)> change;
    int stepsLeft; // after one Ctrl+Z
    double widthA; // of column a after that key press
};
struct DroppedSteps : UndoFixture, ::testing::WithParamInterface<BehindTheBack>
{
};

TEST_P(DroppedSteps, AStepOnWhatWentChangesNothingAndTheKeyGoesOn)
{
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
    EXPECT_EQ(first->a, GetParam().stepsLeft > 0 ? "a2" : "one");
    while (stack.canRedo())
        redo();
    EXPECT_EQ(first->a, "one");
}

std::vector<Item> g_otherItems{std::make_shared<Rec>(Rec{"o0", "p0"})};

INSTANTIATE_TEST_SUITE_P(Undo, DroppedSteps,
    ::testing::Values(BehindTheBack{"RowRemoved",
                          [](UndoFixture &f) {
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

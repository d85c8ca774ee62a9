// Row drag and drop as users meet it: drop positions, rules, feedback texts, the sticky
// copy/move mode, auto-scroll steps, and real mouse drags on the drag-and-drop sample pages.
#include "item_views/demos/sample_drag_drop_1.h"
#include "item_views/demos/sample_drag_drop_2_trees.h"
#include "item_views/demos/sample_reorder_rows.h"
#include "item_views/get_started/min_sample_tree_view.h"
#include "items_view_probe.h"
#include "ov_drag_utils/ov_drag_drop_provider.h"
#include "ov_items_view/ov_held_keys.h"
#include "utils/segmented_button.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <functional>

namespace {

using Access = OvItemsViewTestAccess;

// ---- tables --------------------------------------------------------------------------------------

TEST(DragDrop, DropPositionBoundaries)
{
    // y is the pointer's distance from the row's top and h the row's height. Flat rows split at
    // the half: with 40, 19.9 is above and 20 already below. Tree rows split at the quarters:
    // above up to 10, inside from 10, below from 30. A boundary value belongs to the lower zone.
    // The 35-high rows repeat this with 17.5, 8.75 and 26.25, which doubles hold exactly, so the
    // comparison at the boundary is reliable.
    struct Row
    {
        double y, h;
        bool tree;
        OvDropPosition expected;
    };
    const Row rows[] = {
        {0, 40, false, OvDropPosition::above},
        {19.9, 40, false, OvDropPosition::above},
        {20, 40, false, OvDropPosition::below},
        {39, 40, false, OvDropPosition::below},
        {0, 40, true, OvDropPosition::above},
        {9.9, 40, true, OvDropPosition::above},
        {10, 40, true, OvDropPosition::inside},
        {29.9, 40, true, OvDropPosition::inside},
        {30, 40, true, OvDropPosition::below},
        {17.5, 35, false, OvDropPosition::below},
        {26.25, 35, true, OvDropPosition::below},
        {8.75, 35, true, OvDropPosition::inside},
    };
    for (const Row &r : rows)
        EXPECT_EQ(Access::dropPositionFor(r.y, r.h, r.tree), r.expected)
            << "y " << r.y << " h " << r.h << " tree " << r.tree;
}

TEST(DragDrop, FeedbackTexts)
{
    const OvItemsViewTextSettings texts;
    // Three words are replaced and the rest keep their defaults, so the last row of the table
    // fails if one of these words is fixed in the code instead of read from the settings.
    OvItemsViewTextSettings german;
    german.copyText = "Kopieren";
    german.selectedItemsText = "Zeilen";
    german.insideText = "in";
    const auto text = [](const QString &item) { return item; };
    // A single item is named by its own text, while several are given as a count, so the texts
    // "a", "b" and "c" must not appear in any expected string.
    const OvDragItemList<QString> one({"Item 3"}, text);
    const OvDragItemList<QString> three({"a", "b", "c"}, text);
    struct Row
    {
        // The row keeps references, so the settings and the item lists have to be declared before
        // the table and live as long as it does.
        const OvItemsViewTextSettings &texts;
        OvDropMode mode;
        const OvDragItems &items;
        std::optional<OvDropPosition> position;
        QString expected;
    };
    const Row rows[] = {
        {texts, OvDropMode::move, one, OvDropPosition::below, "Move Item 3 below Item 7"},
        {texts, OvDropMode::copy, three, OvDropPosition::above, "Copy 3 selected items above Item 7"},
        {texts, OvDropMode::move, three, std::nullopt, "Move 3 selected items here"},
        {texts, OvDropMode::notAllowed, one, OvDropPosition::inside, "Move Item 3 inside Item 7"},
        {german, OvDropMode::copy, three, OvDropPosition::inside, "Kopieren 3 Zeilen in Item 7"},
    };
    // "Item 7" is passed for each row, yet without a position the text must end in "here" and
    // leave it out. The notAllowed row still expects the word for a move.
    for (const Row &r : rows)
        EXPECT_EQ(Access::dragDisplayText(r.texts, r.mode, r.items, r.position, "Item 7"), r.expected);
}

TEST(DragDrop, DropRules)
{
    using probe::makeNode;
    using probe::NodePtr;
    // Two roots: a with child a1 and grandchild a11, and b without children. The vector below
    // lists them in pre-order, parents before their children.
    const NodePtr a = makeNode("a", 0, nullptr);
    const NodePtr a1 = makeNode("a1", 1, a);
    const NodePtr a11 = makeNode("a11", 2, a1);
    const NodePtr b = makeNode("b", 0, nullptr);
    std::vector<NodePtr> tree{a, a1, a11, b};
    std::vector<NodePtr> empty;
    OvColumnDefs<NodePtr> columns{
        OvItemsViewColumnDef<NodePtr>::create({.id = "t", .header = "T", .columnWidth = 50})};
    OvItemsViewState<NodePtr> treeState(columns, tree, {}, nullptr, nullptr);
    treeState.hasTreeColumn = true;
    OvItemsViewState<NodePtr> emptyTree(columns, empty, {}, nullptr, nullptr);
    emptyTree.hasTreeColumn = true;
    // Reads the same nodes as treeState but leaves hasTreeColumn unset, so the parent links exist
    // and must be ignored: a may go onto its own grandchild a11 here.
    OvItemsViewState<NodePtr> flat(columns, tree, {}, nullptr, nullptr);
    struct Row
    {
        const char *what;
        OvItemsViewState<NodePtr> &state;
        std::vector<NodePtr> dragged;
        std::optional<NodePtr> target;
        bool allowed;
    };
    // In a tree the free area takes a drop only while the list is empty, which is why b is refused
    // in treeState and allowed in emptyTree. Dropping onto a descendant would close a cycle and is
    // refused at any depth, whereas a11 onto its own parent a1 is fine.
    const Row rows[] = {
        {"nothing dragged", flat, {}, b, false},
        {"onto a dragged item", flat, {a, b}, b, false},
        {"flat free area", flat, {a}, std::nullopt, true},
        {"flat onto a descendant (no tree rules)", flat, {a}, a11, true},
        {"tree free area, not empty", treeState, {b}, std::nullopt, false},
        {"tree free area, empty", emptyTree, {b}, std::nullopt, true},
        {"onto own child", treeState, {a}, a1, false},
        {"onto own grandchild", treeState, {a}, a11, false},
        {"onto a child of own child", treeState, {a1}, a11, false},
        {"onto own parent", treeState, {a11}, a1, true},
        {"onto another root", treeState, {a1}, b, true},
    };
    for (const Row &r : rows)
        EXPECT_EQ(r.state.dropAllowedInternal(&r.dragged, r.target), r.allowed) << r.what;
    // The first argument is the ancestor, and the relation reaches beyond direct parents: a is two
    // levels above a11.
    EXPECT_TRUE(treeState.isParentOf(a, a11));
    EXPECT_FALSE(treeState.isParentOf(a11, a));
}

// Control and Shift switch the mode and it sticks; a refused position keeps the mode in force.
TEST(DragDrop, ModeSwitchingWhileRestingOverARefusedPosition)
{
    OvHeldKeys::install();
    auto *contentWidget = new QWidget;
    QWidget &content = *contentWidget;
    OvDragDropProvider provider(contentWidget);
    provider.show();
    QApplication::setActiveWindow(&provider);
    content.setFocusPolicy(Qt::StrongFocus);
    content.setFocus();
    OvDragState &s = provider.dragState();
    // Counts listener calls; the loop compares it before and after each step.
    int notified = 0;
    s.addListener([&] { ++notified; });
    s.setDropMode(OvDropMode::move);
    // The refuse step is played by onDragLeave() and the allow step by _setIsDropAllowed(true);
    // the others are real key events sent to the content widget.
    enum Step { refuse, allow, pressCtrl, releaseCtrl, pressShift, releaseShift };
    struct Row
    {
        Step step;
        OvDropMode mode, last;
    };
    // The rows form one sequence on one state, so their order matters. Control turns move into
    // copy and its release changes nothing; a refusal then shows notAllowed while lastDropMode
    // stays copy, and the next allow brings copy back. Shift does the same for move.
    const Row rows[] = {
        {refuse, OvDropMode::notAllowed, OvDropMode::move},
        {pressCtrl, OvDropMode::copy, OvDropMode::copy},
        {releaseCtrl, OvDropMode::copy, OvDropMode::copy},
        {refuse, OvDropMode::notAllowed, OvDropMode::copy},
        {refuse, OvDropMode::notAllowed, OvDropMode::copy},
        {allow, OvDropMode::copy, OvDropMode::copy},
        {pressShift, OvDropMode::move, OvDropMode::move},
        {releaseShift, OvDropMode::move, OvDropMode::move},
        {refuse, OvDropMode::notAllowed, OvDropMode::move},
        {allow, OvDropMode::move, OvDropMode::move},
    };
    int i = 0;
    for (const Row &r : rows) {
        const int before = notified;
        switch (r.step) {
        case refuse:
            s.onDragLeave();
            break;
        case allow:
            s._setIsDropAllowed(true);
            break;
        case pressCtrl:
            QTest::keyPress(&content, Qt::Key_Control);
            break;
        case releaseCtrl:
            QTest::keyRelease(&content, Qt::Key_Control);
            break;
        case pressShift:
            QTest::keyPress(&content, Qt::Key_Shift);
            break;
        case releaseShift:
            QTest::keyRelease(&content, Qt::Key_Shift);
            break;
        }
        EXPECT_EQ(s.dropMode, r.mode) << "step " << i;
        EXPECT_EQ(s.lastDropMode, r.last) << "step " << i;
        // Steps that leave both modes as they were, such as the second refusal in a row or a key
        // release, must notify as well.
        EXPECT_GT(notified, before) << "listeners hear every step, step " << i;
        ++i;
    }
}

// A scroller that records where auto-scroll sends it.
struct FakeScroller : OvVerticalScroller
{
    // The default lies in the middle of the range from 0 to 1000, leaving room to scroll in both
    // directions.
    double offset = 500;
    double max = 1000;
    double scrollOffset() const override { return offset; }
    double minScrollExtent() const override { return 0; }
    double maxScrollExtent() const override { return max; }
    // Stores the value without limiting it, so a controller that ran past either end would be
    // caught: from 1000 in the bottom zone the offset has to stay 1000.
    void jumpTo(double v) override { offset = v; }
};

TEST(DragDrop, AutoScrollSteps)
{
    struct Row
    {
        const char *what;
        // Measured from the top of the area, so -20 lies above it and 420 lies below its 400
        // pixels.
        double pointerBelowTop;
        double offset;
        bool timer;
        // The step is how far the pointer reaches into a zone. At 10 it is 70 - 10 = 60, so 500
        // becomes 440; above the area it stays at 70, giving 430. At the bottom 380 - 330 = 50
        // gives 550, and 420 - 330 = 90 gives 590.
        double offsetAfterTick;
    };
    // Content area 400 high: the bottom zone starts below 330.
    const Row rows[] = {
        {"10 px below the top", 10, 500, true, 440},
        {"above the area", -20, 500, true, 430},
        {"exactly 70", 70, 500, false, 500},
        {"middle", 200, 500, false, 500},
        {"20 px above the bottom", 380, 500, true, 550},
        {"below the area", 420, 500, true, 590},
        {"bottom zone at the end", 390, 1000, true, 1000},
        {"top zone at the start", 0, 0, true, 0},
    };
    for (const Row &r : rows) {
        FakeScroller scroller;
        scroller.offset = r.offset;
        OvItemsViewScrollController c;
        // The area's top is at y 100 and onMove() takes positions in the same coordinates, hence
        // the 100 added in the next line.
        c.setState(QPointF(30, 100), &scroller, 400);
        c.onMove(100 + r.pointerBelowTop);
        // At an end of the range the timer is still expected to run although the offset cannot
        // change, so this flag says where the pointer is, not whether there is room left.
        EXPECT_EQ(c.isScrolling(), r.timer) << r.what;
        // Called by hand, so the test checks a single step without waiting for the timer. In the
        // middle the tick must leave the offset alone.
        c.tick();
        EXPECT_EQ(scroller.offset, r.offsetAfterTick) << r.what;
        c.onLeave();
        EXPECT_FALSE(c.isScrolling()) << r.what;
    }
    // Moving from a zone to the middle stops at once.
    FakeScroller scroller;
    // This area starts at y 0, so 395 is in the bottom zone and 200 is between the two zones,
    // which end at 70 and begin at 330.
    OvItemsViewScrollController c;
    c.setState(QPointF(0, 0), &scroller, 400);
    c.onMove(395);
    EXPECT_TRUE(c.isScrolling());
    c.onMove(200);
    EXPECT_FALSE(c.isScrolling());
}

// ---- real drags through the sample pages ---------------------------------------------------------

template <class Page> std::unique_ptr<OvDragDropProvider> showInProvider(Page *&page)
{
    // Gives the page back through the reference and the provider as the result. The caller has to
    // hold the provider for the whole test, as it is the window the page is shown in and it
    // carries the drag state.
    OvHeldKeys::install();
    page = new Page;
    auto provider = std::make_unique<OvDragDropProvider>(page);
    provider->resize(1600, 800);
    provider->show();
    // The tests aim at cells and rows by their geometry, so the window has to be on screen before
    // they ask for positions.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(provider.get()));
    QApplication::setActiveWindow(provider.get());
    return provider;
}

TEST(DragDropPages, MoveAndCopyBetweenTheTwoTables)
{
    SampleDragDrop1 *page = nullptr;
    auto provider = showInProvider(page);
    auto *left = page->leftView();
    auto *right = page->rightView();
    OvItemsGridView *lg = probe::grid(left);
    // The first drop relies on the right table having no rows.
    ASSERT_EQ(page->items2().size(), 0u);
    // Select rows 1 and 3 (select column first), then drag row 3 onto the empty right table.
    probe::clickCell(left, 1, 1);
    QTest::keyPress(lg, Qt::Key_Control);
    probe::clickCell(left, 3, 1, Qt::ControlModifier);
    // Released before the drag begins, because with Control held the drag would copy, as the
    // second half of this test does on purpose.
    QTest::keyRelease(lg, Qt::Key_Control);
    // Taken before the drag: once the two rows have left, the same indexes point at other items.
    const auto moved = std::vector{page->items1()[1], page->items1()[3]};
    // With no rows on the right there is nothing to aim at inside the grid, so the drop goes to
    // the centre of the content area.
    QWidget *rightContent = Access::contentArea(right);
    probe::dragRow(
        lg->viewport(), probe::cellCenter(left, 3, 2), rightContent, rightContent->rect().center());
    EXPECT_EQ(page->items2(), moved) << "both selected rows, in their left order";
    EXPECT_EQ(page->items1().size(), 98u);
    EXPECT_EQ(std::count(page->items1().begin(), page->items1().end(), moved[0]), 0);
    // One call for the whole drop, not one for each of the two rows.
    EXPECT_EQ(page->acceptCount2(), 1);
    EXPECT_EQ(page->acceptCount1(), 0);
    EXPECT_EQ(OvItemsViewTestAccess::state(right)->displayedCount(), 2);
    EXPECT_EQ(OvItemsViewTestAccess::state(left)->selectedCount(), 0)
        << "the source's selection is cleared after a move";
    EXPECT_FALSE(Access::runningDrag(left));

    // Copy with Control held: row 0 of the left table goes below row 1 of the right one and
    // stays on the left.
    QApplication::processEvents();
    const auto copied = page->items1()[0];
    QTest::keyPress(lg, Qt::Key_Control);
    OvItemsGridView *rg = probe::grid(right);
    // Cuts the row down to its lower half, away from the midline and the bottom edge. In a row 40
    // high this leaves 22 to 36, with its centre at 29, so the drop position is below.
    const QRect lowerHalf = rg->rowRect(1).adjusted(0, rg->rowRect(1).height() / 2 + 2, 0, -3);
    probe::dragRow(
        lg->viewport(), probe::cellCenter(left, 0, 2), rg->viewport(), QPoint(60, lowerHalf.center().y()));
    QTest::keyRelease(lg, Qt::Key_Control);
    // Two moved rows and the copy make three; below row 1 of two rows means the copy lands at
    // index 2.
    ASSERT_EQ(page->items2().size(), 3u);
    EXPECT_EQ(page->items2()[2], copied);
    EXPECT_EQ(page->items1()[0], copied) << "a copy leaves the source as it was";
    EXPECT_EQ(page->items1().size(), 98u);
    EXPECT_EQ(page->acceptCount2(), 2);
}

TEST(DragDropPages, DragShowsFeedbackAndIndicatorsAndEscapeCancels)
{
    SampleDragDrop1 *page = nullptr;
    auto provider = showInProvider(page);
    auto *left = page->leftView();
    OvItemsGridView *lg = probe::grid(left);
    const auto before = page->items1();
    const QPoint from = probe::cellCenter(left, 2, 2);
    // The button stays down until the end of the test; the move events below are what start and
    // steer the drag.
    QTest::mousePress(lg->viewport(), Qt::LeftButton, {}, from);
    const QRect row5 = lg->rowRect(5);
    const QPoint over(from.x(), row5.top() + 3); // upper half of row 5
    // Built by hand so that it reports the left button as held while no button has changed, which
    // is what a move during a drag looks like.
    QMouseEvent move(
        QEvent::MouseMove, over, lg->viewport()->mapToGlobal(over), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(lg->viewport(), &move);
    ASSERT_TRUE(Access::runningDrag(left));
    OvDragFeedback *feedback = Access::dragFeedback(left);
    ASSERT_TRUE(feedback);
    EXPECT_TRUE(feedback->isVisible());
    // The feedback follows the pointer, so without this attribute it could take the mouse events
    // meant for the view beneath it.
    EXPECT_TRUE(feedback->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(feedback->iconName(), "arrow_forward");
    EXPECT_EQ(feedback->shownText(), "Move " + before[2]->toString() + " above " + before[5]->toString());
    OvDragState &drag = provider->dragState();
    EXPECT_EQ(drag.dropPosition, OvDropPosition::above);
    // Over the dragged row itself: refused, no text, the line still shows.
    const QPoint self(from.x(), lg->rowRect(2).bottom() - 4);
    QMouseEvent move2(
        QEvent::MouseMove, self, lg->viewport()->mapToGlobal(self), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(lg->viewport(), &move2);
    EXPECT_EQ(drag.dropMode, OvDropMode::notAllowed);
    EXPECT_EQ(feedback->iconName(), "block");
    EXPECT_EQ(feedback->shownText(), "");
    QTest::keyClick(lg, Qt::Key_Escape);
    EXPECT_FALSE(Access::runningDrag(left));
    // The button comes up only after Escape; this late release must not carry out the drop.
    QTest::mouseRelease(lg->viewport(), Qt::LeftButton, {}, self);
    EXPECT_EQ(page->items1(), before) << "a cancelled drag changes nothing";
    EXPECT_FALSE(OvItemsViewTestAccess::state(left)->dragSourceVicinity);
}

TEST(DragDropPages, InsideDropBetweenTheTreesInsertsACollapsedDeepCopy)
{
    SampleDragDrop2Trees *page = nullptr;
    auto provider = showInProvider(page);
    auto *left = page->leftView();
    auto *right = page->rightView();
    OvItemsGridView *lg = probe::grid(left);
    OvItemsGridView *rg = probe::grid(right);
    // The first root of the left tree with its collapsed subtree, onto the middle of the right
    // tree's second row.
    const DemoTreeItemPtr dragged = page->items1()[0];
    // Counts descendants at any depth but not the node itself, so the size checks below add or
    // take off one more for the root of the subtree.
    std::function<std::size_t(const DemoTreeItemPtr &)> count = [&](const DemoTreeItemPtr &n) {
        std::size_t c = 0;
        for (const auto &child : n->children)
            c += 1 + count(child);
        return c;
    };
    const std::size_t subtree = count(dragged);
    ASSERT_GT(subtree, 0u);
    // Taken from the displayed rows, not from items2(), because the drop is aimed at a row on
    // screen and collapsed nodes make the two indexes differ.
    const DemoTreeItemPtr target = OvItemsViewTestAccess::state(right)->displayedItems[1];
    const std::size_t leftBefore = page->items1().size();
    const std::size_t rightBefore = page->items2().size();
    // The vertical centre of a tree row lies in the middle zone, which means inside.
    const QRect r = rg->rowRect(1);
    probe::dragRow(lg->viewport(), probe::cellCenter(left, 0, 1), rg->viewport(),
        QPoint(r.left() + 200, r.center().y()));
    EXPECT_EQ(page->items1().size(), leftBefore - subtree - 1) << "the moved subtree left the source tree";
    EXPECT_EQ(std::count(page->items1().begin(), page->items1().end(), dragged), 0);
    ASSERT_EQ(page->items2().size(), rightBefore + subtree + 1);
    // The next line calls back(), which needs at least one child.
    ASSERT_FALSE(target->children.empty());
    // An inside drop appends, so the new node is the target's last child.
    const DemoTreeItemPtr copy = target->children.back();
    EXPECT_NE(copy, dragged) << "a deep copy made by the page";
    EXPECT_EQ(copy->text, dragged->text);
    EXPECT_FALSE(copy->expanded);
    EXPECT_EQ(copy->level, target->level + 1);
    EXPECT_EQ(copy->parent.lock(), target);
    // Placed after the target's whole subtree, its own copied subtree following it.
    const auto at = std::find(page->items2().begin(), page->items2().end(), copy);
    ASSERT_NE(at, page->items2().end());
    // In pre-order a node's first child comes right after it. There is one to read, as the subtree
    // was checked to be non-empty above.
    EXPECT_EQ(*(at + 1), copy->children.front());
    EXPECT_EQ(copy->children.front()->level, target->level + 2);
}

TEST(DragDropPages, ReorderHandleOnlyStartsDragsOnTheIcon)
{
    SampleReorderRows *page = nullptr;
    auto provider = showInProvider(page);
    auto *view = page->itemsView();
    OvItemsGridView *g = probe::grid(view);
    // Column 0 must be the handle column, since the drags below tell handle and text apart by
    // column number.
    ASSERT_EQ(OvItemsViewTestAccess::state(view)->columnDefs[0]->id, "reorder__col_");
    const auto before = page->items();
    // From the text cell: no drag in "DragDrop Icon Only" mode.
    probe::dragRow(
        g->viewport(), probe::cellCenter(view, 0, 4), g->viewport(), g->rowRect(3).center() + QPoint(0, 8));
    EXPECT_EQ(page->items(), before);
    // From the handle: row 0 goes below row 3.
    probe::dragRow(
        g->viewport(), probe::cellCenter(view, 0, 0), g->viewport(), g->rowRect(3).center() + QPoint(0, 8));
    // Taking row 0 out moves rows 1 to 3 up by one, so the dragged row ends at index 3 and the
    // former row 1 at index 0.
    EXPECT_EQ(page->items()[3], before[0]);
    EXPECT_EQ(page->items()[0], before[1]);
    // "Full Row": the text cell drags too.
    page->modeButton()->segment(0)->click();
    // Read again because the drag by the handle has changed the order.
    const auto now = page->items();
    // Eight pixels below the centre of row 3 is in its lower half, so the row goes below it.
    probe::dragRow(
        g->viewport(), probe::cellCenter(view, 0, 4), g->viewport(), g->rowRect(3).center() + QPoint(0, 8));
    EXPECT_EQ(page->items()[3], now[0]);
}

TEST(DragDropPages, TheTreeSampleReordersWholeSubtreesByDrag)
{
    MinSampleTreeView *page = nullptr;
    auto provider = showInProvider(page);
    auto *view = page->itemsView();
    OvItemsGridView *g = probe::grid(view);
    // Both roots collapsed: the second root's row goes above the first root.
    const DemoTreeItemPtr first = OvItemsViewTestAccess::state(view)->displayedItems[0];
    // Displayed row 1 is the second root only because the first one is collapsed; in items() the
    // first root's subtree lies between them.
    const DemoTreeItemPtr second = OvItemsViewTestAccess::state(view)->displayedItems[1];
    const std::size_t count = page->items().size();
    // Four pixels below the top of row 0 is within the upper quarter, which means above rather
    // than inside.
    probe::dragRow(g->viewport(), probe::cellCenter(view, 1, 1), g->viewport(),
        g->rowRect(0).topLeft() + QPoint(200, 4));
    ASSERT_EQ(page->items().size(), count) << "nothing lost or doubled";
    EXPECT_EQ(page->items()[0], second);
    EXPECT_EQ(page->items()[1], second->children.front()) << "its subtree follows it";
    // The second root is still collapsed after the move, so the first root is the next displayed
    // row, although in items() the moved subtree stands between them.
    EXPECT_EQ(OvItemsViewTestAccess::state(view)->displayedItems[1], first);
}

TEST(DragDropPages, AutoScrollOnTheReorderPage)
{
    SampleReorderRows *page = nullptr;
    auto provider = showInProvider(page);
    auto *view = page->itemsView();
    OvItemsGridView *g = probe::grid(view);
    // Column 0 is the handle, the place that starts a drag in this page's initial mode.
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, probe::cellCenter(view, 2, 0));
    // Twenty pixels from the bottom is inside the 70 pixel zone that starts auto-scroll.
    const QPoint nearBottom(100, g->viewport()->height() - 20);
    QMouseEvent move(QEvent::MouseMove, nearBottom, g->viewport()->mapToGlobal(nearBottom), Qt::NoButton,
        Qt::LeftButton, {});
    QApplication::sendEvent(g->viewport(), &move);
    OvItemsViewScrollController &scroll = Access::autoScroll(view);
    ASSERT_TRUE(scroll.isScrolling());
    EXPECT_GT(scroll.step(), 0);
    const double before = g->verticalOffset();
    // Ticks by hand, so the check does not depend on when the timer fires.
    scroll.tick();
    EXPECT_GT(g->verticalOffset(), before);
    EXPECT_TRUE(g->isRowLaidOut(2)) << "the source row stays laid out while the drag runs";
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, nearBottom);
    EXPECT_FALSE(scroll.isScrolling()) << "a drop stops the scrolling";
}

TEST(DragDropPages, AViewDestroyedDuringADragLeavesNoDanglingSource)
{
    SampleDragDrop1 *page = nullptr;
    auto provider = showInProvider(page);
    auto *left = page->leftView();
    OvItemsGridView *lg = probe::grid(left);
    const QPoint from = probe::cellCenter(left, 1, 2);
    QTest::mousePress(lg->viewport(), Qt::LeftButton, {}, from);
    const QPoint to = from + QPoint(0, 60);
    QMouseEvent move(
        QEvent::MouseMove, to, lg->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(lg->viewport(), &move);
    ASSERT_TRUE(Access::runningDrag(left));
    OvDragState &drag = provider->dragState();
    EXPECT_TRUE(drag.dragSource);
    // The provider outlives the page, so its drag state can still be read afterwards. The pointers
    // left and lg must not be used from here on.
    delete page; // a page change while the drag runs
    EXPECT_EQ(drag.dragSource, nullptr);
    EXPECT_FALSE(drag.isDragging());
}

} // namespace

// The invitations page as a user meets it: the status bar's first categories, sorting by the
// status column, the chooser under a label and above one in the last row, a status change that
// reaches the cell and the bar, and a page that goes away with its chooser open.
#include "item_views/demos/sample_invitations.h"
#include "items_view_probe.h"
#include "ov_items_view/ov_held_keys.h"
#include "ov_overlays/ov_popup.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

namespace {

// Each test puts the page in a real, exposed window and drives it with mouse clicks, then compares
// three places that must agree: the items of the page, the cells of the grid and the ticks of the
// status bar. The helpers go through `page` and address rows by their displayed position, so they
// follow the current sort order. Cells are built again when a status changes, so a popup pointer
// is good only until the event loop next runs.
struct InvitationsFixture : ::testing::Test
{
    void SetUp() override
    {
        OvHeldKeys::install();
        window = std::make_unique<QWidget>();
        window->resize(1400, 800);
        page = new SampleInvitations(window.get());
        // No layout holds the page, so it is given the window's size by hand.
        page->resize(window->size());
        window->show();
        // A fatal failure here keeps the test body from running, where clicks and positions would
        // mean nothing without an exposed window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    OvItemsView<InvitationItem> *view() const { return page->itemsView(); }
    OvItemsGridView *grid() const { return probe::grid(view()); }
    OvStatusView *bar() const { return OvItemsViewTestAccess::statusBar(view()); }
    // The popup of the status cell of a laid-out row.
    OvPopup *statusPopup(int row) const
    {
        QWidget *cell = grid()->customCellWidget(row, 0);
        return cell ? cell->findChild<OvPopup *>() : nullptr;
    }
    // The object name picks out status labels and the accessible name picks the state, so `root`
    // decides whose labels are searched.
    QWidget *labelIn(QWidget *root, const QString &text) const
    {
        for (QWidget *w : root->findChildren<QWidget *>(QStringLiteral("invitationStatusLabel")))
            if (w->accessibleName() == text)
                return w;
        return nullptr;
    }
    // A widget's box in window coordinates.
    QRect inWindow(QWidget *w) const { return {w->mapTo(window.get(), QPoint(0, 0)), w->size()}; }
    // `row` must be below the number of displayed items, as it is not checked.
    InvitationStatus statusAt(int row) const
    {
        return OvItemsViewTestAccess::state(view())->displayedItems[std::size_t(row)]->invitationsStatus;
    }

    // Owns the page too, as its Qt parent.
    std::unique_ptr<QWidget> window;
    SampleInvitations *page = nullptr;
};

TEST_F(InvitationsFixture, BarFirstShowsDeclinedAndWrongAddressOnly)
{
    ASSERT_EQ(page->items().size(), 500u);
    ASSERT_TRUE(bar());
    EXPECT_EQ(bar()->model()->categoryCount(), 4);
    for (int c : {0, 1})
        EXPECT_TRUE(bar()->tickRows(c).empty()) << "category " << c << " starts switched off";
    std::vector<int> declined;
    // Rows are visited in ascending order, so the comparison with tickRows(2) checks the order of
    // the ticks as well as their rows.
    for (int row = 0; row < 500; ++row) {
        EXPECT_NE(statusAt(row), InvitationStatus::noAction) << "never drawn";
        if (statusAt(row) == InvitationStatus::declined)
            declined.push_back(row);
    }
    EXPECT_EQ(bar()->tickRows(2), declined);
    EXPECT_EQ(bar()->model()->categoryColor(2), 0xFFFFC400u) << "amber ticks";
}

TEST_F(InvitationsFixture, SortingByStatusOrdersByTheEnumerationsText)
{
    // Every state present, whatever the draw gave.
    const InvitationStatus states[] = {InvitationStatus::invitationSend, InvitationStatus::addressWrong,
        InvitationStatus::declined, InvitationStatus::accepted};
    // Without this, a draw that lacked a state would give fewer than four runs and fail the
    // comparison below.
    for (int i = 0; i < 4; ++i)
        page->items()[std::size_t(i)]->invitationsStatus = states[i];
    // The items were written directly, so the view has to be told to read them again.
    view()->refresh();
    QTest::mouseClick(probe::header(view())->headerCell(0)->sortButton(), Qt::LeftButton, {}, QPoint(12, 12));

    // The texts share the prefix "InvitationStatus.", so the order is decided after it: "accepted"
    // comes before "addressWrong" because c precedes d.
    const std::vector<InvitationStatus> ascending = {InvitationStatus::accepted,
        InvitationStatus::addressWrong, InvitationStatus::declined, InvitationStatus::invitationSend};
    std::vector<InvitationStatus> runs;
    // A state is added only when it differs from the one before it. Sorted rows shrink to four
    // entries, while a state that came back later would add a fifth.
    for (int row = 0; row < 500; ++row)
        if (runs.empty() || runs.back() != statusAt(row))
            runs.push_back(statusAt(row));
    EXPECT_EQ(runs, ascending) << "one run per state, in the order of their texts";
    EXPECT_EQ(invitationStatusText(InvitationStatus::addressWrong), "InvitationStatus.addressWrong");
}

TEST_F(InvitationsFixture, ChooserChangesTheStatusAndTheBarShowsIt)
{
    // A fixed starting state makes the later change to addressWrong a real one, whatever was drawn
    // for this item.
    page->items()[0]->invitationsStatus = InvitationStatus::accepted;
    view()->refresh();
    // Fetched after the refresh, since a pointer taken earlier might belong to a replaced cell.
    OvPopup *popup = statusPopup(0);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->child()->accessibleName(), "accepted");
    QTest::mouseClick(popup, Qt::LeftButton);
    QWidget *chooser = popup->follower();
    ASSERT_TRUE(chooser && chooser->isVisible());
    EXPECT_EQ(chooser->size(), QSize(200, 230));
    // QRect::bottomLeft() is the last pixel row inside the box, so one more pixel down is the
    // first row beneath the label.
    EXPECT_EQ(inWindow(chooser).topLeft(), inWindow(popup).bottomLeft() + QPoint(0, 1)) << "under the label";
    EXPECT_TRUE(chooser->findChild<QLabel *>()->text() == "Select new invitation status:");

    QWidget *wrong = labelIn(chooser, "Address wrong");
    ASSERT_TRUE(wrong);
    QTest::mouseClick(wrong, Qt::LeftButton);
    EXPECT_EQ(page->items()[0]->invitationsStatus, InvitationStatus::addressWrong);
    // Checked before events are processed, while the popup of the old cell can still be asked. The
    // controller may be null, which counts as closed.
    EXPECT_FALSE(popup->controller() && popup->controller()->isShowing());
    QCoreApplication::processEvents(); // the old cell goes
    // The rebuilt cell has a popup of its own, so it is looked up anew and the old pointer is left
    // alone.
    ASSERT_TRUE(statusPopup(0));
    EXPECT_EQ(statusPopup(0)->child()->accessibleName(), "Address wrong") << "the cell shows the new state";
    EXPECT_EQ(statusPopup(0)->child()->property("background").value<QColor>(), QColor(0xFFF44336));
    EXPECT_EQ(bar()->tickRows(3).front(), 0) << "a red tick for row 0";
    // Probes a point one pixel below the top of the tick of row 0, and expects both its category,
    // 3, and its row.
    EXPECT_EQ(bar()->tickAt(QPointF(5, bar()->tickTop(0) + 1)), (OvStatusView::Tick{3, 0}));
}

TEST_F(InvitationsFixture, ChooserOpensAboveALabelInTheLastRowAndItsHeadingCloses)
{
    // Row 499 has no cell to click until it is scrolled into reach.
    grid()->verticalScrollBar()->setValue(grid()->verticalScrollBar()->maximum());
    OvPopup *popup = statusPopup(499);
    ASSERT_TRUE(popup);
    const InvitationStatus before = statusAt(499);
    QTest::mouseClick(popup, Qt::LeftButton);
    QWidget *chooser = popup->follower();
    ASSERT_TRUE(chooser && chooser->isVisible());
    // The chooser's bottom left corner is tied to the label's top left, the reverse of opening
    // downwards.
    EXPECT_EQ(popup->currentTargetAnchor(), OvAlignment::topLeft);
    EXPECT_EQ(popup->currentFollowerAnchor(), OvAlignment::bottomLeft);
    EXPECT_EQ(inWindow(chooser).bottom() + 1, inWindow(popup).top()) << "its bottom on the label's top";
    EXPECT_EQ(inWindow(chooser).left(), inWindow(popup).left());

    // The first QLabel in the chooser is its heading.
    QTest::mouseClick(chooser->findChild<QLabel *>(), Qt::LeftButton);
    EXPECT_FALSE(popup->controller()->isShowing()) << "the heading closes the chooser";
    EXPECT_EQ(statusAt(499), before) << "without a change";
}

TEST_F(InvitationsFixture, LeavingThePageWithTheChooserOpenClosesIt)
{
    OvPopup *popup = statusPopup(1);
    ASSERT_TRUE(popup);
    QTest::mouseClick(popup, Qt::LeftButton);
    // The guarded pointers turn null when their objects are destroyed, so they can be tested after
    // the page is gone.
    QPointer<QWidget> overlay = popup->overlay();
    ASSERT_TRUE(overlay);
    QPointer<OvPopup> anchor(popup);
    // Deleting a child takes it out of its parent, so the window will not delete it a second time.
    // From here on `page` dangles, and the fixture's helpers that use it must not be called.
    delete page;
    EXPECT_FALSE(anchor);
    // The overlay may still exist at this point, but it must not be seen.
    EXPECT_TRUE(!overlay || !overlay->isVisible()) << "closed at once";
    // Objects given to deleteLater() wait for an event, which this delivers at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(overlay) << "and gone with its chooser";
    // There is nothing to compare here: the click only has to get through without reaching a
    // destroyed object.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(100, 100));
}

} // namespace

// The anchored popup: where it opens (the fit rules, exact edges included) and how it lives in
// a real window: tap to open, taps and Escape to close, controls inside that keep it open, the
// anchor points of the next opening, a window resize, and an anchor that goes away.
#include "ov_overlays/ov_popup.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

using A = OvAlignment;

// One row of the fit table: the configured points and the anchor's box go in, the points after
// fitting are expected back. An anchor at y 270 and 30 high ends at 300, and 300 + 300 = 600 just
// fits; at y 271 the panel would end at 601, so both points swap top and bottom.
struct FitCase
{
    const char *name;
    A target, follower;
    // x, y, width, height in window coordinates. For a panel hanging to the left, x 199 is less
    // than the width of 200 and flips it, while x 200 leaves it alone.
    QRectF anchor;
    A wantTarget, wantFollower;
};

// Window 800 x 600, panel 200 x 300 assumed.
const FitCase kFitCases[] = {
    {"room below: unchanged", A::bottomLeft, A::topLeft, {100, 100, 80, 30}, A::bottomLeft, A::topLeft},
    {"near the bottom: opens above", A::bottomLeft, A::topLeft, {100, 500, 80, 30}, A::topLeft,
        A::bottomLeft},
    {"ends exactly at the bottom: stays below", A::bottomLeft, A::topLeft, {100, 270, 80, 30}, A::bottomLeft,
        A::topLeft},
    {"one pixel past the bottom: above", A::bottomLeft, A::topLeft, {100, 271, 80, 30}, A::topLeft,
        A::bottomLeft},
    {"at the top, target top-right: opens below", A::topRight, A::bottomRight, {600, 0, 30, 30},
        A::bottomRight, A::topRight},
    {"starts exactly at the top: stays above", A::topRight, A::bottomRight, {600, 300, 30, 30}, A::topRight,
        A::bottomRight},
    {"left edge closer than the width: extends right", A::topRight, A::bottomRight, {150, 400, 30, 30},
        A::topRight, A::bottomLeft},
    {"left test uses the left edge, a left target moves right", A::bottomLeft, A::bottomRight,
        {199, 100, 30, 30}, A::bottomRight, A::bottomLeft},
    {"exactly the width from the left: stays", A::topRight, A::bottomRight, {200, 400, 30, 30}, A::topRight,
        A::bottomRight},
    {"right edge closer than the width: extends left", A::bottomRight, A::topLeft, {650, 100, 30, 30},
        A::bottomLeft, A::topRight},
    {"ends exactly at the right edge: stays", A::bottomLeft, A::topLeft, {500, 100, 100, 30}, A::bottomLeft,
        A::topLeft},
    {"both corners: above and to the left", A::bottomLeft, A::topLeft, {700, 500, 80, 30}, A::topLeft,
        A::bottomRight},
    {"centre points are never flipped vertically", A::center, A::center, {100, 10, 30, 30}, A::center,
        A::center},
};

// Both points are compared in every row, so a flip that moves only one of them by mistake fails
// too. EXPECT lets the remaining rows run after a mismatch, and the row's name tells which one
// failed.
TEST(PopupFit, FlipsOnlyWhenThePanelWouldLeaveTheWindow)
{
    for (const FitCase &c : kFitCases) {
        const OvPopupAnchors got = ovPopupFit({.targetAnchor = c.target,
            .followerAnchor = c.follower,
            .anchor = c.anchor,
            .window = QSizeF(800, 600),
            .popupWidth = 200,
            .popupHeight = 300});
        EXPECT_EQ(got, (OvPopupAnchors{c.wantTarget, c.wantFollower})) << c.name;
    }
}

// A window with an anchor label at a chosen place; the panel holds a heading that ignores taps
// and a button that handles them.
struct PopupFixture : ::testing::Test
{
    // Call this first in a test: the pointers below are null until then. A failed exposure check
    // returns from build only, not from the test that called it.
    void build(QPoint anchorPos, A target = A::bottomLeft, A follower = A::topLeft)
    {
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        controller = new OvPopupController(window.get());
        popup = new OvPopup({.child = new QLabel("anchor"),
                                .follower =
                                    [this] {
                                        // heading and button are filled in when this function
                                        // runs, so tests use them only after a tap has opened the
                                        // popup.
                                        auto *panel = new QWidget;
                                        panel->setFixedSize(200, 300);
                                        heading = new QLabel("heading", panel);
                                        heading->setGeometry(0, 0, 200, 30);
                                        button = new QPushButton("choose", panel);
                                        button->setGeometry(0, 100, 200, 30);
                                        QObject::connect(button, &QPushButton::clicked, [this] { ++chosen; });
                                        return panel;
                                    },
                                .controller = controller,
                                .targetAnchor = target,
                                .followerAnchor = follower,
                                .popupWidth = 200,
                                .popupHeight = 300},
            window.get());
        // The anchor is a direct child of the window, so its position is already in window
        // coordinates. The size of 80 x 30 is what the expected panel boxes are worked out from.
        popup->setGeometry(QRect(anchorPos, QSize(80, 30)));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void tapAnchor() { QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(10, 10)); }
    // The panel's box in window coordinates.
    QRect panelRect() const
    {
        // A closed popup and a panel that exists but is hidden both give a null QRect, which is
        // not valid.
        QWidget *f = popup->follower();
        return f && f->isVisible() ? QRect(f->mapTo(window.get(), QPoint(0, 0)), f->size()) : QRect();
    }
    bool isOpen() const
    {
        // The controller's state, the layer's existence and its visibility must agree; a layer
        // left behind or a stale flag makes this false.
        return controller->isShowing() && popup->overlay() && popup->overlay()->isVisible();
    }

    // Owns the controller and the popup as Qt children, so the raw pointers below need no delete.
    std::unique_ptr<QWidget> window;
    OvPopupController *controller = nullptr;
    OvPopup *popup = nullptr;
    QLabel *heading = nullptr;
    QPushButton *button = nullptr;
    // Clicks the button has handled, to tell a tap it took from one that only closed the popup.
    int chosen = 0;
};

TEST_F(PopupFixture, TapOpensAtTheAnchorPointsAndTapsOutsideClose)
{
    build({100, 100});
    EXPECT_FALSE(isOpen());
    tapAnchor();
    ASSERT_TRUE(isOpen());
    EXPECT_EQ(popup->overlay()->geometry(), window->rect()) << "the layer covers the whole window";
    EXPECT_EQ(panelRect(), QRect(100, 130, 200, 300)) << "top-left of the panel on the anchor's bottom-left";

    // x 700 is right of the panel, which spans 100 to 299. The layer starts at the window's
    // origin, so the point is the same in both.
    QTest::mouseClick(popup->overlay(), Qt::LeftButton, {}, QPoint(700, 50));
    EXPECT_FALSE(controller->isShowing());
    EXPECT_FALSE(popup->overlay());
}

TEST_F(PopupFixture, ControlsInsideKeepItOpenOtherPartsOfThePanelClose)
{
    build({100, 100});
    tapAnchor();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(chosen, 1);
    EXPECT_TRUE(isOpen()) << "a control that handles its tap keeps the popup";

    QTest::mouseClick(heading, Qt::LeftButton);
    EXPECT_FALSE(controller->isShowing()) << "a tap on the heading reaches the layer";
    EXPECT_EQ(chosen, 1);
}

TEST_F(PopupFixture, EscapeAndTheCallersControllerClose)
{
    build({100, 100});
    tapAnchor();
    ASSERT_TRUE(isOpen());
    // The key goes to a control inside the panel, so Escape has to work from there and not only on
    // the layer itself.
    QTest::keyClick(button, Qt::Key_Escape);
    EXPECT_FALSE(controller->isShowing());

    // Opening again also shows that closing by Escape leaves the popup usable.
    tapAnchor();
    ASSERT_TRUE(isOpen());
    controller->hide();
    EXPECT_FALSE(popup->overlay());
}

TEST_F(PopupFixture, NearTheBottomOpensAboveAndFlipsDoNotCarryOver)
{
    // The anchor ends at 530 and 530 + 300 = 830 is past 600, so the panel goes above: 500 - 300 =
    // 200 is its top.
    build({100, 500});
    tapAnchor();
    EXPECT_EQ(popup->currentTargetAnchor(), A::topLeft);
    EXPECT_EQ(popup->currentFollowerAnchor(), A::bottomLeft);
    EXPECT_EQ(panelRect(), QRect(100, 200, 200, 300)) << "bottom-left of the panel on the anchor's top-left";
    controller->hide();

    // Room again: the next opening starts from the configured points, not the flipped ones.
    popup->move(100, 100);
    tapAnchor();
    EXPECT_EQ(popup->currentTargetAnchor(), A::bottomLeft);
    EXPECT_EQ(panelRect(), QRect(100, 130, 200, 300));
}

TEST_F(PopupFixture, NewAnchorPointsWaitForTheNextOpening)
{
    build({300, 250});
    tapAnchor();
    // Changed while open on purpose: the move that follows places the panel again and must still
    // use the old points. The anchor then ends at 260 + 30 = 290, where the panel's top is
    // expected.
    popup->setTargetAnchor(A::topRight);
    popup->setFollowerAnchor(A::bottomRight);
    popup->move(300, 260);
    EXPECT_EQ(popup->currentTargetAnchor(), A::bottomLeft) << "open with the points of its opening";
    EXPECT_EQ(panelRect(), QRect(300, 290, 200, 300)) << "but following its anchor";
    controller->hide();
    // The anchor's top-right is now (380, 350), so the panel starts at 380 - 200 = 180 and 350 -
    // 300 = 50. Both fit, so no flip hides which points were used.
    popup->move(300, 350);
    tapAnchor();
    EXPECT_EQ(popup->currentTargetAnchor(), A::topRight);
    EXPECT_EQ(panelRect(), QRect(180, 50, 200, 300)) << "bottom-right of the panel on the anchor's top-right";
}

TEST_F(PopupFixture, ResizingTheWindowKeepsThePanelOnItsAnchor)
{
    build({100, 100});
    tapAnchor();
    // The window and the anchor both change before events are processed, so the layer and the
    // panel are checked against the final state of both.
    window->resize(1000, 700);
    popup->move(150, 120);
    QCoreApplication::processEvents();
    EXPECT_EQ(popup->overlay()->geometry(), window->rect());
    EXPECT_EQ(panelRect(), QRect(150, 150, 200, 300));
}

TEST_F(PopupFixture, AnAnchorThatGoesAwayTakesItsPanelWithIt)
{
    build({100, 100});
    tapAnchor();
    // QPointer turns null when the widget is destroyed, which a raw pointer could not show.
    QPointer<QWidget> overlay = popup->overlay();
    ASSERT_TRUE(overlay);
    popup->hide();
    EXPECT_FALSE(panelRect().isValid()) << "no panel while the anchor is not shown";
    // Deleting a child takes it off the window's list, so the window does not delete it again. No
    // events run before the next check, so the layer must be gone by the time the destructor
    // returns. popup dangles from here on, so panelRect() and isOpen() must not be called.
    delete popup;
    EXPECT_FALSE(overlay) << "the layer went with the anchor";
    EXPECT_FALSE(controller->isShowing());
    // A tap where the layer was reaches the window normally.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(700, 50));
}

} // namespace

/*
 * Sends Shift and Control presses and releases to a shown widget and checks what OvHeldKeys then
 * reports, including that deactivating the application clears a held key.
 */
#include "ov_items_view/ov_held_keys.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

TEST(HeldKeys, RealKeyEventsTrackShiftAndControl)
{
    OvHeldKeys::install();
    QWidget w;
    w.show();
    QSignalSpy spy(OvHeldKeys::instance(), &OvHeldKeys::heldKeysChanged);

    QTest::keyPress(&w, Qt::Key_Shift);
    EXPECT_TRUE(OvHeldKeys::isShiftHeld());
    EXPECT_FALSE(OvHeldKeys::isControlHeld());
    QTest::keyPress(&w, Qt::Key_Control);
    EXPECT_TRUE(OvHeldKeys::isControlHeld());

    QTest::keyRelease(&w, Qt::Key_Shift);
    EXPECT_FALSE(OvHeldKeys::isShiftHeld());
    EXPECT_TRUE(OvHeldKeys::isControlHeld());
    QTest::keyRelease(&w, Qt::Key_Control);
    EXPECT_FALSE(OvHeldKeys::isControlHeld());
    // Two presses and two releases, each changing one key, give four signals.
    EXPECT_EQ(spy.count(), 4);
}

TEST(HeldKeys, DeactivationForgetsKeysWhoseReleaseIsNeverSeen)
{
    OvHeldKeys::install();
    QWidget w;
    w.show();
    QTest::keyPress(&w, Qt::Key_Shift);
    ASSERT_TRUE(OvHeldKeys::isShiftHeld());
    // No release follows the press above, so only this event can clear Shift.
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(qApp, &deactivate);
    EXPECT_FALSE(OvHeldKeys::isShiftHeld());
}

#pragma once
// Application-wide record of the keys currently held down.
//
//   OvHeldKeys::install();                      // once, after QApplication exists (idempotent)
//   if (OvHeldKeys::isShiftHeld()) ...
//
// An event filter on qApp adds a key on KeyPress and removes it on KeyRelease; losing the
// application focus clears everything (a release outside the window is never seen). Selection
// and drag code ask it at the moment they act, so tests drive it with real key events.

#include "ov_data_table_export.h"

#include <QObject>
#include <QSet>

// The record described above; one per application, GUI thread only.
class OV_DATA_TABLE_EXPORT OvHeldKeys : public QObject
{
    Q_OBJECT
public:
    // The record, made and installed on qApp on first use; the QCoreApplication must exist and
    // owns it, so do not use the pointer after the application object is destroyed.
    static OvHeldKeys *instance();
    // instance(): keys count from here on (one held since before is seen at its next press).
    static void install() { instance(); }

    // Whether the Qt::Key `qtKey` is down; auto-repeats and Qt::Key_unknown are not tracked.
    static bool isHeld(int qtKey) { return instance()->m_keys.contains(qtKey); }
    // isHeld(Qt::Key_Shift).
    static bool isShiftHeld() { return isHeld(Qt::Key_Shift); }
    // isHeld(Qt::Key_Control).
    static bool isControlHeld() { return isHeld(Qt::Key_Control); }
    // Forgets every key (heldKeysChanged() when some were held); done when the application
    // loses the focus.
    static void clear();

signals:
    // Emitted after a tracked key went down or up; drag code uses it to switch copy/move.
    void heldKeysChanged();

protected:
    // Records key presses and releases passing through qApp; never eats an event.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    OvHeldKeys();
    QSet<int> m_keys;
};

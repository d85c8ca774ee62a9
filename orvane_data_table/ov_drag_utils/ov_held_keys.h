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

class OV_DATA_TABLE_EXPORT OvHeldKeys : public QObject
{
    Q_OBJECT
public:
    static OvHeldKeys *instance();
    static void install() { instance(); }

    static bool isHeld(int qtKey) { return instance()->m_keys.contains(qtKey); }
    static bool isShiftHeld() { return isHeld(Qt::Key_Shift); }
    static bool isControlHeld() { return isHeld(Qt::Key_Control); }
    static void clear();

signals:
    // Emitted after a tracked key went down or up; drag code uses it to switch copy/move.
    void heldKeysChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    OvHeldKeys();
    QSet<int> m_keys;
};

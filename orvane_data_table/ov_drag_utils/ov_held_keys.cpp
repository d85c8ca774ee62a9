#include "ov_drag_utils/ov_held_keys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

OvHeldKeys *OvHeldKeys::instance()
{
    static OvHeldKeys *keys = new OvHeldKeys;
    return keys;
}

OvHeldKeys::OvHeldKeys()
{
    Q_ASSERT_X(QCoreApplication::instance(), "OvHeldKeys", "create the QApplication first");
    setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(this);
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState s) {
            if (s != Qt::ApplicationActive)
                clear();
        });
    }
}

void OvHeldKeys::clear()
{
    OvHeldKeys *keys = instance();
    if (keys->m_keys.isEmpty())
        return;
    keys->m_keys.clear();
    emit keys->heldKeysChanged();
}

bool OvHeldKeys::eventFilter(QObject *watched, QEvent *event)
{
    // A key event is delivered to the focus widget and then propagated to its parents; every
    // delivery passes through this filter, so only the spontaneous first one counts: tests'
    // synthetic events are not spontaneous, so the value change decides instead.
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->isAutoRepeat())
            return false;
        const int key = ke->key();
        if (key == 0 || key == Qt::Key_unknown)
            return false;
        const bool changed = type == QEvent::KeyPress ? !m_keys.contains(key) : m_keys.contains(key);
        if (changed) {
            if (type == QEvent::KeyPress)
                m_keys.insert(key);
            else
                m_keys.remove(key);
            emit heldKeysChanged();
        }
    } else if (type == QEvent::ApplicationDeactivate) {
        clear();
    }
    return QObject::eventFilter(watched, event);
}

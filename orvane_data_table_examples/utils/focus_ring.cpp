/*
 * Remembers whether the user last navigated by keyboard or pressed a mouse button, using an event
 * filter on the application object. The first call of focusRingVisible() installs it, so the
 * application must exist by then and earlier input is not counted.
 */
#include "utils/focus_ring.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

class FocusRingTracker : public QObject
{
public:
    FocusRingTracker() { QCoreApplication::instance()->installEventFilter(this); }
    bool visible = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent *>(event)->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
                visible = true;
                break;
            // Other keys, such as letters, leave the state as it was.
            default:
                break;
            }
        } else if (event->type() == QEvent::MouseButtonPress) {
            visible = false;
        }
        // Returns false, so watched events still reach their targets.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

bool focusRingVisible()
{
    static FocusRingTracker *tracker = [] {
        auto *t = new FocusRingTracker;
        t->setParent(QCoreApplication::instance());
        return t;
    }();
    return tracker->visible;
}

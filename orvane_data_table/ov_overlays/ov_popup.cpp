#include "ov_overlays/ov_popup.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <utility>

namespace {

using A = OvAlignment;

bool isBottom(A a)
{
    return a == A::bottomLeft || a == A::bottomCenter || a == A::bottomRight;
}
bool isTop(A a)
{
    return a == A::topLeft || a == A::topCenter || a == A::topRight;
}
bool isRight(A a)
{
    return a == A::topRight || a == A::centerRight || a == A::bottomRight;
}
bool isLeft(A a)
{
    return a == A::topLeft || a == A::centerLeft || a == A::bottomLeft;
}
// The same horizontal position on the other horizontal edge; centre rows stay.
A flipVertical(A a)
{
    switch (a) {
    case A::topLeft:
        return A::bottomLeft;
    case A::topCenter:
        return A::bottomCenter;
    case A::topRight:
        return A::bottomRight;
    case A::bottomLeft:
        return A::topLeft;
    case A::bottomCenter:
        return A::topCenter;
    case A::bottomRight:
        return A::topRight;
    default:
        return a;
    }
}
// The same vertical position on the other side; the centre column stays.
A flipHorizontal(A a)
{
    switch (a) {
    case A::topLeft:
        return A::topRight;
    case A::centerLeft:
        return A::centerRight;
    case A::bottomLeft:
        return A::bottomRight;
    case A::topRight:
        return A::topLeft;
    case A::centerRight:
        return A::centerLeft;
    case A::bottomRight:
        return A::bottomLeft;
    default:
        return a;
    }
}

// The transparent layer over the whole window that holds an open panel. Taps that reach it
// (on the layer, or on parts of the panel that leave mouse events unhandled) close the popup.
class OvPopupOverlay : public QWidget
{
public:
    OvPopupOverlay(QWidget *window, OvPopupController *controller)
        : QWidget(window)
        , m_controller(controller)
    {
        setObjectName(QStringLiteral("ovPopupOverlay"));
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::StrongFocus);
        setGeometry(window->rect());
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressed = true;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        if (std::exchange(m_pressed, false) && m_controller)
            m_controller->hide();
    }
    void wheelEvent(QWheelEvent *event) override { event->accept(); }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape && m_controller) {
            m_controller->hide();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    QPointer<OvPopupController> m_controller;
    bool m_pressed = false;
};

} // namespace

QPointF ovAlignmentPoint(OvAlignment a, const QRectF &r)
{
    const int col = int(a) % 3;
    const int row = int(a) / 3;
    return {r.left() + r.width() * col / 2.0, r.top() + r.height() * row / 2.0};
}

OvPopupController::OvPopupController(QObject *parent)
    : QObject(parent)
{
}

void OvPopupController::setShowing(bool showing)
{
    if (m_showing == showing)
        return;
    m_showing = showing;
    emit showingChanged(showing);
}

OvPopupAnchors ovPopupFit(const OvPopupFitArgs &args)
{
    OvAlignment target = args.targetAnchor;
    OvAlignment follower = args.followerAnchor;
    const double x = args.anchor.x(), y = args.anchor.y();
    const double w = args.anchor.width(), h = args.anchor.height();

    if (isBottom(args.targetAnchor)) {
        // Below the anchor: flip above when it would pass the window's bottom.
        if (y + h + args.popupHeight > args.window.height()) {
            target = flipVertical(target);
            if (isTop(follower))
                follower = flipVertical(follower);
        }
    } else if (y - args.popupHeight < 0) {
        if (isTop(target))
            target = flipVertical(target);
        if (isBottom(follower))
            follower = flipVertical(follower);
    }

    // Both horizontal tests measure from the anchor's edges, whatever the target point.
    if (isRight(follower) && x - args.popupWidth < 0) {
        if (isLeft(target))
            target = flipHorizontal(target);
        follower = flipHorizontal(follower);
    }
    if (isLeft(follower) && x + w + args.popupWidth > args.window.width()) {
        if (isRight(target))
            target = flipHorizontal(target);
        follower = flipHorizontal(follower);
    }
    return {target, follower};
}

OvPopup::OvPopup(OvPopupArgs args, QWidget *parent)
    : QWidget(parent)
    , m_args(std::move(args))
    , m_current{m_args.targetAnchor, m_args.followerAnchor}
{
    m_controller = m_args.controller ? m_args.controller : new OvPopupController(this);
    m_args.controller = nullptr;
    connect(m_controller, &OvPopupController::showingChanged, this, &OvPopup::showingChanged);
    connect(m_controller, &QObject::destroyed, this, [this] { closeOverlay(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_child = m_args.child;
    m_args.child = nullptr;
    if (m_child) {
        // The anchor itself handles the tap; its content never sees the pointer.
        m_child->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(m_child);
    }
    setCursor(Qt::PointingHandCursor);
    // A popup that is already shown through its controller (a cell built again while its
    // panel was open elsewhere) opens its own layer.
    if (m_controller->isShowing())
        QMetaObject::invokeMethod(
            this, [this] { showingChanged(true); }, Qt::QueuedConnection);
}

OvPopup::~OvPopup()
{
    // An own controller dies with the children below; its signals must not reach this half-gone
    // widget.
    if (m_controller)
        m_controller->disconnect(this);
    // The panel lives in the window's layer, not below this widget: it goes with the anchor.
    watchAncestors(false);
    delete m_overlay;
    if (m_controller && m_controller->parent() != this)
        m_controller->hide();
}

void OvPopup::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    event->accept();
}

void OvPopup::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (std::exchange(m_pressed, false) && rect().contains(event->position().toPoint()))
        open();
}

void OvPopup::open()
{
    // Flips of earlier openings do not carry over.
    m_current = {m_args.targetAnchor, m_args.followerAnchor};
    if (isVisible() && window()) {
        const QRectF anchor(mapTo(window(), QPoint(0, 0)), QSizeF(size()));
        m_current = ovPopupFit({.targetAnchor = m_args.targetAnchor,
            .followerAnchor = m_args.followerAnchor,
            .anchor = anchor,
            .window = QSizeF(window()->size()),
            .popupWidth = m_args.popupWidth,
            .popupHeight = m_args.popupHeight});
    }
    if (!m_controller)
        return;
    if (m_controller->isShowing())
        place(); // already open: take the new placement
    else
        m_controller->show();
}

void OvPopup::showingChanged(bool showing)
{
    if (showing && m_controller && m_controller->isShowing())
        openOverlay();
    else if (!showing)
        closeOverlay();
}

void OvPopup::openOverlay()
{
    if (m_overlay || !window() || window() == this)
        return;
    auto *overlay = new OvPopupOverlay(window(), m_controller);
    m_overlay = overlay;
    QWidget *follower = m_args.follower ? m_args.follower() : nullptr;
    if (follower) {
        follower->setParent(overlay);
        follower->adjustSize();
        m_follower = follower;
    }
    watchAncestors(true);
    overlay->show();
    overlay->raise();
    overlay->setFocus(Qt::PopupFocusReason);
    place();
}

void OvPopup::closeOverlay()
{
    watchAncestors(false);
    if (QWidget *overlay = m_overlay) {
        m_overlay = nullptr;
        m_follower = nullptr;
        // The tap that closes it may still be travelling through the layer or the panel.
        overlay->hide();
        overlay->deleteLater();
    }
}

void OvPopup::place()
{
    if (!m_overlay)
        return;
    QWidget *win = window();
    m_overlay->setGeometry(win->rect());
    m_overlay->raise();
    if (!m_follower)
        return;
    // Not shown while the anchor is not laid out.
    if (!isVisible()) {
        m_follower->hide();
        return;
    }
    const QRectF anchor(mapTo(win, QPoint(0, 0)), QSizeF(size()));
    const QPointF target = ovAlignmentPoint(m_current.target, anchor);
    const QPointF own
        = ovAlignmentPoint(m_current.follower, QRectF(QPointF(0, 0), QSizeF(m_follower->size())));
    m_follower->move((target - own + m_args.offset).toPoint());
    m_follower->show();
}

void OvPopup::watchAncestors(bool watch)
{
    for (const QPointer<QWidget> &w : m_watched) {
        if (w)
            w->removeEventFilter(this);
    }
    m_watched.clear();
    if (!watch)
        return;
    // The link to the anchor: any move or resize on the way up to the window moves the panel.
    for (QWidget *w = this; w; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.emplace_back(w);
        if (w->isWindow())
            break;
    }
}

bool OvPopup::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (m_overlay)
            place();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

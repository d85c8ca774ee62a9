/*
 * Scrolls a grid while a drag stays near its top or bottom edge. onMove() turns the pointer's
 * height into a signed step and starts a timer, whose tick() applies it. setState() must come
 * first, or onMove() only stops the timer.
 */
#include "ov_items_view/private/grid/ov_items_view_scroll_controller.h"

#include "ov_items_view/private/grid/ov_vertical_scroller.h"

#include <algorithm>

OvItemsViewScrollController::OvItemsViewScrollController() = default;

OvItemsViewScrollController::~OvItemsViewScrollController()
{
    delete m_timer;
}

void OvItemsViewScrollController::setState(QPointF topLeft, OvVerticalScroller *controller, double height)
{
    viewTopLeft = topLeft;
    verticalController = controller;
    viewHeight = height;
}

void OvItemsViewScrollController::onLeave()
{
    if (m_timer)
        m_timer->stop();
}

void OvItemsViewScrollController::onMove(double windowY)
{
    // Stopping first means each early return below leaves scrolling off.
    onLeave();
    if (!viewTopLeft || !verticalController)
        return;
    const double d = windowY - viewTopLeft->y();
    double step = 0;
    // Above the area the step stays at -70; below it keeps growing: height 400 and d = 430 give 70
    // - (400 - 430) = 100.
    if (d < kEdgeZone)
        step = -(kEdgeZone - std::max(d, 0.0));
    else if (d > viewHeight - kEdgeZone)
        step = kEdgeZone - (viewHeight - d);
    else
        return;
    m_step = step;
    if (!m_timer) {
        m_timer = new QTimer;
        m_timer->setInterval(kPeriodMs);
        QObject::connect(m_timer, &QTimer::timeout, [this] { tick(); });
    }
    m_timer->start();
}

void OvItemsViewScrollController::tick()
{
    OvVerticalScroller *c = verticalController;
    if (!c || m_step == 0)
        return;
    const double offset = c->scrollOffset();
    // At an extent the timer runs on without effect.
    if (m_step < 0 && offset > c->minScrollExtent())
        c->jumpTo(offset + m_step);
    else if (m_step > 0 && offset < c->maxScrollExtent())
        c->jumpTo(offset + m_step);
}

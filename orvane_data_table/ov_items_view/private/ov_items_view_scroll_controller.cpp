/*
 * Scrolls the view while a pointer rests near its top or bottom edge: each move picks a step from
 * the geometry last recorded, and a repeating timer applies it until the next move or leave.
 */
#include "ov_items_view/private/ov_items_view_scroll_controller.h"

#include "ov_items_view/private/ov_vertical_scroller.h"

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
    // Stopping first means a move out of the edge zones ends the scrolling.
    onLeave();
    if (!viewTopLeft || !verticalController)
        return;
    const double d = windowY - viewTopLeft->y();
    double step = 0;
    // A pointer above the view counts as d = 0, so the upward step never exceeds kEdgeZone.
    if (d < kEdgeZone)
        step = -(kEdgeZone - std::max(d, 0.0));
    else if (d > viewHeight - kEdgeZone)
        step = kEdgeZone - (viewHeight - d);
    else
        return;
    if (!m_timer) {
        m_timer = new QTimer;
        m_timer->setInterval(kPeriodMs);
    }
    // Without this, each move would add another handler and their steps would add up.
    m_timer->disconnect();
    QObject::connect(m_timer, &QTimer::timeout, [this, step] {
        OvVerticalScroller *c = verticalController;
        if (!c)
            return;
        const double offset = c->scrollOffset();
        if (step < 0 && offset > c->minScrollExtent())
            c->jumpTo(offset + step);
        else if (step > 0 && offset < c->maxScrollExtent())
            c->jumpTo(offset + step);
    });
    m_timer->start();
}

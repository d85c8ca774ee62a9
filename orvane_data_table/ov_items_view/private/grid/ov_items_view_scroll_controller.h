#pragma once
// Internal to the items view, not part of the API.
//
// Per-view record of where the content area sits and how high it is, kept up to date after
// every build of the area; jump-to reads viewHeight, auto-scroll while dragging reads both.

#include <QPointF>
#include <QPointer>
#include <QTimer>

#include <optional>

class OvVerticalScroller;

class OvItemsViewScrollController
{
public:
    OvItemsViewScrollController();
    ~OvItemsViewScrollController();

    OvVerticalScroller *verticalController = nullptr;
    std::optional<QPointF> viewTopLeft; // window position of the content area's top-left corner
    double viewHeight = 0; // height of the content area

    void setState(QPointF topLeft, OvVerticalScroller *controller, double height);

    // Auto-scroll while a drag moves over rows: pointer y in window coordinates. Within 70 px
    // of the top (tested first) or the bottom of the content area a 50-ms timer scrolls by the
    // pointer's depth in the zone per tick; elsewhere scrolling stops.
    void onMove(double windowY);
    void onLeave();
    bool isScrolling() const { return m_timer && m_timer->isActive(); }
    // Pixels per tick of the running timer (negative: up); 0 when idle.
    double step() const { return isScrolling() ? m_step : 0; }
    // What one timer tick does: moves the offset by the step unless it is at that end already.
    void tick();

    static constexpr double kEdgeZone = 70;
    static constexpr int kPeriodMs = 50;

private:
    QTimer *m_timer = nullptr;
    double m_step = 0;
};

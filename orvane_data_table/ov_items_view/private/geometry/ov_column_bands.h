#pragma once
// Internal to the items view, not part of the API.
//
// Where the columns sit across the viewport when some are pinned. The content keeps one
// coordinate for all columns (left to right: left-pinned, scrolling, right-pinned) and one
// scroll range (total width - viewport width). A scrolling column shows at content x - h; a
// left-pinned one at content x, so the left group stays at the left edge; a right-pinned one
// at content x - maxH, so the right group stays at the right edge (at the end of the columns
// when they are narrower than the viewport). The scrolling columns are seen only in the band
// between the two groups.
//
//   OvColumnBands bands(core.columns.geometry(), core.columns.pinnedLeftCount(),
//   core.columns.pinnedRightCount(), h, W); int x = bands.viewX(col);                 // viewport left of a
//   column int col = bands.columnAt(pos.x());        // the column under a viewport x QRect band =
//   bands.scrollBand(height);    // where scrolling columns show
//
// A viewport too narrow to hold both groups and a little of the rest pins nothing: every
// column scrolls, as without pins.

#include "ov_items_view/ov_items_view_types.h"
#include "ov_items_view/private/geometry/ov_row_geometry.h"

#include <QRect>

#include <algorithm>
#include <climits>
#include <cmath>

class OvColumnBands
{
public:
    // The narrowest band left for the scrolling columns; below it, pins are set aside.
    static constexpr double kMinScrollBand = 48;

    OvColumnBands() = default;
    OvColumnBands(const OvColumnGeometry &g, int pinnedLeft, int pinnedRight, double h, double W)
    {
        m_count = g.columnCount();
        m_h = h;
        m_total = g.totalWidth();
        m_maxH = std::max(0.0, m_total - W);
        if (m_count == 0 || (pinnedLeft <= 0 && pinnedRight <= 0))
            return;
        pinnedLeft = std::clamp(pinnedLeft, 0, m_count);
        pinnedRight = std::clamp(pinnedRight, 0, m_count - pinnedLeft);
        const double leftWidth = g.left(pinnedLeft);
        const double rightStart = g.left(m_count - pinnedRight);
        if (m_maxH > 0 && leftWidth + (m_total - rightStart) > W - kMinScrollBand)
            return; // no room: everything scrolls
        m_left = pinnedLeft;
        m_right = pinnedRight;
        m_leftWidth = leftWidth;
        m_rightStart = rightStart;
    }

    bool any() const { return m_left + m_right > 0; }
    int leftCount() const { return m_left; }
    int rightCount() const { return m_right; }
    int firstScrolling() const { return m_left; }
    int lastScrolling() const { return m_count - m_right - 1; }
    OvColumnPin sideOf(int col) const
    {
        return col < m_left            ? OvColumnPin::left
            : col >= m_count - m_right ? OvColumnPin::right
                                       : OvColumnPin::none;
    }
    bool isPinned(int col) const { return sideOf(col) != OvColumnPin::none; }
    // What is taken from a column's content x to place it in the viewport.
    double shift(int col) const
    {
        const OvColumnPin side = sideOf(col);
        return side == OvColumnPin::left ? 0 : side == OvColumnPin::right ? m_maxH : m_h;
    }
    // The viewport span the scrolling columns show in, [scrollLeft, scrollRight).
    int scrollLeft() const { return pixel(m_leftWidth); }
    int scrollRight() const { return any() ? pixel(m_rightStart) - pixel(m_maxH) : INT_MAX / 2; }
    QRect scrollBand(int height) const
    {
        return QRect(
            scrollLeft(), 0, std::max(0, std::min(scrollRight(), INT_MAX / 4) - scrollLeft()), height);
    }
    // Content x of the viewport's scroll band edges (what the scrolling columns must cover).
    double scrollContentLeft() const { return m_h + m_leftWidth; }
    double scrollContentRight(double W) const { return any() ? m_h + (m_rightStart - m_maxH) : m_h + W; }
    // The column under viewport x (whole pixels, as painted), or -1.
    int columnAt(const OvColumnGeometry &g, int x) const
    {
        if (any()) {
            if (x < scrollLeft())
                return m_left > 0 ? g.columnAt(x) : -1;
            if (x >= scrollRight())
                return m_right > 0 ? g.columnAt(x + pixel(m_maxH)) : -1;
        }
        return g.columnAt(x + pixel(m_h));
    }
    // The side a viewport x falls on: the left group, the right group, or the scroll band.
    OvColumnPin zoneAt(int x) const
    {
        if (m_left > 0 && x < scrollLeft())
            return OvColumnPin::left;
        if (m_right > 0 && x >= scrollRight())
            return OvColumnPin::right;
        return OvColumnPin::none;
    }

private:
    static int pixel(double x) { return static_cast<int>(std::lround(x)); }

    int m_count = 0;
    int m_left = 0;
    int m_right = 0;
    double m_h = 0;
    double m_maxH = 0;
    double m_total = 0;
    double m_leftWidth = 0;
    double m_rightStart = 0;
};

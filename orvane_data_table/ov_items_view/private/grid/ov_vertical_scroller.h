#pragma once
// Internal to the items view, not part of the API.
//
// The vertical scroll position of an items view's grid, as other parts of the view (jump-to,
// auto-scroll) see it: an offset in content pixels with its extents. jumpTo() does not clamp;
// the grid brings an out-of-range offset back into range on its own afterwards.

class OvVerticalScroller
{
public:
    virtual ~OvVerticalScroller() = default;
    virtual double scrollOffset() const = 0;
    virtual double minScrollExtent() const = 0;
    virtual double maxScrollExtent() const = 0;
    virtual void jumpTo(double offset) = 0;
};

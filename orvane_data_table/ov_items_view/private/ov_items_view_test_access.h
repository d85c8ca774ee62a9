#pragma once
// Internal to the items view, not part of the API.
//
// The one door through which tests and benchmarks look inside a view: its grid, header and
// the relayout counter.

#include "ov_items_view/private/ov_items_grid_view.h"
#include "ov_items_view/ov_items_view_widget.h"
#include "ov_items_view/private/ov_items_view_widget_p.h"
#include "ov_items_view/private/ov_column_header.h"
#include "ov_items_view/private/ov_status_view.h"

class OvItemsViewTestAccess
{
public:
    static OvItemsGridView *grid(const OvItemsViewWidget *view) { return view->d->grid; }
    static OvColumnHeader *header(const OvItemsViewWidget *view) { return view->d->header; }
    static QWidget *contentArea(const OvItemsViewWidget *view) { return view->d->content; }
    // The status side bar the settings asked for; null while they carry none.
    static OvStatusView *statusBar(const OvItemsViewWidget *view) { return view->d->statusBar; }
    static int relayoutCount(const OvItemsViewWidget *view) { return view->d->relayoutCount(); }
    static OvInteractionState interaction(const OvItemsViewWidget *view) { return view->d->interaction(); }
    static OvItemsViewScrollController &autoScroll(OvItemsViewWidget *view) { return view->d->autoScroll; }
};

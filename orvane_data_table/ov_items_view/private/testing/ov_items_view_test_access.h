#pragma once
// Internal to the items view, not part of the API.
//
// The one door through which tests and benchmarks look inside a view: its grid, header and
// the relayout counter.

#include "ov_items_view/private/accessibility/ov_items_view_accessible.h"
#include "ov_items_view/private/cells/ov_cell_text.h"
#include "ov_items_view/private/core/ov_items_view_state.h"
#include "ov_items_view/private/drag/ov_drag_controller.h"
#include "ov_items_view/private/frame/ov_edit_note.h"
#include "ov_items_view/private/frame/ov_items_view_widget_p.h"
#include "ov_items_view/private/grid/ov_items_grid_view.h"
#include "ov_items_view/private/header/ov_column_header.h"
#include "ov_items_view/private/status/ov_status_view.h"

class OvItemsViewTestAccess
{
    static OvItemsViewWidgetPrivate &laidOut(const OvItemsViewWidget *view)
    {
        view->d->executePostedLayout();
        return *view->d;
    }

public:
    // The view's data state with its item type; null until a call or the first show made it.
    template <class T> static OvItemsViewState<T> *state(OvItemsView<T> *view)
    {
        if (!view || !view->d->core)
            return nullptr;
        if (!view->d->typedState)
            view->d->typedState = std::make_shared<OvItemsViewState<T>>(view->rowSource(), *view->d->core);
        return static_cast<OvItemsViewState<T> *>(view->d->typedState.get());
    }
    template <class T> static OvItemsViewState<T> *state(const OvItemsView<T> *view)
    {
        return state(const_cast<OvItemsView<T> *>(view));
    }
    template <class T> static OvItemsViewState<T> *state(OvItemsView<T> &view) { return state(&view); }
    template <class T> static OvItemsViewState<T> *state(const OvItemsView<T> &view) { return state(&view); }
    template <class T> static OvItemsViewState<T> *state(const std::unique_ptr<OvItemsView<T>> &view)
    {
        return state(view.get());
    }
    static OvItemsViewCore *core(const OvItemsViewWidget *view) { return view->d->core.get(); }
    // The view's widgets, as the view shows them now: a pending relayout runs first, as it does
    // for the view's own queries.
    static OvItemsGridView *grid(const OvItemsViewWidget *view) { return laidOut(view).grid; }
    static OvColumnHeader *header(const OvItemsViewWidget *view) { return laidOut(view).header; }
    static QWidget *contentArea(const OvItemsViewWidget *view) { return laidOut(view).content; }
    // The status side bar the settings asked for; null while they carry none.
    static OvStatusView *statusBar(const OvItemsViewWidget *view) { return laidOut(view).statusBar; }
    static int relayoutCount(const OvItemsViewWidget *view) { return view->d->relayoutCount(); }
    // Built = shown at least once: the header and the grid exist from then on.
    static bool isBuilt(const OvItemsViewWidget *view) { return view->d->grid != nullptr; }
    // The note that says why the last edit was refused; null before the first refusal.
    static OvEditNote *editNote(const OvItemsViewWidget *view) { return view->d->editNote; }
    // Forgets every line shaped so far, as in a fresh process.
    static void dropShapedLines() { ovDropShapedLines(); }
    static OvInteractionState interaction(const OvItemsViewWidget *view)
    {
        return view->d->interaction.state();
    }
    static OvItemsViewScrollController &autoScroll(OvItemsViewWidget *view) { return view->d->autoScroll; }
    // Every accessibility event the grids send, as a platform bridge would get it.
    static void setAccessibleEventSpy(std::function<void(QAccessibleEvent *)> spy)
    {
        ovSetAccessibleEventSpy(std::move(spy));
    }
    // The row drag started in this view, while it runs, and its floating feedback.
    static OvDragController *runningDrag(const OvItemsViewWidget *view)
    {
        return view->d->grid ? view->d->grid->runningDrag() : nullptr;
    }
    static OvDragFeedback *dragFeedback(const OvItemsViewWidget *view)
    {
        OvDragController *drag = runningDrag(view);
        return drag ? drag->feedback() : nullptr;
    }
    static OvDropPosition dropPositionFor(double y, double h, bool treeView)
    {
        return ovDropPositionFor(y, h, treeView);
    }
    static QString dragDisplayText(const OvItemsViewTextSettings &texts, OvDropMode mode,
        const OvDragItems &items, std::optional<OvDropPosition> position, const QString &targetText)
    {
        return ovDragDisplayText(texts, mode, items, position, targetText);
    }
};

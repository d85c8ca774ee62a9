#pragma once
// Internal to the items view, not part of the API.
//
// _OvItemsViewController<T>: the application's operations on an items view, forwarded by the
// OvItemsView<T> handle. The widget links `state` and `refresh` when it builds; until then
// every operation does nothing (getColumnLayoutJson answers "", setColumnLayoutFromJson an
// error).
//
//   controller.setFilter([](const Item &i) { return i->city.contains(u'b'); });
//   controller.addSortDefinition(column->_sortDef);      // after setting its direction
//   QString layout = controller.getColumnLayoutJson();
//   if (OvColumnLayoutResult r = controller.setColumnLayoutFromJson(layout); !r)
//       showError(r.error);
//
// Filters, sort definitions and the column layout live in the data state, so they survive
// rebuilds and new handles of the same view.

#include "ov_items_view/ov_column_layout_json.h"
#include "ov_items_view/ov_items_view_state.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <class T> class _OvItemsViewController
{
public:
    OvItemsViewState<T> *state = nullptr; // the data state; null until the view was built
    std::function<void()> refresh; // applies the recorded changes to the view; set by the widget

    bool isBuilt() const { return state != nullptr; }

    // `items` becomes the source (by reference) and the rows are recomputed. No rebuild:
    // follow with refreshFilter() or call it while the page rebuilds anyway.
    void setItemsSource(std::vector<T> &items)
    {
        if (state)
            state->setItemsSource(items);
    }
    // Recomputes the rows from the source (after the application changed items) and rebuilds.
    void refreshFilter()
    {
        if (!state)
            return;
        state->refreshFilter();
        rebuild();
    }
    // Re-evaluates one changed item (its filter membership and, while the rows are sorted,
    // its row) without a pass over the source, and rebuilds. The rows equal those of
    // refreshFilter() followed, while sorted, by refreshSorting().
    void refreshItem(const T &item)
    {
        if (!state)
            return;
        state->refreshItem(item);
        rebuild();
    }
    void addFilter(std::function<bool(const T &)> filter)
    {
        if (!state)
            return;
        state->filterDefs.push_back({std::move(filter)});
        refreshFilter();
    }
    void clearFilter()
    {
        if (!state)
            return;
        state->filterDefs.clear();
        refreshFilter();
    }
    // The given predicate becomes the only filter.
    void setFilter(std::function<bool(const T &)> filter)
    {
        if (!state)
            return;
        state->filterDefs.clear();
        addFilter(std::move(filter));
    }
    // Moves (or appends) the definition to the lowest priority, then sorts.
    void addSortDefinition(const std::shared_ptr<OvItemsViewSortDef<T>> &sortDef)
    {
        if (!state)
            return;
        state->addSortDefinition(sortDef);
        refreshSorting();
    }
    // Sorts by the active definitions (source order when none is active) and rebuilds.
    void refreshSorting()
    {
        if (!state)
            return;
        state->sortItems();
        rebuild();
    }
    void clearSortDefinitions()
    {
        if (!state)
            return;
        state->clearSortDefinitions();
        refreshSorting();
    }

    QString getColumnLayoutJson() const { return state ? ovColumnLayoutJson(*state) : QString(); }
    // Applies a layout text (rules in ov_column_layout_json.h) and rebuilds; a refused text
    // changes nothing and says why.
    OvColumnLayoutResult setColumnLayoutFromJson(const QString &jsonStr)
    {
        if (!state)
            return {QStringLiteral("the view has not been built yet")};
        OvColumnLayoutResult result = ovApplyColumnLayoutJson(*state, jsonStr);
        if (result)
            rebuild();
        return result;
    }

private:
    // Applies the recorded changes now, so the caller sees the result at once.
    void rebuild()
    {
        if (refresh)
            refresh();
    }
};

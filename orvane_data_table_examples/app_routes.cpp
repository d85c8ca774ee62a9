#include "app_routes.h"

#include "home_page.h"
#include "item_views/todo_view.h"

namespace {

template <class Page> QWidget *page()
{
    return new Page;
}

// Stands in for a sample page that is not written yet.
QWidget *toDo()
{
    return new ToDoView;
}

} // namespace

RouteTable appRoutes()
{
    return {.home = page<HomePage>,
        .children = {
            {"todo-view", page<ToDoView>}, {"sample-invitations-view", toDo}, // SampleInvitations
            {"min-sample-items-view", toDo}, // MinSampleItemsView
            {"min-sample-data-table-view", toDo}, // MinSampleDataTableView
            {"min-sample-edit", toDo}, // MinSampleEdit
            {"min-sample-mio-rows", toDo}, // MinSampleMioRows
            {"sample-jump-to", toDo}, // SampleJumpTo
            {"sample-save-view-state", toDo}, // SampleSaveViewState
            {"sample-reorder-rows", toDo}, // SampleReorderRows
            {"sample-selection-modes", toDo}, // SampleSelectionModes
            {"sample-filter", toDo}, // SampleFilter
            {"sample-drag-drop-1", toDo}, // SampleDragDrop1
            {"min-sample-tree", toDo}, // MinSampleTreeView
            {"sample-drag-drop-2-trees", toDo}, // SampleDragDrop2Trees
            {"sample-offer", toDo}, // SampleOffer
            {"sample-explorer", toDo}, // SampleExplorerView
            {"sample-image-lib", toDo}, // SampleImageLib
            {"scroll-test", toDo}, // ScrollTestView
            {"scroll-test2", toDo}, // ScrollTestView2
        }};
}

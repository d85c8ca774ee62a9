/*
 * Pairs each path of the application with a function that creates its page. The table names these
 * functions without calling them, so building it constructs no page.
 */
#include "app_routes.h"

#include "home_page.h"
#include "item_views/demos/sample_database.h"
#include "item_views/demos/sample_drag_drop_1.h"
#include "item_views/demos/sample_drag_drop_2_trees.h"
#include "item_views/demos/sample_explorer_view.h"
#include "item_views/demos/sample_filter.h"
#include "item_views/demos/sample_image_lib.h"
#include "item_views/demos/sample_invitations.h"
#include "item_views/demos/sample_jump_to.h"
#include "item_views/demos/sample_offer.h"
#include "item_views/demos/sample_qt_model.h"
#include "item_views/demos/sample_reorder_rows.h"
#include "item_views/demos/sample_save_view_state.h"
#include "item_views/demos/sample_selection_modes.h"
#include "item_views/get_started/min_sample_data_table_view.h"
#include "item_views/get_started/min_sample_edit.h"
#include "item_views/get_started/min_sample_items_view.h"
#include "item_views/get_started/min_sample_mio_rows.h"
#include "item_views/get_started/min_sample_tree_view.h"
#include "item_views/test-views/scroll_test_view.h"
#include "item_views/todo_view.h"

namespace {

// Gives each page type a function of the same signature, so the table can hold them side by side.
// Page must derive from QWidget and be constructible without arguments.
template <class Page> QWidget *page()
{
    // The widget has no parent yet, so the caller has to take ownership of it.
    return new Page;
}

} // namespace

RouteTable appRoutes()
{
    return {.home = page<HomePage>,
        .children = {
            {"todo-view", page<ToDoView>},
            {"sample-invitations-view", page<SampleInvitations>},
            {"min-sample-items-view", page<MinSampleItemsView>},
            {"min-sample-data-table-view", page<MinSampleDataTableView>},
            {"min-sample-edit", page<MinSampleEdit>},
            {"min-sample-mio-rows", page<MinSampleMioRows>},
            {"sample-jump-to", page<SampleJumpTo>},
            {"sample-save-view-state", page<SampleSaveViewState>},
            {"sample-reorder-rows", page<SampleReorderRows>},
            {"sample-selection-modes", page<SampleSelectionModes>},
            {"sample-filter", page<SampleFilter>},
            {"sample-drag-drop-1", page<SampleDragDrop1>},
            {"min-sample-tree", page<MinSampleTreeView>},
            {"sample-drag-drop-2-trees", page<SampleDragDrop2Trees>},
            {"sample-offer", page<SampleOffer>},
            {"sample-explorer", page<SampleExplorerView>},
            {"sample-image-lib", page<SampleImageLib>},
            {"scroll-test", page<ScrollTestView>},
            {"scroll-test2", page<ScrollTestView2>},
            {"sample-qt-model", page<SampleQtModel>},
            {"sample-database", page<SampleDatabase>},
        }};
}

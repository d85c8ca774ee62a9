// Every argument record of the API, made with one designated initializer: built with -Wextra
// -Werror, a field of any record that lacks a default member initializer fails the build
// (GCC's -Wmissing-field-initializers), as it would in a user's project.
#include "ov_drag_utils/ov_accept_drop_result.h"
#include "ov_items_view/ov_cell_style.h"
#include "ov_items_view/ov_column_layout_json.h"
#include "ov_items_view/ov_csv_export.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/ov_items_view_column_tree_def.h"
#include "ov_items_view/ov_model_items_view.h"
#include "ov_items_view/ov_source_view_settings.h"
#include "ov_overlays/ov_popup.h"
#include "ov_text/ov_body_medium.h"
#include "ov_text/ov_bullet_list.h"
#include "ov_text/ov_formated_text.h"
#include "ov_text/ov_headline_large.h"
#include "ov_text/ov_headline_small.h"
#include "ov_text/ov_title_large.h"
#include "ov_text/ov_title_medium.h"
#include "ov_text/ov_title_small.h"
#ifdef OV_CONSUMER_DATABASE
#include "ov_database/ov_database_row_source.h"
#endif

#include <memory>

namespace {
// Constructs the library's argument records as temporaries and returns how many there were. The
// test is mostly the compilation itself: the number is fixed by the argument list, while a record
// that can no longer be built this way stops the build. The two small item types here exist to
// instantiate the templated records, one for flat tables and one for trees.
struct Row
{
    QString name;
    QString toString() const { return name; }
};
using Item = std::shared_ptr<Row>;
// Derives from the tree item base with itself as argument, as the tree column record is
// instantiated for tree nodes.
struct Node : OvItemsViewTreeItem<Node>
{
    QString name;
    QString toString() const { return name; }
};
using NodePtr = std::shared_ptr<Node>;

// Takes records of unrelated types by const reference, so none is copied. The parameters are
// unnamed because their values are never read.
template <class... Records> int count(const Records &...)
{
    // The pack size is a std::size_t known at compile time; two arguments give 2.
    return int(sizeof...(Records));
}
} // namespace

// Kept outside the unnamed namespace because main.cpp declares it and needs it to have external
// linkage.
int consumerRecordCount()
{
    // Yields 35, or 40 with the five database records. Those bring their own leading comma inside
    // the conditional block, so the list stays valid without them. A new record belongs here with
    // one field named; naming more would hide a missing default in those fields.
    return count(OvItemsViewSelectionSettings{.showSelectColumn = true},
        OvItemsViewTextSettings{.copyText = QStringLiteral("Copy")},
        OvStatusViewItemsDef<Item>{.color = 0xFF00FF00}, OvStatusViewSettings<Item>{.itemsDef = {}},
        OvItemsViewEvents<Item>{.itemsDropped = {}}, OvItemsViewDragDropSettings<Item>{.allowDrag = true},
        OvItemsViewSettings<Item>{.rowHeight = 30}, OvItemsViewColumnDefBase::Args{.id = QStringLiteral("a")},
        OvItemsViewColumnDefArgs<Item>{.id = QStringLiteral("a")},
        OvItemsViewColumnTreeDefArgs<NodePtr>{.id = QStringLiteral("t")},
        OvItemsView<Item>::Args{.settings = nullptr}, OvJumpToArgs{.blink = false},
        OvItemsViewFilterDef<Item>{.filter = {}}, OvAcceptDropResult<Item>{.accepted = false},
        OvItemsViewTheme{.textColor = 0xFF000000}, OvCellStyle{.checkState = Qt::Checked},
        OvColumnLayoutEntry{.columnWidth = 10}, OvCsvExportArgs{.byteOrderMark = true},
        OvSourceViewSettings{.displayHeader = false}, OvItemsViewDragDropFlags{.allowDrop = true},
        OvItemsViewWidget::SourceArgs{.settings = nullptr}, OvModelItemsView::Args{.columns = std::nullopt},
        OvModelRowSource::Args{.sortRole = Qt::EditRole}, OvModelColumnDef::Args{.modelColumn = 1},
        OvDropRequest{.targetSourceRow = 0}, OvPopupArgs{.popupWidth = 10}, OvPopupFitArgs{.popupHeight = 10},
        OvPopupAnchors{.follower = {}}, OvBodyMediumArgs{.paddingBottom = 1}, OvBulletListArgs{.items = {}},
        OvFormatedTextArgs{.text = {}}, OvHeadlineLargeArgs{.paddingTop = 1}, OvTitleLargeArgs{.text = {}},
        OvTitleMediumArgs{.text = {}}, OvTitleSmallArgs{.text = {}}
#ifdef OV_CONSUMER_DATABASE
        ,
        OvDatabaseCondition{.op = OvDatabaseCondition::contains}, OvDatabaseSortKey{.descending = true},
        OvDatabaseConnection{.driver = OvDatabaseDriver::sqlite}, OvDatabaseColumnArgs{.shown = {}},
        OvDatabaseTableArgs{.pageRows = 64}
#endif
    );
}

/*
 * Builds a page that shows a generated tree of items in a table whose first column carries the
 * tree structure. The items lie in one vector and each states its own level, which the tree column
 * reads through a callback. The constructor fills the vector in place, describes the columns and
 * settings, and only then creates the view on their addresses and frames it with listing and help.
 */
#include "item_views/get_started/min_sample_tree_view.h"

#include "item_views/demo-data/demo_item_generator.h"
#include "ov_items_view/ov_default_cells.h"
#include "ov_items_view/ov_items_view_column_tree_def.h"
#include "utils/example_view.h"
#include "utils/sample_help.h"

#include <QVBoxLayout>

MinSampleTreeView::MinSampleTreeView(QWidget *parent)
    : QWidget(parent)
{
    // 4 to 13 items under each parent, three levels, all collapsed.
    DemoItemGenerator().generateTreeItems(m_items, 8);

    // Tree and ordinary column definitions share one list, and all of them must be made for
    // DemoTreeItemPtr, the item type of the view. Only the tree column needs getLevel; the index
    // and date columns know nothing of the hierarchy.
    m_columnDefs = {
        OvItemsViewColumnTreeDef<DemoTreeItemPtr>::create({
            .id = "text",
            .header = tr("Text"),
            .columnWidth = 400,
            .buildDisplay =
                [](const OvBuildContext &context, const DemoTreeItemPtr &item,
                    const OvItemsViewDisplayInfo &info) {
                    // Builds the cell from the same item->text that getDisplayValue returns below.
                    // Change both together, or the cell and the column's plain value will differ.
                    return ovBuildTextCell(context, item->text, Qt::AlignLeft | Qt::AlignVCenter, info);
                },
            .getLevel = [](const DemoTreeItemPtr &item) { return item->level; },
            .getDisplayValue = [](const DemoTreeItemPtr &item) -> OvValue { return item->text; },
        }),
        OvItemsViewColumnDef<DemoTreeItemPtr>::create({
            .id = "index",
            .header = tr("Index"),
            .columnWidth = 50,
            .getDisplayValue = [](const DemoTreeItemPtr &item) -> OvValue { return item->index; },
        }),
        OvItemsViewColumnDef<DemoTreeItemPtr>::create({
            .id = "date",
            .header = tr("Date"),
            .columnWidth = 100,
            .getDisplayValue = [](const DemoTreeItemPtr &item) -> OvValue { return item->date; },
        }),
    };

    // C++ wants designated fields in the order of their declaration, so a new setting has to be
    // inserted at its declared place. A row without a stored height gets 52 pixels.
    m_settings = OvItemsViewSettings<DemoTreeItemPtr>{
        .getRowHeight = [](const DemoTreeItemPtr &item) { return item->rowHeight.value_or(52); },
        .displayHeader = true,
        .selectionSettings = {.selectionMode = OvItemsViewSelectionModes::multiple},
        .dragDropSettings = {.allowReorder = true},
    };
    ;

    // The view works on the page's own vector, given by address, so the vector must stay a member.
    m_view = new OvItemsView<DemoTreeItemPtr>(
        {.itemsSource = &m_items, .columnDefs = &m_columnDefs, .settings = &m_settings});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new ExampleView(tr("Min-Sample TreeView"), MinSampleTreeViewHelp::getCode(),
        MinSampleTreeViewHelp::buildHelp(), m_view, this);
    layout->addWidget(m_frame);
}

QString MinSampleTreeViewHelp::getCode()
{
    // Keep this path in step with the file's location, since the listing is looked up by it.
    return sampleListing("item_views/get_started/min_sample_tree_view.cpp");
}

QWidget *MinSampleTreeViewHelp::buildHelp()
{
    return buildSampleHelp(helpText({
        tr("## Min Sample TreeView"),
        tr("This is a DataTable with the first Column as a TreeViewColumnDefinition"),
        "",
        tr("### Things of interest:"),
        tr("- Expand an collapse items"),
        tr("- Reorder items view Drag and Drop"),
        tr("- Right click a column header to fit columns to their contents or export the shown rows as CSV"),
        tr("- Ctrl+Z undoes an edit, a tick, a row drop, a column move, resize, pin or hide (and Undo / Redo "
           "in "
           "the bar above), Ctrl+Y redoes it"),
        tr("- Hide a column from its header menu; \"Show columns…\" brings it back (one undo step each)"),
        tr("- Pin a column to the left or right edge from its header menu, or drag its caption onto a pinned "
           "group: it stays in sight while the others scroll sideways"),
    }));
}

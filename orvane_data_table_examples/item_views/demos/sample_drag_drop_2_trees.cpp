/*
 * Builds two independent tree tables from generated demo nodes and lets rows be dragged between
 * them. The constructor fills the item lists, columns and settings before it creates the views,
 * because each view works on pointers to those members. When a view accepts a drop, its settings
 * call acceptDrop, which clones each dropped node and has copyChildren walk down the subtree. The
 * view gets the clones as the items to insert, so the nodes in the source tree are not shared with
 * the target.
 */
#include "item_views/demos/sample_drag_drop_2_trees.h"

#include "item_views/demo-data/demo_item_generator.h"
#include "item_views/sample_common.h"
#include "ov_items_view/ov_default_cells.h"
#include "ov_items_view/ov_items_view_column_tree_def.h"
#include "utils/example_view.h"
#include "utils/sample_help.h"

#include <QCoreApplication>
#include <QFrame>
#include <QVBoxLayout>

namespace {

// Each call creates new column objects, so the two views do not share any. A free function has no
// tr(), so the translation context is spelled out and has to stay equal to the name used in the
// translation files.
OvColumnDefs<DemoTreeItemPtr> treeColumns()
{
    return {
        OvItemsViewColumnTreeDef<DemoTreeItemPtr>::create({
            .id = "text",
            .header = QCoreApplication::translate("SampleDragDrop2Trees", "Text"),
            .columnWidth = 400,
            .buildDisplay =
                [](const OvBuildContext &context, const DemoTreeItemPtr &item,
                    const OvItemsViewDisplayInfo &info) {
                    // Text is placed at the left edge and centred vertically, which keeps it
                    // readable in rows of different heights.
                    return ovBuildTextCell(context, item->text, Qt::AlignLeft | Qt::AlignVCenter, info);
                },
            .getLevel = [](const DemoTreeItemPtr &item) { return item->level; },
        }),
        OvItemsViewColumnDef<DemoTreeItemPtr>::create({
            .id = "index",
            .header = QCoreApplication::translate("SampleDragDrop2Trees", "Index"),
            .columnWidth = 50,
            .getDisplayValue = [](const DemoTreeItemPtr &item) -> OvValue { return item->index; },
        }),
        OvItemsViewColumnDef<DemoTreeItemPtr>::create({
            .id = "date",
            .header = QCoreApplication::translate("SampleDragDrop2Trees", "Date"),
            .columnWidth = 100,
            .getDisplayValue = [](const DemoTreeItemPtr &item) -> OvValue { return item->date; },
        }),
    };
}

// Row height is decided per item: a node with rowHeight 80 gets 80, a node without one falls back
// to 52. The settings hold no per-view state, so the same function serves both trees.
OvItemsViewSettings<DemoTreeItemPtr> treeSettings()
{
    return OvItemsViewSettings<DemoTreeItemPtr>{
        .getRowHeight = [](const DemoTreeItemPtr &item) { return item->rowHeight.value_or(52); },
        .displayHeader = true,
        .selectionSettings = {.selectionMode = OvItemsViewSelectionModes::multiple},
        .dragDropSettings = {.allowReorder = true,
            .allowDrag = true,
            .allowDrop = true,
            .onAcceptDrop =
                [](OvDragState &, const std::vector<DemoTreeItemPtr> &droppedItems,
                    const std::optional<DemoTreeItemPtr> &) {
                    // The drag state and the target row are ignored; the result carries only the
                    // nodes to insert. acceptDrop is static, so this callback needs no pointer to
                    // the page.
                    return SampleDragDrop2Trees::acceptDrop(droppedItems);
                }},
    };
}

// A new node with the item's own fields: no parent, no children, collapsed.
DemoTreeItemPtr copyOf(const DemoTreeItemPtr &item)
{
    // The level is taken over unchanged from the source node, while children and parent are left
    // for the caller to fill. Fields added to DemoItem have to be added here too, or copies lose
    // them.
    return std::make_shared<DemoTreeItem>(DemoItem{.pos = item->pos,
                                              .index = item->index,
                                              .text = item->text,
                                              .date = item->date,
                                              .rowHeight = item->rowHeight},
        item->level);
}

// Only the width is fixed, so the line can stretch to the full height of the row it is placed in.
// It has no parent until a layout takes it.
QWidget *divider(int width)
{
    auto *line = new QFrame;
    line->setFixedWidth(width);
    line->setStyleSheet(QStringLiteral("background: grey;"));
    return line;
}

} // namespace

SampleDragDrop2Trees::SampleDragDrop2Trees(QWidget *parent)
    : QWidget(parent)
{
    // Two separate runs fill the two lists, so the trees do not share nodes at the start.
    DemoItemGenerator().generateTreeItems(m_items1, 4);
    DemoItemGenerator().generateTreeItems(m_items2, 4);
    m_columnDefs1 = treeColumns();
    m_columnDefs2 = treeColumns();
    m_settings1 = treeSettings();
    m_settings2 = treeSettings();

    // The view receives the addresses of the members, not values built for the call, so list,
    // columns and settings must be ready by now and stay in place while the view uses them.
    m_view1 = new OvItemsView<DemoTreeItemPtr>({.itemsSource = &m_items1,
        .columnDefs = &m_columnDefs1,
        .settings = &m_settings1,
        .debugName = "tree1"});
    m_view2 = new OvItemsView<DemoTreeItemPtr>({.itemsSource = &m_items2,
        .columnDefs = &m_columnDefs2,
        .settings = &m_settings2,
        .debugName = "tree2"});

    QWidget *row = sideBySide(m_view1, m_view2, divider(5));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The frame is the only child of the layout; the title, listing and help text go into it
    // together with the row of trees.
    m_frame = new ExampleView(tr("Min-Sample TreeView"), SampleDragDrop2TreesHelp::getCode(),
        SampleDragDrop2TreesHelp::buildHelp(), row, this);
    layout->addWidget(m_frame);
}

// Returns one root copy per dropped item, in the order of droppedItems; an empty list gives an
// empty result. For a dropped A with children B and C, the result has the single entry A', and B'
// and C' are reachable only through its children.
OvAcceptDropResult<DemoTreeItemPtr> SampleDragDrop2Trees::acceptDrop(
    const std::vector<DemoTreeItemPtr> &droppedItems)
{
    std::vector<DemoTreeItemPtr> itemsToInsert;
    for (const DemoTreeItemPtr &item : droppedItems) {
        DemoTreeItemPtr copy = copyOf(item);
        // The list holds a pointer to the copy, so children added afterwards by copyChildren show
        // up in this entry as well.
        itemsToInsert.push_back(copy);
        copyChildren(copy, item->children);
    }
    return OvAcceptDropResult<DemoTreeItemPtr>{.itemsToInsert = std::move(itemsToInsert)};
}

// Appends a copy of each child to item and recurses into the source child's own children, which
// keeps the sibling order. The recursion ends at nodes with an empty children list, and its depth
// equals the depth of the subtree.
void SampleDragDrop2Trees::copyChildren(
    const DemoTreeItemPtr &item, const std::vector<DemoTreeItemPtr> &children)
{
    for (const DemoTreeItemPtr &child : children) {
        DemoTreeItemPtr copy = copyOf(child);
        item->children.push_back(copy);
        // copyOf leaves the parent unset, so the link upwards is made here. It must name the
        // copied parent, since linking to the source node would tie the two trees together.
        copy->parent = item;
        copyChildren(copy, child->children);
    }
}

QString SampleDragDrop2TreesHelp::getCode()
{
    // The path names this source file and has to follow when the file is moved or renamed.
    return sampleListing("item_views/demos/sample_drag_drop_2_trees.cpp");
}

QWidget *SampleDragDrop2TreesHelp::buildHelp()
{
    return buildSampleHelp(helpText({
        tr("## Min Sample TreeView"),
        tr("This is a DataTable with the first Column as a TreeViewColumnDefinition"),
        "",
        tr("### Things of interest:"),
        tr("- Expand an collapse items"),
        tr("- Reorder items view Drag and Drop"),
    }));
}

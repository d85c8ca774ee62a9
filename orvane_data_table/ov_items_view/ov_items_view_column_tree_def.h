#pragma once
// A tree column: its cells are indented by the item's level and carry an expand/collapse
// chevron for items with children.
//
//   using Node = std::shared_ptr<DemoTreeItem>;
//   columns.push_back(OvItemsViewColumnTreeDef<Node>::create({
//       .id = "tree", .header = "Tree", .columnWidth = 300,
//       .buildDisplay = [](const OvBuildContext &c, const Node &n, const OvItemsViewDisplayInfo &i) {
//           return ovBuildTextCell(c, n->text, Qt::AlignLeft | Qt::AlignVCenter, i); },
//       .getLevel = [](const Node &n) { return n->level; }}));
//
// Items implement the tree interface (ov_items_view_tree_item.h). A tap on the chevron flips
// the node's `expanded` and splices the rows of its descendants in or out (the view's
// setExpanded does the same from code); the sort order is not re-applied (sorted rows return
// to source order).

#include "ov_items_view/ov_items_view_column_def.h"
#include "ov_items_view/ov_items_view_tree_item.h"

// The named arguments of OvItemsViewColumnTreeDef<T>::create().
template <class T> struct OvItemsViewColumnTreeDefArgs
{
    QString id{}; // required
    QString header{}; // required
    std::optional<double> columnWidth{}; // none: 100 and autoWidth
    OvBuildValueFn<T> buildDisplay{}; // required: the content right of the chevron
    std::function<int(const T &)> getLevel{}; // required: depth used for the indentation
    OvValueFn<T>
        getDisplayValue{}; // the cell's text for copies and screen readers; none: the item's text form
};

// A tree column (ov_items_view_column_tree_def.h). It is a string column without editing or sorting; its cell
// is the indent, the chevron (or its room) and buildDisplay's content.
template <class T> class OvItemsViewColumnTreeDef : public OvItemsViewColumnDef<T>
{
public:
    using Args = OvItemsViewColumnTreeDefArgs<T>; // the constructor's named arguments

    // A tree column from its arguments; an empty getLevel puts every item at level 0.
    explicit OvItemsViewColumnTreeDef(Args args)
        : OvItemsViewColumnDef<T>({.id = std::move(args.id),
            .header = std::move(args.header),
            .columnWidth = args.columnWidth,
            .getDisplayValue = std::move(args.getDisplayValue),
            .buildDisplay = std::move(args.buildDisplay)})
        , getLevel(std::move(args.getLevel))
    {
    }

    // A new tree column held by shared_ptr, for OvColumnDefs.
    static std::shared_ptr<OvItemsViewColumnTreeDef> create(Args args)
    {
        return std::make_shared<OvItemsViewColumnTreeDef>(std::move(args));
    }

    // Always true: the view draws this column's cells as tree cells.
    bool isTreeColumn() const override { return true; }
    // getLevel(item), or 0 without getLevel.
    int treeLevel(const T &item) const override { return getLevel ? getLevel(item) : 0; }

    // The item's depth (0 for top-level items; below 0 counts as 0): the cell is indented
    // 10 + 30 * level logical pixels.
    std::function<int(const T &)> getLevel;
};

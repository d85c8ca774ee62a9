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
// the node's `expanded`, splices the rows of its descendants in or out and rebuilds the view;
// the sort order is not re-applied (sorted rows return to source order).

#include "ov_items_view/ov_items_view_column_def.h"
#include "ov_items_view/ov_items_view_tree_item.h"

template <class T> struct OvItemsViewColumnTreeDefArgs
{
    QString id; // required
    QString header; // required
    std::optional<double> columnWidth; // none: 100 and autoWidth
    OvBuildValueFn<T> buildDisplay; // required: the content right of the chevron
    std::function<int(const T &)> getLevel; // required: depth used for the indentation
    OvValueFn<T> getDisplayValue; // the cell's text for copies and screen readers; none: the item's text form
};

template <class T> class OvItemsViewColumnTreeDef : public OvItemsViewColumnDef<T>
{
public:
    using Args = OvItemsViewColumnTreeDefArgs<T>;

    explicit OvItemsViewColumnTreeDef(Args args)
        : OvItemsViewColumnDef<T>({.id = std::move(args.id),
            .header = std::move(args.header),
            .columnWidth = args.columnWidth,
            .getDisplayValue = std::move(args.getDisplayValue),
            .buildDisplay = std::move(args.buildDisplay)})
        , getLevel(std::move(args.getLevel))
    {
        this->_buildValue = [inner = this->_buildValue, level = getLevel](const OvBuildContext &context,
                                const T &item, const OvItemsViewDisplayInfo &info) {
            QWidget *content = inner(context, item, info);
            const int depth = level ? level(item) : 0;
            bool hasChildren = false;
            bool expanded = false;
            std::function<void()> toggle;
            if constexpr (OvTreeItemLike<T>) {
                hasChildren = OvTreeAccess<T>::hasChildren(item);
                expanded = OvTreeAccess<T>::isExpanded(item);
                toggle = [item, state = info.itemsViewState] { toggleExpanded(item, state); };
            }
            return ovBuildTreeCell(context, depth, hasChildren, expanded, std::move(toggle), content, info);
        };
    }

    static std::shared_ptr<OvItemsViewColumnTreeDef> create(Args args)
    {
        return std::make_shared<OvItemsViewColumnTreeDef>(std::move(args));
    }

    // The chevron's action: flip `expanded`, then, given the data state, splice the rows of
    // the node's descendants in or out (the same rows a full refreshFilter gives) and rebuild
    // the view.
    static void toggleExpanded(const T &item, OvItemsViewStateBase *state) requires OvTreeItemLike<T>
    {
        const OvChanges before = state ? state->pendingChanges() : 0u;
        if (auto *typed = dynamic_cast<OvItemsViewState<T> *>(state)) {
            typed->toggleExpanded(item); // splices the node's rows in or out
        } else {
            OvTreeAccess<T>::toggleExpanded(item);
            if (state)
                state->refreshFilter();
        }
        // The chevron turns even when no row came or went.
        if (state && state->pendingChanges() == before)
            state->markChanged(OvChange::values);
    }

    bool isTreeColumn() const override { return true; }
    int treeLevel(const T &item) const override { return getLevel ? getLevel(item) : 0; }

    std::function<int(const T &)> getLevel;
};

#pragma once
// Demo rows of the sample pages: flat DemoItem records and DemoTreeItem nodes of a tree.
//
//   auto item = std::make_shared<DemoItem>(DemoItem{.pos = "pos 1", .index = 1,
//       .text = "A short Text to show for item 1", .date = "2024 1 1", .rowHeight = 35});
//   item->toString();   // "Item 1"
//
// Views show them through shared handles (std::shared_ptr<DemoItem>), so edits made by a
// view reach the application's objects and items are told apart by identity.

#include "ov_items_view/ov_items_view_tree_item.h"

#include <QString>

#include <optional>

struct DemoItem
{
    QString pos; // "pos N" for flat items, "Item i" (sibling number) in trees
    int index = 0; // running number; the edit sample writes it
    QString text; // one or more lines separated by "\r\n"
    QString date; // a date as text ("2024 1 1")
    std::optional<double> rowHeight; // height of the item's row in pixels

    QString toString() const;
};

// A node of a demo tree; `parent` is a weak back-link, `children` own the child nodes.
struct DemoTreeItem : DemoItem, OvItemsViewTreeItem<DemoTreeItem>
{
    DemoTreeItem(DemoItem item, int level)
        : DemoItem(std::move(item))
    {
        this->level = level;
    }
};

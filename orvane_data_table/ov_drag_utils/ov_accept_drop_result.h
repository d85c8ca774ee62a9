#pragma once
// The answer of an application's onAcceptDrop callback (drag-drop settings of a view).
//
//   settings.dragDropSettings.onAcceptDrop = [](OvDragState &, const std::vector<Item> &dropped,
//                                               const std::optional<Item> &target) {
//       OvAcceptDropResult<Item> r;
//       r.itemsToInsert = deepCopies(dropped);   // insert copies instead of the dragged items
//       return r;
//   };

#include "ov_data_table_export.h"
#include "ov_drag_utils/ov_drop_types.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

class OvDragState;

// The dragged items without their type: a list of some item type T, with the text form of
// each item. OvDragItemList<T> is the one implementation.
class OvDragItems
{
public:
    virtual ~OvDragItems() = default;
    // How many items are dragged.
    virtual std::size_t size() const = 0;
    // The text form of item `index` for the drag feedback; empty for an index out of range.
    virtual QString itemText(std::size_t index) const = 0;
    // size() == 0.
    bool empty() const { return size() == 0; }
};

// `textOf` gives an item's text form for the drag feedback (the items view passes ovItemText);
// without one every text is empty.
template <class T> class OvDragItemList final : public OvDragItems
{
public:
    // A plain function, so the list stays cheap to copy and holds no state of the view.
    using TextOf = QString (*)(const T &);
    // Takes the items (copies of the application's values, e.g. shared pointers).
    explicit OvDragItemList(std::vector<T> items_, TextOf textOf = nullptr)
        : items(std::move(items_))
        , m_textOf(textOf)
    {
    }
    // items.size().
    std::size_t size() const override { return items.size(); }
    // textOf(items[index]); empty without textOf or for an index out of range.
    QString itemText(std::size_t index) const override
    {
        return m_textOf && index < items.size() ? m_textOf(items[index]) : QString();
    }

    const std::vector<T> items; // the dragged items, in the order they were shown

private:
    TextOf m_textOf;
};

// The lists a drop edits, without their item type, for the compiled drop procedure. Items are
// ids: 0 .. listSize() - 1 are the list's items in order; ids above are items the procedure
// reached otherwise (dragged items, a node's parent or children) and are added as it asks.
// Two ids may stand for equal items; same() decides. The items view implements it over its
// std::vector of items; ids passed in are always valid ones.
class OV_DATA_TABLE_EXPORT OvDropItems
{
public:
    virtual ~OvDropItems();
    // The number of items in the list; ids 0 .. listSize() - 1 are its items in order.
    virtual int listSize() const = 0;
    virtual std::size_t hash(int id) const = 0; // equal items, equal hashes
    // Whether the items behind two ids are equal (operator== of the item type).
    virtual bool same(int a, int b) const = 0;
    // ---- tree items: nodes with a parent, a level and children ----------------------------------
    // Whether the item is a tree node; false for every item of a flat list.
    virtual bool isNode(int id) const = 0;
    virtual int parentOf(int id) = 0; // -1: a top-level node
    // The node's number of children; 0 for a leaf or a flat item.
    virtual int childCount(int id) const = 0;
    // The id of child `index` (0 .. childCount() - 1) of node `id`, added as a new id.
    virtual int childAt(int id, int index) = 0;
    virtual bool storesChildren(int id) const = 0; // false: children() hands out a fresh list
    // The node's depth, 0 at the top; 0 for a flat item.
    virtual int level(int id) const = 0;
    // Sets the node's depth (a moved subtree takes its new place's levels); nothing for a flat item.
    virtual void setLevel(int id, int level) = 0;
    virtual void setParent(int id, int parent) = 0; // -1: none
    // Edits of a node's own children list (nothing when it stores none); `at` -1 appends.
    virtual void insertChild(int node, int at, int item) = 0;
    virtual void eraseChild(int node, int item) = 0; // the first equal one
    virtual int indexOfChild(int node, int item) const = 0; // -1: not there
    // The list becomes these items, in this order.
    virtual void setList(const std::vector<int> &ids) = 0;

    // The drop procedure over these lists, compiled once (rules in the items view README).
    // The drop rules for the dragged ids on a target id (none: the free area).
    bool dropAllowed(const std::vector<int> &dragged, std::optional<int> target, bool treeView);
    // Applies a drop of `inserted` (the dragged ids or their replacements); false when refused.
    bool insertDropped(const std::vector<int> &dragged, const std::vector<int> &inserted,
        std::optional<int> target, bool treeView, OvDropMode mode, std::optional<OvDropPosition> position);
    // After a move to another view: the dropped items (with their subtrees in a tree) leave.
    void removeMoved(const std::vector<int> &dropped, bool treeView);
};

// What onAcceptDrop answers for a drop that comes from another view (a drop within one view
// does not ask). The default answer inserts the dragged items themselves.
template <class T> struct OvAcceptDropResult
{
    // When set, these items are inserted at the drop position instead of the dragged ones.
    std::optional<std::vector<T>> itemsToInsert{};
    // Carried for the application's own use; the items view does not read them.
    bool accepted = true;
    // Carried for the application's own use, as accepted; the items view does not read it.
    bool refreshSource = true;
};

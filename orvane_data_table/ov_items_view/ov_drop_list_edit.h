#pragma once
// What drops did to an items list, kept so that they can be taken back and made again (the undo
// of a row drop). An OvItemsView<T> records one while its drag code asks it to; applications do
// not make these themselves.
//
//   OvVectorListEdit<Item> edit;
//   OvVectorDropItems<Item> lists(items, &edit);          // the drop procedure reports to it
//   lists.insertDropped(dragged, dragged, target, false, OvDropMode::move, OvDropPosition::above);
//   edit.finish();                                        // the tree links as the drop left them
//   if (edit.matches(items, false)) edit.apply(items, false);   // the list as before
//   if (edit.matches(items, true)) edit.apply(items, true);     // and as after again
//
// Each time the procedure sets the list, one diff is kept: the items taken out with their index
// in the list before, and the items put in with their index in the list after; everything else
// kept its relative order. So an edit holds the moved items, not the list, and applying it is one
// pass over the list. Tree nodes the drop touched (parent, level, expanded, own children list)
// are kept as they were before the first touch and as they were at finish().
//
// A fingerprint of the list (its size and an order-sensitive hash of the item keys) is taken
// before and after: matches() says whether the list is as the edit found it (`after` true: to
// make it again) or left it (false: to take it back). Applying to a list that does not match
// would build a list that never existed; callers check first.

#include "ov_items_view/ov_items_view_tree_item.h"
#include "ov_items_view/ov_row_source.h"

#include <cstdint>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// The edits of one view's list by one drop, without their item type.
class OvListEdit
{
public:
    virtual ~OvListEdit() = default;
    // Nothing was recorded: the drop changed no list and no node, and needs no undo step.
    virtual bool empty() const = 0;
};

namespace ov_detail {
template <class T> OvRowKey itemKey(const T &item); // ov_items_view.h

// Order-sensitive: the same keys in another order give another value.
inline std::uint64_t mixKey(std::uint64_t h, OvRowKey key)
{
    h ^= key + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDull;
}

// The tree links of one node, as a drop may change them; empty for items that are no tree
// nodes.
template <class T, bool Tree = OvTreeItemLike<T>> struct NodeLinks
{
    static constexpr bool kTree = false; // T is no tree item: there is nothing to keep
};
// The links of a tree node: parent, level, expanded and, for a node that keeps its own list,
// its children.
template <class T> struct NodeLinks<T, true>
{
    static constexpr bool kTree = true; // T is a tree item: touched nodes are kept
    using Node = typename OvTreeAccess<T>::Node; // the node type an item refers to
    using Parent = std::remove_cvref_t<decltype(std::declval<Node &>().parent)>; // the node's parent field
    using Level = std::remove_cvref_t<decltype(std::declval<Node &>().level)>; // the node's level field
    // The node's own children list.
    using Children = std::remove_cvref_t<decltype(*storedChildren(std::declval<Node &>()))>;

    Parent parent{}; // the node's parent
    Level level{}; // the node's depth
    bool expanded = false; // the node's children were shown
    std::optional<Children> children; // only for nodes that keep their own list

    // The links of node `n` as they are now.
    static NodeLinks of(const Node &n)
    {
        NodeLinks links{n.parent, n.level, bool(n.expanded), std::nullopt};
        if (auto *list = storedChildren(const_cast<Node &>(n)))
            links.children = *list;
        return links;
    }
    // Writes these links back into node `n`.
    void restore(Node &n) const
    {
        n.parent = parent;
        n.level = level;
        n.expanded = expanded;
        if (auto *list = storedChildren(n); list && children)
            *list = *children;
    }
};
} // namespace ov_detail

// What drops did to one std::vector<T> and the tree nodes in it: ov_drop_list_edit.h tells how.
template <class T> class OvVectorListEdit final : public OvListEdit
{
    using Links = ov_detail::NodeLinks<T>;

public:
    // No list was set and no node touched.
    bool empty() const override { return m_diffs.empty() && m_nodes.empty(); }

    // ---- recording (OvVectorDropItems) ---------------------------------------------------------
    // `list` becomes the items `itemOf(id)` for `ids`: ids below list.size() are its own items,
    // the others items from elsewhere. The list's own items whose ids rise through `ids` are the
    // ones kept; any other id counts as an item taken out and one put in.
    template <class ItemOf>
    void recordList(const std::vector<T> &list, const std::vector<int> &ids, ItemOf &&itemOf)
    {
        const std::size_t n = list.size();
        if (m_diffs.empty())
            m_before = fingerprint(list);
        Diff diff;
        diff.sizeBefore = n;
        diff.sizeAfter = ids.size();
        std::vector<char> kept(n, 0);
        long long last = -1;
        std::uint64_t after = 0;
        for (std::size_t j = 0; j < ids.size(); ++j) {
            const int id = ids[j];
            const T &item = itemOf(id);
            after = ov_detail::mixKey(after, ov_detail::itemKey(item));
            if (id >= 0 && std::size_t(id) < n && id > last) {
                kept[std::size_t(id)] = 1;
                last = id;
            } else {
                diff.inserted.emplace_back(j, item);
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (!kept[i])
                diff.removed.emplace_back(i, list[i]);
        }
        m_after = ov_detail::mixKey(after, ids.size());
        m_diffs.push_back(std::move(diff));
    }
    // Before a drop changes a node's links: the first call for a node keeps them as they are.
    void touchNode(const T &item)
    {
        if constexpr (Links::kTree) {
            auto *n = OvTreeAccess<T>::node(item);
            if (n && m_nodeIndex.emplace(n, m_nodes.size()).second)
                m_nodes.push_back({item, Links::of(*n), {}});
        }
    }
    // The drop is complete: the touched nodes' links as it left them.
    void finish()
    {
        if constexpr (Links::kTree) {
            for (NodeRecord &r : m_nodes)
                r.after = Links::of(*OvTreeAccess<T>::node(r.node));
        }
    }

    // ---- taking back and making again ----------------------------------------------------------
    // Whether `list` is as the edit found it (`after`: it can be made again) or as it left it
    // (not `after`: it can be taken back). One pass over the list.
    bool matches(const std::vector<T> &list, bool after) const
    {
        return !m_diffs.empty() && fingerprint(list) == (after ? m_before : m_after);
    }
    // The list and the touched nodes as after (or before) the drop; the list must match.
    void apply(std::vector<T> &list, bool after) const
    {
        if (after) {
            for (const Diff &d : m_diffs)
                d.apply(list, true);
        } else {
            for (auto it = m_diffs.rbegin(); it != m_diffs.rend(); ++it)
                it->apply(list, false);
        }
        if constexpr (Links::kTree) {
            for (const NodeRecord &r : m_nodes)
                (after ? r.after : r.before).restore(*OvTreeAccess<T>::node(r.node));
        }
    }

private:
    struct Diff
    {
        std::size_t sizeBefore = 0;
        std::size_t sizeAfter = 0;
        std::vector<std::pair<std::size_t, T>> removed; // index in the list before, ascending
        std::vector<std::pair<std::size_t, T>> inserted; // index in the list after, ascending

        // One pass: the kept items move over, the others come from the diff.
        void apply(std::vector<T> &list, bool forward) const
        {
            const auto &out = forward ? removed : inserted; // leave the list
            const auto &in = forward ? inserted : removed; // come into it
            std::vector<T> next;
            next.reserve(forward ? sizeAfter : sizeBefore);
            const std::size_t size = forward ? sizeAfter : sizeBefore;
            std::size_t read = 0;
            auto skip = out.begin();
            auto put = in.begin();
            for (std::size_t j = 0; j < size; ++j) {
                if (put != in.end() && put->first == j) {
                    next.push_back(put->second);
                    ++put;
                    continue;
                }
                while (skip != out.end() && skip->first == read) {
                    ++skip;
                    ++read;
                }
                next.push_back(std::move(list[read++]));
            }
            list = std::move(next);
        }
    };
    struct NodeRecord
    {
        T node; // holds a shared node alive while the step may bring it back
        Links before;
        Links after;
    };

    static std::uint64_t fingerprint(const std::vector<T> &list)
    {
        std::uint64_t h = 0;
        for (const T &item : list)
            h = ov_detail::mixKey(h, ov_detail::itemKey(item));
        return ov_detail::mixKey(h, list.size());
    }

    std::vector<Diff> m_diffs;
    std::uint64_t m_before = 0;
    std::uint64_t m_after = 0;
    std::vector<NodeRecord> m_nodes;
    std::unordered_map<const void *, std::size_t> m_nodeIndex;
};

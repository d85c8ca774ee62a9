#pragma once
// The tree interface: what an item needs so that an items view can show it as a tree node.
//
//   struct Folder : OvItemsViewTreeItem<Folder> { QString name; };
//   auto root = std::make_shared<Folder>();
//   auto child = std::make_shared<Folder>();
//   child->level = 1;
//   child->parent = root;                      // weak back-link: no cycle, never dangling
//   root->children.push_back(child);
//   std::vector<std::shared_ptr<Folder>> items{root, child};   // pre-order, handed to the view
//
// The view's item type is the handle (std::shared_ptr<Folder> or Folder *). Any node type with
// the four members works, with or without this base: `level` (integer), `parent` (a
// std::weak_ptr, std::shared_ptr or raw pointer to the parent node, empty for top-level
// nodes), `children` (a list) and `expanded` (bool). OvTreeItemLike<T> detects them.
// `children` may also be a member function that hands out a fresh list (a node that shows only
// part of what it holds, e.g. the sub-folders of a folder but not its files); the view then
// reads the list but has no list of the node's to edit (`OvTreeAccess<T>::storesChildren`).
// (No <concepts> here: Qt's moc reads this header through the application's Q_OBJECT classes
// and fails on <concepts> when that comes before any other header.)

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

// A base that gives a node type the four tree members (see above); `Node` is the deriving
// type, held by std::shared_ptr.
template <class Node> struct OvItemsViewTreeItem
{
    int level = 0; // 0 for top-level nodes
    std::weak_ptr<Node> parent{}; // empty for top-level nodes
    std::vector<std::shared_ptr<Node>> children{}; // in display order
    bool expanded = false; // the children are shown
};

namespace ov_detail {

// The node type behind a handle type; empty (no Node) for a type that is no tree handle.
template <class T> struct TreeHandle
{
};
// A std::shared_ptr handle.
template <class N> struct TreeHandle<std::shared_ptr<N>>
{
    using Node = N; // the node type
    // The node, or null.
    static N *get(const std::shared_ptr<N> &p) { return p.get(); }
};
// A raw pointer handle.
template <class N> struct TreeHandle<N *>
{
    using Node = N; // the node type
    // The node, or null.
    static N *get(N *p) { return p; }
};

// The parent node a weak link names; null for a top-level node or a parent already gone.
template <class P> auto *parentNode(const std::weak_ptr<P> &p)
{
    // Single-threaded use: the parent is owned elsewhere (its own parent or the items list),
    // so the raw pointer stays valid after the temporary lock.
    return p.lock().get();
}
// The parent node a shared link names; null for a top-level node.
template <class P> auto *parentNode(const std::shared_ptr<P> &p)
{
    return p.get();
}
// The parent node a raw link names; null for a top-level node.
template <class P> P *parentNode(P *p)
{
    return p;
}

// The handle of the parent a node's link names (empty for a top-level node).
template <class P> std::shared_ptr<P> parentHandle(const std::weak_ptr<P> &p)
{
    return p.lock();
}
// The handle of the parent a shared link names (empty for a top-level node).
template <class P> std::shared_ptr<P> parentHandle(const std::shared_ptr<P> &p)
{
    return p;
}
// The parent a raw link names, itself the handle (null for a top-level node).
template <class P> P *parentHandle(P *p)
{
    return p;
}

// The node's children: its own list, or the fresh list its `children()` hands out.
template <class N> decltype(auto) childrenOf(N &n)
{
    if constexpr (requires { n.children(); })
        return n.children();
    else
        return (n.children);
}

// The node's own list of children to edit, or null when `children()` hands out a fresh list.
template <class N> auto *storedChildren(N &n)
{
    if constexpr (requires { n.children(); })
        return static_cast<std::remove_cvref_t<decltype(n.children())> *>(nullptr);
    else
        return &n.children;
}

} // namespace ov_detail

// clang-format off
template <class T>
concept OvTreeItemLike = requires { typename ov_detail::TreeHandle<T>::Node; }
    && requires(typename ov_detail::TreeHandle<T>::Node &n) {
           requires std::is_convertible_v<decltype(n.level), int>;
           requires std::is_convertible_v<decltype(n.expanded), bool>;
           ov_detail::childrenOf(n).empty();
           ov_detail::parentNode(n.parent);
       };
// clang-format on

// Access to the tree members of a handle; every function accepts a null handle.
template <OvTreeItemLike T> struct OvTreeAccess
{
    // The node type behind the handle type T.
    using Node = typename ov_detail::TreeHandle<T>::Node;

    // False for nodes whose `children()` hands out a fresh list: editing it changes nothing.
    static constexpr bool storesChildren = !requires(Node & n) { n.children(); };

    // The node the handle points to; null for a null handle.
    static Node *node(const T &item) { return ov_detail::TreeHandle<T>::get(item); }
    // The node's `level` as stored (the view does not check it against the parents); 0 for null.
    static int level(const T &item)
    {
        const Node *n = node(item);
        return n ? int(n->level) : 0;
    }
    // Whether the node's children list is not empty; false for null.
    static bool hasChildren(const T &item)
    {
        const Node *n = node(item);
        return n && !ov_detail::childrenOf(*n).empty();
    }
    // The size of the node's children list (a fresh list is made to count it); 0 for null.
    static int childCount(const T &item)
    {
        const Node *n = node(item);
        return n ? int(ov_detail::childrenOf(*n).size()) : 0;
    }
    // The node's `expanded` flag; false for null.
    static bool isExpanded(const T &item)
    {
        const Node *n = node(item);
        return n && n->expanded;
    }
    // Flips the node's `expanded` flag; nothing for null. No view hears of it: for a node a
    // view shows, call the view's setExpanded(), which updates its rows.
    static void toggleExpanded(const T &item)
    {
        if (Node *n = node(item))
            n->expanded = !n->expanded;
    }
    // The last node of `n`'s subtree in pre-order: the last child's last child, and so on; `n`
    // itself when it has no children. Null when a child handle is empty or the walk passes
    // `maxDepth` levels (a cycle).
    static const Node *lastDescendant(const Node *n, std::size_t maxDepth = 1u << 20)
    {
        for (std::size_t depth = 0; n; ++depth) {
            auto &&children = ov_detail::childrenOf(*n); // may be a fresh list
            if (children.empty())
                return n;
            if (depth == maxDepth)
                return nullptr;
            n = std::to_address(children.back());
        }
        return nullptr;
    }
    // Whether `ancestor` is on the chain of parents of `n` (bounded like the walk below).
    static bool isBelow(const Node *n, const Node *ancestor, std::size_t maxDepth = 1u << 20)
    {
        if (!n || !ancestor)
            return false;
        for (auto *p = ov_detail::parentNode(n->parent); p; p = ov_detail::parentNode(p->parent)) {
            if (p == ancestor)
                return true;
            if (maxDepth-- == 0)
                return false;
        }
        return false;
    }
    // True when every ancestor up to the root is expanded (the node's own flag does not
    // matter). The walk stops after `maxDepth` steps, so a parent cycle cannot hang it.
    static bool allParentsAreExpanded(const T &item, std::size_t maxDepth = 1u << 20)
    {
        const Node *n = node(item);
        if (!n)
            return true;
        for (auto *p = ov_detail::parentNode(n->parent); p; p = ov_detail::parentNode(p->parent)) {
            if (!p->expanded)
                return false;
            if (maxDepth-- == 0)
                return false;
        }
        return true;
    }
};

#pragma once
// Internal to the items view, not part of the API.
//
// Applying a drop to an items source: the drop rules, taking moved items (and their subtrees)
// out, inserting the dropped items above, below or inside the target, and taking moved items
// out of the view they came from.
//
// The results are those of the plain step-by-step procedure (ovInsertDroppedItemsStepwise
// below): every lookup finds the first equal element, several items follow one another from
// the target on, a copy within one view finds the original of the previous item first. The
// stepwise form costs O(n) per item; the form used finds all positions in one pass over the
// source and builds the new list in a second, so moving k rows of n costs O(n + k):
//   - removals: every "remove the first element equal to x" request is counted per value;
//     one pass drops the first `count` occurrences of each value;
//   - insertions: while every value is inserted at most once, "the first element equal to x"
//     is either x's first place in the list left after the removals or its inserted copy, and
//     the copy comes first exactly when it sits in a gap at or before that place. The new
//     items are kept in per-gap lists and merged with the list at the end.
// When a value would be inserted twice (repeated items, a subtree that holds the target),
// the stepwise form runs instead.

#include "ov_items_view/ov_item_hash.h"
#include "ov_items_view/ov_items_view_tree_item.h"
#include "ov_items_view/ov_items_view_types.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ov_drop {

// ---- tree access ---------------------------------------------------------------------------------

template <class P> auto parentHandle(const std::weak_ptr<P> &p)
{
    return p.lock();
}
template <class P> auto parentHandle(const std::shared_ptr<P> &p)
{
    return p;
}
template <class P> P *parentHandle(P *p)
{
    return p;
}

// Deeper than this is a cycle in the links, not a tree.
inline constexpr std::size_t kMaxDepth = 1u << 16;

template <class T> bool isTreeItem(const T &item)
{
    if constexpr (OvTreeItemLike<T>)
        return OvTreeAccess<T>::node(item) != nullptr;
    else
        return false;
}

template <class T> T parentOf(const T &item) requires OvTreeItemLike<T>
{
    auto *n = OvTreeAccess<T>::node(item);
    return n ? T(parentHandle(n->parent)) : T();
}

// The last child, its last child, ... down to an item without children; the item itself
// when it has none.
template <class T> T lastDescendant(T item) requires OvTreeItemLike<T>
{
    for (std::size_t depth = 0; depth < kMaxDepth; ++depth) {
        auto *n = OvTreeAccess<T>::node(item);
        if (!n || ov_detail::childrenOf(*n).empty())
            return item;
        item = T(ov_detail::childrenOf(*n).back());
    }
    return item;
}

// The item's ancestors include `candidate` (the same object).
template <class T> bool isParentOf(const T &candidate, const T &item)
{
    if constexpr (OvTreeItemLike<T>) {
        T p = parentOf(item);
        for (std::size_t depth = 0; depth < kMaxDepth && OvTreeAccess<T>::node(p); ++depth) {
            if (OvTreeAccess<T>::node(p) == OvTreeAccess<T>::node(candidate))
                return true;
            p = parentOf(p);
        }
    }
    return false;
}

// Calls f(descendant) for every descendant, in pre-order, following the children lists.
template <class T, class F> void forEachDescendant(const T &item, F &&f) requires OvTreeItemLike<T>
{
    auto *root = OvTreeAccess<T>::node(item);
    if (!root)
        return;
    using Node = typename OvTreeAccess<T>::Node;
    struct Frame
    {
        Node *node;
        std::size_t next;
    };
    std::vector<Frame> stack{{root, 0}};
    while (!stack.empty()) {
        Frame &top = stack.back();
        if (top.next >= ov_detail::childrenOf(*top.node).size()) {
            stack.pop_back();
            continue;
        }
        const T child = T(ov_detail::childrenOf(*top.node)[top.next++]);
        f(child);
        if (auto *c = OvTreeAccess<T>::node(child);
            c && !ov_detail::childrenOf(*c).empty() && stack.size() < kMaxDepth)
            stack.push_back({c, 0});
    }
}

template <class T, class List> bool eraseFirst(List &list, const T &item)
{
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

// ---- the drop rules --------------------------------------------------------------------------------

// Whether `dragItems` may be dropped on `target` (none: the free area) of a view over `source`.
template <class T>
bool dropAllowed(
    const std::vector<T> *dragItems, const std::optional<T> &target, bool treeView, bool sourceEmpty)
{
    if (!dragItems || dragItems->empty())
        return false;
    if (target && std::find(dragItems->begin(), dragItems->end(), *target) != dragItems->end())
        return false;
    if (!treeView)
        return true;
    if (!target)
        return sourceEmpty; // a tree takes drops on its free area only while it is empty
    if constexpr (OvTreeItemLike<T>) {
        const T targetParent = parentOf(*target);
        if (isTreeItem(*target) && OvTreeAccess<T>::node(targetParent)) {
            for (const T &q : *dragItems) {
                if (!isTreeItem(q))
                    continue;
                if (OvTreeAccess<T>::node(q) == OvTreeAccess<T>::node(targetParent)
                    || isParentOf(q, targetParent))
                    return false;
            }
        }
        // A copy within one tree leaves an item in its old parent's children as well, so the
        // children lists can reach nodes whose parent links say otherwise. Appending a dragged
        // item to the children of a node below it would close a cycle that every later walk
        // follows forever: refused as well (for a consistent tree this adds nothing).
        const auto *tn = OvTreeAccess<T>::node(*target);
        const auto *pn = OvTreeAccess<T>::node(targetParent);
        for (const T &q : *dragItems) {
            bool below = false;
            forEachDescendant(q, [&](const T &d) {
                const auto *dn = OvTreeAccess<T>::node(d);
                below = below || dn == tn || (pn && dn == pn);
            });
            if (below)
                return false;
        }
    }
    return true;
}

// ---- one-pass lookups ------------------------------------------------------------------------------

// Values of interest with a cheap first test: a 64 Ki-bit filter in the cache answers "not
// one of them" for almost every element of a long list before the hash table is asked.
template <class T> class ValueTable
{
public:
    struct Entry
    {
        std::size_t removals = 0; // first occurrences still to drop
        std::size_t firstAt = SIZE_MAX; // first index in the list left after the removals
        bool watched = false; // its first index is wanted
    };

    Entry &operator[](const T &item)
    {
        const std::uint64_t h = spread(item);
        m_bits[h >> 6 & (kWords - 1)] |= std::uint64_t(1) << (h & 63);
        return m_entries[item];
    }
    Entry *find(const T &item)
    {
        const std::uint64_t h = spread(item);
        if (!(m_bits[h >> 6 & (kWords - 1)] >> (h & 63) & 1))
            return nullptr;
        auto it = m_entries.find(item);
        return it == m_entries.end() ? nullptr : &it->second;
    }
    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }

private:
    static constexpr std::size_t kWords = 1024;
    static std::uint64_t spread(const T &item)
    {
        return (std::uint64_t(OvItemHash<T>{}(item)) * 0x9E3779B97F4A7C15ull) >> 48;
    }
    std::vector<std::uint64_t> m_bits = std::vector<std::uint64_t>(kWords, 0);
    std::unordered_map<T, Entry, OvItemHash<T>> m_entries;
};

// Drops the requested first occurrences and notes the first index of watched values, in one
// pass that moves the kept elements down.
template <class T> void compact(std::vector<T> &list, ValueTable<T> &table)
{
    if (table.empty())
        return;
    std::size_t w = 0;
    const std::size_t n = list.size();
    for (std::size_t r = 0; r < n; ++r) {
        if (auto *e = table.find(list[r])) {
            if (e->removals > 0) {
                --e->removals;
                continue;
            }
            if (e->watched && e->firstAt == SIZE_MAX)
                e->firstAt = w;
        }
        if (w != r)
            list[w] = std::move(list[r]);
        ++w;
    }
    list.erase(list.begin() + std::ptrdiff_t(w), list.end());
}

// Counts the removals a move asks for: each dragged item, and in a tree view its subtree;
// detaches each dragged tree item from its parent's children (in order: a later item's
// subtree is walked after the earlier detachments).
template <class T>
void countMoveRemovals(ValueTable<T> &table, const std::vector<T> &dragItems, bool treeView)
{
    for (const T &q : dragItems) {
        ++table[q].removals;
        if constexpr (OvTreeItemLike<T>) {
            if (treeView && isTreeItem(q)) {
                const T parent = parentOf(q);
                if (auto *pn = OvTreeAccess<T>::node(parent))
                    if (auto *children = ov_detail::storedChildren(*pn))
                        eraseFirst(*children, q);
                forEachDescendant(q, [&](const T &d) { ++table[d].removals; });
            }
        }
    }
}

// ---- the plain procedure ---------------------------------------------------------------------------

template <class T> std::ptrdiff_t indexOf(const std::vector<T> &list, const T &item)
{
    auto it = std::find(list.begin(), list.end(), item);
    return it == list.end() ? -1 : it - list.begin();
}

// Inserts the descendants of `item` after index a, pre-order, fixing their levels; returns the
// index of the last one inserted.
template <class T> std::ptrdiff_t addChildren(std::vector<T> &list, const T &item, std::ptrdiff_t a)
{
    if constexpr (OvTreeItemLike<T>) {
        forEachDescendant(item, [&](const T &c) {
            ++a;
            list.insert(list.begin() + a, c);
            auto *cn = OvTreeAccess<T>::node(c);
            const T parent = parentOf(c);
            cn->level = OvTreeAccess<T>::node(parent) ? OvTreeAccess<T>::level(parent) + 1 : 0;
        });
    }
    return a;
}

// Step 4 of a drop, one item at a time: O(n) per item.
template <class T>
void insertStepwise(std::vector<T> &list, const std::vector<T> &items, std::optional<T> p,
    std::optional<OvDropPosition> position, bool treeView)
{
    const bool inside = position == OvDropPosition::inside;
    const bool above = position == OvDropPosition::above;
    std::size_t n = 0;
    for (const T &q : items) {
        ++n;
        const std::ptrdiff_t ip = p ? indexOf(list, *p) : -1;
        if constexpr (OvTreeItemLike<T>) {
            if (treeView && isTreeItem(q) && (!p || isTreeItem(*p))) {
                auto *qn = OvTreeAccess<T>::node(q);
                if (ip < 0) {
                    // No (findable) target in a tree: a new top-level subtree at the end.
                    list.push_back(q);
                    qn->parent = {};
                    qn->level = 0;
                    addChildren(list, q, std::ptrdiff_t(list.size()) - 1);
                    p = q;
                    continue;
                }
                auto *pn = OvTreeAccess<T>::node(*p);
                auto afterSubtree = [&] {
                    const std::ptrdiff_t la = indexOf(list, lastDescendant(*p));
                    return (la < 0 ? ip : la) + 1;
                };
                if (inside) {
                    const std::ptrdiff_t a = afterSubtree();
                    qn->parent = *p;
                    list.insert(list.begin() + a, q);
                    if (auto *children = ov_detail::storedChildren(*pn))
                        children->push_back(q);
                    qn->level = pn->level + 1;
                    addChildren(list, q, a);
                    continue;
                }
                const std::ptrdiff_t a = (!above || n > 1) ? afterSubtree() : ip;
                const T parent = parentOf(*p);
                list.insert(list.begin() + a, q);
                if (auto *parentNode = OvTreeAccess<T>::node(parent)) {
                    qn->parent = parent;
                    if (auto *stored = ov_detail::storedChildren(*parentNode)) {
                        auto &siblings = *stored;
                        auto at = std::find(siblings.begin(), siblings.end(), *p);
                        if (at == siblings.end())
                            siblings.push_back(q);
                        else
                            siblings.insert((n == 1 && above) ? at : at + 1, q);
                    }
                    qn->level = pn->level;
                } else {
                    qn->parent = {};
                    qn->level = 0;
                }
                addChildren(list, q, a);
                p = q;
                continue;
            }
        }
        std::ptrdiff_t a;
        if (ip < 0)
            a = std::ptrdiff_t(list.size());
        else
            a = ip + ((!above || n > 1) ? 1 : 0);
        list.insert(list.begin() + a, q);
        p = q;
    }
}

// ---- the one-pass form of the insertions -----------------------------------------------------------

// The list left after the removals with new items in the gaps: gap g holds the items that go
// just before element g (gap size(): after the last). A place is an element of the list or an
// inserted item; every value is inserted at most once.
template <class T> class GapList
{
public:
    struct Place
    {
        bool inserted = false;
        std::size_t index = 0; // element of the list, or node
    };

    GapList(std::vector<T> &list, ValueTable<T> &table)
        : m_list(list)
        , m_table(table)
    {
    }

    // The first element equal to `item`: its inserted copy when that comes first.
    std::optional<Place> find(const T &item)
    {
        const auto *e = m_table.find(item);
        const std::size_t j = e ? e->firstAt : SIZE_MAX;
        auto it = m_inserted.find(item);
        if (it != m_inserted.end() && (j == SIZE_MAX || m_nodes[it->second].gap <= j))
            return Place{true, it->second};
        if (j != SIZE_MAX)
            return Place{false, j};
        return std::nullopt;
    }
    Place insertBefore(const Place &at, const T &item)
    {
        if (!at.inserted)
            return link(item, at.index, gapOf(at.index).tail, kNil);
        return link(item, m_nodes[at.index].gap, m_nodes[at.index].prev, at.index);
    }
    Place insertAfter(const Place &at, const T &item)
    {
        if (!at.inserted)
            return link(item, at.index + 1, kNil, gapOf(at.index + 1).head);
        return link(item, m_nodes[at.index].gap, at.index, m_nodes[at.index].next);
    }
    Place append(const T &item) { return link(item, m_list.size(), gapOf(m_list.size()).tail, kNil); }
    bool wasInserted(const T &item) const { return m_inserted.count(item) != 0; }

    // The list with the inserted items in their gaps.
    void merge()
    {
        if (m_nodes.empty())
            return;
        std::vector<std::size_t> gaps;
        gaps.reserve(m_gaps.size());
        for (const auto &[g, ends] : m_gaps)
            gaps.push_back(g);
        std::sort(gaps.begin(), gaps.end());
        std::vector<T> out;
        out.reserve(m_list.size() + m_nodes.size());
        std::size_t from = 0;
        for (std::size_t g : gaps) {
            std::move(m_list.begin() + std::ptrdiff_t(from), m_list.begin() + std::ptrdiff_t(g),
                std::back_inserter(out));
            from = g;
            for (std::size_t x = m_gaps[g].head; x != kNil; x = m_nodes[x].next)
                out.push_back(m_nodes[x].item);
        }
        std::move(m_list.begin() + std::ptrdiff_t(from), m_list.end(), std::back_inserter(out));
        m_list = std::move(out);
    }

private:
    static constexpr std::size_t kNil = SIZE_MAX;
    struct Node
    {
        T item;
        std::size_t gap;
        std::size_t prev;
        std::size_t next;
    };
    struct Ends
    {
        std::size_t head = kNil;
        std::size_t tail = kNil;
    };
    Ends &gapOf(std::size_t g) { return m_gaps[g]; }
    Place link(const T &item, std::size_t gap, std::size_t prev, std::size_t next)
    {
        const std::size_t x = m_nodes.size();
        m_nodes.push_back(Node{item, gap, prev, next});
        Ends &ends = gapOf(gap);
        if (prev == kNil)
            ends.head = x;
        else
            m_nodes[prev].next = x;
        if (next == kNil)
            ends.tail = x;
        else
            m_nodes[next].prev = x;
        m_inserted.emplace(item, x);
        return Place{true, x};
    }

    std::vector<T> &m_list;
    ValueTable<T> &m_table;
    std::vector<Node> m_nodes;
    std::unordered_map<std::size_t, Ends> m_gaps;
    std::unordered_map<T, std::size_t, OvItemHash<T>> m_inserted;
};

// The items (and in a tree their subtrees) each appear once, and no subtree holds the target
// or the parent whose children change: then every value is inserted at most once and the
// subtrees do not change while they are inserted.
template <class T>
bool insertsOnce(
    const std::vector<T> &items, const std::optional<T> &target, bool treeView, std::vector<T> *watch)
{
    std::unordered_set<T, OvItemHash<T>> seen;
    seen.reserve(items.size());
    auto add = [&](const T &x) {
        watch->push_back(x);
        return seen.insert(x).second;
    };
    for (const T &q : items) {
        if (!add(q))
            return false;
        if constexpr (OvTreeItemLike<T>) {
            if (treeView && isTreeItem(q)) {
                bool ok = true;
                forEachDescendant(q, [&](const T &d) { ok = add(d) && ok; });
                if (!ok)
                    return false;
            }
        }
    }
    if constexpr (OvTreeItemLike<T>) {
        if (treeView && target) {
            if (seen.count(*target))
                return false;
            const T parent = parentOf(*target);
            if (OvTreeAccess<T>::node(parent) && seen.count(parent))
                return false;
        }
    }
    return true;
}

// Step 4 of a drop through the gap lists (exact while insertsOnce holds).
template <class T>
void insertThroughGaps(GapList<T> &gaps, const std::vector<T> &items, std::optional<T> p,
    std::optional<OvDropPosition> position, bool treeView)
{
    using Place = typename GapList<T>::Place;
    const bool inside = position == OvDropPosition::inside;
    const bool above = position == OvDropPosition::above;
    std::size_t n = 0;
    for (const T &q : items) {
        ++n;
        const std::optional<Place> ip = p ? gaps.find(*p) : std::nullopt;
        if constexpr (OvTreeItemLike<T>) {
            if (treeView && isTreeItem(q) && (!p || isTreeItem(*p))) {
                auto *qn = OvTreeAccess<T>::node(q);
                auto addSubtree = [&](Place at) {
                    forEachDescendant(q, [&](const T &c) {
                        at = gaps.insertAfter(at, c);
                        const T parent = parentOf(c);
                        OvTreeAccess<T>::node(c)->level
                            = OvTreeAccess<T>::node(parent) ? OvTreeAccess<T>::level(parent) + 1 : 0;
                    });
                };
                if (!ip) {
                    const Place at = gaps.append(q);
                    qn->parent = {};
                    qn->level = 0;
                    addSubtree(at);
                    p = q;
                    continue;
                }
                auto *pn = OvTreeAccess<T>::node(*p);
                auto insertAfterSubtree = [&] {
                    const std::optional<Place> last = gaps.find(lastDescendant(*p));
                    return gaps.insertAfter(last ? *last : *ip, q);
                };
                if (inside) {
                    const Place at = insertAfterSubtree();
                    qn->parent = *p;
                    if (auto *children = ov_detail::storedChildren(*pn))
                        children->push_back(q);
                    qn->level = pn->level + 1;
                    addSubtree(at);
                    continue;
                }
                const Place at = (!above || n > 1) ? insertAfterSubtree() : gaps.insertBefore(*ip, q);
                const T parent = parentOf(*p);
                if (auto *parentNode = OvTreeAccess<T>::node(parent)) {
                    qn->parent = parent;
                    if (auto *stored = ov_detail::storedChildren(*parentNode)) {
                        auto &siblings = *stored;
                        auto it = std::find(siblings.begin(), siblings.end(), *p);
                        if (it == siblings.end())
                            siblings.push_back(q);
                        else
                            siblings.insert((n == 1 && above) ? it : it + 1, q);
                    }
                    qn->level = pn->level;
                } else {
                    qn->parent = {};
                    qn->level = 0;
                }
                addSubtree(at);
                p = q;
                continue;
            }
        }
        if (!ip)
            gaps.append(q);
        else if (!above || n > 1)
            gaps.insertAfter(*ip, q);
        else
            gaps.insertBefore(*ip, q);
        p = q;
    }
}

// ---- a whole drop on one items source ---------------------------------------------------------------

struct DropArgs
{
    bool treeView = false;
    OvDropMode mode = OvDropMode::move;
    std::optional<OvDropPosition> position;
};

// The drop rules, the removals of a move and the insertions; false (and nothing changed) when
// the rules refuse. A target that is no longer in the list counts as a drop on the free area.
template <class T>
bool insertDroppedItems(std::vector<T> &list, const std::vector<T> *dragItems,
    const std::vector<T> *itemsToInsert, std::optional<T> target, const DropArgs &args)
{
    if (target && std::find(list.begin(), list.end(), *target) == list.end())
        target.reset();
    if (!dropAllowed(dragItems, target, args.treeView, list.empty()))
        return false;
    const std::vector<T> &items = itemsToInsert ? *itemsToInsert : *dragItems;
    ValueTable<T> table;
    if (args.mode == OvDropMode::move)
        countMoveRemovals(table, *dragItems, args.treeView);
    // What the insertions will look up: the target, the end of its subtree, and the items.
    std::vector<T> watch;
    const bool once = insertsOnce(items, target, args.treeView, &watch);
    if (target) {
        watch.push_back(*target);
        if constexpr (OvTreeItemLike<T>) {
            if (args.treeView)
                watch.push_back(lastDescendant(*target));
        }
    }
    if (once) {
        for (const T &w : watch)
            table[w].watched = true;
    }
    compact(list, table);
    if (!once) {
        insertStepwise(list, items, target, args.position, args.treeView);
        return true;
    }
    GapList<T> gaps(list, table);
    insertThroughGaps(gaps, items, target, args.position, args.treeView);
    gaps.merge();
    return true;
}

// The source side of a move to another view: each dropped item's first occurrence goes, in a
// tree view with its whole subtree.
template <class T> void removeMovedItems(std::vector<T> &list, const std::vector<T> &dropped, bool treeView)
{
    ValueTable<T> table;
    for (const T &q : dropped) {
        ++table[q].removals;
        if constexpr (OvTreeItemLike<T>) {
            if (treeView && isTreeItem(q))
                forEachDescendant(q, [&](const T &d) { ++table[d].removals; });
        }
    }
    compact(list, table);
}

} // namespace ov_drop

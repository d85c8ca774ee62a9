#include "ov_items_view/private/drag/ov_drop_apply.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace ov_drop {
namespace {

// Deeper than this is a cycle in the links, not a tree.
constexpr std::size_t kMaxDepth = 1u << 16;
constexpr std::size_t kNone = SIZE_MAX;

// Hash and equality of ids by the items they stand for.
struct ById
{
    OvDropItems *items;
    std::size_t operator()(int id) const { return items->hash(id); }
    bool operator()(int a, int b) const { return items->same(a, b); }
};
using IdSet = std::unordered_set<int, ById, ById>;
template <class V> using IdMap = std::unordered_map<int, V, ById, ById>;

// The last child, its last child, ... down to an item without children; the item itself when
// it has none.
int lastDescendant(OvDropItems &items, int item)
{
    for (std::size_t depth = 0; depth < kMaxDepth; ++depth) {
        if (!items.isNode(item) || items.childCount(item) == 0)
            return item;
        item = items.childAt(item, items.childCount(item) - 1);
    }
    return item;
}

// Calls f(descendant) for every descendant, in pre-order, following the children lists.
template <class F> void forEachDescendant(OvDropItems &items, int item, F &&f)
{
    if (!items.isNode(item))
        return;
    struct Frame
    {
        int node;
        int next;
    };
    std::vector<Frame> stack{{item, 0}};
    while (!stack.empty()) {
        Frame &top = stack.back();
        if (top.next >= items.childCount(top.node)) {
            stack.pop_back();
            continue;
        }
        const int child = items.childAt(top.node, top.next++);
        f(child);
        if (items.isNode(child) && items.childCount(child) > 0 && stack.size() < kMaxDepth)
            stack.push_back({child, 0});
    }
}

bool contains(OvDropItems &items, const std::vector<int> &list, int item)
{
    return std::any_of(list.begin(), list.end(), [&](int x) { return items.same(x, item); });
}

std::ptrdiff_t indexOf(OvDropItems &items, const std::vector<int> &list, int item)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (items.same(list[i], item))
            return std::ptrdiff_t(i);
    }
    return -1;
}

// ---- one-pass lookups ------------------------------------------------------------------------------

// Values of interest with a cheap first test: a 64 Ki-bit filter in the cache answers "not one
// of them" for almost every element of a long list before the hash table is asked.
class ValueTable
{
public:
    struct Entry
    {
        std::size_t removals = 0; // first occurrences still to drop
        std::size_t firstAt = kNone; // first index in the list left after the removals
        bool watched = false; // its first index is wanted
    };

    explicit ValueTable(OvDropItems &items)
        : m_items(items)
        , m_entries(16, ById{&items}, ById{&items})
    {
    }
    Entry &operator[](int item)
    {
        const std::uint64_t h = spread(item);
        m_bits[h >> 6 & (kWords - 1)] |= std::uint64_t(1) << (h & 63);
        return m_entries[item];
    }
    Entry *find(int item)
    {
        const std::uint64_t h = spread(item);
        if (!(m_bits[h >> 6 & (kWords - 1)] >> (h & 63) & 1))
            return nullptr;
        auto it = m_entries.find(item);
        return it == m_entries.end() ? nullptr : &it->second;
    }
    bool empty() const { return m_entries.empty(); }

private:
    static constexpr std::size_t kWords = 1024;
    std::uint64_t spread(int item) const
    {
        return (std::uint64_t(m_items.hash(item)) * 0x9E3779B97F4A7C15ull) >> 48;
    }
    OvDropItems &m_items;
    std::vector<std::uint64_t> m_bits = std::vector<std::uint64_t>(kWords, 0);
    IdMap<Entry> m_entries;
};

// Drops the requested first occurrences and notes the first index of watched values, in one
// pass that moves the kept elements down.
void compact(std::vector<int> &list, ValueTable &table)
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
            if (e->watched && e->firstAt == kNone)
                e->firstAt = w;
        }
        list[w++] = list[r];
    }
    list.resize(w);
}

// Counts the removals a move asks for: each dragged item, and in a tree view its subtree;
// detaches each dragged tree item from its parent's children (in order: a later item's
// subtree is walked after the earlier detachments).
void countMoveRemovals(OvDropItems &items, ValueTable &table, const std::vector<int> &dragged, bool treeView)
{
    for (int q : dragged) {
        ++table[q].removals;
        if (treeView && items.isNode(q)) {
            const int parent = items.parentOf(q);
            if (parent >= 0)
                items.eraseChild(parent, q);
            forEachDescendant(items, q, [&](int d) { ++table[d].removals; });
        }
    }
}

// The level a node gets under its parent (top level without one).
void levelUnderParent(OvDropItems &items, int c)
{
    const int parent = items.parentOf(c);
    items.setLevel(c, parent >= 0 ? items.level(parent) + 1 : 0);
}

// Puts `q` beside `p` in the children of p's parent: before it for the first item of a drop
// above, else after it (appended when p is not found there).
void placeBesideInParent(OvDropItems &items, int q, int p, bool beforeTarget)
{
    const int parent = items.parentOf(p);
    if (parent < 0) {
        items.setParent(q, -1);
        items.setLevel(q, 0);
        return;
    }
    items.setParent(q, parent);
    if (items.storesChildren(parent)) {
        const int at = items.indexOfChild(parent, p);
        items.insertChild(parent, at < 0 ? -1 : (beforeTarget ? at : at + 1), q);
    }
    items.setLevel(q, items.level(p));
}

// ---- the plain procedure -----------------------------------------------------------------------------

// Inserts the descendants of `item` after index a, pre-order, fixing their levels; returns the
// index of the last one inserted.
std::ptrdiff_t addChildren(OvDropItems &items, std::vector<int> &list, int item, std::ptrdiff_t a)
{
    forEachDescendant(items, item, [&](int c) {
        ++a;
        list.insert(list.begin() + a, c);
        levelUnderParent(items, c);
    });
    return a;
}

// Step 4 of a drop, one item at a time: O(n) per item.
void insertStepwise(OvDropItems &items, std::vector<int> &list, const std::vector<int> &inserted,
    std::optional<int> p, std::optional<OvDropPosition> position, bool treeView)
{
    const bool inside = position == OvDropPosition::inside;
    const bool above = position == OvDropPosition::above;
    std::size_t n = 0;
    for (int q : inserted) {
        ++n;
        const std::ptrdiff_t ip = p ? indexOf(items, list, *p) : -1;
        if (treeView && items.isNode(q) && (!p || items.isNode(*p))) {
            if (ip < 0) {
                // No (findable) target in a tree: a new top-level subtree at the end.
                list.push_back(q);
                items.setParent(q, -1);
                items.setLevel(q, 0);
                addChildren(items, list, q, std::ptrdiff_t(list.size()) - 1);
                p = q;
                continue;
            }
            auto afterSubtree = [&] {
                const std::ptrdiff_t la = indexOf(items, list, lastDescendant(items, *p));
                return (la < 0 ? ip : la) + 1;
            };
            if (inside) {
                const std::ptrdiff_t a = afterSubtree();
                items.setParent(q, *p);
                list.insert(list.begin() + a, q);
                items.insertChild(*p, -1, q);
                items.setLevel(q, items.level(*p) + 1);
                addChildren(items, list, q, a);
                continue;
            }
            const std::ptrdiff_t a = (!above || n > 1) ? afterSubtree() : ip;
            list.insert(list.begin() + a, q);
            placeBesideInParent(items, q, *p, n == 1 && above);
            addChildren(items, list, q, a);
            p = q;
            continue;
        }
        const std::ptrdiff_t a = ip < 0 ? std::ptrdiff_t(list.size()) : ip + ((!above || n > 1) ? 1 : 0);
        list.insert(list.begin() + a, q);
        p = q;
    }
}

// ---- the one-pass form of the insertions -----------------------------------------------------------

// The list left after the removals with new items in the gaps: gap g holds the items that go
// just before element g (gap size(): after the last). A place is an element of the list or an
// inserted item; every value is inserted at most once.
class GapList
{
public:
    struct Place
    {
        bool inserted = false;
        std::size_t index = 0; // element of the list, or node
    };

    GapList(OvDropItems &items, std::vector<int> &list, ValueTable &table)
        : m_list(list)
        , m_table(table)
        , m_inserted(16, ById{&items}, ById{&items})
    {
    }

    // The first element equal to `item`: its inserted copy when that comes first.
    std::optional<Place> find(int item)
    {
        const auto *e = m_table.find(item);
        const std::size_t j = e ? e->firstAt : kNone;
        auto it = m_inserted.find(item);
        if (it != m_inserted.end() && (j == kNone || m_nodes[it->second].gap <= j))
            return Place{true, it->second};
        if (j != kNone)
            return Place{false, j};
        return std::nullopt;
    }
    Place insertBefore(const Place &at, int item)
    {
        if (!at.inserted)
            return link(item, at.index, gapOf(at.index).tail, kNone);
        return link(item, m_nodes[at.index].gap, m_nodes[at.index].prev, at.index);
    }
    Place insertAfter(const Place &at, int item)
    {
        if (!at.inserted)
            return link(item, at.index + 1, kNone, gapOf(at.index + 1).head);
        return link(item, m_nodes[at.index].gap, at.index, m_nodes[at.index].next);
    }
    Place append(int item) { return link(item, m_list.size(), gapOf(m_list.size()).tail, kNone); }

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
        std::vector<int> out;
        out.reserve(m_list.size() + m_nodes.size());
        std::size_t from = 0;
        for (std::size_t g : gaps) {
            out.insert(out.end(), m_list.begin() + std::ptrdiff_t(from), m_list.begin() + std::ptrdiff_t(g));
            from = g;
            for (std::size_t x = m_gaps[g].head; x != kNone; x = m_nodes[x].next)
                out.push_back(m_nodes[x].item);
        }
        out.insert(out.end(), m_list.begin() + std::ptrdiff_t(from), m_list.end());
        m_list = std::move(out);
    }

private:
    struct Node
    {
        int item;
        std::size_t gap;
        std::size_t prev;
        std::size_t next;
    };
    struct Ends
    {
        std::size_t head = kNone;
        std::size_t tail = kNone;
    };
    Ends &gapOf(std::size_t g) { return m_gaps[g]; }
    Place link(int item, std::size_t gap, std::size_t prev, std::size_t next)
    {
        const std::size_t x = m_nodes.size();
        m_nodes.push_back(Node{item, gap, prev, next});
        Ends &ends = gapOf(gap);
        if (prev == kNone)
            ends.head = x;
        else
            m_nodes[prev].next = x;
        if (next == kNone)
            ends.tail = x;
        else
            m_nodes[next].prev = x;
        m_inserted.emplace(item, x);
        return Place{true, x};
    }

    std::vector<int> &m_list;
    ValueTable &m_table;
    std::vector<Node> m_nodes;
    std::unordered_map<std::size_t, Ends> m_gaps;
    IdMap<std::size_t> m_inserted;
};

// The items (and in a tree their subtrees) each appear once, and no subtree holds the target or
// the parent whose children change: then every value is inserted at most once and the subtrees
// do not change while they are inserted.
bool insertsOnce(OvDropItems &items, const std::vector<int> &inserted, const std::optional<int> &target,
    bool treeView, std::vector<int> *watch)
{
    IdSet seen(16, ById{&items}, ById{&items});
    seen.reserve(inserted.size());
    auto add = [&](int x) {
        watch->push_back(x);
        return seen.insert(x).second;
    };
    for (int q : inserted) {
        if (!add(q))
            return false;
        if (treeView && items.isNode(q)) {
            bool ok = true;
            forEachDescendant(items, q, [&](int d) { ok = add(d) && ok; });
            if (!ok)
                return false;
        }
    }
    if (treeView && target) {
        if (seen.count(*target))
            return false;
        const int parent = items.parentOf(*target);
        if (parent >= 0 && seen.count(parent))
            return false;
    }
    return true;
}

// Step 4 of a drop through the gap lists (exact while insertsOnce holds).
void insertThroughGaps(OvDropItems &items, GapList &gaps, const std::vector<int> &inserted,
    std::optional<int> p, std::optional<OvDropPosition> position, bool treeView)
{
    using Place = GapList::Place;
    const bool inside = position == OvDropPosition::inside;
    const bool above = position == OvDropPosition::above;
    std::size_t n = 0;
    for (int q : inserted) {
        ++n;
        const std::optional<Place> ip = p ? gaps.find(*p) : std::nullopt;
        if (treeView && items.isNode(q) && (!p || items.isNode(*p))) {
            auto addSubtree = [&](Place at) {
                forEachDescendant(items, q, [&](int c) {
                    at = gaps.insertAfter(at, c);
                    levelUnderParent(items, c);
                });
            };
            if (!ip) {
                const Place at = gaps.append(q);
                items.setParent(q, -1);
                items.setLevel(q, 0);
                addSubtree(at);
                p = q;
                continue;
            }
            auto insertAfterSubtree = [&] {
                const std::optional<Place> last = gaps.find(lastDescendant(items, *p));
                return gaps.insertAfter(last ? *last : *ip, q);
            };
            if (inside) {
                const Place at = insertAfterSubtree();
                items.setParent(q, *p);
                items.insertChild(*p, -1, q);
                items.setLevel(q, items.level(*p) + 1);
                addSubtree(at);
                continue;
            }
            const Place at = (!above || n > 1) ? insertAfterSubtree() : gaps.insertBefore(*ip, q);
            placeBesideInParent(items, q, *p, n == 1 && above);
            addSubtree(at);
            p = q;
            continue;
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

std::vector<int> listIds(const OvDropItems &items)
{
    std::vector<int> list(std::size_t(std::max(0, items.listSize())));
    std::iota(list.begin(), list.end(), 0);
    return list;
}

} // namespace

bool isParentOf(OvDropItems &items, int candidate, int item)
{
    int p = items.parentOf(item);
    for (std::size_t depth = 0; depth < kMaxDepth && p >= 0; ++depth) {
        if (items.same(p, candidate))
            return true;
        p = items.parentOf(p);
    }
    return false;
}

bool dropAllowed(
    OvDropItems &items, const std::vector<int> &dragged, std::optional<int> target, bool treeView)
{
    if (dragged.empty())
        return false;
    if (target && contains(items, dragged, *target))
        return false;
    if (!treeView)
        return true;
    if (!target)
        return items.listSize() == 0; // a tree takes drops on its free area only while it is empty
    const int targetParent = items.parentOf(*target);
    if (items.isNode(*target) && targetParent >= 0) {
        for (int q : dragged) {
            if (!items.isNode(q))
                continue;
            if (items.same(q, targetParent) || isParentOf(items, q, targetParent))
                return false;
        }
    }
    // A copy within one tree leaves an item in its old parent's children as well, so the
    // children lists can reach nodes whose parent links say otherwise. Appending a dragged item
    // to the children of a node below it would close a cycle that every later walk follows
    // forever: refused as well (for a consistent tree this adds nothing).
    for (int q : dragged) {
        bool below = false;
        forEachDescendant(items, q, [&](int d) {
            below = below || items.same(d, *target) || (targetParent >= 0 && items.same(d, targetParent));
        });
        if (below)
            return false;
    }
    return true;
}

bool insertDroppedItems(OvDropItems &items, const std::vector<int> &dragged, const std::vector<int> &inserted,
    std::optional<int> target, const DropArgs &args)
{
    std::vector<int> list = listIds(items);
    if (target && (*target < 0 || *target >= items.listSize())) {
        const std::ptrdiff_t at = indexOf(items, list, *target);
        target = at < 0 ? std::nullopt : std::optional<int>(int(at));
    }
    if (!dropAllowed(items, dragged, target, args.treeView))
        return false;
    ValueTable table(items);
    if (args.mode == OvDropMode::move)
        countMoveRemovals(items, table, dragged, args.treeView);
    // What the insertions will look up: the target, the end of its subtree, and the items.
    std::vector<int> watch;
    const bool once = insertsOnce(items, inserted, target, args.treeView, &watch);
    if (target) {
        watch.push_back(*target);
        if (args.treeView)
            watch.push_back(lastDescendant(items, *target));
    }
    if (once) {
        for (int w : watch)
            table[w].watched = true;
    }
    compact(list, table);
    if (!once) {
        insertStepwise(items, list, inserted, target, args.position, args.treeView);
    } else {
        GapList gaps(items, list, table);
        insertThroughGaps(items, gaps, inserted, target, args.position, args.treeView);
        gaps.merge();
    }
    items.setList(list);
    return true;
}

void removeMovedItems(OvDropItems &items, const std::vector<int> &dropped, bool treeView)
{
    ValueTable table(items);
    for (int q : dropped) {
        ++table[q].removals;
        if (treeView && items.isNode(q))
            forEachDescendant(items, q, [&](int d) { ++table[d].removals; });
    }
    std::vector<int> list = listIds(items);
    compact(list, table);
    items.setList(list);
}

} // namespace ov_drop

OvDropItems::~OvDropItems() = default;

bool OvDropItems::dropAllowed(const std::vector<int> &dragged, std::optional<int> target, bool treeView)
{
    return ov_drop::dropAllowed(*this, dragged, target, treeView);
}

bool OvDropItems::insertDropped(const std::vector<int> &dragged, const std::vector<int> &inserted,
    std::optional<int> target, bool treeView, OvDropMode mode, std::optional<OvDropPosition> position)
{
    return ov_drop::insertDroppedItems(
        *this, dragged, inserted, target, {.treeView = treeView, .mode = mode, .position = position});
}

void OvDropItems::removeMoved(const std::vector<int> &dropped, bool treeView)
{
    ov_drop::removeMovedItems(*this, dropped, treeView);
}

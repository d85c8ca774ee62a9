// Applying drops to flat lists and trees: thousands of random drops through the data state,
// checked against a plain step-by-step reference written here, plus the invariants a move
// must keep (nothing lost or doubled, trees stay in pre-order with consistent links).
#include "ov_items_view/ov_items_view_column_tree_def.h"
#include "ov_items_view/private/core/ov_items_view_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>

namespace {

// A node used both as a flat item and as a tree node (the view decides which it is).
struct TNode : OvItemsViewTreeItem<TNode>
{
    // Pairs the nodes of the two worlds: the same id names the matching node on either side, while
    // the pointers differ.
    int id = 0;
    QString toString() const { return QString::number(id); }
};
using P = std::shared_ptr<TNode>;

// ---- the reference: the procedure exactly as written, one step at a time ---------------------

int indexOf(const std::vector<P> &s, const P &x)
{
    // Compares pointers and gives the first place found, or -1. A list can hold a node twice after
    // a copy that inserts the dragged nodes themselves.
    auto it = std::find(s.begin(), s.end(), x);
    return it == s.end() ? -1 : int(it - s.begin());
}
void removeFirst(std::vector<P> &s, const P &x)
{
    // Takes out one occurrence at most, so a doubled node stays once; a node that is absent
    // changes nothing.
    auto it = std::find(s.begin(), s.end(), x);
    if (it != s.end())
        s.erase(it);
}
P parentOf(const P &x)
{
    return x->parent.lock();
}
P lastDescendant(P p)
{
    // Follows the last child down, which leads to the final row of a subtree in pre-order. A leaf
    // gives itself. The walk uses the links alone, so the result may not be in the list.
    while (!p->children.empty())
        p = p->children.back();
    return p;
}
bool isParentOf(const P &candidate, const P &item)
{
    // Starts at the item's parent, so an item does not count as its own ancestor.
    for (P p = parentOf(item); p; p = parentOf(p))
        if (p == candidate)
            return true;
    return false;
}
void removeChildren(std::vector<P> &s, const P &item)
{
    // Takes two levels per call, the children here and the grandchildren in the inner loop, then
    // goes on from each grandchild. The item itself is left to the caller. The children links stay
    // as they are, so addChildren() can later put the subtree back.
    for (const P &c : item->children) {
        removeFirst(s, c);
        for (const P &g : c->children) {
            removeFirst(s, g);
            removeChildren(s, g);
        }
    }
}
int addChildren(std::vector<P> &s, const P &item, int a)
{
    // Index a is that of the last node placed. With the item at 4, a child x that has a child y,
    // and a second child z, they go to 5, 6 and 7, and 7 is returned. Levels come from the
    // parent's, so the item's own level must be set before the call.
    for (const P &c : item->children) {
        ++a;
        s.insert(s.begin() + a, c);
        const P parent = parentOf(c);
        c->level = parent ? parent->level + 1 : 0;
        a = addChildren(s, c, a);
    }
    return a;
}
bool refAllowed(
    const std::vector<P> &s, const std::vector<P> &drag, const std::optional<P> &target, bool tree)
{
    if (drag.empty())
        return false;
    // This rule holds for flat lists too; the checks that follow concern trees only.
    if (target && std::find(drag.begin(), drag.end(), *target) != drag.end())
        return false;
    if (!tree)
        return true;
    if (!target)
        return s.empty();
    const P tp = parentOf(*target);
    if (tp) {
        // Refuses when the target's parent is dragged or lies below a dragged node, since the
        // target would then hang under what is being moved.
        for (const P &q : drag)
            if (q == tp || isParentOf(q, tp))
                return false;
    }
    // No dragged item may reach the target or its parent through children lists (that would
    // close a cycle once a copy left the lists and the parent links apart).
    std::function<bool(const P &)> reaches = [&](const P &n) {
        for (const P &c : n->children)
            if (c == *target || c == tp || reaches(c))
                return true;
        return false;
    };
    for (const P &q : drag)
        if (reaches(q))
            return false;
    return true;
}

struct RefView
{
    // Points into a World, which must outlive the view.
    std::vector<P> *source;
    bool tree;
    // A result without itemsToInsert means that the dragged nodes themselves are inserted.
    std::function<OvAcceptDropResult<P>(const std::vector<P> &)> onAcceptDrop;
};

bool refInsert(RefView &v, const std::vector<P> &drag, OvDropMode mode, std::optional<OvDropPosition> pos,
    const std::vector<P> *itemsToInsert, std::optional<P> target)
{
    std::vector<P> &s = *v.source;
    // A target the list no longer holds counts as the free area.
    if (target && indexOf(s, *target) < 0)
        target.reset();
    if (!refAllowed(s, drag, target, v.tree))
        return false;
    // Removal comes first, and indexes are looked up only afterwards, so none is out of date when
    // the insertion begins. A copy skips this and leaves the nodes where they are.
    if (mode == OvDropMode::move) {
        for (const P &q : drag) {
            removeFirst(s, q);
            if (v.tree) {
                // Also takes the node out of its old parent's children; otherwise it would end up
                // listed under two parents.
                if (P parent = parentOf(q))
                    removeFirst(parent->children, q);
                removeChildren(s, q);
            }
        }
    }
    const std::vector<P> &items = itemsToInsert ? *itemsToInsert : drag;
    // The item to insert next to. Outside the inside case it moves on to the item just placed,
    // which keeps the drag order: x and y dropped above t go in as x before t, then y after x,
    // giving x, y, t.
    std::optional<P> p = target;
    int n = 0;
    for (const P &q : items) {
        ++n;
        const int ip = p ? indexOf(s, *p) : -1;
        if (v.tree) {
            if (ip < 0) { // a new top-level subtree at the end
                s.push_back(q);
                q->parent.reset();
                q->level = 0;
                addChildren(s, q, int(s.size()) - 1);
                p = q;
                continue;
            }
            // First index behind the whole subtree of the current anchor. If its last descendant
            // is not in the list, the place right behind the anchor itself is used.
            auto afterSubtree = [&] {
                const int la = indexOf(s, lastDescendant(*p));
                return (la < 0 ? ip : la) + 1;
            };
            // Here the anchor stays on the target, so several items become its children in drag
            // order, each behind the subtree of the one before.
            if (pos == OvDropPosition::inside) {
                q->parent = *p;
                // Worked out before q joins the children; otherwise the last descendant would be
                // found in q's own subtree, which is not in the list yet.
                const int a = afterSubtree();
                s.insert(s.begin() + a, q);
                (*p)->children.push_back(q);
                q->level = (*p)->level + 1;
                addChildren(s, q, a);
                continue;
            }
            int a = ip;
            // Only the first item of an above drop takes the anchor's own index; the others go
            // behind a subtree.
            if (pos != OvDropPosition::above || n > 1)
                a = afterSubtree();
            const P parent = parentOf(*p);
            s.insert(s.begin() + a, q);
            if (!parent) {
                q->parent.reset();
                q->level = 0;
            } else {
                q->parent = parent;
                // The place among the siblings has to match the place in the list, or the links
                // and the pre-order would disagree. An anchor missing from its parent's children
                // makes q the last child.
                auto &sib = parent->children;
                auto at = std::find(sib.begin(), sib.end(), *p);
                if (at == sib.end())
                    sib.push_back(q);
                else
                    sib.insert((n == 1 && pos == OvDropPosition::above) ? at : at + 1, q);
                q->level = (*p)->level;
            }
            addChildren(s, q, a);
            p = q;
            continue;
        }
        // Flat case: the end without a target, the target's index for the first item of an above
        // drop, otherwise one behind the anchor. Two items above index 5 go to 5 and 6.
        int a;
        if (ip < 0)
            a = int(s.size());
        else
            a = ip + ((pos != OvDropPosition::above || n > 1) ? 1 : 0);
        s.insert(s.begin() + a, q);
        p = q;
    }
    return true;
}

// A whole drop: within one view, or from `from` with the target's callback and the source's
// removal of a move.
void refDrop(RefView &to, RefView &from, const std::vector<P> &drag, OvDropMode mode,
    std::optional<OvDropPosition> pos, std::optional<P> target)
{
    if (drag.empty())
        return;
    // The first dragged item alone decides whether the drop stays within one list; if so, the
    // accept callback is not called.
    if (indexOf(*to.source, drag.front()) >= 0) {
        refInsert(to, drag, mode, pos, nullptr, target);
        return;
    }
    if (!to.onAcceptDrop)
        return;
    // The callback runs before the rules are checked, so a refused drop may still have made copies
    // and used up ids. The data state must do it in this order too, because dump() lists such
    // nodes as well.
    const OvAcceptDropResult<P> r = to.onAcceptDrop(drag);
    if (!refInsert(to, drag, mode, pos, r.itemsToInsert ? &*r.itemsToInsert : nullptr, target))
        return;
    if (&from == &to || mode != OvDropMode::move)
        return;
    // The source is cleared only after the target has taken the drop, so a refusal leaves it
    // whole.
    for (const P &q : drag) {
        removeFirst(*from.source, q);
        if (from.tree)
            removeChildren(*from.source, q);
    }
}

// ---- two worlds driven alike -------------------------------------------------------------------

// One side of the comparison: two lists of nodes, with every node ever made kept by id.
struct World
{
    std::vector<P> lists[2];
    // Keeps nodes alive after they leave both lists. The parent links do not own their node, so
    // without this map they could expire in the middle of a run.
    std::map<int, P> nodes;
    // Starts at 1, which leaves 0 free to mean no parent in dump().
    int nextId = 1;

    P make(int level, const P &parent)
    {
        auto n = std::make_shared<TNode>();
        n->id = nextId++;
        n->level = level;
        // Links both ways, but putting the node into a list is up to the caller.
        if (parent) {
            n->parent = parent;
            parent->children.push_back(n);
        }
        nodes[n->id] = n;
        return n;
    }
    // A random forest in pre-order.
    void grow(std::vector<P> &list, std::mt19937 &rng, int count, bool tree)
    {
        std::vector<P> stack;
        for (int i = 0; i < count; ++i) {
            // The stack holds the possible parents from the root downwards. In a tree each one is
            // dropped with a chance of one in three, so depth varies; in a flat list the stack is
            // emptied and each node becomes a root.
            while (!stack.empty() && (!tree || rng() % 3 == 0))
                stack.pop_back();
            P parent = stack.empty() ? nullptr : stack.back();
            P n = make(parent ? parent->level + 1 : 0, parent);
            list.push_back(n);
            if (tree && rng() % 2 == 0)
                stack.push_back(n);
        }
    }
    // Deep copies with fresh ids, as the tree sample's callback makes them.
    std::vector<P> copies(const std::vector<P> &items)
    {
        std::function<void(const P &, const P &)> copyChildren = [&](const P &to, const P &from) {
            for (const P &c : from->children) {
                P n = make(c->level, to);
                copyChildren(n, c);
            }
        };
        std::vector<P> out;
        for (const P &q : items) {
            // The top copy has no parent until the insertion gives it one; its level is likewise
            // only that of its source.
            P n = make(q->level, nullptr);
            copyChildren(n, q);
            out.push_back(n);
        }
        return out;
    }
    std::vector<P> byIds(const std::vector<int> &ids) const
    {
        std::vector<P> out;
        for (int id : ids)
            out.push_back(nodes.at(id));
        return out;
    }
    // Everything the drop may have changed, by id.
    std::string dump() const
    {
        std::string out;
        for (const auto &list : lists) {
            for (const P &n : list)
                out += std::to_string(n->id) + ' ';
            out += "| ";
        }
        // Covers nodes in neither list too, so a stray change to a removed node shows up. Node 3
        // on level 1 below 2 with child 5 reads "3:L1,p2,c5.".
        for (const auto &[id, n] : nodes) {
            const P parent = n->parent.lock();
            out += std::to_string(id) + ":L" + std::to_string(n->level) + ",p"
                + std::to_string(parent ? parent->id : 0) + ",c";
            for (const P &c : n->children)
                out += std::to_string(c->id) + '.';
            out += ' ';
        }
        return out;
    }
};

World cloneOf(const World &w)
{
    World c;
    // Carried over so that copies made later get the same ids in both worlds.
    c.nextId = w.nextId;
    for (const auto &[id, n] : w.nodes) {
        auto m = std::make_shared<TNode>();
        m->id = id;
        m->level = n->level;
        c.nodes[id] = m;
    }
    // A second pass, because a link may lead to a node with a higher id, which has to exist first.
    for (const auto &[id, n] : w.nodes) {
        const P &m = c.nodes[id];
        if (P parent = n->parent.lock())
            m->parent = c.nodes[parent->id];
        for (const P &ch : n->children)
            m->children.push_back(c.nodes[ch->id]);
    }
    for (int i = 0; i < 2; ++i)
        for (const P &n : w.lists[i])
            c.lists[i].push_back(c.nodes[n->id]);
    return c;
}

std::vector<int> ids(const std::vector<P> &items)
{
    std::vector<int> out;
    for (const P &n : items)
        out.push_back(n->id);
    return out;
}

// The invariants of a consistent forest list: pre-order, levels, each child once in its
// parent's children, each node once in the list.
::testing::AssertionResult consistentForest(const std::vector<P> &list)
{
    std::set<TNode *> seen;
    std::vector<P> path;
    for (const P &n : list) {
        if (!seen.insert(n.get()).second)
            return ::testing::AssertionFailure() << "node " << n->id << " twice in the list";
        const P parent = n->parent.lock();
        // The path holds the ancestors of the node just visited. Going back until the parent is on
        // top finds it if the order is right; for a, a1, a11, b it is emptied at b, which has no
        // parent. An empty path for a node with a parent means the order is broken.
        while (!path.empty() && path.back() != parent)
            path.pop_back();
        if (parent && path.empty())
            return ::testing::AssertionFailure()
                << "node " << n->id << " not below its parent " << parent->id;
        if (n->level != (parent ? parent->level + 1 : 0))
            return ::testing::AssertionFailure() << "node " << n->id << " has level " << n->level;
        if (parent && std::count(parent->children.begin(), parent->children.end(), n) != 1)
            return ::testing::AssertionFailure() << "node " << n->id << " not once in its parent's children";
        path.push_back(n);
    }
    // Needs the finished set, since children come later in the list than their parent.
    for (const P &n : list) {
        for (const P &c : n->children)
            if (!seen.count(c.get()))
                return ::testing::AssertionFailure() << "child " << c->id << " of " << n->id << " missing";
    }
    return ::testing::AssertionSuccess();
}

struct Case
{
    bool tree;
    // With copies the same node may be inserted a second time, so the checks for lost, doubled and
    // inconsistent nodes apply to moves only.
    bool movesOnly;
};

class RandomDrops : public ::testing::TestWithParam<Case>
{
};

TEST_P(RandomDrops, MatchTheStepwiseProcedure)
{
    const Case c = GetParam();
    // A fixed seed from 1234 to 1237, one for each case, so a failure comes back on the next run.
    std::mt19937 rng(c.tree * 2 + c.movesOnly + 1234);
    for (int round = 0; round < 60; ++round) {
        World a; // driven through the data states
        a.grow(a.lists[0], rng, int(rng() % 25), c.tree);
        a.grow(a.lists[1], rng, int(rng() % 25), c.tree);
        World b = cloneOf(a); // driven through the reference

        OvColumnDefs<P> columns[2];
        OvItemsViewSettings<P> settings[2];
        // Declared after the columns and settings, so the states are destroyed before them; each
        // state is given a pointer to its settings.
        std::unique_ptr<OvItemsViewState<P>> states[2];
        // Read by the callbacks of both worlds, so they agree on whether a drop makes copies.
        bool copyOnAccept[2] = {bool(rng() % 2), bool(rng() % 2)};
        int acceptCalls[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            columns[i].push_back(
                OvItemsViewColumnDef<P>::create({.id = "id", .header = "Id", .columnWidth = 50}));
            settings[i].dragDropSettings.onAcceptDrop
                = [&, i](OvDragState &, const std::vector<P> &dropped, const std::optional<P> &) {
                      ++acceptCalls[i];
                      OvAcceptDropResult<P> r;
                      if (copyOnAccept[i])
                          r.itemsToInsert = a.copies(dropped);
                      return r;
                  };
            states[i] = std::make_unique<OvItemsViewState<P>>(
                columns[i], a.lists[i], std::function<void()>{}, &settings[i], nullptr);
            states[i]->hasTreeColumn = c.tree;
        }
        RefView refs[2];
        for (int i = 0; i < 2; ++i) {
            refs[i] = RefView{&b.lists[i], c.tree, [&b, &copyOnAccept, i](const std::vector<P> &dropped) {
                                  OvAcceptDropResult<P> r;
                                  if (copyOnAccept[i])
                                      r.itemsToInsert = b.copies(dropped);
                                  return r;
                              }};
        }

        for (int step = 0; step < 40; ++step) {
            const int from = int(rng() % 2);
            // One drop in three stays within its list.
            const int to = rng() % 3 == 0 ? from : 1 - from;
            const std::vector<P> &src = a.lists[from];
            if (src.empty())
                continue;
            // The selection in source order (an item that appears twice is dragged twice).
            std::set<int> chosen;
            // Up to 3 picks, or up to 12 in one case out of four, limited by the list's size.
            // Picking a node twice counts once.
            const int picks = 1 + int(rng() % std::min<std::size_t>(src.size(), rng() % 4 == 0 ? 12 : 3));
            for (int k = 0; k < picks; ++k)
                chosen.insert(src[rng() % src.size()]->id);
            std::vector<int> dragIds;
            for (const P &n : src)
                if (chosen.count(n->id))
                    dragIds.push_back(n->id);
            const std::vector<P> &dst = a.lists[to];
            std::optional<int> targetId;
            // Value 0 takes a node ever made, which may be in neither list or among the dragged
            // ones; 1 leaves the target out; the rest take a row of the receiving list.
            const unsigned pick = rng() % 10;
            if (pick == 0 && !a.nodes.empty())
                targetId = std::next(a.nodes.begin(), long(rng() % a.nodes.size()))->first; // maybe stale
            else if (pick > 1 && !dst.empty())
                targetId = dst[rng() % dst.size()]->id;
            const OvDropMode mode = (c.movesOnly || rng() % 2) ? OvDropMode::move : OvDropMode::copy;
            const std::optional<OvDropPosition> position
                = rng() % 8 == 0 ? std::nullopt : std::optional(OvDropPosition(rng() % 3));

            const std::string before = a.dump();
            // A multiset, so an item that appears twice is told apart from one that appears once.
            std::multiset<int> itemsBefore;
            for (const auto &list : a.lists)
                for (const P &n : list)
                    itemsBefore.insert(n->id);
            // Tells later whether the receiver's callback ran in this step.
            const int acceptsBefore = acceptCalls[to];

            OvDragState drag;
            drag.dragItems = std::make_shared<OvDragItemList<P>>(a.byIds(dragIds));
            drag.dragSource = &states[from]->core;
            drag.setDropMode(mode);
            drag.dropPosition = position;
            std::optional<P> target;
            if (targetId)
                target = a.nodes.at(*targetId);
            // Goes straight to the receiving data state, so no widget or mouse event takes part.
            states[to]->dropAccepted(drag, *drag.dragItems, target);

            std::optional<P> refTarget;
            if (targetId)
                refTarget = b.nodes.at(*targetId);
            refDrop(refs[to], refs[from], b.byIds(dragIds), mode, position, refTarget);

            ASSERT_EQ(a.dump(), b.dump())
                << "round " << round << " step " << step << (c.tree ? " tree" : " flat") << " from " << from
                << " to " << to << " mode " << int(mode) << " before " << before;
            // The displayed rows follow the edited source.
            if (!c.tree) {
                for (int i = 0; i < 2; ++i)
                    ASSERT_EQ(ids(states[i]->filteredItems()), ids(a.lists[i]));
            }
            if (c.movesOnly) {
                // Left out only when the callback ran and made copies, because the nodes that
                // arrive then have new ids.
                if (acceptCalls[to] == acceptsBefore || !copyOnAccept[to]) {
                    std::multiset<int> itemsAfter;
                    for (const auto &list : a.lists)
                        for (const P &n : list)
                            itemsAfter.insert(n->id);
                    ASSERT_EQ(itemsAfter, itemsBefore) << "a move lost or doubled an item, step " << step;
                }
                if (c.tree) {
                    ASSERT_TRUE(consistentForest(a.lists[0]))
                        << "left, step " << step << " before " << before;
                    ASSERT_TRUE(consistentForest(a.lists[1]))
                        << "right, step " << step << " before " << before;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Drops, RandomDrops,
    ::testing::Values(Case{false, true}, Case{false, false}, Case{true, true}, Case{true, false}),
    [](const auto &info) {
        return std::string(info.param.tree ? "Tree" : "Flat")
            + (info.param.movesOnly ? "Moves" : "MovesAndCopies");
    });

// Large lists take the one-pass route; the result must still be the stepwise one.
TEST(DropApply, LargeMovesAndCopiesMatchTheStepwiseProcedure)
{
    std::mt19937 rng(99);
    for (OvDropMode mode : {OvDropMode::move, OvDropMode::copy}) {
        World a;
        a.grow(a.lists[0], rng, 3000, false);
        World b = cloneOf(a);
        OvColumnDefs<P> columns{
            OvItemsViewColumnDef<P>::create({.id = "id", .header = "Id", .columnWidth = 50})};
        OvItemsViewState<P> state(columns, a.lists[0], {}, nullptr, nullptr);
        std::vector<int> dragIds;
        // Indexes 0, 7, 14 up to 2996, which makes 429 scattered items.
        for (int i = 0; i < 3000; i += 7)
            dragIds.push_back(a.lists[0][std::size_t(i)]->id);
        OvDragState drag;
        drag.dragItems = std::make_shared<OvDragItemList<P>>(a.byIds(dragIds));
        drag.setDropMode(mode);
        drag.dropPosition = OvDropPosition::above;
        // Ids were given in list order from 1, so index 1500 has id 1501 and the target is id 1502
        // at index 1501.
        const int targetId = a.lists[0][1500]->id + 1; // not dragged: 1500 + 1 is not a multiple of 7
        ASSERT_TRUE(state.insertDroppedItems(drag, nullptr, a.nodes.at(targetId)));
        // Needs no callback, since refInsert() is called directly and gets the dragged nodes as
        // the items to insert.
        RefView ref{&b.lists[0], false, {}};
        ASSERT_TRUE(
            refInsert(ref, b.byIds(dragIds), mode, OvDropPosition::above, nullptr, b.nodes.at(targetId)));
        // For the copy the dragged nodes appear twice, so both lists hold 3000 + 429 = 3429
        // entries.
        EXPECT_EQ(ids(a.lists[0]), ids(b.lists[0]));
    }
}

} // namespace

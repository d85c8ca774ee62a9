// The typed calls that name an item (isSelected, setSelected, jumpTo, refreshItem, setExpanded)
// find its rows through the view's index by key. After every random splice of the list (insert,
// remove, move, a duplicate, a new list, children given to a tree node), each call must answer as
// a walk of the list would: the walk is the reference. Items that left the list, and items that
// never were in it, get the "not found" answer.
#include "items_view_probe.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/ov_items_view_column_tree_def.h"

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <random>

namespace {

struct Rec : OvItemsViewTreeItem<Rec>
{
    int value = 0;
};
using Ptr = std::shared_ptr<Rec>;

Ptr rec(int value)
{
    auto r = std::make_shared<Rec>();
    r->value = value;
    return r;
}
void PrintTo(const Ptr &p, std::ostream *out)
{
    *out << (p ? p->value : -1);
}
int valueOf(const Ptr &p)
{
    return p ? p->value : -1;
}
int valueOf(int v)
{
    return v;
}

// The reference: every source row holding `item`, by a walk of the list.
template <class Item> std::vector<int> walkRows(const std::vector<Item> &list, const Item &item)
{
    std::vector<int> rows;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == item)
            rows.push_back(int(i));
    }
    return rows;
}

constexpr int kRowHeight = 20;

template <class Item> struct Harness
{
    Harness()
    {
        columns = {OvItemsViewColumnDef<Item>::create({.id = "v",
            .columnWidth = 100,
            .getDisplayValue = [](const Item &i) -> OvValue { return valueOf(i); },
            .allowSorting = true})};
        settings.rowHeight = kRowHeight;
        view = std::make_unique<OvItemsView<Item>>(typename OvItemsView<Item>::Args{
            .itemsSource = &items, .columnDefs = &columns, .settings = &settings});
        view->resize(300, 200);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // Every item the calls are asked about: those in the list, those that left it, strangers.
    std::vector<Item> probes;
    std::vector<Item> lists[2]; // the view's list, and the one a new list is made in
    std::vector<Item> &items = lists[0];
    OvColumnDefs<Item> columns;
    OvItemsViewSettings<Item> settings;
    std::unique_ptr<OvItemsView<Item>> view;

    // The calls against the walk, for every probe.
    void check(std::mt19937 &rnd, const std::vector<Item> &items, const char *step)
    {
        // Rows selected by source row: isSelected(item) must read the item's first row.
        view->clearSelection();
        for (std::size_t r = 0; r < items.size(); ++r) {
            if (rnd() % 3 == 0)
                view->setSourceRowSelected(int(r), true, true);
        }
        const std::vector<int> selected = view->selectedSourceRows();
        for (const Item &item : probes) {
            const std::vector<int> rows = walkRows(items, item);
            const bool expected = !rows.empty() && std::ranges::count(selected, rows.front()) > 0;
            ASSERT_EQ(view->isSelected(item), expected) << step << ": isSelected(" << valueOf(item) << ")";
        }
        for (const Item &item : probes) {
            const std::vector<int> rows = walkRows(items, item);
            const std::vector<int> before = view->selectedSourceRows();
            view->setSelected(item, true, false);
            const std::vector<int> after = view->selectedSourceRows();
            if (rows.empty()) {
                ASSERT_EQ(after, before) << step << ": a stranger changed the selection";
                continue;
            }
            ASSERT_TRUE(std::ranges::count(after, rows.front()) > 0)
                << step << ": setSelected(" << valueOf(item) << ")";
            for (int r : after)
                ASSERT_TRUE(items[std::size_t(r)] == item) << step << ": row " << r << " selected with it";
        }
        // Jumps: the item's row comes into sight; a stranger leaves the view where it was.
        for (int n = 0; n < 6; ++n) {
            const Item &item = probes[rnd() % probes.size()];
            const std::vector<int> rows = walkRows(items, item);
            const double before = probe::grid(view.get())->verticalOffset();
            view->jumpTo(item, {.blink = false});
            QCoreApplication::processEvents();
            if (rows.empty()) {
                ASSERT_EQ(probe::grid(view.get())->verticalOffset(), before) << step << ": a stranger jumped";
                continue;
            }
            const std::vector<int> shown = probe::rows(view.get());
            ASSERT_TRUE(std::ranges::count(shown, view->rowOfSourceRow(rows.front())) > 0)
                << step << ": jumpTo(" << valueOf(item) << ")";
        }
    }
};

enum class Splice { insert, remove, move, duplicate, newList };

template <class Item, class Make> void spliceAndCheck(std::uint32_t seed, Make make, Item stranger)
{
    std::mt19937 rnd(seed);
    Harness<Item> h;
    int next = 0;
    for (int i = 0; i < 40; ++i)
        h.items.push_back(make(next++));
    std::vector<Item> *list = &h.items; // the list the view shows
    h.view->refreshFilter();
    h.probes = h.items;
    h.probes.push_back(stranger); // never in the list
    for (int round = 0; round < 30; ++round) {
        const auto splice = Splice(rnd() % 5);
        std::vector<Item> &items = *list;
        const std::size_t at = rnd() % (items.size() + 1);
        switch (splice) {
        case Splice::insert:
            items.insert(items.begin() + std::ptrdiff_t(at), make(next));
            h.probes.push_back(make(next++));
            break;
        case Splice::remove:
            if (!items.empty())
                items.erase(items.begin() + std::ptrdiff_t(at % items.size()));
            break;
        case Splice::move: // same size, same buffer: only refreshFilter() tells
            if (items.size() > 1)
                std::swap(items[at % items.size()], items[rnd() % items.size()]);
            break;
        case Splice::duplicate:
            if (!items.empty())
                items.insert(items.begin() + std::ptrdiff_t(at), items[rnd() % items.size()]);
            break;
        case Splice::newList: {
            std::vector<Item> &other = list == &h.lists[0] ? h.lists[1] : h.lists[0];
            other = items;
            std::shuffle(other.begin(), other.end(), rnd);
            other.resize(other.size() / 2 + 1);
            list = &other;
            h.view->setItemsSource(other);
            break;
        }
        }
        if (splice != Splice::newList)
            h.view->refreshFilter(); // the call after the application changed rows
        if (round % 2 == 1) // sorted views find a source row's place in the display order
            ASSERT_TRUE(h.view->sortByColumn(
                "v", round % 4 == 1 ? OvItemsViewSortDirections::asc : OvItemsViewSortDirections::desc));
        const char *names[] = {"insert", "remove", "move", "duplicate", "new list"};
        h.check(rnd, *list, names[int(splice)]);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

} // namespace

TEST(ItemCalls, PointerItemsAnswerAsAWalkAfterEverySplice)
{
    for (std::uint32_t seed : {1u, 2u, 3u})
        spliceAndCheck<Ptr>(
            seed, [](int v) { return rec(v); }, rec(-1));
}

TEST(ItemCalls, ValueItemsAnswerAsAWalkAfterEverySplice)
{
    // Equal values are one item; a value's key is its hash.
    for (std::uint32_t seed : {4u, 5u, 6u})
        spliceAndCheck<int>(
            seed, [](int v) { return v % 29; }, -1);
}

TEST(ItemCalls, RefreshItemFindsItsRowAfterTheListChanged)
{
    // A filter hides odd values; an item changed in place and refreshed shows or hides at its row.
    for (std::uint32_t seed : {7u, 8u}) {
        std::mt19937 rnd(seed);
        Harness<Ptr> h;
        for (int i = 0; i < 30; ++i)
            h.items.push_back(rec(2 * i));
        h.view->refreshFilter();
        h.view->setFilter([](const Ptr &p) { return p->value % 2 == 0; });
        for (int round = 0; round < 20; ++round) {
            std::swap(h.items[rnd() % h.items.size()], h.items[rnd() % h.items.size()]);
            h.items.insert(h.items.begin() + std::ptrdiff_t(rnd() % h.items.size()), rec(2 * (100 + round)));
            h.view->refreshFilter();
            const Ptr target = h.items[rnd() % h.items.size()];
            target->value += 1; // now odd, or even again
            h.view->refreshItem(target);
            const auto shown = h.view->displayedItems();
            ASSERT_EQ(shown.contains(target), target->value % 2 == 0) << "round " << round;
            std::vector<Ptr> expected;
            std::ranges::copy_if(
                h.items, std::back_inserter(expected), [](const Ptr &p) { return p->value % 2 == 0; });
            ASSERT_EQ(shown.toVector(), expected) << "round " << round;
        }
    }
}

TEST(ItemCalls, AValueChangedInPlaceIsFoundByItsNewValue)
{
    // A value's key is its hash: changed in place, the item has a key the index never saw.
    std::mt19937 rnd(10);
    Harness<int> h;
    for (int i = 0; i < 30; ++i)
        h.items.push_back(2 * i);
    h.view->refreshFilter();
    h.view->setFilter([](int v) { return v % 2 == 0; });
    for (int round = 0; round < 20; ++round) {
        int &target = h.items[rnd() % h.items.size()];
        target = 1000 + 2 * round + int(rnd() % 2); // a value not in the list before
        h.view->refreshItem(target);
        std::vector<int> expected;
        std::ranges::copy_if(h.items, std::back_inserter(expected), [](int v) { return v % 2 == 0; });
        ASSERT_EQ(h.view->displayedItems().toVector(), expected) << "round " << round;
        ASSERT_EQ(h.view->isSelected(target), false);
        h.view->setSelected(target, true, false);
        ASSERT_TRUE(h.view->isSelected(target) == (target % 2 == 0)) << "round " << round;
    }
}

TEST(ItemCalls, SetExpandedFindsANodeAfterChildrenCameAndTheListMoved)
{
    std::mt19937 rnd(9);
    std::vector<Ptr> items;
    OvColumnDefs<Ptr> columns{OvItemsViewColumnTreeDef<Ptr>::create({.id = "t",
        .columnWidth = 200,
        .getDisplayValue = [](const Ptr &p) -> OvValue { return p->value; }})};
    OvItemsViewSettings<Ptr> settings;
    settings.rowHeight = kRowHeight;
    OvItemsView<Ptr> view({.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
    view.resize(300, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    std::vector<Ptr> roots;
    for (int i = 0; i < 12; ++i)
        roots.push_back(rec(i * 100));
    // Rebuilds the list in pre-order from the roots, in the roots' present order.
    auto layOut = [&] {
        items.clear();
        for (const Ptr &root : roots) {
            items.push_back(root);
            for (const Ptr &c : root->children)
                items.push_back(c);
        }
        view.refreshFilter();
    };
    layOut();
    Ptr stranger = rec(-1);
    for (int round = 0; round < 20; ++round) {
        Ptr &parent = roots[rnd() % roots.size()];
        auto child = rec(parent->value + int(parent->children.size()) + 1);
        child->parent = parent;
        child->level = 1;
        parent->children.push_back(child);
        std::shuffle(roots.begin(), roots.end(), rnd);
        layOut();
        const Ptr node = roots[rnd() % roots.size()];
        const bool expand = !node->expanded;
        view.setExpanded(node, expand);
        ASSERT_EQ(node->expanded, expand) << "round " << round;
        view.setExpanded(stranger, true);
        ASSERT_FALSE(stranger->expanded);
        // The rows shown are those of a walk: a root, and its children when it is open.
        std::vector<Ptr> expected;
        for (const Ptr &root : roots) {
            expected.push_back(root);
            if (root->expanded)
                std::ranges::copy(root->children, std::back_inserter(expected));
        }
        ASSERT_EQ(view.displayedItems().toVector(), expected) << "round " << round;
    }
}

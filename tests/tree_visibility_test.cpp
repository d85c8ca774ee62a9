// Which tree rows a view shows, on seeded random trees: after every expand or collapse (a click
// on the chevron, or setExpanded from code) the view must show exactly the rows, row tops and
// laid-out cells of a view built afresh over the same tree in the same state, and both must
// follow the node rule (every ancestor expanded, the filter passed). A collapsed tree is shown
// after looking at its shown rows only; lists that break the pre-order layout are still shown
// by the node rule.
#include "items_view_probe.h"
#include "ov_items_view/ov_default_cells.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/ov_items_view_column_tree_def.h"
#include "ov_items_view/ov_model_row_source.h"
#include "random_forest.h"

#include <gtest/gtest.h>

#include <QTest>

#include <functional>
#include <random>

namespace {

struct TreeRec : OvItemsViewTreeItem<TreeRec>
{
    int id = 0;
    int group = 0; // few values: the filter and the sort key
    double height = 30;
};
using Item = std::shared_ptr<TreeRec>;

// An item's record; an empty handle (a row that is no tree node) reads as a default one.
const TreeRec &rec(const Item &i)
{
    static const TreeRec none;
    return i ? *i : none;
}

Item record(std::mt19937 &rnd, int id)
{
    auto r = std::make_shared<TreeRec>();
    r->id = id;
    r->group = int(rnd() % 5);
    r->height = 22 + 7 * int(rnd() % 4);
    r->expanded = rnd() % 3 == 0;
    return r;
}

// A random forest in pre-order: each node a child of some node on the path to the previous one,
// at most `maxDepth` levels deep.
std::vector<Item> randomTree(std::mt19937 &rnd, int n, std::size_t maxDepth = 6)
{
    return ovRandomForest<Item>(rnd, n, maxDepth, [&](int i) { return record(rnd, i); });
}

bool groupFilter(const Item &i)
{
    return rec(i).group != 1;
}

enum class Mode { plain, filter, sort, filterAndSort };

// One shown view over a list, with the mode's filter and sort applied.
struct TreeView
{
    TreeView(std::vector<Item> &items, Mode mode, std::function<bool(const Item &)> filter = groupFilter)
        : mode(mode)
    {
        columns = {
            OvItemsViewColumnTreeDef<Item>::create({.id = "tree",
                .header = "Tree",
                .columnWidth = 260,
                .buildDisplay =
                    [](const OvBuildContext &c, const Item &i, const OvItemsViewDisplayInfo &info) {
                        return ovBuildTextCell(
                            c, QString::number(rec(i).id), Qt::AlignLeft | Qt::AlignVCenter, info);
                    },
                .getLevel = [](const Item &i) { return rec(i).level; },
                .getDisplayValue = [](const Item &i) -> OvValue { return rec(i).id; }}),
            OvItemsViewColumnDef<Item>::create({.id = "group",
                .header = "Group",
                .columnWidth = 80,
                .getDisplayValue = [](const Item &i) -> OvValue { return rec(i).group; },
                .allowSorting = true}),
        };
        settings.getRowHeight = [](const Item &i) { return rec(i).height; };
        view = std::make_unique<OvItemsView<Item>>(
            OvItemsView<Item>::Args{.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
        view->resize(420, 320);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        if (mode == Mode::filter || mode == Mode::filterAndSort)
            view->setFilter(std::move(filter));
        sort();
        QCoreApplication::processEvents();
    }
    void sort()
    {
        if (mode == Mode::sort || mode == Mode::filterAndSort)
            view->sortByColumn(QStringLiteral("group"), OvItemsViewSortDirections::desc);
    }
    const OvItemsViewCore &core() const { return *OvItemsViewTestAccess::core(view.get()); }
    std::vector<int> sourceRows() const
    {
        std::vector<int> rows;
        for (int r = 0; r < core().pipeline.displayedCount(); ++r)
            rows.push_back(core().pipeline.sourceRow(r));
        return rows;
    }
    std::vector<double> tops() const
    {
        std::vector<double> out;
        for (int r = 0; r < core().pipeline.displayedCount(); ++r)
            out.push_back(core().pipeline.geometry.top(r));
        out.push_back(core().pipeline.geometry.totalHeight());
        return out;
    }
    // The laid-out rows and the node number their tree cell shows.
    std::vector<std::pair<int, QString>> shown() const
    {
        std::vector<std::pair<int, QString>> out;
        for (int r : probe::rows(view.get()))
            out.emplace_back(r, QString::number(rec(items()[std::size_t(core().pipeline.sourceRow(r))]).id));
        return out;
    }
    const std::vector<Item> &items() const { return view->rowSource().items(); }

    Mode mode;
    OvColumnDefs<Item> columns;
    OvItemsViewSettings<Item> settings;
    std::unique_ptr<OvItemsView<Item>> view;
};

// The node rule, row by row: every ancestor expanded and the filter passed, in source order.
std::vector<int> ruleRows(const std::vector<Item> &items, bool filtered)
{
    std::vector<int> rows;
    for (std::size_t s = 0; s < items.size(); ++s) {
        if (OvTreeAccess<Item>::allParentsAreExpanded(items[s]) && (!filtered || groupFilter(items[s])))
            rows.push_back(int(s));
    }
    return rows;
}

// The row tops the heights of `rows` give, and their total.
std::vector<double> ruleTops(const std::vector<Item> &items, const std::vector<int> &rows)
{
    std::vector<double> tops;
    double top = 0;
    for (int s : rows) {
        tops.push_back(top);
        top += rec(items[std::size_t(s)]).height;
    }
    tops.push_back(top);
    return tops;
}

// `a` against a view made afresh over the same list, and both against the node rule.
void expectSameAsFresh(const TreeView &a, std::vector<Item> &items, const std::string &where)
{
    TreeView fresh(items, a.mode);
    const bool filtered = a.mode == Mode::filter || a.mode == Mode::filterAndSort;
    const bool sorted = a.mode == Mode::sort || a.mode == Mode::filterAndSort;
    const std::vector<int> expected = ruleRows(items, filtered);
    ASSERT_EQ(a.core().pipeline.displayedCount(), int(expected.size())) << where;
    EXPECT_EQ(a.sourceRows(), fresh.sourceRows()) << where;
    std::vector<int> rows = a.sourceRows();
    if (sorted)
        std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, expected) << where;
    EXPECT_EQ(a.tops(), fresh.tops()) << where;
    EXPECT_EQ(a.tops(), ruleTops(items, a.sourceRows())) << where;
    EXPECT_EQ(a.shown(), fresh.shown()) << where;
}

struct RandomCase
{
    unsigned seed;
    Mode mode;
};

void PrintTo(const RandomCase &c, std::ostream *os)
{
    *os << "seed " << c.seed << ", mode " << int(c.mode);
}

std::string randomCaseName(const ::testing::TestParamInfo<RandomCase> &info)
{
    static const char *names[] = {"plain", "filter", "sort", "filterAndSort"};
    return std::string(names[int(info.param.mode)]) + "_" + std::to_string(info.param.seed);
}

class TreeVisibilityRandom : public ::testing::TestWithParam<RandomCase>
{
};

// Random expand and collapse steps, by chevron where the node's row is laid out, else from code;
// a sorted view is sorted again after each step (expanding returns its rows to source order).
TEST_P(TreeVisibilityRandom, EveryStepShowsWhatAFreshViewShows)
{
    const RandomCase c = GetParam();
    std::mt19937 rnd(c.seed);
    std::vector<Item> items = randomTree(rnd, 250 + int(rnd() % 100));
    TreeView view(items, c.mode);
    expectSameAsFresh(view, items, "at the start");
    for (int step = 0; step < 24 && !HasFatalFailure(); ++step) {
        std::vector<int> parents; // nodes with children
        for (std::size_t s = 0; s < items.size(); ++s) {
            if (!items[s]->children.empty())
                parents.push_back(int(s));
        }
        const int s = parents[rnd() % parents.size()];
        const Item node = items[std::size_t(s)];
        const bool wasExpanded = node->expanded;
        const int row = view.view->rowOfSourceRow(s);
        const std::vector<int> laid = probe::rows(view.view.get());
        const bool onScreen = std::find(laid.begin(), laid.end(), row) != laid.end()
            && probe::grid(view.view.get())->cellRect(row, 0).bottom()
                < probe::grid(view.view.get())->viewport()->height();
        std::string how;
        if (onScreen) {
            const QRect cell = probe::grid(view.view.get())->cellRect(row, 0);
            probe::clickAt(
                view.view.get(), QPoint(cell.left() + 10 + 30 * node->level + 11, cell.center().y()));
            how = "chevron of node " + std::to_string(node->id);
        } else {
            view.view->setExpanded(node, !wasExpanded);
            how = "setExpanded of node " + std::to_string(node->id);
        }
        ASSERT_NE(node->expanded, wasExpanded) << how;
        view.sort();
        QCoreApplication::processEvents();
        expectSameAsFresh(view, items, "step " + std::to_string(step) + ", " + how);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, TreeVisibilityRandom,
    ::testing::Values(RandomCase{1, Mode::plain}, RandomCase{2, Mode::plain}, RandomCase{3, Mode::plain},
        RandomCase{4, Mode::filter}, RandomCase{5, Mode::filter}, RandomCase{6, Mode::sort},
        RandomCase{7, Mode::filterAndSort}, RandomCase{8, Mode::filterAndSort}),
    randomCaseName);

// Twenty roots with 18,600 rows below them, every node collapsed.
std::vector<Item> collapsedForest()
{
    std::vector<Item> items;
    int id = 0;
    auto add = [&](const Item &parent) {
        auto n = std::make_shared<TreeRec>();
        n->id = id++;
        if (parent) {
            n->parent = parent;
            n->level = parent->level + 1;
            parent->children.push_back(n);
        }
        items.push_back(n);
        return n;
    };
    for (int r = 0; r < 20; ++r) {
        Item root = add(nullptr);
        for (int c = 0; c < 30; ++c) {
            Item child = add(root);
            for (int g = 0; g < 30; ++g)
                add(child);
        }
    }
    return items;
}

// Where the rows below each row end, by levels: the reference for subtreeEnd.
std::vector<int> endsByLevel(const std::vector<Item> &items)
{
    std::vector<int> ends;
    for (std::size_t s = 0; s < items.size(); ++s) {
        std::size_t e = s + 1;
        while (e < items.size() && rec(items[e]).level > rec(items[s]).level)
            ++e;
        ends.push_back(int(e));
    }
    return ends;
}

// A tree source of the application's own over the same nodes that counts the questions only the
// tree pass asks (whether a row's ancestors are open, where a node's rows end) and the row
// heights asked.
class CountingTreeSource final : public OvRowSource
{
public:
    explicit CountingTreeSource(std::vector<Item> &items)
        : m_items(items)
        , m_ends(endsByLevel(items))
    {
    }
    mutable int questions = 0;
    mutable int heights = 0;

    int rowCount() const override { return int(m_items.size()); }
    OvRowKey rowKey(int row) const override { return OvRowKey(row); }
    OvValue cellValue(int row, const OvItemsViewColumnDefBase &) const override { return at(row).id; }
    bool hasRowHeights() const override { return true; }
    double rowHeight(int row) const override
    {
        ++heights;
        return at(row).height;
    }
    unsigned capabilities() const override { return hasTreeRows; }
    int childCount(int row) const override { return int(at(row).children.size()); }
    bool isExpanded(int row) const override { return at(row).expanded; }
    void setExpanded(int row, bool expanded) override { m_items[std::size_t(row)]->expanded = expanded; }
    int treeLevel(int row, const OvItemsViewColumnDefBase &) const override { return at(row).level; }
    bool allParentsExpanded(int row) const override
    {
        return ask(OvTreeAccess<Item>::allParentsAreExpanded(m_items[std::size_t(row)]));
    }
    int subtreeEnd(int row) const override { return ask(m_ends[std::size_t(row)]); }

private:
    const TreeRec &at(int row) const { return *m_items[std::size_t(row)]; }
    template <class V> V ask(V answer) const
    {
        ++questions;
        return answer;
    }
    std::vector<Item> &m_items;
    std::vector<int> m_ends;
};

// The collapsed forest is shown after a few questions per root, not one per row below them; a
// root opens after a few per child and closes after a few in all; every step shows the node
// rule's rows and heights.
TEST(TreeVisibility, CollapsedTreeAsksOnlyAboutShownRows)
{
    std::vector<Item> items = collapsedForest();
    CountingTreeSource source(items);
    OvColumns columns{OvModelColumnDef::create(
        {.id = "tree", .header = QStringLiteral("Tree"), .columnWidth = 200, .treeColumn = true})};
    OvItemsViewWidget view({.source = &source, .columns = &columns});
    view.resize(420, 320);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const OvItemsViewCore &core = *OvItemsViewTestAccess::core(&view);
    auto sourceRows = [&core] {
        std::vector<int> rows;
        for (int r = 0; r < core.pipeline.displayedCount(); ++r)
            rows.push_back(core.pipeline.sourceRow(r));
        return rows;
    };
    EXPECT_EQ(sourceRows(), ruleRows(items, false));
    EXPECT_LE(source.questions, 3 * 20) << "rows inside collapsed nodes were looked at";
    EXPECT_LE(source.heights, 3 * 20);
    EXPECT_EQ(core.pipeline.geometry.totalHeight(), 20 * 30.0);

    source.questions = 0;
    source.heights = 0;
    const QRect cell = probe::grid(&view)->cellRect(1, 0);
    probe::clickAt(&view, QPoint(cell.left() + 21, cell.center().y())); // the second root's chevron
    QCoreApplication::processEvents();
    ASSERT_TRUE(items[931]->expanded);
    EXPECT_EQ(sourceRows(), ruleRows(items, false));
    EXPECT_LE(source.questions, 3 * 30) << "opening a root looked below its collapsed children";
    EXPECT_LE(source.heights, 3 * 30);
    EXPECT_EQ(core.pipeline.geometry.totalHeight(), 50 * 30.0);

    source.questions = 0;
    probe::clickAt(&view, QPoint(cell.left() + 21, cell.center().y()));
    QCoreApplication::processEvents();
    ASSERT_FALSE(items[931]->expanded);
    EXPECT_EQ(sourceRows(), ruleRows(items, false));
    EXPECT_LE(source.questions, 5) << "closing a root looked at its rows";
    EXPECT_EQ(core.pipeline.geometry.totalHeight(), 20 * 30.0);
}

// The list source finds where each node's rows end, on random trees and on the big forest, with
// any of its nodes open or closed; a leaf's rows end right after it.
TEST(TreeVisibility, ListSourceFindsWhereEachSubtreeEnds)
{
    std::vector<std::vector<Item>> lists{collapsedForest()};
    for (unsigned seed = 21; seed < 25; ++seed) {
        std::mt19937 rnd(seed);
        lists.push_back(randomTree(rnd, 400, 1 + seed % 7));
    }
    OvColumnDefs<Item> columns;
    for (std::vector<Item> &items : lists) {
        OvVectorRowSource<Item> source(&items, &columns, nullptr);
        const std::vector<int> ends = endsByLevel(items);
        for (int s = 0; s < int(items.size()); ++s)
            ASSERT_EQ(source.subtreeEnd(s), ends[std::size_t(s)]) << "row " << s << " of " << items.size();
    }
}

// A copy dropped into the tree stays under its old parent's children and in its old place in
// the list too, though its parent is now the new one: the view shows it wherever the node rule
// does, also inside the run of a closed node.
TEST(TreeVisibility, CopyDroppedIntoTheTreeShowsByTheNodeRule)
{
    std::vector<Item> items;
    auto add = [&](const Item &parent) {
        auto n = std::make_shared<TreeRec>();
        n->id = int(items.size());
        if (parent) {
            n->parent = parent;
            n->level = parent->level + 1;
            parent->children.push_back(n);
        }
        items.push_back(n);
        return n;
    };
    const Item closed = add(nullptr);
    for (int c = 0; c < 10; ++c)
        add(closed);
    const Item open = add(nullptr);
    open->expanded = true;
    add(open);
    const Item copied = items[6]; // not where a run's ends are probed
    TreeView view(items, Mode::plain);

    OvDragState drag;
    drag.dragItems = std::make_shared<OvDragItemList<Item>>(std::vector<Item>{copied});
    drag.setDropMode(OvDropMode::copy);
    drag.dropPosition = OvDropPosition::inside;
    OvItemsViewTestAccess::core(view.view.get())->dropOnSourceRow(drag, 11);
    QCoreApplication::processEvents();
    ASSERT_EQ(copied->parent.lock(), open) << "the copy did not go into the open node";
    ASSERT_EQ(std::count(items.begin(), items.end(), copied), 2);
    EXPECT_EQ(view.sourceRows(), ruleRows(items, false));
    for (const Item &node : {open, closed, open, closed}) {
        view.view->setExpanded(node, !node->expanded);
        EXPECT_EQ(view.sourceRows(), ruleRows(items, false)) << "node " << node->id << " toggled";
        EXPECT_EQ(view.tops(), ruleTops(items, view.sourceRows()));
    }
}

// Lists that do not lay a subtree out as one run after its node, or whose nodes' links disagree
// with the list: the view still shows the node rule's rows, in every expanded state tried.
struct IrregularCase
{
    const char *name;
    std::function<void(std::vector<Item> &)> damage;
};

void PrintTo(const IrregularCase &c, std::ostream *os)
{
    *os << c.name;
}

class TreeVisibilityIrregular : public ::testing::TestWithParam<IrregularCase>
{
};

TEST_P(TreeVisibilityIrregular, ShowsTheNodeRule)
{
    for (unsigned seed = 11; seed < 14; ++seed) {
        std::mt19937 rnd(seed);
        std::vector<Item> items = randomTree(rnd, 120, 4);
        GetParam().damage(items);
        TreeView view(items, Mode::plain);
        for (int step = 0; step < 12 && !HasFatalFailure(); ++step) {
            const std::string where = std::string(GetParam().name) + ", seed " + std::to_string(seed)
                + ", step " + std::to_string(step);
            EXPECT_EQ(view.sourceRows(), ruleRows(items, false)) << where;
            EXPECT_EQ(view.tops(), ruleTops(items, view.sourceRows())) << where;
            const Item node = items[rnd() % items.size()];
            if (node)
                view.view->setExpanded(node, !node->expanded);
        }
    }
}

// The last node of the first subtree with children.
std::size_t lastOfFirstSubtree(const std::vector<Item> &items, std::size_t *first)
{
    std::size_t s = 0;
    while (s < items.size() && (!items[s] || items[s]->children.empty()))
        ++s;
    *first = s;
    std::size_t end = s + 1;
    while (end < items.size() && items[end] && items[end]->level > items[s]->level)
        ++end;
    return end - 1;
}

INSTANTIATE_TEST_SUITE_P(Lists, TreeVisibilityIrregular,
    ::testing::Values(IrregularCase{"the last node of a subtree moved to the end of the list",
                          [](std::vector<Item> &items) {
                              std::size_t first = 0;
                              const std::size_t last = lastOfFirstSubtree(items, &first);
                              const Item moved = items[last];
                              items.erase(items.begin() + std::ptrdiff_t(last));
                              items.push_back(moved);
                          }},
        IrregularCase{"the last node of a subtree missing from the list",
            [](std::vector<Item> &items) {
                std::size_t first = 0;
                items.erase(items.begin() + std::ptrdiff_t(lastOfFirstSubtree(items, &first)));
            }},
        IrregularCase{"empty handles between top-level subtrees",
            [](std::vector<Item> &items) {
                for (std::size_t s = items.size(); s-- > 1;) {
                    if (items[s]->level == 0 && s % 3 != 0)
                        items.insert(items.begin() + std::ptrdiff_t(s), Item());
                }
                items.push_back(Item());
            }},
        IrregularCase{"the list starts below a root",
            [](std::vector<Item> &items) {
                std::size_t first = 0;
                lastOfFirstSubtree(items, &first);
                items.erase(items.begin(), items.begin() + std::ptrdiff_t(first) + 1);
            }}),
    [](const auto &info) { return std::to_string(info.index); });

} // namespace

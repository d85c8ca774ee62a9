// Shows a sortable, filterable table and a tree, as an application outside the library's tree
// would with the installed headers alone, and exits 0 when the views show the rows they should
// and the embedded fonts were found.
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/ov_items_view_column_tree_def.h"
#include "ov_theme/ov_type_scale.h"

#include <QApplication>
#include <QFontDatabase>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Builds two views over vectors that main owns, drives them from code and turns what they report
// into the exit code. The first view is filtered and sorted, the second has its root node
// expanded, and both are asked for their rows afterwards. Events are processed after each show()
// and again after the filter and sort, before the rows are read. The font check shares the same
// final verdict.
struct Fruit
{
    QString name;
    int count = 0;
    QString toString() const { return name; }
};
using Item = std::shared_ptr<Fruit>;

struct Node : OvItemsViewTreeItem<Node>
{
    QString name;
    QString toString() const { return name; }
};
using NodePtr = std::shared_ptr<Node>;

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    std::vector<Item> items;
    // Only the first element spells out std::pair; the list's type is deduced from it and the
    // other brace pairs convert to that type.
    for (auto [name, count] : {std::pair{"apple", 3}, {"pear", 1}, {"plum", 12}})
        items.push_back(std::make_shared<Fruit>(Fruit{QString::fromLatin1(name), count}));
    OvColumnDefs<Item> columns{
        OvItemsViewColumnDef<Item>::create({.id = "name",
            .header = "Name",
            .columnWidth = 120,
            .getDisplayValue = [](const Item &f) -> OvValue { return f->name; },
            .allowSorting = true}),
        OvItemsViewColumnDef<Item>::create({.id = "count",
            .header = "Count",
            .columnWidth = 60,
            .getDisplayValue = [](const Item &f) -> OvValue { return f->count; }}),
    };
    OvItemsViewSettings<Item> settings{.rowHeight = 30};

    // The view gets the addresses of these locals, which are declared before it and therefore
    // destroyed after it.
    OvItemsView<Item> view({.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
    view.resize(400, 300);
    view.show();
    QApplication::processEvents();
    // Keeps apple (3) and plum (12) and drops pear (1); sorting by name descending then gives
    // plum, apple.
    view.setFilter([](const Item &f) { return f->count > 2; });
    view.sortByColumn("name", OvItemsViewSortDirections::desc);
    QApplication::processEvents();
    QStringList shown;
    for (const Item &f : view.displayedItems())
        shown << f->name;

    // A tree: a root with two children, expanded from code.
    auto root = std::make_shared<Node>();
    root->name = QStringLiteral("fruit");
    // The vector is flat, root first and then its children; level, parent and children carry the
    // hierarchy and are set by hand.
    std::vector<NodePtr> nodes{root};
    for (const char *name : {"apple", "pear"}) {
        auto child = std::make_shared<Node>();
        child->name = QString::fromLatin1(name);
        child->level = 1;
        child->parent = root;
        root->children.push_back(child);
        nodes.push_back(child);
    }
    OvColumnDefs<NodePtr> treeColumns{OvItemsViewColumnTreeDef<NodePtr>::create(
        {.id = "tree", .header = "Tree", .getLevel = [](const NodePtr &n) { return n->level; }})};
    OvItemsView<NodePtr> tree({.itemsSource = &nodes, .columnDefs = &treeColumns});
    tree.show();
    QApplication::processEvents();
    // The root starts collapsed, so 1 of the 3 nodes counts. No events are processed after
    // setExpanded(), so the count has to follow that call at once.
    const int collapsed = tree.displayedCount();
    tree.setExpanded(root, true);
    const int expanded = tree.displayedCount();

    const int rows = view.displayedCount();
    const QString layout = view.getColumnLayoutJson();
    // The fonts travel inside the static library's resource objects.
    ovEnsureFontsLoaded();
    const QStringList families = QFontDatabase::families();
    const bool fonts
        = families.contains(QStringLiteral("Roboto")) && families.contains(QStringLiteral("Material Icons"));
    std::printf("ov_consumer: %d rows shown (%s), tree %d then %d rows, layout %s, fonts %s\n", rows,
        qPrintable(shown.join(u',')), collapsed, expanded, qPrintable(layout),
        fonts ? "embedded" : "missing");
    // The layout is compared as exact text, so a different key order or number format (120 for
    // 120.0) fails too.
    const bool ok = fonts && rows == 2 && shown == QStringList({"plum", "apple"}) && collapsed == 1
        && expanded == 3
        && layout
            == QStringLiteral(R"([{"id":"name","columnWidth":120.0},)"
                              R"({"id":"count","columnWidth":60.0}])");
    return ok ? 0 : 1;
}

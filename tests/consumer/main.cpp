// What an application outside the library's tree does with the installed package alone, and
// exits 0 when each works: a sortable, filterable table and a tree; the views in a .ui form
// compiled by uic and in one QUiLoader builds through the installed Designer plugin; the
// library's German translation loaded from the installed folder; the embedded fonts; and, in
// the Database form of the project, a SQLite table (database.cpp).
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/ov_items_view_column_tree_def.h"
#include "ov_items_view/ov_model_items_view.h"
#include "ov_theme/ov_type_scale.h"
#include "ui_people_form.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QStandardItemModel>
#include <QTranslator>
#include <QUiLoader>

#include <cstdio>
#include <memory>
#include <vector>

// Runs each check in turn against the library and turns the results into the process exit code. A
// failed check prints its line and raises a shared counter instead of stopping the run, so one run
// shows every check that failed. The helpers build small tables, trees, models and forms, let the
// event loop turn, and compare what the views then report. The record and database checks are only
// declared here and are linked in from their own sources.
int consumerRecordCount();
#ifdef OV_CONSUMER_DATABASE
// The text left in `report` is printed beside the result, whether the check passes or fails.
bool consumerDatabaseWorks(QString *report);
#endif

namespace {

struct Fruit
{
    QString name;
    int count = 0;
    QString toString() const { return name; }
};
using Item = std::shared_ptr<Fruit>;

// The base supplies the `level`, `parent` and `children` that tableAndTree() fills in.
struct Node : OvItemsViewTreeItem<Node>
{
    QString name;
    QString toString() const { return name; }
};
using NodePtr = std::shared_ptr<Node>;

// Only check() changes this, and main() reads it after the last check.
int failures = 0;

void check(bool ok, const char *what, const QString &detail = {})
{
    // "ok" is padded to the width of "FAIL" so the names line up. The qPrintable() buffer lives
    // until the end of this statement, long enough for printf.
    std::printf("ov_consumer: %s %s%s%s\n", ok ? "ok  " : "FAIL", what, detail.isEmpty() ? "" : ": ",
        qPrintable(detail));
    failures += ok ? 0 : 1;
}

// The text of the visible label inside a view (what it shows without rows), "" when none.
QString shownLabel(const QWidget *view)
{
    // The search is recursive and takes the first visible label. isVisible() is false until the
    // view is shown, so callers must show it first.
    for (const QLabel *label : view->findChildren<QLabel *>())
        if (label->isVisible())
            return label->text();
    return {};
}

void tableAndTree()
{
    std::vector<Item> items;
    // The first element spells out std::pair because the list's type is deduced from it; the bare
    // braces after it then convert to that type.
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

    // The view is given pointers to the three locals above; declared before it, they are destroyed
    // after it.
    OvItemsView<Item> view({.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
    view.resize(400, 300);
    view.show();
    QApplication::processEvents();
    // Keeps apple (3) and plum (12) and drops pear (1); the descending sort by name then puts plum
    // first.
    view.setFilter([](const Item &f) { return f->count > 2; });
    view.sortByColumn("name", OvItemsViewSortDirections::desc);
    QApplication::processEvents();
    QStringList shown;
    for (const Item &f : view.displayedItems())
        shown << f->name;
    check(shown == QStringList({"plum", "apple"}), "filtered and sorted table", shown.join(u','));
    const QString layout = view.getColumnLayoutJson();
    // An exact text comparison, so column order, key order and the "120.0" number form all matter.
    // The widths are those of the column definitions, not stretched to the 400-pixel view.
    check(layout
            == QStringLiteral(R"([{"id":"name","columnWidth":120.0},)"
                              R"({"id":"count","columnWidth":60.0}])"),
        "column layout JSON", layout);

    // A tree: a root with two children, expanded from code.
    auto root = std::make_shared<Node>();
    root->name = QStringLiteral("fruit");
    std::vector<NodePtr> nodes{root};
    for (const char *name : {"apple", "pear"}) {
        // The links are set by hand and must agree: level, parent, the root's children and the
        // flat list, where the root comes before its children.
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
    // Taken before expanding, so the check covers both states: 1 row for the closed root, then 1 +
    // 2 = 3.
    const int collapsed = tree.displayedCount();
    tree.setExpanded(root, true);
    check(collapsed == 1 && tree.displayedCount() == 3, "tree opens its root",
        QStringLiteral("%1 then %2 rows").arg(collapsed).arg(tree.displayedCount()));
}

// The caller owns the model and must keep it alive while a view shows it; appendRow() hands the
// items to the model.
std::unique_ptr<QStandardItemModel> peopleModel()
{
    auto model = std::make_unique<QStandardItemModel>(0, 2);
    model->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("City")});
    for (auto [name, city] : {std::pair{"Ana", "Porto"}, {"Ben", "Oslo"}})
        model->appendRow(
            {new QStandardItem(QString::fromUtf8(name)), new QStandardItem(QString::fromUtf8(city))});
    return model;
}

void forms()
{
    // A form compiled by uic: the view made by setupUi, the model set afterwards.
    auto model = peopleModel();
    // Declared after the model, so the host and the view inside it are destroyed first.
    QWidget host;
    Ui::PeopleForm ui;
    ui.setupUi(&host);
    ui.peopleView->setModel(model.get());
    host.show();
    QApplication::processEvents();
    // Nothing in this function sets a row height, so the 30 has to arrive through the form.
    check(ui.peopleView->displayedCount() == 2 && ui.peopleView->settings().rowHeight == 30,
        "uic form shows the model", QString::number(ui.peopleView->displayedCount()));

#ifdef OV_CONSUMER_LOAD_PLUGIN
    // The same form built at run time by QUiLoader through the installed Designer plugin.
    QUiLoader loader;
    // Leaves the installed plugin folder as the only search path, so a plugin found elsewhere
    // cannot satisfy the check.
    loader.clearPluginPaths();
    loader.addPluginPath(QStringLiteral(OV_DESIGNER_PLUGIN_DIR));
    QFile file(QStringLiteral(OV_PEOPLE_FORM));
    const bool offered = loader.availableWidgets().contains(QStringLiteral("OvModelItemsView"));
    // The file is opened only if the plugin offers the class. Otherwise the form stays null and
    // the check below fails without dereferencing it.
    std::unique_ptr<QWidget> form(offered && file.open(QIODevice::ReadOnly) ? loader.load(&file) : nullptr);
    QWidget *view = form ? form->findChild<QWidget *>(QStringLiteral("peopleView")) : nullptr;
    // The view is known here only as a QWidget, so its class and row height are read through the
    // meta-object. QByteArray makes the name comparison one of contents, not pointers.
    check(view && view->metaObject()->className() == QByteArray("OvModelItemsView")
            && view->property("rowHeight").toDouble() == 30,
        "Designer plugin builds the form in QUiLoader", loader.errorString());
#endif
}

void translation()
{
    QTranslator translator;
    // Builds the file name from the base name, the separator and the locale, trying names such as
    // orvane_data_table_de.qm in the folder.
    const bool loaded = translator.load(QLocale(QLocale::German), QStringLiteral("orvane_data_table"),
        QStringLiteral("_"), QStringLiteral(OV_TRANSLATIONS_DIR));
    // Installed before the view is created, so texts looked up during construction are already
    // translated.
    QCoreApplication::installTranslator(&translator);
    std::vector<Item> none;
    OvColumnDefs<Item> columns{OvItemsViewColumnDef<Item>::create({.id = "name", .header = "Name"})};
    OvItemsView<Item> view({.itemsSource = &none, .columnDefs = &columns});
    view.show();
    QApplication::processEvents();
    check(loaded && shownLabel(&view) == QStringLiteral("Keine Daten zum Anzeigen..."),
        "German translation of the library", shownLabel(&view));
    QCoreApplication::removeTranslator(&translator);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    tableAndTree();
    forms();
    translation();
    // The fonts travel inside the library.
    ovEnsureFontsLoaded();
    const QStringList families = QFontDatabase::families();
    check(families.contains(QStringLiteral("Roboto")) && families.contains(QStringLiteral("Material Icons")),
        "embedded fonts");
    // The count is a constant above zero; what matters is that the records compile, link and can
    // be constructed.
    check(consumerRecordCount() > 0, "argument records");
#ifdef OV_CONSUMER_DATABASE
    QString report;
    check(consumerDatabaseWorks(&report), "SQLite table through the Database component", report);
#endif
    // Reduced to 0 or 1 because Unix keeps only the low 8 bits of an exit status: 256 failures
    // would otherwise read as success.
    return failures == 0 ? 0 : 1;
}

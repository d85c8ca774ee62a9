// Shows an items view over three items, as an application outside the library's tree would,
// and exits 0 when the view shows the filtered rows and the embedded fonts were found.
#include "ov_items_view/ov_items_view.h"
#include "ov_theme/ov_type_scale.h"

#include <QApplication>
#include <QFontDatabase>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Fruit
{
    QString name;
    int count = 0;
    QString toString() const { return name; }
};
using Item = std::shared_ptr<Fruit>;

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    std::vector<Item> items;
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

    OvItemsView<Item> view({.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
    view.resize(400, 300);
    view.show();
    QApplication::processEvents();
    view.setFilter([](const Item &f) { return f->count > 2; });
    QApplication::processEvents();

    const int rows = view.state() ? view.state()->displayedCount() : -1;
    const QString layout = view.getColumnLayoutJson();
    // The fonts travel inside the static library's resource objects.
    ovEnsureFontsLoaded();
    const QStringList families = QFontDatabase::families();
    const bool fonts
        = families.contains(QStringLiteral("Roboto")) && families.contains(QStringLiteral("Material Icons"));
    std::printf("ov_consumer: %d rows shown, layout %s, fonts %s\n", rows, qPrintable(layout),
        fonts ? "embedded" : "missing");
    const bool ok = fonts && rows == 2
        && layout
            == QStringLiteral(R"([{"id":"name","columnWidth":120.0},)"
                              R"({"id":"count","columnWidth":60.0}])");
    return ok ? 0 : 1;
}

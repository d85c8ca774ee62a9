// Built with nothing but pkg-config's flags (tests/consumer/pkg_config.sh): a table, and with
// OV_CONSUMER_DATABASE a database source, whose client libraries come from the package's Libs.
#include "ov_items_view/ov_items_view.h"
#ifdef OV_CONSUMER_DATABASE
#include "ov_database/ov_database_row_source.h"
#endif

#include <QApplication>

#include <cstdio>
#include <memory>
#include <vector>

namespace {
struct Row
{
    QString name;
    QString toString() const { return name; }
};
using Item = std::shared_ptr<Row>;
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::vector<Item> rows{
        std::make_shared<Row>(Row{QStringLiteral("a")}), std::make_shared<Row>(Row{QStringLiteral("b")})};
    OvColumnDefs<Item> columns{OvItemsViewColumnDef<Item>::create({.id = "name", .header = "Name"})};
    OvItemsView<Item> view({.itemsSource = &rows, .columnDefs = &columns});
    view.show();
    QApplication::processEvents();
    bool ok = view.displayedCount() == 2;
#ifdef OV_CONSUMER_DATABASE
    // A file that is not there: the source opens on its worker and reports the failure.
    OvDatabaseRowSource missing(
        {.driver = OvDatabaseDriver::sqlite, .filePath = QStringLiteral("/nonexistent/x.db")},
        QStringLiteral("people"));
    while (missing.status().connection == OvDatabaseTable::ConnectionState::opening)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("pkg_config_consumer: the missing file says \"%s\"\n", qPrintable(missing.errorString()));
    ok = ok && !missing.isOpen() && !missing.errorString().isEmpty();
#endif
    std::printf("pkg_config_consumer: %d rows shown\n", view.displayedCount());
    return ok ? 0 : 1;
}

#include "item_views/get_started/min_sample_mio_rows.h"

#include "item_views/demo-data/demo_item_generator.h"
#include "utils/example_view.h"
#include "utils/sample_help.h"

#include <QVBoxLayout>

MinSampleMioRows::MinSampleMioRows(QWidget *parent) : QWidget(parent)
{
    // All one million rows are made here, before the page is first shown; the view then builds
    // only the rows in sight, although every row has its own height.
    m_items = DemoItemGenerator().generateItems(1000000, true);

    auto text = [](QString suffix) {
        return [suffix](const DemoItemPtr &item) -> OvValue { return item->text + suffix; };
    };
    m_columnDefs = {
        OvItemsViewColumnDef<DemoItemPtr>::create({.id = "pos", .header = "Pos", .columnWidth = 110,
                                                   .buildDisplay = buildPositionCell}),
        OvItemsViewColumnDef<DemoItemPtr>::create(
            {.id = "index", .header = "Index", .columnWidth = 100,
             .getDisplayValue = [](const DemoItemPtr &item) -> OvValue { return item->index; }}),
        OvItemsViewColumnDef<DemoItemPtr>::create(
            {.id = "text", .header = "Text", .columnWidth = 250, .getDisplayValue = text("")}),
        OvItemsViewColumnDef<DemoItemPtr>::create(
            {.id = "date", .header = "Date", .columnWidth = 100,
             .getDisplayValue = [](const DemoItemPtr &item) -> OvValue { return item->date; }}),
        OvItemsViewColumnDef<DemoItemPtr>::create(
            {.id = "text2", .header = "Text 2", .columnWidth = 250, .getDisplayValue = text(" (2)")}),
        OvItemsViewColumnDef<DemoItemPtr>::create(
            {.id = "text3", .header = "Text 3", .columnWidth = 250, .getDisplayValue = text(" (3)")}),
        OvItemsViewColumnDef<DemoItemPtr>::create(
            {.id = "text4", .header = "Text 4", .columnWidth = 250, .getDisplayValue = text(" (4)")}),
    };

    m_settings = OvItemsViewSettings<DemoItemPtr>{
        .getRowHeight = [](const DemoItemPtr &item) { return item->rowHeight.value_or(52); },
    };;

    m_view = new OvItemsView<DemoItemPtr>({.itemsSource = &m_items, .columnDefs = &m_columnDefs, .settings = &m_settings});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new ExampleView("Min-Sample - One Millon Rows", MinSampleMioRowsHelp::getCode(),
                              MinSampleMioRowsHelp::buildHelp(), m_view, this);
    layout->addWidget(m_frame);
}

QString MinSampleMioRowsHelp::getCode()
{
    return sampleListing("item_views/get_started/min_sample_mio_rows.cpp");
}

QWidget *MinSampleMioRowsHelp::buildHelp()
{
    return buildSampleHelp(helpText({
        "## One Millon Rows / Items",
        "Here you can test performance.",
        "",
        "### Things of interest:",
        "- Performance of vertical scrolling",
        "- Accurat scroll handling",
        "- Even with individual row heights",
        "",
        "## Be aware:",
        "- In debug mode qt is pretty slow, especially wthin a Web Browser. Release Builds have a much better "
        "performance!",
        "- " + dateNote(),
    }));
}

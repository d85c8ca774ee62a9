/*
 * Shows 10,000 generated rows as a plain list: one column, no header, and a height asked for row
 * by row. The constructor prepares rows, column and settings, gives the view their addresses and
 * puts it into the framed example page.
 */
#include "item_views/get_started/min_sample_items_view.h"

#include "item_views/demo-data/demo_item_generator.h"
#include "utils/example_view.h"
#include "utils/sample_help.h"

#include <QVBoxLayout>

MinSampleItemsView::MinSampleItemsView(QWidget *parent)
    : QWidget(parent)
{
    // Rows of one to five lines: 35, 55, 75, 95 or 115 pixels high.
    m_items = DemoItemGenerator().generateItems(10000, true);

    // One column without a width: it always takes the whole width of the view.
    m_columnDefs = {
        OvItemsViewColumnDef<DemoItemPtr>::create({
            .id = "text",
            .header = tr("Text"),
            .getDisplayValue = [](const DemoItemPtr &item) -> OvValue { return item->text; },
        }),
    };

    // The height comes from the item itself: a row with a stored height of 75 is 75 pixels high,
    // and an item without one falls back to 52.
    m_settings = OvItemsViewSettings<DemoItemPtr>{
        .getRowHeight = [](const DemoItemPtr &item) { return item->rowHeight.value_or(52); },
        .displayHeader = false,
    };
    ;

    // All three arguments are addresses of members, since the view is used long after this
    // constructor has returned.
    m_view = new OvItemsView<DemoItemPtr>(
        {.itemsSource = &m_items, .columnDefs = &m_columnDefs, .settings = &m_settings});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new ExampleView(tr("Min-Sample ItemsView"), MinSampleItemsViewHelp::getCode(),
        MinSampleItemsViewHelp::buildHelp(), m_view, this);
    layout->addWidget(m_frame);
}

QString MinSampleItemsViewHelp::getCode()
{
    return sampleListing("item_views/get_started/min_sample_items_view.cpp");
}

QWidget *MinSampleItemsViewHelp::buildHelp()
{
    return buildSampleHelp(helpText({
        tr("## Min Sample Items View"),
        tr("This is a DataTable with just one Column and Header is not displayed."),
        tr("This is like a normal Qt ListView, with the advantage of auto virtualisation."),
        "",
        tr("### Things of interest:"),
        tr("- Single Column without header"),
        tr("- Column expanded in width to use the whole area"),
    }));
}

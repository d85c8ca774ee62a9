/*
 * Builds a page of 100 generated rows in four columns and frames it with its own source listing
 * and help. The constructor first fills the rows, columns and settings, then passes their
 * addresses to the view, and last puts the view into an ExampleView. The static functions of the
 * help class need no page object, so the constructor can call them while the page is still being
 * built.
 */
#include "item_views/get_started/min_sample_data_table_view.h"

#include "item_views/demo-data/demo_item_generator.h"
#include "utils/example_view.h"
#include "utils/sample_help.h"

#include <QVBoxLayout>

MinSampleDataTableView::MinSampleDataTableView(QWidget *parent)
    : QWidget(parent)
{
    m_items = DemoItemGenerator().generateItems(100);

    // The three position callbacks work as a set: one builds the cell widget, one puts another
    // item into an existing cell, and positionText gives the same item->pos as a plain value. The
    // other columns give only a display value and no cell of their own.
    m_columnDefs = {
        // A custom cell: red for selected rows, yellow or light green by the item's index.
        OvItemsViewColumnDef<DemoItemPtr>::create({
            .id = "pos",
            .header = tr("Pos"),
            .columnWidth = 50,
            .getDisplayValue = positionText,
            .buildDisplay = buildPositionCell,
            .rebindDisplay = rebindPositionCell,
        }),
        OvItemsViewColumnDef<DemoItemPtr>::create({
            .id = "index",
            .header = tr("Index"),
            .columnWidth = 50,
            .getDisplayValue = [](const DemoItemPtr &item) -> OvValue { return item->index; },
        }),
        OvItemsViewColumnDef<DemoItemPtr>::create({
            .id = "text",
            .header = tr("Text"),
            .columnWidth = 250,
            .getDisplayValue = [](const DemoItemPtr &item) -> OvValue { return item->text; },
        }),
        OvItemsViewColumnDef<DemoItemPtr>::create({
            .id = "date",
            .header = tr("Date"),
            .columnWidth = 100,
            .getDisplayValue = [](const DemoItemPtr &item) -> OvValue { return item->date; },
        }),
    };

    // The row under the pointer is highlighted.
    m_settings.selectionSettings.showHoverBackground = true;

    // The view is given addresses, so rows, columns and settings are members: locals would be gone
    // as soon as the constructor returned.
    m_view = new OvItemsView<DemoItemPtr>(
        {.itemsSource = &m_items, .columnDefs = &m_columnDefs, .settings = &m_settings});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new ExampleView(tr("Min-Sample DataTable"), MinSampleDataTableViewHelp::getCode(),
        MinSampleDataTableViewHelp::buildHelp(), m_view, this);
    layout->addWidget(m_frame);
}

QString MinSampleDataTableViewHelp::getCode()
{
    // The path names this source file, so it has to change when the file is moved or renamed.
    return sampleListing("item_views/get_started/min_sample_data_table_view.cpp");
}

QWidget *MinSampleDataTableViewHelp::buildHelp()
{
    return buildSampleHelp(helpText({
        tr("## Min Sample DataTable View"),
        tr("This is a simple DataTable with 4 Columns."),
        "",
        tr("### Things of interest:"),
        tr("- Columns can be reordered and resized"),
        tr("- Right click a column header to fit columns to their contents or export the rows as CSV"),
        tr("- Ctrl+Z undoes an edit, a tick, a row drop, a column move, resize, pin or hide (and Undo / Redo "
           "in "
           "the bar above), Ctrl+Y redoes it"),
        tr("- Hide a column from its header menu; \"Show columns…\" brings it back (one undo step each)"),
        tr("- Pin a column to the left or right edge from its header menu, or drag its caption onto a pinned "
           "group: it stays in sight while the others scroll sideways"),
        tr("- First column displays a custom Widget"),
        tr("- Background Color is changed according to the item index (item data)"),
        tr("- This is only a simple sample but it could be anything complicated"),
        tr("- Just keep in mind, that performance is important while displaying a custom Widget"),
        "",
        tr("### Be aware:"),
        dateNote(),
    }));
}

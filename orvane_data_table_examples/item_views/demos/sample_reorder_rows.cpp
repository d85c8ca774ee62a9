/*
 * Sets up a list whose rows can be dragged to a new place, with a button that switches what serves
 * as the drag handle. The constructor fills the rows, columns and settings first and then hands
 * the view pointers to these members. The toolbar is built last, because it reads the drag mode
 * from the settings for its first selection. A click on a segment writes the mode into the same
 * settings and refreshes the view.
 */
#include "item_views/demos/sample_reorder_rows.h"

#include "item_views/demo-data/demo_item_generator.h"
#include "utils/example_view.h"
#include "utils/sample_help.h"
#include "utils/segmented_button.h"

#include <QVBoxLayout>

SampleReorderRows::SampleReorderRows(QWidget *parent)
    : QWidget(parent)
{
    m_items = DemoItemGenerator().generateItems(1000);

    // Each column reads its value from the item through getDisplayValue; the id names the column
    // independently of its translated header.
    m_columnDefs = {
        OvItemsViewColumnDef<DemoItemPtr>::create({
            .id = "pos",
            .header = tr("Pos"),
            .columnWidth = 80,
            .getDisplayValue = [](const DemoItemPtr &item) -> OvValue { return item->pos; },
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

    // The view adds the reorder column first, then the select column, before "Pos".
    m_settings = OvItemsViewSettings<DemoItemPtr>{
        .selectionSettings = {.selectionType = OvItemsViewSelectionTypes::fullRow,
            .selectionMode = OvItemsViewSelectionModes::multiple,
            .showSelectColumn = true},
        .dragDropSettings = {.allowReorder = true,
            .showReorderColumn = true,
            .dragDropMode = OvItemsViewDragDropModes::reorderColumnOnly,
            .allowDrag = true,
            .allowDrop = true},
    };

    // The view gets the addresses of the members, so the settings changed by the toolbar are the
    // ones it reads again on refresh.
    m_view = new OvItemsView<DemoItemPtr>(
        {.itemsSource = &m_items, .columnDefs = &m_columnDefs, .settings = &m_settings});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The toolbar is built while these arguments are evaluated: the settings and m_view have to be
    // ready by now.
    m_frame = new ExampleView(tr("Sample reorder rows"), SampleReorderRowsHelp::getCode(),
        SampleReorderRowsHelp::buildHelp(), toolbarAbove(buildExampleToolbar(), m_view), this);
    layout->addWidget(m_frame);
}

QWidget *SampleReorderRows::buildExampleToolbar()
{
    // The segments must stand in the order of the OvItemsViewDragDropModes values, because the
    // code casts between index and mode in both directions.
    m_modeButton = new SegmentedButton({tr("Full Row"), tr("DragDrop Icon Only")});
    // Selected before the handler is connected, so that the first selection cannot cause a
    // refresh.
    m_modeButton->setSelected(int(m_settings.dragDropSettings.dragDropMode));
    connect(m_modeButton, &SegmentedButton::segmentSelected, this, [this](int index) {
        // tr("Full Row") makes the whole row the drag handle; the view reads it at its rebuild.
        m_settings.dragDropSettings.dragDropMode = OvItemsViewDragDropModes(index);
        m_view->refresh();
    });
    // The leading :: picks the free function; without it the name would find this method, which
    // takes no arguments.
    return ::buildExampleToolbar({toolbarLabel(tr("DragDrop Mode:"), 16), m_modeButton});
}

QString SampleReorderRowsHelp::getCode()
{
    return sampleListing("item_views/demos/sample_reorder_rows.cpp");
}

QWidget *SampleReorderRowsHelp::buildHelp()
{
    // tr() comes from Q_DECLARE_TR_FUNCTIONS, as this class is no QObject. The empty strings
    // separate the sections.
    return buildSampleHelp(helpText({
        tr("## Sample reorder rows"),
        tr("You can reorder rows via drag and drop"),
        "",
        tr("### Things of interest:"),
        tr("- Reorder a single row via drag and drop"),
        tr("- While draging to the bottom or top of the data table, the table is scrolled"),
        tr("- If you move cloaser to the top or bottom the scrolling gets faster"),
        tr("- You can select multiple rows and drag onw of them => alle selected rows are draged"),
        "",
        tr("### Important:"),
        tr("- You have to wrap your complete app or at least the area where you want the drag and drop to "
           "work "
           "with a "
           "OvDragDropProvider"),
    }));
}

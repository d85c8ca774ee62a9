/*
 * Lets the user try the selection modes and types of an items view on 100 rows. The settings
 * member is the shared state: the constructor fills it, the view gets a pointer to it, and the two
 * segmented buttons take their first selection from it. Each click changes the settings and then
 * refreshes the view, in that order, since a refresh before the change would still apply the old
 * values.
 */
#include "item_views/demos/sample_selection_modes.h"

#include "item_views/demo-data/demo_item_generator.h"
#include "utils/example_view.h"
#include "utils/sample_help.h"
#include "utils/segmented_button.h"

#include <QVBoxLayout>

SampleSelectionModes::SampleSelectionModes(QWidget *parent)
    : QWidget(parent)
{
    m_items = DemoItemGenerator().generateItems(100);

    // These are the page's own columns; the select column is not among them, because the view adds
    // it according to the settings.
    m_columnDefs = {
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

    // Settings records are changed in place; the view applies them when it is refreshed.
    m_settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
    m_settings.selectionSettings.selectionType = OvItemsViewSelectionTypes::fullRow;
    // Agrees with the rule in the mode button's handler: the column is shown for any mode but
    // none.
    m_settings.selectionSettings.showSelectColumn = true;

    m_view = new OvItemsView<DemoItemPtr>(
        {.itemsSource = &m_items, .columnDefs = &m_columnDefs, .settings = &m_settings});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Evaluating these arguments builds the toolbar, which reads m_settings, and places it above
    // m_view; both have to be set up before.
    m_frame = new ExampleView(tr("Sample selection modes"), SampleSelectionModesHelp::getCode(),
        SampleSelectionModesHelp::buildHelp(), toolbarAbove(buildSampleToolBar(), m_view), this);
    layout->addWidget(m_frame);
}

QWidget *SampleSelectionModes::buildSampleToolBar()
{
    // The index of a segment is cast to the mode and back, so the order of the labels has to
    // follow the values of OvItemsViewSelectionModes.
    m_modeButton = new SegmentedButton({tr("None"), tr("Single"), tr("Multiple")});
    // Set before connecting, so that showing the initial mode does not run the handler.
    m_modeButton->setSelected(int(m_settings.selectionSettings.selectionMode));
    connect(m_modeButton, &SegmentedButton::segmentSelected, this, [this](int index) {
        const auto mode = OvItemsViewSelectionModes(index);
        m_settings.selectionSettings.selectionMode = mode;
        // Without selection the column would have no use, so None hides it; Single and Multiple
        // bring it back.
        m_settings.selectionSettings.showSelectColumn = mode != OvItemsViewSelectionModes::none;
        // The view adds or removes the select column and clears the selection as needed.
        m_view->refresh();
    });

    // The same cast applies here: the labels follow the order of OvItemsViewSelectionTypes.
    m_typeButton = new SegmentedButton({tr("Full Row"), tr("Selection column")});
    m_typeButton->setSelected(int(m_settings.selectionSettings.selectionType));
    connect(m_typeButton, &SegmentedButton::segmentSelected, this, [this](int index) {
        // Changes only the type; the mode and the visibility of the select column stay as the
        // other button left them.
        m_settings.selectionSettings.selectionType = OvItemsViewSelectionTypes(index);
        m_view->refresh();
    });

    // Needs the :: because the method of the same name hides the free function inside this class.
    return ::buildSampleToolBar({toolbarLabel(tr("Selection Mode:"), 16), m_modeButton,
        toolbarLabel(tr("Selection Type:"), 16), m_typeButton});
}

QString SampleSelectionModesHelp::getCode()
{
    return sampleListing("item_views/demos/sample_selection_modes.cpp");
}

QWidget *SampleSelectionModesHelp::buildHelp()
{
    return buildSampleHelp(helpText({
        tr("## Sample selection modes"),
        tr("This sample shows the different selections modes OvItemsView provides"),
        "",
        tr("### Things of interest:"),
        tr("- Switch the different selection modes and have fun :-)"),
        tr("- On Platforms with mouse and keyboard you can use the SHIFT and CTRL keys together with klicks"),
        "",
        tr("### Be aware:"),
        dateNote(),
    }));
}

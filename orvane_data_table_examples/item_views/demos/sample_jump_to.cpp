/*
 * Shows a table of 1000 generated items below a row of buttons that make the view jump to chosen
 * items. The constructor fills items and columns first, because the view is given their addresses,
 * and then puts toolbar and view into the example frame. A click looks the item up in m_items at
 * that moment and hands it to the view's jumpTo().
 */
#include "item_views/demos/sample_jump_to.h"

#include "item_views/demo-data/demo_item_generator.h"
#include "utils/example_view.h"
#include "utils/material_button.h"
#include "utils/sample_help.h"

#include <QCoreApplication>
#include <QVBoxLayout>

// A free function, so that another sample can use the same columns; the headers are therefore
// translated with the context "SampleJumpTo" spelled out instead of through tr().
OvColumnDefs<DemoItemPtr> jumpToSampleColumns()
{
    return {
        OvItemsViewColumnDef<DemoItemPtr>::create({
            .id = "pos",
            .header = QCoreApplication::translate("SampleJumpTo", "Pos"),
            .columnWidth = 80,
            .getDisplayValue = positionText,
            .buildDisplay = buildPositionCell,
            .rebindDisplay = rebindPositionCell,
        }),
        OvItemsViewColumnDef<DemoItemPtr>::create({
            .id = "index",
            .header = QCoreApplication::translate("SampleJumpTo", "Index"),
            .columnWidth = 50,
            .getDisplayValue = [](const DemoItemPtr &item) -> OvValue { return item->index; },
        }),
        OvItemsViewColumnDef<DemoItemPtr>::create({
            .id = "text",
            .header = QCoreApplication::translate("SampleJumpTo", "Text"),
            .columnWidth = 250,
            .getDisplayValue = [](const DemoItemPtr &item) -> OvValue { return item->text; },
        }),
        OvItemsViewColumnDef<DemoItemPtr>::create({
            .id = "date",
            .header = QCoreApplication::translate("SampleJumpTo", "Date"),
            .columnWidth = 100,
            .getDisplayValue = [](const DemoItemPtr &item) -> OvValue { return item->date; },
        }),
    };
}

SampleJumpTo::SampleJumpTo(QWidget *parent)
    : QWidget(parent)
{
    m_items = DemoItemGenerator().generateItems(1000);
    m_columnDefs = jumpToSampleColumns();

    // No settings: the defaults.
    m_view = new OvItemsView<DemoItemPtr>({.itemsSource = &m_items, .columnDefs = &m_columnDefs});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new ExampleView(tr("Sample Jump to"), SampleJumpToHelp::getCode(),
        SampleJumpToHelp::buildHelp(), toolbarAbove(buildSampleToolBar(), m_view), this);
    layout->addWidget(m_frame);
}

QWidget *SampleJumpTo::buildSampleToolBar()
{
    // Each button jumps with the defaults: centred, blinking, also when already visible.
    auto jumpButton = [this](const QString &label, int position) {
        auto *button = new MaterialButton(MaterialButton::Variant::text, label);
        connect(button, &QAbstractButton::clicked, this, [this, position] {
            // A negative position means the last item, worked out at the click, so it follows a
            // change in the list's length. The others are the label's number less one: "Item 550"
            // is index 549. The access by [] does not check the range, so the buttons need a list
            // of at least 950 items; the constructor makes 1000.
            const size_t index = position < 0 ? m_items.size() - 1 : size_t(position);
            m_view->jumpTo(m_items[index]);
        });
        return button;
    };
    // The leading :: picks the free function; without it the name would find this member, which
    // takes no arguments.
    return ::buildSampleToolBar(
        {toolbarLabel(tr("Jump to:")), jumpButton(tr("First item"), 0), jumpButton(tr("Last item"), -1),
            jumpButton(tr("Item 50"), 49), jumpButton(tr("Item 550"), 549), jumpButton(tr("Item 950"), 949)},
        56);
}

QString SampleJumpToHelp::getCode()
{
    return sampleListing("item_views/demos/sample_jump_to.cpp");
}

QWidget *SampleJumpToHelp::buildHelp()
{
    return buildSampleHelp(helpText({
        tr("## Sample jump to"),
        tr("This sample shows the JumpTo feature build into the OvItemsView. "),
        "",
        tr("The item is highlighted with the \"tertiaryContainer color\" of material3 theme or the "
           "markedBackgroundColor of the OvItemViewTheme if set."),
        "",
        tr("### Things of interest:"),
        tr("- Use the textbuttons on the top to jump to some picked items"),
        tr("- Jump to tryies to move the \"jump to item\" in the middle of the view"),
        tr("- Of course the last and first couple of items are not displayed in the middle"),
        "",
        tr("### Be aware:"),
        dateNote(),
    }));
}

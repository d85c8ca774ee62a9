/*
 * Builds a page of 100 rows whose index and text can be written back to the items, while the date
 * is only displayed. An edit goes through a column's setEditValue, which changes the DemoItem
 * behind the shared pointer, so the vector itself stays as it is. Rows, columns and settings are
 * complete before the view gets their addresses.
 */
#include "item_views/get_started/min_sample_edit.h"

#include "item_views/demo-data/demo_item_generator.h"
#include "utils/example_view.h"
#include "utils/sample_help.h"

#include <QVBoxLayout>

MinSampleEdit::MinSampleEdit(QWidget *parent)
    : QWidget(parent)
{
    m_items = DemoItemGenerator().generateItems(100);

    m_columnDefs = {
        OvItemsViewColumnDef<DemoItemPtr>::create({
            .id = "index",
            .header = tr("Index"),
            .columnWidth = 50,
            .getDisplayValue = [](const DemoItemPtr &item) -> OvValue { return item->index; },
            .getEditValue = [](const DemoItemPtr &item) -> OvValue { return item->index; },
            // The field's text is read as a whole number; text that is not one leaves the
            // index as it was, and an absent value stores 0.
            .setEditValue =
                [](DemoItemPtr &item, const OvValue &value) {
                    // Tested before the parse, which would otherwise treat an absent value like
                    // any other text.
                    if (value.isNull()) {
                        item->index = 0;
                        return;
                    }
                    bool ok = false;
                    // toInt returns 0 when it fails, so ok must be checked or bad text would
                    // overwrite the index with 0. For example, " 42 " is trimmed and stores 42,
                    // while "4x", "1.5" and 3000000000, which is too large for an int, leave the
                    // index alone.
                    const int index = value.toText().trimmed().toInt(&ok);
                    if (ok)
                        item->index = index;
                },
        }),
        OvItemsViewColumnDef<DemoItemPtr>::create({
            .id = "text",
            .header = tr("Text"),
            .columnWidth = 250,
            .getDisplayValue = [](const DemoItemPtr &item) -> OvValue { return item->text; },
            .getEditValue = [](const DemoItemPtr &item) -> OvValue { return item->text; },
            .setEditValue = [](DemoItemPtr &item, const OvValue &value) { item->text = value.toText(); },
        }),
        OvItemsViewColumnDef<DemoItemPtr>::create({
            .id = "date",
            .header = tr("Date"),
            .columnWidth = 100,
            .getDisplayValue = [](const DemoItemPtr &item) -> OvValue { return item->date; },
        }),
    };

    // A check-box column before the three columns; Shift and Control extend the selection.
    m_settings = OvItemsViewSettings<DemoItemPtr>{
        .rowHeight = 65,
        .selectionSettings = {.selectionMode = OvItemsViewSelectionModes::multiple, .showSelectColumn = true},
    };
    ;

    // The settings were replaced as a whole above; fields not named there keep their defaults.
    // From here on the view has the address of the member.
    m_view = new OvItemsView<DemoItemPtr>(
        {.itemsSource = &m_items, .columnDefs = &m_columnDefs, .settings = &m_settings});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new ExampleView(tr("Min-Sample DataTable"), MinSampleEditHelp::getCode(),
        MinSampleEditHelp::buildHelp(), m_view, this);
    layout->addWidget(m_frame);
}

QString MinSampleEditHelp::getCode()
{
    return sampleListing("item_views/get_started/min_sample_edit.cpp");
}

QWidget *MinSampleEditHelp::buildHelp()
{
    // The text counts the check-box column as the first one: the second and third are Index and
    // Text, and the last is Date, which has no setEditValue.
    return buildSampleHelp(helpText({
        tr("## Min Sample Inline Edit"),
        tr("Here you can test editing the second and third column."),
        "",
        tr("### Things of interest:"),
        tr("- Multi Select with Check Box"),
        tr("- Extended Multi Select with Keyboard support (shift and CTRL)"),
        "",
        tr("- Inline editing"),
        tr("- Multi row editing - just select more items and edit one of them and leave the cell"),
        "",
        tr("### Keyboard support:"),
        tr("- Tab Key moves right - shift Tab left"),
        tr("- Enter Key moves down - shift Enter up"),
        tr("- First and last Columns can not be edited"),
        "",
        tr("### Be aware:"),
        dateNote(),
    }));
}

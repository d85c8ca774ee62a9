/*
 * Shows two address tables side by side whose rows can be dragged from one to the other and
 * reordered within each. Both views share the same column layout and drag settings, but each has
 * its own item list, columns and settings, kept as members and passed by address. The left list
 * starts with 100 generated addresses and the right one empty. A drop calls the accept handler of
 * its settings, which counts it and returns an empty result, leaving the move of the items to the
 * view.
 */
#include "item_views/demos/sample_drag_drop_1.h"

#include "item_views/sample_common.h"
#include "utils/example_view.h"
#include "utils/sample_help.h"

#include <QCoreApplication>
#include <QFrame>
#include <QVBoxLayout>

namespace {

// Returns a new set of columns on each call, so the two views do not share one. The widths add up
// to 620 pixels (110 + 150 + 150 + 50 + 40 + 120). The captions use an explicit translation
// context because a free function has no tr of its own.
OvColumnDefs<RandomAddressPtr> addressColumns()
{
    using Col = OvItemsViewColumnDef<RandomAddressPtr>;
    return {
        Col::create({.id = "firstName",
            .header = QCoreApplication::translate("SampleDragDrop1", "First name"),
            .columnWidth = 110,
            .getDisplayValue = [](const RandomAddressPtr &a) -> OvValue { return a->firstName; }}),
        Col::create({.id = "lastName",
            .header = QCoreApplication::translate("SampleDragDrop1", "Last name"),
            .columnWidth = 150,
            .getDisplayValue = [](const RandomAddressPtr &a) -> OvValue { return a->lastName; }}),
        Col::create({.id = "street",
            .header = QCoreApplication::translate("SampleDragDrop1", "Street"),
            .columnWidth = 150,
            .getDisplayValue = [](const RandomAddressPtr &a) -> OvValue { return a->street; }}),
        Col::create({.id = "state",
            .header = QCoreApplication::translate("SampleDragDrop1", "State"),
            .columnWidth = 50,
            .getDisplayValue = [](const RandomAddressPtr &a) -> OvValue { return a->state; }}),
        Col::create({.id = "zipCode",
            .header = QCoreApplication::translate("SampleDragDrop1", "Zip"),
            .columnWidth = 40,
            .getDisplayValue = [](const RandomAddressPtr &a) -> OvValue { return a->zipCode; }}),
        Col::create({.id = "city",
            .header = QCoreApplication::translate("SampleDragDrop1", "City"),
            .columnWidth = 120,
            .getDisplayValue = [](const RandomAddressPtr &a) -> OvValue { return a->city; }}),
    };
}

// Multiple selection with the select column, rows draggable both ways.
void enableDragAndDrop(OvItemsViewSettings<RandomAddressPtr> &settings)
{
    // Multiple selection is what lets several rows travel in one drag.
    settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
    settings.selectionSettings.showSelectColumn = true;
    settings.dragDropSettings.allowDrag = true;
    settings.dragDropSettings.allowDrop = true;
    settings.dragDropSettings.allowReorder = true;
}

} // namespace

// Prepares data, columns and settings first and creates the views last, since the views receive
// pointers to these members. The members must stay in place as long as the views use them.
SampleDragDrop1::SampleDragDrop1(QWidget *parent)
    : QWidget(parent)
{
    // Only the first list is filled; m_items2 stays empty, so the right table begins with its
    // "Drag items here..." text.
    m_items1 = RandomAddressGenerator::generateFakeAddressesUs(100);
    m_columnDefs1 = addressColumns();
    m_columnDefs2 = addressColumns();

    enableDragAndDrop(m_settings1);
    enableDragAndDrop(m_settings2);
    // Each table gets its own handler, so drops on the left and on the right are counted
    // separately. The lambdas capture this and are valid only while the widget lives.
    m_settings1.dragDropSettings.onAcceptDrop
        = [this](OvDragState &s, const std::vector<RandomAddressPtr> &items,
              const std::optional<RandomAddressPtr> &target) { return _dropAccepted1(s, items, target); };
    m_settings2.dragDropSettings.onAcceptDrop
        = [this](OvDragState &s, const std::vector<RandomAddressPtr> &items,
              const std::optional<RandomAddressPtr> &target) { return _dropAccepted2(s, items, target); };
    m_settings2.textSettings.noDataToDisplay = tr("Drag items here...");

    m_view1 = new OvItemsView<RandomAddressPtr>(
        {.itemsSource = &m_items1, .columnDefs = &m_columnDefs1, .settings = &m_settings1});
    m_view2 = new OvItemsView<RandomAddressPtr>(
        {.itemsSource = &m_items2, .columnDefs = &m_columnDefs2, .settings = &m_settings2});

    // A plain two pixel strip placed between the views; the frame itself only shows its
    // background.
    auto *divider = new QFrame;
    divider->setFixedWidth(2);
    divider->setAutoFillBackground(true);
    divider->setStyleSheet(QStringLiteral("background: grey;"));
    QWidget *row = sideBySide(m_view1, m_view2, divider);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new ExampleView(tr("Sample Drag And Drop between DataTables"), SampleDragDrop1Help::getCode(),
        SampleDragDrop1Help::buildHelp(), row, this);
    layout->addWidget(m_frame);
}

// Runs when the left table accepts a drop. The parameters are unnamed because the counter needs
// none of them; update() only schedules a repaint.
OvAcceptDropResult<RandomAddressPtr> SampleDragDrop1::_dropAccepted1(
    OvDragState &, const std::vector<RandomAddressPtr> &, const std::optional<RandomAddressPtr> &)
{
    // Nothing to change here: the view inserts the dragged addresses themselves.
    ++m_accepted1;
    update();
    return {};
}

// The counterpart for the right table, with its own counter and the same empty result, so a drop
// behaves alike in both directions.
OvAcceptDropResult<RandomAddressPtr> SampleDragDrop1::_dropAccepted2(
    OvDragState &, const std::vector<RandomAddressPtr> &, const std::optional<RandomAddressPtr> &)
{
    ++m_accepted2;
    update();
    return {};
}

// The listing shown next to the running example; the path names this source file.
QString SampleDragDrop1Help::getCode()
{
    return sampleListing("item_views/demos/sample_drag_drop_1.cpp");
}

// Markdown lines, each translated on its own, with empty strings between the blocks.
QWidget *SampleDragDrop1Help::buildHelp()
{
    return buildSampleHelp(helpText({
        tr("## Drag and drop between data tables"),
        tr("This are two data tables of random sample address data."),
        "",
        tr("### Things of interest:"),
        tr("- You can drag and drop items from one table to the other"),
        tr("- On the left table you can select multiple items and drag them together to the right table "),
        tr("- Default is, to move the items from one table to the other"),
        tr("- You can use STRG to copy the items to the other table"),
        tr("- In both tables you can also reorder the items"),
        "",
        tr("### Important:"),
        tr("- You have to wrap your complete app or at least the area where you want the drag and drop to "
           "work "
           "with a "
           "OvDragDropProvider"),
    }));
}

/*
 * Shows a folder tree on the left and the pictures of one folder on the right, using two views
 * with different item types. A tap on a folder row reaches setCurrentFolder, which hands that
 * folder's picture list to the right view and refreshes it. The lists stay inside the folder
 * objects, so the right view works directly on the current folder's data. Drops are left to the
 * views, as no drop callback is set here.
 */
#include "item_views/demos/sample_image_lib.h"
#include "ov_items_view/ov_items_view_column_tree_def.h"

#include "item_views/icon_text_cell.h"
#include "item_views/sample_common.h"
#include "utils/example_view.h"
#include "utils/sample_help.h"

#include <QLocale>
#include <QVBoxLayout>

namespace {

// A text column whose content sits at the left, vertically centred.
std::shared_ptr<OvItemsViewColumnDef<DemoImageFilePtr>> textColumn(
    const QString &id, const QString &header, double width, OvValueFn<DemoImageFilePtr> value)
{
    // The value function arrives by value and is moved on, so the lambda given by the caller ends
    // up in the column without another copy.
    return OvItemsViewColumnDef<DemoImageFilePtr>::create({.id = id,
        .header = header,
        .columnWidth = width,
        .getDisplayValue = std::move(value),
        .alignment = Qt::AlignLeft | Qt::AlignVCenter});
}

} // namespace

// Delegates with a default generator, so the whole setup lives in the other constructor.
SampleImageLib::SampleImageLib(QWidget *parent)
    : SampleImageLib(DemoDocumentsGenerator(), parent)
{
}

// The generator is needed only during construction; afterwards the page works with the folders it
// produced. Passing one in lets the caller decide which library is shown.
SampleImageLib::SampleImageLib(DemoDocumentsGenerator generator, QWidget *parent)
    : QWidget(parent)
{
    m_folders = generator.generateImageLibrary();
    // The oldest year: a year folder holds no pictures, so the right side starts empty.
    m_currentFolder = m_folders.front();

    // getLevel supplies the depth of each row, which lets the flat list m_folders appear as a
    // tree. Every row here is a folder, so the icon is fixed.
    m_columnDefs = {
        OvItemsViewColumnTreeDef<DemoImageFolderPtr>::create({
            .id = "name",
            .header = tr(""),
            .buildDisplay =
                [](const OvBuildContext &context, const DemoImageFolderPtr &folder,
                    const OvItemsViewDisplayInfo &info) {
                    return buildIconTextCell(context, QStringLiteral("folder"), folder->name, info);
                },
            .getLevel = [](const DemoImageFolderPtr &folder) { return folder->level; },
        }),
    };

    // The columns read the fields of the picture directly, except for the size: its value is the
    // finished text from formatFileSize, not the byte count. Code that works with the column's
    // value therefore sees text such as "1.5 MB".
    m_columnDefsDetails = {
        OvItemsViewColumnDef<DemoImageFilePtr>::create({.id = "icon",
            .header = tr(""),
            .columnWidth = 30,
            .buildDisplay =
                [](const OvBuildContext &context, const DemoImageFilePtr &,
                    const OvItemsViewDisplayInfo &info) {
                    // The picture itself is not looked at, as all rows share one icon; the name
                    // stays empty because it has its own column.
                    return buildIconTextCell(context, QStringLiteral("image"), QString(), info);
                },
            .alignment = Qt::AlignLeft | Qt::AlignVCenter}),
        textColumn(
            "name", tr("Name"), 150, [](const DemoImageFilePtr &image) -> OvValue { return image->name; }),
        textColumn("size", tr("Size"), 150,
            [](const DemoImageFilePtr &image) -> OvValue { return formatFileSize(image->size); }),
        textColumn(
            "type", tr("Type"), 50, [](const DemoImageFilePtr &image) -> OvValue { return image->type; }),
        textColumn("persons", tr("Persons"), 300,
            [](const DemoImageFilePtr &image) -> OvValue { return image->persons; }),
        textColumn(
            "note", tr("Note"), 300, [](const DemoImageFilePtr &image) -> OvValue { return image->note; }),
    };

    // The tap handler is the only link from the left view to the right one. The header is switched
    // off, which suits a single column with an empty title.
    m_settings = OvItemsViewSettings<DemoImageFolderPtr>{
        .rowHeight = 54,
        .displayHeader = false,
        .events
        = {.rowTapped = [this](const DemoImageFolderPtr &folder,
                            OvItemsViewColumnDef<DemoImageFolderPtr> &) { setCurrentFolder(folder); }},
        .selectionSettings = {.selectionMode = OvItemsViewSelectionModes::multiple},
        .dragDropSettings = {.allowReorder = true, .allowDrag = true, .allowDrop = true},
    };
    // Without a tap handler, a tap on a picture triggers nothing on this page.
    m_settingsDetails = OvItemsViewSettings<DemoImageFilePtr>{
        .rowHeight = 54,
        .displayHeader = true,
        .selectionSettings = {.selectionMode = OvItemsViewSelectionModes::multiple},
        .dragDropSettings = {.allowReorder = true, .allowDrag = true, .allowDrop = true},
    };

    // The views receive addresses of members, so the folders, columns and settings above must be
    // complete before this point.
    m_foldersView = new OvItemsView<DemoImageFolderPtr>({.itemsSource = &m_folders,
        .columnDefs = &m_columnDefs,
        .settings = &m_settings,
        .debugName = "folders"});
    // The source is the vector inside the current folder, not a copy. Another folder means another
    // vector, so a change of folder has to go through setItemsSource.
    m_detailsView = new OvItemsView<DemoImageFilePtr>({.itemsSource = &m_currentFolder->images,
        .columnDefs = &m_columnDefsDetails,
        .settings = &m_settingsDetails,
        .debugName = "pictures"});

    QWidget *halves = sideBySide(m_foldersView, m_detailsView);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new ExampleView(tr("Image Library Sample"), SampleImageLibHelp::getCode(),
        SampleImageLibHelp::buildHelp(), halves, this);
    layout->addWidget(m_frame);
}

// A null folder leaves everything as it is, including the view. There is no check for the kind of
// folder: one without pictures simply gives an empty list.
void SampleImageLib::setCurrentFolder(const DemoImageFolderPtr &folder)
{
    if (!folder)
        return;
    // The member is set first, so the page refers to the folder whose vector the view is about to
    // use.
    m_currentFolder = folder;
    m_detailsView->setItemsSource(m_currentFolder->images);
    // The filter is run again so that the rows on display come from the new list.
    m_detailsView->refreshFilter();
}

// Divides by 1024 twice: 1,536,000 bytes are 1.46 and become "1.5 MB". Files below about 52,429
// bytes round down to "0.0 MB", and the unit stays MB for large ones, so 1,073,741,824 bytes give
// "1,024.0 MB".
QString SampleImageLib::formatFileSize(qint64 bytes)
{
    // A byte count over 1024 is kilobytes; megabytes take a second division.
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The conversion to double comes before the division, otherwise the decimal place would be
    // lost. The fixed English locale keeps the decimal point the same whatever the system's
    // language.
    return english.toString(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

QString SampleImageLibHelp::getCode()
{
    // The path names this source file and has to follow when the file is moved or renamed.
    return sampleListing("item_views/demos/sample_image_lib.cpp");
}

QWidget *SampleImageLibHelp::buildHelp()
{
    return buildSampleHelp(helpText({
        tr("## Offer Calculation Sample"),
        tr("TreeListView displaying Summary Items and Details."),
        "",
        tr("### Things of interest:"),
        tr("- You can edit the quantity and item price"),
        tr("- You can reorder the products using Drag and Drop"),
    }));
}

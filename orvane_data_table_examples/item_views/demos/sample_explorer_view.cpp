/*
 * Shows a folder tree next to the contents of one current folder and keeps both in step. A tap in
 * the tree goes to setCurrentFolder, which points the contents view at another child list. Drops
 * take one of two routes: after a drop in the tree the new row order is written back into the
 * folders, and after a drop in the contents the tree rows are rebuilt from the folders. In both
 * routes the data is updated first and both views are refreshed afterwards.
 */
#include "item_views/demos/sample_explorer_view.h"
#include "ov_items_view/ov_items_view_column_tree_def.h"

#include "item_views/demos/explorer_folder_store.h"
#include "item_views/icon_text_cell.h"
#include "item_views/sample_common.h"
#include "utils/example_view.h"
#include "utils/sample_help.h"

#include <QVBoxLayout>

namespace {

// Left-aligned column whose cell text comes from value. The function is taken by value and moved
// into the definition, so callers can pass a lambda directly.
std::shared_ptr<OvItemsViewColumnDef<FolderItemPtr>> textColumn(
    const QString &id, const QString &header, double width, OvValueFn<FolderItemPtr> value)
{
    return OvItemsViewColumnDef<FolderItemPtr>::create({.id = id,
        .header = header,
        .columnWidth = width,
        .getDisplayValue = std::move(value),
        .alignment = Qt::AlignLeft | Qt::AlignVCenter});
}

// Both views take the same drag settings: rows move within the view they come from.
OvItemsViewSettings<FolderItemPtr> viewSettings(bool displayHeader)
{
    // The event callbacks are left empty here because they differ per view; the constructor adds
    // them to the returned settings.
    return {
        .rowHeight = 54,
        .displayHeader = displayHeader,
        .selectionSettings = {.selectionMode = OvItemsViewSelectionModes::multiple},
        .dragDropSettings = {.allowReorder = true, .allowDrag = true, .allowDrop = true},
    };
}

} // namespace

SampleExplorerView::SampleExplorerView(QWidget *parent)
    : QWidget(parent)
{
    // The folders must exist before the views are built, and the list must not be empty, because
    // front() on an empty vector is undefined.
    m_folders = FolderItemGenerator::generateSampleFolders();
    m_currentFolder = m_folders.front(); // "Apps"

    // The tree shows a single column; getLevel gives the depth of each row, so the flat list
    // m_folders can be displayed as a hierarchy.
    m_columnDefs = {
        OvItemsViewColumnTreeDef<FolderItemPtr>::create({
            .id = "name",
            .header = tr(""),
            .buildDisplay =
                [](const OvBuildContext &context, const FolderItemPtr &item,
                    const OvItemsViewDisplayInfo &info) {
                    return buildIconTextCell(context, item->iconData, item->name, info);
                },
            .getLevel = [](const FolderItemPtr &item) { return item->level; },
        }),
    };
    m_columnDefsDetails = {
        OvItemsViewColumnDef<FolderItemPtr>::create({.id = "icon",
            .header = tr(""),
            .columnWidth = 30,
            .buildDisplay =
                [](const OvBuildContext &context, const FolderItemPtr &item,
                    const OvItemsViewDisplayInfo &info) {
                    // The contents mix files and sub-folders in one list, so the icon is chosen
                    // per row. The name passed along is empty because it has its own column.
                    const QString icon
                        = item->isFile ? QStringLiteral("description") : QStringLiteral("folder");
                    return buildIconTextCell(context, icon, QString(), info);
                },
            .alignment = Qt::AlignLeft | Qt::AlignVCenter}),
        textColumn("name", tr("Name"), 150, [](const FolderItemPtr &item) -> OvValue { return item->name; }),
        textColumn(
            "type", tr("Type"), 40, [](const FolderItemPtr &item) -> OvValue { return item->getType(); }),
        textColumn(
            "path", tr("Path"), 200, [](const FolderItemPtr &item) -> OvValue { return item->getPath(); }),
    };

    m_settings = viewSettings(false);
    // Taps may land on any row of the tree; setCurrentFolder itself sorts out rows that are not
    // folders.
    m_settings.events.rowTapped = [this](const FolderItemPtr &item, OvItemsViewColumnDef<FolderItemPtr> &) {
        setCurrentFolder(item);
    };
    // The dropped items and the target are not needed, since folderTreeDropped works from the
    // whole list as it stands after the drop.
    m_settings.events.itemsDropped = [this](const std::vector<FolderItemPtr> &,
                                         const std::optional<FolderItemPtr> &) { folderTreeDropped(); };
    m_settingsDetails = viewSettings(true);
    // No rowTapped handler is set for the contents, so a tap on a sub-folder there does not change
    // the current folder.
    m_settingsDetails.events.itemsDropped = [this](const std::vector<FolderItemPtr> &,
                                                const std::optional<FolderItemPtr> &) { contentsDropped(); };

    m_foldersView = new OvItemsView<FolderItemPtr>({.itemsSource = &m_folders,
        .columnDefs = &m_columnDefs,
        .settings = &m_settings,
        .debugName = "folders"});
    // The view keeps the address of a list that belongs to the current folder, not to this page.
    // That is why getAllChildren has to return a reference, and why a change of folder needs
    // setItemsSource and not just a refresh.
    m_detailsView = new OvItemsView<FolderItemPtr>({.itemsSource = &m_currentFolder->getAllChildren(),
        .columnDefs = &m_columnDefsDetails,
        .settings = &m_settingsDetails,
        .debugName = "contents"});

    QWidget *halves = sideBySide(m_foldersView, m_detailsView);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new ExampleView(tr("Explorer-Sample"), SampleExlorerViewHelp::getCode(),
        SampleExlorerViewHelp::buildHelp(), halves, this);
    layout->addWidget(m_frame);
}

// For null or a file the current folder stays, but the source is still set again and the view
// refreshed, so the call is harmless in that case. For a folder the member is replaced first,
// because the next line reads the list from it.
void SampleExplorerView::setCurrentFolder(const FolderItemPtr &folder)
{
    if (folder && !folder->isFile)
        m_currentFolder = folder;
    m_detailsView->setItemsSource(m_currentFolder->getAllChildren());
    m_detailsView->refreshFilter();
}

// The tree rows are the leading side here: m_folders already has the new order and the store
// transfers it to the folder objects. Refreshing before that would show the old structure in the
// contents.
void SampleExplorerView::folderTreeDropped()
{
    ExplorerFolderStore::storeTreeDrop(m_folders);
    m_foldersView->refreshFilter();
    m_detailsView->refreshFilter(); // names, types and paths may have changed
}

// The reverse direction: the folder's child list has changed, and m_folders is brought up to date
// from it. The tree view keeps its pointer to m_folders, so a refresh is enough and no new source
// is set.
void SampleExplorerView::contentsDropped()
{
    ExplorerFolderStore::rebuildTree(m_folders);
    m_foldersView->refreshFilter();
    m_detailsView->refreshFilter();
}

QString SampleExlorerViewHelp::getCode()
{
    // The path names this source file and has to follow when the file is moved or renamed.
    return sampleListing("item_views/demos/sample_explorer_view.cpp");
}

QWidget *SampleExlorerViewHelp::buildHelp()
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

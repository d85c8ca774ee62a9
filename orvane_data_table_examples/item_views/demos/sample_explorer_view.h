#pragma once
// Explorer: the folder tree of a small sample file system at the left and the contents
// (sub-folders and files) of the folder last tapped at the right. Rows can be dragged within
// both views; ExplorerFolderStore keeps the two sides in line after a drop.

#include "item_views/demo-data/folder_item.h"
#include "ov_items_view/ov_items_view.h"

#include <QCoreApplication>
#include <QWidget>

class ExampleView;

class SampleExplorerView : public QWidget
{
    Q_OBJECT
public:
    explicit SampleExplorerView(QWidget *parent = nullptr);

    std::vector<FolderItemPtr> &folders() { return m_folders; }
    const FolderItemPtr &currentFolder() const { return m_currentFolder; }
    OvItemsView<FolderItemPtr> *foldersView() const { return m_foldersView; }
    OvItemsView<FolderItemPtr> *detailsView() const { return m_detailsView; }
    ExampleView *exampleView() const { return m_frame; }

    // Shows the sub-folders and files of `folder`; a file leaves the contents as they are.
    void setCurrentFolder(const FolderItemPtr &folder);

    // After a drop in the folder tree: stores the tree's new shape in the folders.
    void folderTreeDropped();
    // After a drop in the contents view: the tree follows the folder's new contents.
    void contentsDropped();

private:
    std::vector<FolderItemPtr> m_folders;
    OvColumnDefs<FolderItemPtr> m_columnDefs;
    OvColumnDefs<FolderItemPtr> m_columnDefsDetails;
    OvItemsViewSettings<FolderItemPtr> m_settings;
    OvItemsViewSettings<FolderItemPtr> m_settingsDetails;
    FolderItemPtr m_currentFolder;
    OvItemsView<FolderItemPtr> *m_foldersView = nullptr;
    OvItemsView<FolderItemPtr> *m_detailsView = nullptr;
    ExampleView *m_frame = nullptr;
};

class SampleExlorerViewHelp
{
    Q_DECLARE_TR_FUNCTIONS(SampleExlorerViewHelp)
public:
    static QString getCode();
    static QWidget *buildHelp();
};

#pragma once
// Image library: a tree of year, month and event folders at the left and the pictures of the
// folder last tapped at the right. Rows can be dragged within both views.

#include "item_views/demo-data/demo_documents_generator.h"
#include "ov_items_view/ov_items_view.h"

#include <QCoreApplication>
#include <QWidget>

class ExampleView;

class SampleImageLib : public QWidget
{
    Q_OBJECT
public:
    explicit SampleImageLib(QWidget *parent = nullptr);
    // With the library drawn by `generator`.
    explicit SampleImageLib(DemoDocumentsGenerator generator, QWidget *parent = nullptr);

    std::vector<DemoImageFolderPtr> &folders() { return m_folders; }
    const DemoImageFolderPtr &currentFolder() const { return m_currentFolder; }
    OvItemsView<DemoImageFolderPtr> *foldersView() const { return m_foldersView; }
    OvItemsView<DemoImageFilePtr> *detailsView() const { return m_detailsView; }
    ExampleView *exampleView() const { return m_frame; }

    // Shows the pictures of `folder` (none for year and month folders).
    void setCurrentFolder(const DemoImageFolderPtr &folder);

    // The "Size" cell: the byte count in megabytes with one decimal, e.g. "2.0 MB".
    static QString formatFileSize(qint64 bytes);

private:
    std::vector<DemoImageFolderPtr> m_folders;
    OvColumnDefs<DemoImageFolderPtr> m_columnDefs;
    OvItemsViewSettings<DemoImageFolderPtr> m_settings;
    OvColumnDefs<DemoImageFilePtr> m_columnDefsDetails;
    OvItemsViewSettings<DemoImageFilePtr> m_settingsDetails;
    DemoImageFolderPtr m_currentFolder;
    OvItemsView<DemoImageFolderPtr> *m_foldersView = nullptr;
    OvItemsView<DemoImageFilePtr> *m_detailsView = nullptr;
    ExampleView *m_frame = nullptr;
};

class SampleImageLibHelp
{
    Q_DECLARE_TR_FUNCTIONS(SampleImageLibHelp)
public:
    static QString getCode();
    static QWidget *buildHelp();
};

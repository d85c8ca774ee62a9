#pragma once
// A three-level tree of demo items: the first column is a tree column with expand / collapse
// chevrons; rows can be reordered by dragging them.

#include "item_views/sample_common.h"
#include "ov_items_view/ov_items_view.h"

#include <QCoreApplication>
#include <QWidget>

class ExampleView;

class MinSampleTreeView : public QWidget
{
    Q_OBJECT
public:
    explicit MinSampleTreeView(QWidget *parent = nullptr);

    OvItemsView<DemoTreeItemPtr> *itemsView() const { return m_view; }
    ExampleView *exampleView() const { return m_frame; }
    std::vector<DemoTreeItemPtr> &items() { return m_items; }

private:
    std::vector<DemoTreeItemPtr> m_items;
    OvColumnDefs<DemoTreeItemPtr> m_columnDefs;
    OvItemsViewSettings<DemoTreeItemPtr> m_settings;
    OvItemsView<DemoTreeItemPtr> *m_view = nullptr;
    ExampleView *m_frame = nullptr;
};

class MinSampleTreeViewHelp
{
    Q_DECLARE_TR_FUNCTIONS(MinSampleTreeViewHelp)
public:
    static QString getCode();
    static QWidget *buildHelp();
};

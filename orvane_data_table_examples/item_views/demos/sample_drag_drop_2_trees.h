#pragma once
// Two demo trees side by side: whole subtrees move or are copied between them by drag and
// drop; a drop from the other tree inserts deep copies made by the page.

#include "item_views/sample_common.h"
#include "ov_items_view/ov_items_view.h"

#include <QCoreApplication>
#include <QWidget>

class ExampleView;

class SampleDragDrop2Trees : public QWidget
{
    Q_OBJECT
public:
    explicit SampleDragDrop2Trees(QWidget *parent = nullptr);

    OvItemsView<DemoTreeItemPtr> *leftView() const { return m_view1; }
    OvItemsView<DemoTreeItemPtr> *rightView() const { return m_view2; }
    ExampleView *exampleView() const { return m_frame; }
    std::vector<DemoTreeItemPtr> &items1() { return m_items1; }
    std::vector<DemoTreeItemPtr> &items2() { return m_items2; }

    // Deep copies of the dropped items (collapsed, without parent) with copies of their
    // subtrees, to be inserted in their place.
    static OvAcceptDropResult<DemoTreeItemPtr> acceptDrop(const std::vector<DemoTreeItemPtr> &droppedItems);
    static void copyChildren(const DemoTreeItemPtr &item, const std::vector<DemoTreeItemPtr> &children);

private:
    std::vector<DemoTreeItemPtr> m_items1;
    std::vector<DemoTreeItemPtr> m_items2;
    OvColumnDefs<DemoTreeItemPtr> m_columnDefs1;
    OvColumnDefs<DemoTreeItemPtr> m_columnDefs2;
    OvItemsViewSettings<DemoTreeItemPtr> m_settings1;
    OvItemsViewSettings<DemoTreeItemPtr> m_settings2;
    OvItemsView<DemoTreeItemPtr> *m_view1 = nullptr;
    OvItemsView<DemoTreeItemPtr> *m_view2 = nullptr;
    ExampleView *m_frame = nullptr;
};

class SampleDragDrop2TreesHelp
{
    Q_DECLARE_TR_FUNCTIONS(SampleDragDrop2TreesHelp)
public:
    static QString getCode();
    static QWidget *buildHelp();
};

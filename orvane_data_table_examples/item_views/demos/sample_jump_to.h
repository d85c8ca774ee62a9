#pragma once
// Jump to an item: the view scrolls the item into the middle and lets its row blink once.

#include "item_views/sample_common.h"
#include "ov_items_view/ov_items_view.h"

#include <QCoreApplication>
#include <QWidget>

class ExampleView;

class SampleJumpTo : public QWidget
{
    Q_OBJECT
public:
    explicit SampleJumpTo(QWidget *parent = nullptr);

    OvItemsView<DemoItemPtr> *itemsView() const { return m_view; }
    ExampleView *exampleView() const { return m_frame; }
    std::vector<DemoItemPtr> &items() { return m_items; }

private:
    QWidget *buildSampleToolBar();

    std::vector<DemoItemPtr> m_items;
    OvColumnDefs<DemoItemPtr> m_columnDefs;
    OvItemsView<DemoItemPtr> *m_view = nullptr;
    ExampleView *m_frame = nullptr;
};

class SampleJumpToHelp
{
    Q_DECLARE_TR_FUNCTIONS(SampleJumpToHelp)
public:
    static QString getCode();
    static QWidget *buildHelp();
};

// The four columns of the jump-to and the save-layout samples.
OvColumnDefs<DemoItemPtr> jumpToSampleColumns();

#pragma once
// A one-column list without header: 10,000 demo rows of one to five lines, each row as high as
// its text needs.

#include "item_views/sample_common.h"
#include "ov_items_view/ov_items_view.h"

#include <QCoreApplication>
#include <QWidget>

class ExampleView;

class MinSampleItemsView : public QWidget
{
    Q_OBJECT
public:
    explicit MinSampleItemsView(QWidget *parent = nullptr);

    OvItemsView<DemoItemPtr> *itemsView() const { return m_view; }
    ExampleView *exampleView() const { return m_frame; }

private:
    std::vector<DemoItemPtr> m_items;
    OvColumnDefs<DemoItemPtr> m_columnDefs;
    OvItemsViewSettings<DemoItemPtr> m_settings;
    OvItemsView<DemoItemPtr> *m_view = nullptr;
    ExampleView *m_frame = nullptr;
};

class MinSampleItemsViewHelp
{
    Q_DECLARE_TR_FUNCTIONS(MinSampleItemsViewHelp)
public:
    static QString getCode();
    static QWidget *buildHelp();
};

#pragma once
// Inline editing with multiple selection: the "Index" and "Text" cells can be edited, also
// in every selected row at once.

#include "item_views/sample_common.h"
#include "ov_items_view/ov_items_view.h"

#include <QCoreApplication>
#include <QWidget>

class ExampleView;

class MinSampleEdit : public QWidget
{
    Q_OBJECT
public:
    explicit MinSampleEdit(QWidget *parent = nullptr);

    OvItemsView<DemoItemPtr> *itemsView() const { return m_view; }
    ExampleView *exampleView() const { return m_frame; }
    std::vector<DemoItemPtr> &items() { return m_items; }

private:
    std::vector<DemoItemPtr> m_items;
    OvColumnDefs<DemoItemPtr> m_columnDefs;
    OvItemsViewSettings<DemoItemPtr> m_settings;
    OvItemsView<DemoItemPtr> *m_view = nullptr;
    ExampleView *m_frame = nullptr;
};

class MinSampleEditHelp
{
    Q_DECLARE_TR_FUNCTIONS(MinSampleEditHelp)
public:
    static QString getCode();
    static QWidget *buildHelp();
};

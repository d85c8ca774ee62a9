#pragma once
// 1,000 demo rows reordered by dragging the handle in the reorder column (or the whole row):
// all selected rows move together, and the view scrolls by itself near its top and bottom.

#include "item_views/sample_common.h"
#include "ov_items_view/ov_items_view.h"

#include <QCoreApplication>
#include <QWidget>

class ExampleView;
class SegmentedButton;

class SampleReorderRows : public QWidget
{
    Q_OBJECT
public:
    explicit SampleReorderRows(QWidget *parent = nullptr);

    OvItemsView<DemoItemPtr> *itemsView() const { return m_view; }
    ExampleView *exampleView() const { return m_frame; }
    SegmentedButton *modeButton() const { return m_modeButton; }
    std::vector<DemoItemPtr> &items() { return m_items; }
    OvItemsViewSettings<DemoItemPtr> &settings() { return m_settings; }

private:
    QWidget *buildExampleToolbar();

    std::vector<DemoItemPtr> m_items;
    OvColumnDefs<DemoItemPtr> m_columnDefs;
    OvItemsViewSettings<DemoItemPtr> m_settings;
    OvItemsView<DemoItemPtr> *m_view = nullptr;
    SegmentedButton *m_modeButton = nullptr;
    ExampleView *m_frame = nullptr;
};

class SampleReorderRowsHelp
{
    Q_DECLARE_TR_FUNCTIONS(SampleReorderRowsHelp)
public:
    static QString getCode();
    static QWidget *buildHelp();
};

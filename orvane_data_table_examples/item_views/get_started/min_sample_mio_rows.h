#pragma once
// One million rows, each as high as its one to five lines of text need.

#include "item_views/sample_common.h"
#include "ov_items_view/ov_items_view.h"

#include <QCoreApplication>
#include <QWidget>

class BackgroundTask;
class ExampleView;
class ProgressPane;
class QStackedLayout;

class MinSampleMioRows : public QWidget
{
    Q_OBJECT
public:
    explicit MinSampleMioRows(QWidget *parent = nullptr);
    ~MinSampleMioRows() override;

    static constexpr int kItemCount = 1000000;

    // Null while the rows are being generated.
    OvItemsView<DemoItemPtr> *itemsView() const { return m_view; }
    ExampleView *exampleView() const { return m_frame; }
    std::vector<DemoItemPtr> &items() { return m_items; }
    // Shown in place of the view while the rows are being generated.
    ProgressPane *progressPane() const { return m_progress; }
    bool isGenerating() const { return m_view == nullptr; }

signals:
    // The rows are there and the view shows them (a turn of the event loop after the view
    // took the progress pane's place).
    void itemsReady();

private:
    void showItems(std::vector<DemoItemPtr> items);

    std::vector<DemoItemPtr> m_items;
    OvColumnDefs<DemoItemPtr> m_columnDefs;
    OvItemsViewSettings<DemoItemPtr> m_settings;
    OvItemsView<DemoItemPtr> *m_view = nullptr;
    ExampleView *m_frame = nullptr;
    QWidget *m_body = nullptr;
    QStackedLayout *m_bodyStack = nullptr;
    ProgressPane *m_progress = nullptr;
    BackgroundTask *m_task = nullptr;
};

class MinSampleMioRowsHelp
{
    Q_DECLARE_TR_FUNCTIONS(MinSampleMioRowsHelp)
public:
    static QString getCode();
    static QWidget *buildHelp();
};

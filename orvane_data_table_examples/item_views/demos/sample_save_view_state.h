#pragma once
// Save the column layout (order and widths) as a JSON text and apply it, or one of two fixed
// layouts, again.

#include "item_views/sample_common.h"
#include "ov_items_view/ov_items_view.h"

#include <QCoreApplication>
#include <QWidget>

class ExampleView;

class SampleSaveViewState : public QWidget
{
    Q_OBJECT
public:
    explicit SampleSaveViewState(QWidget *parent = nullptr);

    OvItemsView<DemoItemPtr> *itemsView() const { return m_view; }
    ExampleView *exampleView() const { return m_frame; }
    OvColumnDefs<DemoItemPtr> &columnDefs() { return m_columnDefs; }
    QString savedState() const { return _viewState; }

    static const QString _viewState1;
    static const QString _viewState2;

private:
    QWidget *buildSampleToolBar();
    void applySavedState();

    std::vector<DemoItemPtr> m_items;
    OvColumnDefs<DemoItemPtr> m_columnDefs;
    OvItemsView<DemoItemPtr> *m_view = nullptr;
    ExampleView *m_frame = nullptr;
    QString _viewState; // the layout saved by "Save current state"
};

class SampleSaveViewStateHelp
{
    Q_DECLARE_TR_FUNCTIONS(SampleSaveViewStateHelp)
public:
    static QString getCode();
    static QWidget *buildHelp();
};

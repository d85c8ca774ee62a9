/*
 * Declares a page widget that keeps its demo rows, column definitions and settings as its own
 * members, next to raw pointers to the widgets it shows. The accessors hand these out unchecked,
 * and a companion class of static functions supplies the code listing and the help panel.
 */
#pragma once
// The three selection modes and two selection types, switched in place from a toolbar.

#include "item_views/sample_common.h"
#include "ov_items_view/ov_items_view.h"

#include <QCoreApplication>
#include <QWidget>

class ExampleView;
class SegmentedButton;

class SampleSelectionModes : public QWidget
{
    Q_OBJECT
public:
    explicit SampleSelectionModes(QWidget *parent = nullptr);

    OvItemsView<DemoItemPtr> *itemsView() const { return m_view; }
    ExampleView *exampleView() const { return m_frame; }
    SegmentedButton *modeButton() const { return m_modeButton; }
    SegmentedButton *typeButton() const { return m_typeButton; }
    // Gives out the page's own vector, not a copy, so the reference is valid only while the page
    // exists.
    std::vector<DemoItemPtr> &items() { return m_items; }
    OvItemsViewSettings<DemoItemPtr> &settings() { return m_settings; }

private:
    QWidget *buildSampleToolBar();

    std::vector<DemoItemPtr> m_items;
    OvColumnDefs<DemoItemPtr> m_columnDefs;
    OvItemsViewSettings<DemoItemPtr> m_settings;
    // Each widget pointer starts as null.
    OvItemsView<DemoItemPtr> *m_view = nullptr;
    SegmentedButton *m_modeButton = nullptr;
    SegmentedButton *m_typeButton = nullptr;
    ExampleView *m_frame = nullptr;
};

class SampleSelectionModesHelp
{
    Q_DECLARE_TR_FUNCTIONS(SampleSelectionModesHelp)
public:
    static QString getCode();
    static QWidget *buildHelp();
};

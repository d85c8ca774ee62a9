#pragma once
// Two tables of addresses side by side: rows move (or, with Control, are copied) from one to
// the other by drag and drop, and each table can be reordered the same way.

#include "ov_items_view/ov_items_view.h"
#include "ov_random_data_generators/addresses/ov_random_address_generator.h"

#include <QCoreApplication>
#include <QWidget>

class ExampleView;

using RandomAddressPtr = std::shared_ptr<RandomAddress>;

class SampleDragDrop1 : public QWidget
{
    Q_OBJECT
public:
    explicit SampleDragDrop1(QWidget *parent = nullptr);

    OvItemsView<RandomAddressPtr> *leftView() const { return m_view1; }
    OvItemsView<RandomAddressPtr> *rightView() const { return m_view2; }
    ExampleView *exampleView() const { return m_frame; }
    std::vector<RandomAddressPtr> &items1() { return m_items1; }
    std::vector<RandomAddressPtr> &items2() { return m_items2; }
    // How often each view's onAcceptDrop ran (drops that came from the other view).
    int acceptCount1() const { return m_accepted1; }
    int acceptCount2() const { return m_accepted2; }

private:
    OvAcceptDropResult<RandomAddressPtr> _dropAccepted1(OvDragState &dragState,
        const std::vector<RandomAddressPtr> &droppedItems, const std::optional<RandomAddressPtr> &target);
    OvAcceptDropResult<RandomAddressPtr> _dropAccepted2(OvDragState &dragState,
        const std::vector<RandomAddressPtr> &droppedItems, const std::optional<RandomAddressPtr> &target);

    std::vector<RandomAddressPtr> m_items1;
    std::vector<RandomAddressPtr> m_items2;
    OvColumnDefs<RandomAddressPtr> m_columnDefs1;
    OvColumnDefs<RandomAddressPtr> m_columnDefs2;
    OvItemsViewSettings<RandomAddressPtr> m_settings1{.rowHeight = 35};
    OvItemsViewSettings<RandomAddressPtr> m_settings2{.rowHeight = 35};
    OvItemsView<RandomAddressPtr> *m_view1 = nullptr;
    OvItemsView<RandomAddressPtr> *m_view2 = nullptr;
    ExampleView *m_frame = nullptr;
    int m_accepted1 = 0;
    int m_accepted2 = 0;
};

class SampleDragDrop1Help
{
    Q_DECLARE_TR_FUNCTIONS(SampleDragDrop1Help)
public:
    static QString getCode();
    static QWidget *buildHelp();
};

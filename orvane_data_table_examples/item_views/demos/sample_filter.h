#pragma once
// A custom filter over 500 random addresses: every word typed must appear in the first name,
// last name, street or city.

#include "ov_items_view/ov_items_view.h"
#include "ov_random_data_generators/addresses/ov_random_address_generator.h"

#include <QCoreApplication>
#include <QWidget>

class ExampleView;
class QLineEdit;

using RandomAddressPtr = std::shared_ptr<RandomAddress>;

class SampleFilter : public QWidget
{
    Q_OBJECT
public:
    explicit SampleFilter(QWidget *parent = nullptr);

    OvItemsView<RandomAddressPtr> *itemsView() const { return m_view; }
    ExampleView *exampleView() const { return m_frame; }
    QLineEdit *filterField() const { return m_filterField; }
    std::vector<RandomAddressPtr> &items() { return m_items; }

    // The predicate for a filter text: the lower-cased text split at every blank; each part must
    // be contained in one of the lower-cased first name, last name, street or city.
    static std::function<bool(const RandomAddressPtr &)> filterFor(const QString &text);

private:
    QWidget *buildSampleToolBar();

    std::vector<RandomAddressPtr> m_items;
    OvColumnDefs<RandomAddressPtr> m_columnDefs;
    OvItemsViewSettings<RandomAddressPtr> m_settings;
    OvItemsView<RandomAddressPtr> *m_view = nullptr;
    QLineEdit *m_filterField = nullptr;
    ExampleView *m_frame = nullptr;
};

class SampleFilterHelp
{
    Q_DECLARE_TR_FUNCTIONS(SampleFilterHelp)
public:
    static QString getCode();
    static QWidget *buildHelp();
};

#pragma once
// Offer calculation: product groups with their products as a two-level tree, quantities and
// unit prices edited in place, line, group and offer prices recalculated at once. Every amount
// is an exact decimal (utils/decimal.h); nothing goes through binary floating point.

#include "ov_items_view/ov_items_view.h"
#include "utils/decimal.h"

#include <QCoreApplication>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class ExampleView;
class QLabel;

// A row of the offer: a group (SummaryItem) or a product (ProductItem).
struct OfferItem : OvItemsViewTreeItem<OfferItem>
{
    OfferItem(
        QString text, int level, std::optional<Decimal> amount = {}, std::optional<Decimal> itemPrice = {})
        : text(std::move(text))
        , amount(std::move(amount))
        , itemPrice(std::move(itemPrice))
    {
        this->level = level;
    }
    virtual ~OfferItem() = default;

    double rowHeight = 44;
    QString text;
    std::optional<Decimal> amount; // quantity; none counts as 1 in the line price
    std::optional<Decimal> itemPrice; // unit price; none counts as 0

    virtual std::optional<Decimal> getItemPrice() const = 0;
    virtual std::optional<Decimal> getPrice() const = 0;
    virtual bool allowEdit() const = 0;
    virtual bool isSummary() const { return false; }
    QString toString() const { return text; }
};
using OfferItemPtr = std::shared_ptr<OfferItem>;

// A product group: its price is the sum of its children's prices.
struct SummaryItem : OfferItem
{
    explicit SummaryItem(QString text, int level = 0)
        : OfferItem(std::move(text), level)
    {
    }
    std::optional<Decimal> getItemPrice() const override { return std::nullopt; }
    std::optional<Decimal> getPrice() const override;
    bool allowEdit() const override { return false; }
    bool isSummary() const override { return true; }
};

// A product: unit price (0 when none) times quantity (1 when none).
struct ProductItem : OfferItem
{
    ProductItem(QString text, std::optional<Decimal> amount, std::optional<Decimal> itemPrice, int level = 1)
        : OfferItem(std::move(text), level, std::move(amount), std::move(itemPrice))
    {
    }
    std::optional<Decimal> getItemPrice() const override { return itemPrice.value_or(Decimal(0)); }
    std::optional<Decimal> getPrice() const override { return *getItemPrice() * amount.value_or(Decimal(1)); }
    bool allowEdit() const override { return true; }
};

class SampleOffer : public QWidget
{
    Q_OBJECT
public:
    explicit SampleOffer(QWidget *parent = nullptr);

    OvItemsView<OfferItemPtr> *itemsView() const { return m_view; }
    ExampleView *exampleView() const { return m_frame; }
    std::vector<OfferItemPtr> &items() { return m_items; }
    OvColumnDefs<OfferItemPtr> &columnDefs() { return m_columnDefs; }
    OvItemsViewSettings<OfferItemPtr> &settings() { return m_settings; }

    // The sum of the prices of every group in the items source, in source order.
    Decimal total() const;
    // "$308.01": what the footer shows after "Total: ".
    QString totalText() const;

    // "" for none, else the currency format ("$1,234.50") or the quantity format ("1,235").
    static QString formatCurrency(const std::optional<Decimal> &value);
    static QString formatQuantity(const std::optional<Decimal> &value);
    // What an edit writes: the text parsed exactly, or none when it is not a number; no
    // value at all reads as "0".
    static std::optional<Decimal> parseEditValue(const OvValue &value);

private:
    void generateTreeItems();
    QWidget *buildView();
    void showTotal();

    std::vector<OfferItemPtr> m_items;
    OvColumnDefs<OfferItemPtr> m_columnDefs;
    OvItemsViewSettings<OfferItemPtr> m_settings;
    OvItemsView<OfferItemPtr> *m_view = nullptr;
    ExampleView *m_frame = nullptr;
    QLabel *m_totalValue = nullptr;
};

class SampleOfferHelp
{
    Q_DECLARE_TR_FUNCTIONS(SampleOfferHelp)
public:
    static QString getCode();
    static QWidget *buildHelp();
};

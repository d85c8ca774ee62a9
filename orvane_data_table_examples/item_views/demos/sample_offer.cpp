/*
 * Calculates an offer of product groups in a tree table with editable quantities and prices and a
 * total below it. generateTreeItems() builds one flat list in which a group comes right before its
 * products, tied together by parent and children links. Group prices and the total are not stored
 * but summed from the items at every call. An edit is written into the item, valueWasEdited
 * refreshes the view, and the view's refreshed signal leads to showTotal(). Items, columns and
 * settings must be ready before buildView(), which passes their addresses to the view.
 */
#include "item_views/demos/sample_offer.h"
#include "ov_items_view/ov_items_view_column_tree_def.h"

#include "item_views/sample_common.h"
#include "ov_theme/ov_theme.h"
#include "ov_theme/ov_type_scale.h"
#include "utils/example_view.h"
#include "utils/sample_help.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A cell's text with 16 px left and right, bold on group rows. Taps go to the grid (edit,
// selection, drag).
class OfferCell : public QWidget
{
public:
    OfferCell(QString text, bool bold, Qt::Alignment alignment, QWidget *parent)
        : QWidget(parent)
        , m_text(std::move(text))
        , m_alignment(alignment)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessibleName(m_text);
        QFont f = OvTypeScale::font(OvTextStyle::bodyMedium);
        f.setWeight(bold ? QFont::Bold : QFont::Normal);
        setFont(f);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(OvTheme::color(OvColorRole::onSurface));
        p.drawText(rect().adjusted(16, 0, -16, 0), int(m_alignment), m_text);
    }

private:
    QString m_text;
    Qt::Alignment m_alignment;
};

QWidget *buildDisplayValue(const OvBuildContext &context, const OfferItemPtr &item, const QString &text,
    Qt::Alignment alignment = Qt::AlignCenter)
{
    return new OfferCell(text, item->isSummary(), alignment, context.parent);
}

constexpr Qt::Alignment kCenterLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCenterRight = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

// Asks each child for its own price, so a group among the children would sum its own children in
// turn. A child without a price counts as 0, and a group without children gives 0 rather than no
// price.
std::optional<Decimal> SummaryItem::getPrice() const
{
    Decimal sum(0);
    for (const auto &child : children)
        sum += child->getPrice().value_or(Decimal(0));
    return sum;
}

SampleOffer::SampleOffer(QWidget *parent)
    : QWidget(parent)
{
    generateTreeItems();

    m_columnDefs = {
        OvItemsViewColumnTreeDef<OfferItemPtr>::create({
            .id = "product",
            .header = tr("Products"),
            .columnWidth = 400,
            .buildDisplay =
                [](const OvBuildContext &context, const OfferItemPtr &item, const OvItemsViewDisplayInfo &) {
                    return buildDisplayValue(context, item, item->text, kCenterLeft);
                },
            .getLevel = [](const OfferItemPtr &item) { return item->level; },
        }),
        OvItemsViewColumnDef<OfferItemPtr>::create({
            .id = "amount",
            .header = tr("Qty"),
            .columnWidth = 100,
            .buildDisplay =
                [](const OvBuildContext &context, const OfferItemPtr &item, const OvItemsViewDisplayInfo &) {
                    return buildDisplayValue(context, item, formatQuantity(item->amount));
                },
            .getEditValue = [](const OfferItemPtr &item) -> OvValue {
                // The editor gets the plain number as text, not the formatted quantity of the
                // cell; a missing amount becomes a null value.
                return item->amount ? OvValue(item->amount->toString()) : OvValue();
            },
            .setEditValue
            = [](OfferItemPtr &item, const OvValue &value) { item->amount = parseEditValue(value); },
            .allowEdit = [](const OfferItemPtr &item) { return item->allowEdit(); },
            .padding = QMarginsF(15, 15, 15, 15),
        }),
        OvItemsViewColumnDef<OfferItemPtr>::create({
            .id = "singlePrice",
            .header = tr("Item price"),
            .columnWidth = 100,
            .buildDisplay =
                [](const OvBuildContext &context, const OfferItemPtr &item, const OvItemsViewDisplayInfo &) {
                    // The cell shows getItemPrice(), while editing reads and writes the field
                    // itemPrice itself.
                    return buildDisplayValue(
                        context, item, formatCurrency(item->getItemPrice()), kCenterRight);
                },
            .getEditValue = [](const OfferItemPtr &item) -> OvValue {
                return item->itemPrice ? OvValue(item->itemPrice->toString()) : OvValue();
            },
            .setEditValue
            = [](OfferItemPtr &item, const OvValue &value) { item->itemPrice = parseEditValue(value); },
            .allowEdit = [](const OfferItemPtr &item) { return item->allowEdit(); },
            .padding = QMarginsF(15, 15, 15, 15),
            .alignment = kCenterRight,
        }),
        OvItemsViewColumnDef<OfferItemPtr>::create({
            .id = "price",
            .header = tr("Price"),
            .columnWidth = 100,
            .buildDisplay =
                [](const OvBuildContext &context, const OfferItemPtr &item, const OvItemsViewDisplayInfo &) {
                    return buildDisplayValue(context, item, formatCurrency(item->getPrice()), kCenterRight);
                },
            .alignment = kCenterRight,
        }),
    };

    // Designated initialisers must stand in the order in which the struct declares its members, so
    // a new setting has to go in at its proper place. Rows at level 0 get a translucent grey
    // (alpha 0x46, 70 of 255), the others alpha 0. The edit handler reads m_view when it runs;
    // here it is still null and is set in buildView().
    m_settings = OvItemsViewSettings<OfferItemPtr>{
        .getRowHeight = [](const OfferItemPtr &item) { return item->rowHeight; },
        .getRowBackgroundColor
        = [](const OfferItemPtr &item) -> QRgb { return item->level == 0 ? 0x46DCDCDC : 0x00000000; },
        .displayHeader = true,
        // Edits land in the items; the page shows the new prices and total.
        .events = {.valueWasEdited = [this](const OfferItemPtr &, OvItemsViewColumnDef<OfferItemPtr> &,
                                         const QString &) { m_view->refresh(); }},
        .selectionSettings = {.selectionMode = OvItemsViewSelectionModes::multiple},
        .dragDropSettings = {.allowReorder = true},
    };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new ExampleView(tr("Offer-Calculation-Sample"), SampleOfferHelp::getCode(),
        SampleOfferHelp::buildHelp(), buildView(), this);
    layout->addWidget(m_frame);
}

void SampleOffer::generateTreeItems()
{
    struct Product
    {
        const char *text;
        int amount;
        const char *itemPrice;
    };
    // Appends the group and then its products to m_items and links them in both directions. The
    // third group starts collapsed, yet its four products are in the list like the others, which
    // makes 3 + 19 = 22 items in all.
    auto addGroup = [this](const char *text, bool expanded, std::initializer_list<Product> products) {
        auto group = std::make_shared<SummaryItem>(QString::fromUtf8(text));
        group->expanded = expanded;
        m_items.push_back(group);
        for (const Product &p : products) {
            // The price stays a text until Decimal parses it; as a double, 1.43 would already
            // carry a binary rounding error.
            auto product = std::make_shared<ProductItem>(QString::fromUtf8(p.text), Decimal(p.amount),
                Decimal::tryParse(QString::fromLatin1(p.itemPrice)));
            product->parent = group;
            group->children.push_back(product);
            m_items.push_back(product);
        }
    };
    addGroup("Writing Supplies", true,
        {{"Pencils", 3, "1.43"}, {"Colored pencils", 10, "1.67"}, {"Markers", 2, "4.43"},
            {"Refills", 10, "0.83"}});
    addGroup("Other Office Essentials", true,
        {{"Stapler with one pack of staples", 1, "13.43"}, {"Tape", 1, "2.67"}, {"Glue", 1, "8.13"},
            {"Hole punch", 1, "22.99"}, {"Pen holder", 2, "3.13"}, {"Calculator - Premium", 1, "35.90"},
            {"Scissors", 1, "2.53"}, {"Paper clips", 20, "0.12"}, {"Ruler", 1, "1.13"}, {"Eraser", 1, "0.89"},
            {"Pencil sharpener", 1, "1.59"}});
    addGroup("Computer, Copier, and Printer Accessories", false,
        {{"Paper A4 - 500 Pages", 3, "5.99"}, {"Ink cartridges (B/C/Y/K)", 1, "43.99"},
            {"Extrernal USB drives - 1 TB", 1, "59.99"}, {"USB Webcam", 1, "49.99"}});
}

QWidget *SampleOffer::buildView()
{
    m_view = new OvItemsView<OfferItemPtr>(
        {.itemsSource = &m_items, .columnDefs = &m_columnDefs, .settings = &m_settings});

    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("offerBox"));
    box->setAutoFillBackground(true);
    QPalette pal = box->palette();
    // fromRgba() keeps the alpha of 0x28, so what lies behind the box shows through the tint. A
    // plain QWidget paints this colour because of setAutoFillBackground().
    pal.setColor(QPalette::Window, QColor::fromRgba(0x28787878));
    box->setPalette(pal);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The stretch of 1 gives the view the height that the footer leaves over; the footer stays at
    // its fixed 52 px.
    column->addWidget(m_view, 1);

    auto *footer = new QWidget(box);
    footer->setFixedHeight(52);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(0);
    row->addStretch(1);
    QFont bold = OvTypeScale::font(OvTextStyle::bodyMedium);
    bold.setWeight(QFont::Bold);
    auto *caption = new QLabel(tr("Total: "), footer);
    caption->setFont(bold);
    m_totalValue = new QLabel(footer);
    m_totalValue->setObjectName(QStringLiteral("offerTotal"));
    m_totalValue->setFont(OvTypeScale::font(OvTextStyle::bodyMedium));
    row->addWidget(caption, 0, Qt::AlignVCenter);
    row->addWidget(m_totalValue, 0, Qt::AlignVCenter);
    column->addWidget(footer);

    // Every rebuild of the view (an edit, a drop, an expanded group) shows the total anew.
    connect(m_view, &OvItemsViewWidget::refreshed, this, &SampleOffer::showTotal);
    // The signal has only just been connected, so a refresh that ran earlier did not reach the
    // label; this call fills it for the first time.
    showTotal();
    return box;
}

void SampleOffer::showTotal()
{
    // m_totalValue is null until buildView() has made the label.
    if (m_totalValue)
        m_totalValue->setText(totalText());
}

Decimal SampleOffer::total() const
{
    // Every group of the source counts, also one dropped into another group.
    Decimal sum(0);
    for (const OfferItemPtr &item : m_items) {
        // Products are passed over because the getPrice() of their group has already summed them;
        // adding both would count them twice.
        if (item->isSummary())
            sum += item->getPrice().value_or(Decimal(0));
    }
    return sum;
}

QString SampleOffer::totalText() const
{
    return ::formatCurrency(total());
}

QString SampleOffer::formatCurrency(const std::optional<Decimal> &value)
{
    // The leading :: is needed: without it the name finds this static function again, *value turns
    // back into an optional, and the call recurses without end. A missing value gives an empty
    // text, not a zero.
    return value ? ::formatCurrency(*value) : QString();
}

QString SampleOffer::formatQuantity(const std::optional<Decimal> &value)
{
    // As in formatCurrency(), the :: reaches the free function and prevents endless recursion.
    return value ? ::formatQuantity(*value) : QString();
}

// Turns the editor's value into what the item stores. A null value is read as "0", so the item
// then holds zero and not a missing number. For other input the result of tryParse() is stored as
// it comes; an empty optional in amount shows as a blank quantity.
std::optional<Decimal> SampleOffer::parseEditValue(const OvValue &value)
{
    const QString text = value.isNull() ? QStringLiteral("0") : value.toText();
    return Decimal::tryParse(text);
}

QString SampleOfferHelp::getCode()
{
    return sampleListing("item_views/demos/sample_offer.cpp");
}

QWidget *SampleOfferHelp::buildHelp()
{
    // Each line is a translation key of its own: changing a single character here detaches it from
    // its existing translations.
    return buildSampleHelp(helpText({
        tr("## Offer Calculation Sample"),
        tr("TreeListView displaying Summary Items and Details."),
        "",
        tr("### Things of interest:"),
        tr("- You can edit the quantity and item price"),
        tr("- You can reorder the products using Drag and Drop"),
    }));
}

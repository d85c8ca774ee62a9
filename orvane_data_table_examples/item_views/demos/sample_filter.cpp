/*
 * Puts a text field above an address table and narrows the rows while the user types. Each change
 * of the text makes filterFor build a new predicate, which replaces the view's previous filter;
 * m_items itself is not touched. The predicate owns its search words, so it depends neither on the
 * field nor on the page. The field also follows the theme: its style sheet is rebuilt whenever the
 * theme reports a change.
 */
#include "item_views/demos/sample_filter.h"

#include "item_views/sample_common.h"
#include "ov_text/ov_body_medium.h"
#include "ov_theme/ov_theme.h"
#include "ov_theme/ov_type_scale.h"
#include "utils/example_view.h"
#include "utils/sample_help.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// A column that shows one text field of the address.
std::shared_ptr<OvItemsViewColumnDef<RandomAddressPtr>> addressColumn(
    const QString &id, const QString &header, double width, QString RandomAddress::*field)
{
    // The member pointer is captured by value and applied per row, so one function serves all text
    // columns. The shared pointer is dereferenced first because std::shared_ptr has no ->*
    // operator.
    return OvItemsViewColumnDef<RandomAddressPtr>::create({
        .id = id,
        .header = header,
        .columnWidth = width,
        .getDisplayValue = [field](const RandomAddressPtr &a) -> OvValue { return (*a).*field; },
    });
}

} // namespace

SampleFilter::SampleFilter(QWidget *parent)
    : QWidget(parent)
{
    // Filled before the view is created, because the view is given the address of this vector.
    m_items = RandomAddressGenerator::generateFakeAddressesUs(500);

    m_columnDefs = {
        addressColumn("firstName", tr("First name"), 110, &RandomAddress::firstName),
        addressColumn("lastName", tr("Last name"), 150, &RandomAddress::lastName),
        addressColumn("street", tr("Street"), 150, &RandomAddress::street),
        addressColumn("state", tr("State"), 50, &RandomAddress::state),
        addressColumn("zipCode", tr("Zip"), 40, &RandomAddress::zipCode),
        addressColumn("city", tr("City"), 120, &RandomAddress::city),
        addressColumn("telephoneNumber", tr("Phone"), 150, &RandomAddress::telephoneNumber),
        addressColumn(
            "mobileTelephoneNumber", tr("Mobile phone"), 150, &RandomAddress::mobileTelephoneNumber),
    };

    m_settings.rowHeight = 55;

    // The view has to exist before the toolbar is combined with it below; the filter handler also
    // reaches it through m_view.
    m_view = new OvItemsView<RandomAddressPtr>(
        {.itemsSource = &m_items, .columnDefs = &m_columnDefs, .settings = &m_settings});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new ExampleView(tr("Sample Filter"), SampleFilterHelp::getCode(), SampleFilterHelp::buildHelp(),
        toolbarAbove(buildSampleToolBar(), m_view), this);
    layout->addWidget(m_frame);
}

// Typing "ann york" gives the tokens "ann" and "york"; Ann Miller in New York passes, Ann Miller
// in Boston on Main Street does not. The words may match in different fields and in any order. An
// empty text yields one empty token, so every row passes. Only the blank separates words, and
// state, zip and phone numbers are not searched.
std::function<bool(const RandomAddressPtr &)> SampleFilter::filterFor(const QString &text)
{
    // Tokens are ANDed; the four fields of one token are ORed. An empty token (two blanks in a
    // row, a leading or trailing blank) is contained in every text.
    const QStringList tokens = text.toLower().split(u' ');
    // The tokens are copied into the closure because the view uses the predicate after this
    // function has returned. Splitting and lower-casing the search text happens once per filter,
    // not once per row.
    return [tokens](const RandomAddressPtr &a) {
        // Lower-cased before the token loop, so several tokens reuse the same four strings. A
        // field added here becomes searchable without further changes.
        const QString fields[]
            = {a->firstName.toLower(), a->lastName.toLower(), a->street.toLower(), a->city.toLower()};
        for (const QString &token : tokens) {
            bool found = false;
            for (const QString &field : fields) {
                if (field.contains(token)) {
                    found = true;
                    // Leaves only the field loop: one hit is enough for this token, and the next
                    // token is then checked against all fields again.
                    break;
                }
            }
            // One token without a hit rejects the row, so the remaining tokens need no check.
            if (!found)
                return false;
        }
        return true;
    };
}

QWidget *SampleFilter::buildSampleToolBar()
{
    // Created without a parent; adding it to the layout of fieldBox below gives it one.
    m_filterField = new QLineEdit;
    m_filterField->setFixedWidth(150);
    m_filterField->setFont(OvTypeScale::font(OvTextStyle::bodyMedium));
    m_filterField->setTextMargins(8, 8, 8, 8);
    // The field pointer is captured by value since the closure lives on in the connection below,
    // after this function has ended.
    auto restyle = [field = m_filterField] {
        // The three colours are read at each call, so a call after a theme change picks up the new
        // values. name() gives the #RRGGBB form, which leaves out any alpha.
        field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3;"
                                            " border-radius: 4px; }")
                                 .arg(OvTheme::color(OvColorRole::surface).name(),
                                     OvTheme::color(OvColorRole::onSurface).name(),
                                     OvTheme::color(OvColorRole::outline).name()));
    };
    // The signal reports later changes only, so the first style has to be applied by hand.
    restyle();
    // The field is the context object: Qt drops the connection when the field is destroyed, so the
    // captured pointer is not used after that.
    connect(OvTheme::instance(), &OvTheme::changed, m_filterField, restyle);
    // Every change of the text filters at once.
    connect(m_filterField, &QLineEdit::textChanged, this,
        [this](const QString &text) { m_view->setFilter(filterFor(text)); });

    auto *fieldBox = new QWidget;
    auto *fieldLayout = new QHBoxLayout(fieldBox);
    fieldLayout->setContentsMargins(4, 4, 4, 4);
    fieldLayout->addWidget(m_filterField);

    // The leading :: is needed. Inside the class the plain name finds the member function without
    // parameters, and the call would not compile.
    return ::buildSampleToolBar({new OvBodyMedium({.text = tr("Filter")}), fieldBox}, 56);
}

QString SampleFilterHelp::getCode()
{
    // The path names this source file and has to follow when the file is moved or renamed.
    return sampleListing("item_views/demos/sample_filter.cpp");
}

QWidget *SampleFilterHelp::buildHelp()
{
    return buildSampleHelp(helpText({
        tr("## Invitations Overview"),
        tr("This is a DataTable of random sample address data."),
        tr("You can search for first name, last name and street"),
        "",
        tr("### Things of interest:"),
        tr("- Custom filter function"),
        tr("- In this sample you can type e.g. firstname and lastname with a space in between to filter for "
           "both values "
           "with logical AND"),
        tr("- this sample filters for first and last name, street and city, but this is completely "
           "customizable"),
        "",
    }));
}

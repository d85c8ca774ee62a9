/*
 * Fills a table with random invitees, shows each one's state as a coloured label and lets the user
 * change it in a popup. lookOf() ties a state to its text and colours, and the labels in the cells
 * and in the popup both draw from it. A tap runs from a popup label through its callback into
 * changeStatus(), which writes the shared item and refreshes the view. The view works on the
 * addresses of m_items, m_columnDefs and m_settings, so the constructor fills these before it
 * creates the view.
 */
#include "item_views/demos/sample_invitations.h"

#include "item_views/sample_common.h"
#include "ov_overlays/ov_popup.h"
#include "ov_theme/ov_theme.h"
#include "ov_theme/ov_type_scale.h"
#include "utils/example_view.h"
#include "utils/sample_help.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <random>

namespace {

// The primary shades of the Material palette, and the amber of the declined ticks.
constexpr QRgb kBlue = 0xFF2196F3;
constexpr QRgb kGreen = 0xFF4CAF50;
constexpr QRgb kRed = 0xFFF44336;
constexpr QRgb kYellow = 0xFFFFEB3B;
constexpr QRgb kAmber = 0xFFFFC400;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

struct StatusLook
{
    QString text;
    // Carries its alpha in the top byte and is therefore read with QColor::fromRgba(); the
    // QColor(QRgb) constructor would drop the alpha and turn the transparent background of
    // noAction into solid black.
    QRgb background;
    QRgb textColor;
};

// The texts are translated in the context "SampleInvitations", which tr() uses inside that class,
// since a free function has no tr() of its own. The switch has no default, so a compiler with enum
// warnings can point at a state added without a look.
StatusLook lookOf(InvitationStatus status)
{
    switch (status) {
    case InvitationStatus::invitationSend:
        return {QCoreApplication::translate("SampleInvitations", "Invitation send"), kBlue, kWhite};
    case InvitationStatus::accepted:
        return {QCoreApplication::translate("SampleInvitations", "accepted"), kGreen, kBlack};
    case InvitationStatus::declined:
        return {QCoreApplication::translate("SampleInvitations", "declined"), kYellow, kBlack};
    case InvitationStatus::addressWrong:
        return {QCoreApplication::translate("SampleInvitations", "Address wrong"), kRed, kWhite};
    case InvitationStatus::noAction:
        break;
    }
    return {QStringLiteral(" - "), 0x00000000, kBlack};
}

// A rounded box (radius 5) with 8 px around it and 10 / 3 px inside, as narrow as its text
// and the optional arrow.
class InvitationStatusLabel : public QWidget
{
public:
    InvitationStatusLabel(InvitationStatus status, bool arrow, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent)
        , m_look(lookOf(status))
        , m_arrow(arrow)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("invitationStatusLabel"));
        setAccessibleName(m_look.text);
        setProperty("background", QColor::fromRgba(m_look.background));
        setProperty("textColor", QColor::fromRgba(m_look.textColor));
        // sizeHint() and paintEvent() both measure with font(), so it is set once here; measuring
        // with two different fonts would clip the text or misplace the arrow.
        setFont(OvTypeScale::font(OvTextStyle::bodyMedium));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        if (m_onTap)
            setCursor(Qt::PointingHandCursor);
    }

    // Adds up the same distances that paintEvent() takes off again, so a change in one needs the
    // other. A text 60 px wide with the arrow gives 8 + 10 + (60 + 2 + 24) + 10 + 8 = 122 px in
    // width; with a font 20 px high the arrow decides the height, 8 + 3 + 24 + 3 + 8 = 46 px.
    QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        const int contentWidth = fm.horizontalAdvance(m_look.text) + (m_arrow ? 2 + kArrow : 0);
        const int contentHeight = std::max(fm.height(), m_arrow ? kArrow : 0);
        return {8 + 10 + contentWidth + 10 + 8, 8 + 3 + contentHeight + 3 + 8};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(8, 8, -8, -8);
        QPainterPath path;
        path.addRoundedRect(box, 5, 5);
        p.fillPath(path, QColor::fromRgba(m_look.background));
        const QColor text = QColor::fromRgba(m_look.textColor);
        const QFontMetrics fm(font());
        const QRectF content = box.adjusted(10, 3, -10, -3);
        const int textWidth = fm.horizontalAdvance(m_look.text);
        p.setPen(text);
        p.drawText(QRectF(content.left(), content.top(), textWidth + 1, content.height()),
            Qt::AlignLeft | Qt::AlignVCenter, m_look.text);
        if (m_arrow) {
            const QRectF icon(
                content.left() + textWidth + 2, content.center().y() - kArrow / 2.0, kArrow, kArrow);
            OvIcons::paint(&p, icon, QStringLiteral("arrow_drop_down"), text);
        }
    }
    // Without a callback the base class ignores the event, so Qt offers the press to the parent
    // widget. With one, accepting it keeps the press here, and Qt then sends the matching release
    // to this label as well.
    void mousePressEvent(QMouseEvent *event) override
    {
        if (!m_onTap)
            return QWidget::mousePressEvent(event);
        event->accept();
    }
    // The tap counts on release, and only while the pointer is still over the widget: pressing,
    // dragging off and letting go cancels it. The 8 px around the box belong to rect(), so a tap
    // there counts too.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!m_onTap)
            return QWidget::mouseReleaseEvent(event);
        event->accept();
        // The callback comes last and nothing of the widget is touched after it, because it may
        // close the popup that this label sits in.
        if (rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    static constexpr int kArrow = 24;
    StatusLook m_look;
    bool m_arrow;
    std::function<void()> m_onTap;
};

// The chooser's box: dialog background and a faint 2-px border.
class StatusChooser : public QWidget
{
public:
    explicit StatusChooser(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("invitationStatusChooser"));
        setFixedSize(200, 230);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), OvTheme::color(OvColorRole::surfaceContainerHigh));
        // The pen is 2 px wide and centred on its line, so the rectangle lies 1 px inside: at a
        // width of 200 px its sides run at 1 and 199 and cover 0 to 2 and 198 to 200. Drawn on
        // rect() itself, the outer half would be cut off.
        p.setPen(QPen(QColor::fromRgba(0x287D7D7D), 2));
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

} // namespace

QString invitationStatusText(InvitationStatus status)
{
    // Indexed by the enumeration's number, so the order must match InvitationStatus, and a state
    // added at its end needs an entry here or the lookup reads past the array. accepted has the
    // number 2 and picks the third name. The names are not translated, so sorting by them does not
    // depend on the interface language.
    static const char *const names[] = {"noAction", "invitationSend", "accepted", "declined", "addressWrong"};
    return QStringLiteral("InvitationStatus.") + QLatin1String(names[int(status)]);
}

QWidget *buildInvitationStatusLabel(
    InvitationStatus status, bool arrow, std::function<void()> onTap, QWidget *parent)
{
    return new InvitationStatusLabel(status, arrow, std::move(onTap), parent);
}

SampleInvitations::SampleInvitations(QWidget *parent)
    : QWidget(parent)
{
    // New invitees and states at every visit.
    std::mt19937_64 random{std::random_device{}()};
    // Both ends are included, which makes 81 equally likely numbers: 0 to 19 (20 of them) give
    // invitationSend, 20 to 69 (50) accepted, 70 to 78 (9) declined, and 79 and 80 (2)
    // addressWrong. noAction is not drawn.
    std::uniform_int_distribution<int> draw(0, 80);
    for (const auto &address : RandomAddressGenerator::generateFakeAddressesUs(kInvitees)) {
        const int r = draw(random);
        const InvitationStatus status = r < 20 ? InvitationStatus::invitationSend
            : r < 70                           ? InvitationStatus::accepted
            : r < 79                           ? InvitationStatus::declined
                                               : InvitationStatus::addressWrong;
        m_items.push_back(std::make_shared<InvitationStatusItemViewModel>(
            InvitationStatusItemViewModel{.address = *address, .invitationsStatus = status}));
    }

    // Makes a getter for one address field from a pointer to member. The inner lambda copies that
    // pointer, because the parameter is gone once text() has returned.
    auto text = [](QString RandomAddress::*field) {
        return [field](const InvitationItem &item) -> OvValue { return item->address.*field; };
    };
    m_columnDefs = {
        OvItemsViewColumnDef<InvitationItem>::create({
            .id = "status",
            .header = tr("Invitation status"),
            .columnWidth = 180,
            .buildDisplay
            = [this](const OvBuildContext &context, const InvitationItem &item,
                  const OvItemsViewDisplayInfo &) { return buildInvitationStatus(context, item); },
            .allowSorting = true,
            .getSortValue = [](const InvitationItem &item) -> OvValue {
                return invitationStatusText(item->invitationsStatus);
            },
        }),
        OvItemsViewColumnDef<InvitationItem>::create({.id = "firstName",
            .header = tr("First name"),
            .columnWidth = 110,
            .getDisplayValue = text(&RandomAddress::firstName),
            .allowSorting = true}),
        OvItemsViewColumnDef<InvitationItem>::create({.id = "lastName",
            .header = tr("Last name"),
            .columnWidth = 150,
            .getDisplayValue = text(&RandomAddress::lastName),
            .allowSorting = true}),
        OvItemsViewColumnDef<InvitationItem>::create({.id = "street",
            .header = tr("Street"),
            .columnWidth = 150,
            .getDisplayValue = text(&RandomAddress::street)}),
        OvItemsViewColumnDef<InvitationItem>::create({.id = "state",
            .header = tr("State"),
            .columnWidth = 50,
            .getDisplayValue = text(&RandomAddress::state),
            .allowSorting = true}),
        OvItemsViewColumnDef<InvitationItem>::create({.id = "zipCode",
            .header = tr("Zip"),
            .columnWidth = 40,
            .getDisplayValue = text(&RandomAddress::zipCode),
            .allowSorting = true}),
        OvItemsViewColumnDef<InvitationItem>::create({.id = "city",
            .header = tr("City"),
            .columnWidth = 120,
            .getDisplayValue = text(&RandomAddress::city),
            .allowSorting = true}),
        OvItemsViewColumnDef<InvitationItem>::create({.id = "telephoneNumber",
            .header = tr("Phone"),
            .columnWidth = 150,
            .getDisplayValue = text(&RandomAddress::telephoneNumber)}),
        OvItemsViewColumnDef<InvitationItem>::create({.id = "mobileTelephoneNumber",
            .header = tr("Mobile phone"),
            .columnWidth = 150,
            .getDisplayValue = text(&RandomAddress::mobileTelephoneNumber)}),
    };

    // A label with the arrow is 46 px high as long as the font's line stays within 24 px, which
    // leaves 9 px of the 55 free.
    m_settings = OvItemsViewSettings<InvitationItem>{.rowHeight = 55};
    // The state is captured by value, since these filters are kept in the settings and outlast
    // this call.
    auto hasStatus = [](InvitationStatus status) {
        return [status](const InvitationItem &item) { return item->invitationsStatus == status; };
    };
    auto name
        = [](const InvitationItem &item) { return item->address.firstName + u' ' + item->address.lastName; };
    // Each entry picks the invitees of one state; an item with noAction would match no entry.
    // displayItems is switched off for the two frequent states, which make up 70 of the 81 draws,
    // while the rarer two keep the default.
    m_settings.statusViewSettings = std::make_shared<OvStatusViewSettings<InvitationItem>>(
        OvStatusViewSettings<InvitationItem>{.itemsDef = {
                                                 {.text = tr("Invitations send"),
                                                     .color = kBlue,
                                                     .showItem = hasStatus(InvitationStatus::invitationSend),
                                                     .displayItems = false,
                                                     .tooltipText = name},
                                                 {.text = tr("Invitations accepted"),
                                                     .color = kGreen,
                                                     .showItem = hasStatus(InvitationStatus::accepted),
                                                     .displayItems = false,
                                                     .tooltipText = name},
                                                 {.text = tr("Invitations declined"),
                                                     .color = kAmber,
                                                     .showItem = hasStatus(InvitationStatus::declined),
                                                     .tooltipText = name},
                                                 {.text = tr("Wrong address"),
                                                     .color = kRed,
                                                     .showItem = hasStatus(InvitationStatus::addressWrong),
                                                     .tooltipText = name},
                                             }});

    m_view = new OvItemsView<InvitationItem>(
        {.itemsSource = &m_items, .columnDefs = &m_columnDefs, .settings = &m_settings});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new ExampleView(tr("Sample Invitation Overview"), SampleInvitationsHelp::getCode(),
        SampleInvitationsHelp::buildHelp(), m_view, this);
    layout->addWidget(m_frame);
}

QWidget *SampleInvitations::buildInvitationStatus(const OvBuildContext &context, const InvitationItem &item)
{
    // A new controller with every build of the cell; the chooser hides through it.
    auto *cell = new QWidget(context.parent);
    // A child of cell, so it is deleted together with the cell; buildPopup() therefore watches it
    // through a QPointer.
    auto *controller = new OvPopupController(cell);
    // The follower is given as a function, so buildPopup() runs when it is called and not here,
    // and the captured shared pointer keeps the invitee alive until then. The child label has no
    // callback and so passes its clicks up to the widget around it.
    auto *popup
        = new OvPopup({.child = buildInvitationStatusLabel(item->invitationsStatus, true),
                          .follower = [this, item, controller] { return buildPopup(item, controller); },
                          .controller = controller,
                          .targetAnchor = OvAlignment::bottomLeft,
                          .followerAnchor = OvAlignment::topLeft,
                          .popupWidth = 200,
                          .popupHeight = 300},
            cell);
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(popup, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addStretch(1);
    return cell;
}

QWidget *SampleInvitations::buildPopup(const InvitationItem &item, OvPopupController *controller)
{
    auto *chooser = new StatusChooser;
    auto *column = new QVBoxLayout(chooser);
    column->setContentsMargins(2, 2, 2, 2);
    // Each label already brings 8 px around its box, so two boxes stand 16 px apart without extra
    // spacing.
    column->setSpacing(0);
    auto *heading = new QLabel(tr("Select new invitation status:"), chooser);
    heading->setFont(OvTypeScale::font(OvTextStyle::bodyMedium));
    heading->setContentsMargins(8, 8, 8, 8);
    column->addWidget(heading, 0, Qt::AlignLeft);
    // Becomes null when the controller is deleted, for example with its cell; a plain pointer
    // copied into the callbacks would dangle.
    QPointer<OvPopupController> ctl(controller);
    for (InvitationStatus status : {InvitationStatus::invitationSend, InvitationStatus::accepted,
             InvitationStatus::declined, InvitationStatus::addressWrong}) {
        column->addWidget(buildInvitationStatusLabel(
                              status, false, [this, item, status, ctl] { changeStatus(item, status, ctl); }),
            0, Qt::AlignLeft);
    }
    column->addStretch(1);
    return chooser;
}

// Writes through the shared pointer, so m_items holds the new state without being changed itself.
// A null controller is allowed: the state is still set and the view refreshed, there is just
// nothing to hide.
void SampleInvitations::changeStatus(
    const InvitationItem &item, InvitationStatus status, OvPopupController *controller)
{
    // item refers to the copy held in the tapped label's callback, so it is used before hide(),
    // which may take that label with it.
    item->invitationsStatus = status;
    if (controller)
        controller->hide();
    // The cell, the status bar's ticks and the next sort show the new state.
    m_view->refresh();
}

QString SampleInvitationsHelp::getCode()
{
    return sampleListing("item_views/demos/sample_invitations.cpp");
}

QWidget *SampleInvitationsHelp::buildHelp()
{
    return buildSampleHelp(helpText({
        tr("## Invitations Overview"),
        tr("This is a DataTable of random sample address data."),
        tr("With a OvStatusBar on the right side."),
        "",
        tr("### Things of interest:"),
        tr("- You can scroll the DataTable horizontally and vertically"),
        tr("- You can resize and reorder the columns,"),
        tr("- You can sort the data via the sort icon of each column,"),
        tr("- Sorting can be done by multiple columns holding use the shift key,"),
        tr("- The status column is editable"),
        tr("- The status column is a custom column type displaying a custom Widget"),
        tr("- You can see open items in the OvStatusBar"),
        tr("- You can hover on the items in the OvStatusBar to see the name (=custom value)"),
        tr("- You tab or click on items in the OvStatus Bar to jump to the item in the list"),
        tr("- With the settings icon in the OvStatusBar you can control what status levels you want to see"),
    }));
}

/*
 * Shows a message strip with up to three action buttons, chosen by the bits set in the notice. The
 * buttons are made once and then only shown or hidden. A click does nothing here beyond emitting
 * actionTriggered with its action, so whoever is connected carries it out. Colours come from the
 * theme, through the palette for the text and directly in paintEvent for the background.
 */
#include "ov_items_view/private/frame/ov_source_notice_bar.h"

#include "ov_theme/ov_theme.h"
#include "ov_theme/ov_type_scale.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// The position here is also the index into m_buttons and the order from left to right. The loops
// below count to 3, so a new action needs them, actionText and the button array changed together.
constexpr OvSourceNotice::Action kActions[]
    = {OvSourceNotice::retry, OvSourceNotice::clearFilter, OvSourceNotice::cancelSort};

QString actionText(OvSourceNotice::Action action)
{
    switch (action) {
    case OvSourceNotice::retry:
        return QCoreApplication::translate("OvItemsView", "Retry");
    case OvSourceNotice::clearFilter:
        return QCoreApplication::translate("OvItemsView", "Clear filter");
    case OvSourceNotice::cancelSort:
        return QCoreApplication::translate("OvItemsView", "Cancel sort");
    }
    return {};
}

} // namespace

OvSourceNoticeBar::OvSourceNoticeBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ovSourceNotice"));
    setAccessibleName(QCoreApplication::translate("OvItemsView", "Notice"));
    setAutoFillBackground(false);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 6, 8, 6);
    layout->setSpacing(8);
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    // Markup characters in a message appear as typed instead of being interpreted.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_message->setFont(OvTypeScale::font(OvTextStyle::bodyMedium));
    layout->addWidget(m_message, 1);
    for (int i = 0; i < 3; ++i) {
        const OvSourceNotice::Action action = kActions[i];
        auto *button = new QPushButton(actionText(action), this);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(OvTypeScale::font(OvTextStyle::titleSmall));
        connect(button, &QPushButton::clicked, this, [this, action] { emit actionTriggered(action); });
        layout->addWidget(button);
        m_buttons[i] = button;
    }
    applyColours();
    connect(OvTheme::instance(), &OvTheme::changed, this, &OvSourceNoticeBar::applyColours);
    hide();
}

QAbstractButton *OvSourceNoticeBar::button(OvSourceNotice::Action action) const
{
    // Answers from the last notice given to show: a button that notice does not offer yields null,
    // although the widget exists.
    for (int i = 0; i < 3; ++i)
        if (kActions[i] == action)
            return (m_notice.actions & action) ? m_buttons[i] : nullptr;
    return nullptr;
}

void OvSourceNoticeBar::show(const OvSourceNotice &notice)
{
    m_notice = notice;
    m_message->setText(notice.message);
    // The actions are tested as bit flags: retry together with cancelSort shows the first and
    // third button and hides "Clear filter".
    for (int i = 0; i < 3; ++i)
        m_buttons[i]->setVisible((notice.actions & kActions[i]) != 0);
    // An empty message hides the whole bar, whatever actions the notice carries.
    setVisible(!notice.message.isEmpty());
}

void OvSourceNoticeBar::applyColours()
{
    // Starts from the current palette so that other roles keep their values. The label and the
    // buttons inherit these text colours from the bar.
    QPalette palette = this->palette();
    const QColor text = OvTheme::color(OvColorRole::onErrorContainer);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Text, text);
    setPalette(palette);
    update();
}

void OvSourceNoticeBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), OvTheme::color(OvColorRole::errorContainer));
    // Drawn after the fill, as a line along the bottom pixel row that separates the bar from what
    // lies below.
    painter.fillRect(QRect(0, height() - 1, width(), 1), OvTheme::color(OvColorRole::outlineVariant));
}

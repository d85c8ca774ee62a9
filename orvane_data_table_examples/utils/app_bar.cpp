/*
 * Lays out the bar as one horizontal row: an optional leading button, the title, then the actions
 * in the order they are added. The title takes the spare width, which pushes the actions to the
 * right end. Clicks on the leading button are passed on as leadingClicked, so the page decides
 * what they do. Colours are read from OvTheme at paint time, so a repaint is enough after a theme
 * change.
 */
#include "utils/app_bar.h"

#include "ov_text/ov_styled_text.h"
#include "ov_theme/ov_theme.h"
#include "ov_theme/ov_type_scale.h"
#include "utils/focus_ring.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>

namespace {

// The page title: titleLarge in onSurface, one line cut with an ellipsis.
class AppBarTitle : public OvStyledText
{
public:
    AppBarTitle(const QString &text, QWidget *parent)
        : OvStyledText(text,
            {.textStyle = OvTextStyle::titleLarge,
                .fontWeight = OvTypeScale::weight(OvTextStyle::titleLarge),
                .overflow = OvTextOverflow::ellipsis},
            parent)
    {
    }
};

// A round 48-px button showing one icon in onSurface, with a hover and press layer.
class IconButton : public QAbstractButton
{
public:
    IconButton(const QString &iconName, QWidget *parent)
        : QAbstractButton(parent)
        , m_iconName(iconName)
    {
        setFixedSize(48, 48);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor content = OvTheme::color(OvColorRole::onSurface);
        const bool focusShown = hasFocus() && focusRingVisible();
        // Pressed or focused gives the 12 % layer, hover alone the 8 % one; pressing wins over
        // hovering. The circle is inset by 4 px, so it measures 40 px in the 48-px button, and the
        // 24-px icon is centred with 12 px on each side.
        if (underMouse() || isDown() || focusShown) {
            QColor layer = content;
            layer.setAlphaF(isDown() || focusShown ? 0.12f : 0.08f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(layer);
            painter.drawEllipse(rect().adjusted(4, 4, -4, -4));
        }
        OvIcons::paint(&painter, QRectF(12, 12, 24, 24), m_iconName, content);
    }
    bool event(QEvent *e) override
    {
        // The layer depends on underMouse(), so both entering and leaving need a repaint.
        if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave)
            update();
        return QAbstractButton::event(e);
    }

private:
    QString m_iconName;
};

} // namespace

// With a leading button the title starts at 4 + 48 + 4 + 16 = 72 px, without one at 16 px. For
// Leading::none the button pointer stays null, so callers of leadingButton() must check it.
AppBar::AppBar(const QString &title, Leading leading, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_leading(leading)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    if (leading != Leading::none) {
        const bool menu = leading == Leading::menu;
        auto *button = new IconButton(menu ? QStringLiteral("menu") : QStringLiteral("arrow_back"), this);
        button->setToolTip(menu ? tr("Open navigation menu") : tr("Back"));
        button->setAccessibleName(button->toolTip());
        connect(button, &QAbstractButton::clicked, this, &AppBar::leadingClicked);
        m_leadingButton = button;
        // The leading slot is 56 px wide with the button centred in it.
        m_layout->addSpacing(4);
        m_layout->addWidget(button, 0, Qt::AlignVCenter);
        m_layout->addSpacing(4);
    }
    m_layout->addSpacing(16);
    auto *titleWidget = new AppBarTitle(title, this);
    titleWidget->setObjectName(QStringLiteral("appBarTitle"));
    titleWidget->setAccessibleName(title);
    m_layout->addWidget(titleWidget, 1, Qt::AlignVCenter);
    // The icon button has no theme connection of its own; it lies over the bar, so repainting the
    // bar repaints it as well.
    connect(OvTheme::instance(), &OvTheme::changed, this, [this] { update(); });
}

// The margin is added as layout spacing before and after the action, so neighbours add up: two
// actions with margin 8 stand 16 px apart.
void AppBar::addAction(QWidget *action, int margin)
{
    action->setParent(this);
    if (margin > 0)
        m_layout->addSpacing(margin);
    m_layout->addWidget(action, 0, Qt::AlignVCenter);
    if (margin > 0)
        m_layout->addSpacing(margin);
}

void AppBar::addSpacing(int pixels)
{
    m_layout->addSpacing(pixels);
}

void AppBar::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), OvTheme::color(OvColorRole::surface));
}

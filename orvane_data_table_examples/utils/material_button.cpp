/*
 * Draws a pill-shaped button by hand and sizes it from the same paddings, icon size and font that
 * the painting uses. The enter and leave handlers keep a hover flag and ask for a repaint, while
 * pressed, focus and enabled state are read from the base class during painting. Colours are
 * looked up at that moment too, so a theme change needs no more than an update().
 */
#include "utils/material_button.h"

#include "ov_theme/ov_theme.h"
#include "ov_theme/ov_type_scale.h"
#include "utils/focus_ring.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kHeight = 40;
constexpr int kIconSize = 18;

// Shared by sizeHint() and paintEvent(): measuring and drawing with different fonts would clip or
// misplace the label.
QFont labelFont()
{
    // labelLarge of the type scale: 14 px, weight 500.
    return OvTypeScale::font(OvTextStyle::titleSmall);
}

} // namespace

MaterialButton::MaterialButton(Variant variant, const QString &text, const QString &iconName, QWidget *parent)
    : QAbstractButton(parent)
    , m_variant(variant)
    , m_iconName(iconName)
{
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(OvTheme::instance(), &OvTheme::changed, this, [this] { update(); });
}

void MaterialButton::setLeftAligned(bool leftAligned)
{
    m_leftAligned = leftAligned;
    update();
}

// The 8 px gap counts only when icon and label are both there. An outlined button with an icon and
// a 60 px label is 48 + 60 + 18 + 8 = 134 px wide.
QSize MaterialButton::sizeHint() const
{
    const int padding = m_variant == Variant::outlined ? 24 : 12;
    int width = 2 * padding;
    if (!text().isEmpty())
        width += QFontMetrics(labelFont()).horizontalAdvance(text());
    if (!m_iconName.isEmpty())
        width += kIconSize + (text().isEmpty() ? 0 : 8);
    // An icon alone replaces the padded sum in both variants: max(40 + 8, 18 + 32) gives 50 px.
    if (text().isEmpty() && !m_iconName.isEmpty())
        width = std::max(kHeight + 8, kIconSize + 2 * 16);
    return QSize(width, kHeight);
}

QSize MaterialButton::minimumSizeHint() const
{
    return QSize(kHeight, kHeight);
}

void MaterialButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1 px outline, which is centred on its path, inside the widget
    // and sharp. At 40 px height the box is 39 px high and the radius 19.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = box.height() / 2;
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);

    const bool enabled = isEnabled();
    QColor content = OvTheme::color(OvColorRole::primary);
    if (!enabled) {
        content = OvTheme::color(OvColorRole::onSurface);
        content.setAlphaF(0.38f);
    }

    // State layer: hover 8 %, pressed or focused 12 % of the content colour.
    const bool focusShown = hasFocus() && focusRingVisible();
    // A disabled button gets no layer, even under the pointer. Pressed or focused wins over
    // hovered when both hold.
    if (enabled && (m_hovered || isDown() || focusShown)) {
        QColor layer = content;
        layer.setAlphaF(isDown() || focusShown ? 0.12f : 0.08f);
        painter.fillPath(shape, layer);
    }
    if (m_variant == Variant::outlined) {
        QColor outline = OvTheme::color(focusShown ? OvColorRole::primary : OvColorRole::outline);
        if (!enabled)
            outline.setAlphaF(0.12f);
        painter.setPen(QPen(outline, 1));
        painter.drawPath(shape);
    }

    const int padding = m_variant == Variant::outlined ? 24 : 12;
    const QFont font = labelFont();
    const int textWidth = text().isEmpty() ? 0 : QFontMetrics(font).horizontalAdvance(text());
    const int iconWidth = m_iconName.isEmpty() ? 0 : kIconSize + (text().isEmpty() ? 0 : 8);
    const int contentWidth = textWidth + iconWidth;
    // At the width from sizeHint(), centring lands on the padding again: (134 - 86) / 2 = 24 in
    // the example there.
    int x = m_leftAligned ? padding : (width() - contentWidth) / 2;
    if (!m_iconName.isEmpty()) {
        OvIcons::paint(
            &painter, QRectF(x, (height() - kIconSize) / 2.0, kIconSize, kIconSize), m_iconName, content);
        x += iconWidth;
    }
    if (!text().isEmpty()) {
        painter.setFont(font);
        painter.setPen(content);
        // Left-aligned text keeps the padding free at the right as well; a label too long for the
        // rectangle ends in an ellipsis.
        const QRect textRect(x, 0, width() - x - (m_leftAligned ? padding : 0), height());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(font).elidedText(text(), Qt::ElideRight, textRect.width()));
    }
}

void MaterialButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void MaterialButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

/*
 * Fills itself with a colour looked up by role on each paint, so a theme change needs only a
 * repaint.
 */
#include "utils/color_box.h"

#include "ov_theme/ov_theme.h"

#include <QPaintEvent>
#include <QPainter>

ColorBox::ColorBox(OvColorRole role, QWidget *parent)
    : QWidget(parent)
    , m_role(role)
{
    // paintEvent covers the whole exposed area, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(OvTheme::instance(), &OvTheme::changed, this, [this] { update(); });
}

QColor ColorBox::color() const
{
    return OvTheme::color(m_role);
}

void ColorBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), color());
}

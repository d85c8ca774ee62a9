/*
 * Draws slim scroll bars on top of Fusion while OvTheme holds a non-zero thumb colour; with a
 * colour of 0 the geometry and painting go back to the base style. subControlRect decides where
 * the thumb lies and drawComplexControl asks it for that rectangle, so the painted thumb and the
 * area that reacts to the mouse stay in step. The colour is read from the theme at each use and
 * not stored here, so a repaint is enough after a change.
 */
#include "ov_theme/ov_style.h"

#include "ov_theme/ov_theme.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <algorithm>

OvStyle::OvStyle()
    : QProxyStyle(QStringLiteral("Fusion"))
{
    // A new thumb colour changes no palette, so scroll bars would not repaint by themselves.
    connect(OvTheme::instance(), &OvTheme::changed, this, [this] {
        for (QWidget *w : QApplication::allWidgets()) {
            if (qobject_cast<QScrollBar *>(w) && w->style() == this)
                w->update();
        }
    });
}

bool OvStyle::customScrollBars() const
{
    // Tests the whole ARGB value: a colour such as 0x00FF0000 still counts as custom, though its
    // thumb is fully transparent.
    return OvTheme::instance()->scrollbarThumbColor() != 0;
}

int OvStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return kScrollBarExtent;
    case PM_ScrollBarSliderMin:
        return kMinimumThumbLength;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect OvStyle::subControlRect(
    ComplexControl control, const QStyleOptionComplex *option, SubControl sc, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar || !customScrollBars())
        return QProxyStyle::subControlRect(control, option, sc, widget);

    // No arrow buttons: the groove is the whole bar and the thumb travels along all of it.
    const QRect rect = bar->rect;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? rect.width() : rect.height();
    // Widened before subtracting, because the distance from -2000000000 to 2000000000 does not fit
    // in an int.
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    const qint64 page = std::max(0, bar->pageStep);
    int thumb = length;
    // The thumb covers the visible share of the content: length 200, range 300 and page 100 give
    // 200 * 100 / 400 = 50. A page step of 0 gives 0, which the clamp then raises to the minimum.
    if (range > 0)
        thumb = page > 0 ? int(qint64(length) * page / (range + page)) : 0;
    // On a bar shorter than the minimum the lower bound drops to length, since std::clamp needs
    // low <= high.
    thumb = std::clamp(thumb, std::min(kMinimumThumbLength, length), length);
    const int start = sliderPositionFromValue(
        bar->minimum, bar->maximum, bar->sliderPosition, length - thumb, bar->upsideDown);

    QRect result;
    switch (sc) {
    case SC_ScrollBarGroove:
        result = horizontal ? QRect(0, 0, length, rect.height()) : QRect(0, 0, rect.width(), length);
        break;
    case SC_ScrollBarSlider:
        result = horizontal ? QRect(start, 0, thumb, rect.height()) : QRect(0, start, rect.width(), thumb);
        break;
    // The pages and the thumb tile the bar without a gap. With length 200, thumb 50 and start 75
    // they cover 0 to 75, 75 to 125 and 125 to 200.
    case SC_ScrollBarSubPage:
        result = horizontal ? QRect(0, 0, start, rect.height()) : QRect(0, 0, rect.width(), start);
        break;
    case SC_ScrollBarAddPage:
        result = horizontal ? QRect(start + thumb, 0, length - start - thumb, rect.height())
                            : QRect(0, start + thumb, rect.width(), length - start - thumb);
        break;
    default: // arrow buttons, first/last: not present
        return {};
    }
    // The rectangles were computed from 0, 0; they move to the bar's own origin and are then
    // mirrored for right-to-left layouts.
    return visualRect(bar->direction, rect, result.translated(rect.topLeft()));
}

void OvStyle::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar || !customScrollBars()) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    if (!(bar->subControls & SC_ScrollBarSlider) || bar->maximum <= bar->minimum)
        return;
    const QRectF thumb = QRectF(subControlRect(control, option, SC_ScrollBarSlider, widget))
                             .adjusted(kThumbInset, kThumbInset, -kThumbInset, -kThumbInset);
    if (thumb.isEmpty())
        return;
    // Half the shorter side makes the ends semicircles: a 12 px bar less two insets of 2 is 8
    // wide, so the radius is 4.
    const qreal radius = std::min(thumb.width(), thumb.height()) / 2.0;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor::fromRgba(OvTheme::instance()->scrollbarThumbColor()));
    painter->drawRoundedRect(thumb, radius, radius);
    painter->restore();
}

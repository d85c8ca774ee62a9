#include "ov_items_view/private/cells/ov_cell_style_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <cmath>

namespace {

constexpr int kGap = 6; // between check box, icon and text
constexpr int kIcon = 16;

QSize checkSize(const QWidget *styleWidget)
{
    const QStyle *style = styleWidget ? styleWidget->style() : nullptr;
    if (!style)
        return {16, 16};
    return {style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, styleWidget),
        style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, styleWidget)};
}

} // namespace

QRect ovStyledCheckRect(const QRect &content, const OvCellStyle &style, const QWidget *styleWidget)
{
    if (!style.checkState)
        return {};
    const QSize s = checkSize(styleWidget);
    return QRect(content.left(), content.top() + (content.height() - s.height()) / 2, s.width(), s.height());
}

void ovPaintStyledText(const OvCellPaintContext &ctx, const OvCellStyle &style, const QString &text,
    const OvCellTextBlock *lines)
{
    QPainter &p = *ctx.painter;
    // A colour the source gives is its own; the default one reads on whatever stands behind it.
    const QColor color
        = style.foreground && !ctx.rowSelected ? QColor::fromRgba(*style.foreground) : ovCellInk(ctx);
    const Qt::Alignment alignment = style.alignment.value_or(ctx.alignment);
    if (!style.drawsOwnText()) {
        // The view's cut lines, shaped for the cell font, in another colour or alignment.
        if (!lines || lines->prepared.empty())
            return;
        static const qreal textHeight
            = std::ceil(QFontMetricsF(ovCellFont()).ascent() + QFontMetricsF(ovCellFont()).descent());
        ovPaintPreparedTextLines(
            p, ctx.rect, lines->prepared, ovCellFontMetrics().lineSpacing(), textHeight, color, alignment);
        return;
    }
    QRect rest = ctx.rect;
    if (style.checkState) {
        const QRect box = ovStyledCheckRect(ctx.rect, style, ctx.styleWidget);
        ovPaintCheckBox(p, box,
            *style.checkState == Qt::Checked         ? std::optional<bool>(true)
                : *style.checkState == Qt::Unchecked ? std::optional<bool>(false)
                                                     : std::nullopt,
            ctx);
        rest.setLeft(box.right() + 1 + kGap);
    }
    if (!style.icon.isNull() || style.iconColor) {
        const int left = rest.left();
        const QRect icon(left, rest.top() + (rest.height() - kIcon) / 2, kIcon, kIcon);
        if (style.iconColor)
            p.fillRect(icon, QColor::fromRgba(*style.iconColor));
        else
            style.icon.paint(&p, icon, Qt::AlignCenter, ctx.rowSelected ? QIcon::Selected : QIcon::Normal);
        rest.setLeft(icon.right() + 1 + kGap);
    }
    if (rest.width() <= 0 || text.isEmpty())
        return;
    const QFont &font = style.font ? *style.font : ovCellFont();
    const QFontMetrics metrics(font);
    const QStringList cut = ovCellTextLines(text, metrics, rest.width());
    // Left of a check box or an icon the text follows them; a right or centred text keeps its
    // alignment within what is left.
    ovPaintCellTextLines(p, rest, cut, font, metrics.lineSpacing(), color, alignment);
}

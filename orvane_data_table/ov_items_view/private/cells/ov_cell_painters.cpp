#include "ov_items_view/private/cells/ov_cell_painters.h"

#include "ov_items_view/private/cells/ov_cell_text.h"
#include "ov_items_view/private/theme/ov_items_view_theme_resolver.h"
#include "ov_theme/ov_type_scale.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

const QFont &ovCellFont()
{
    static const QFont font = OvTypeScale::font(OvTextStyle::bodyMedium);
    return font;
}

const QFontMetrics &ovCellFontMetrics()
{
    static const QFontMetrics metrics(ovCellFont());
    return metrics;
}

QColor ovCellTextColor(const OvItemsViewTheme &theme, bool rowSelected)
{
    return QColor::fromRgba(ovThemeColor(rowSelected ? theme.selectedTextColor : theme.textColor));
}

namespace {

class OvTextPainter final : public OvCellPainter
{
public:
    void paint(const OvCellPaintContext &ctx) const override
    {
        if (!ctx.prepared || ctx.prepared->empty())
            return;
        static const qreal textHeight
            = std::ceil(QFontMetricsF(ovCellFont()).ascent() + QFontMetricsF(ovCellFont()).descent());
        // The grid set the cell font before it prepared the lines.
        ovPaintPreparedTextLines(*ctx.painter, ctx.rect, *ctx.prepared, ovCellFontMetrics().lineSpacing(),
            textHeight, ovCellTextColor(*ctx.theme, ctx.rowSelected), ctx.alignment);
    }
    bool usesLines() const override { return true; }
};

// The centred two-state box of bool and select cells; undetermined when the value is unknown.
class OvCheckPainter final : public OvCellPainter
{
public:
    static QRect boxRect(const OvCellPaintContext &ctx)
    {
        const QStyle *style = ctx.styleWidget ? ctx.styleWidget->style() : nullptr;
        const int w = style ? style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, ctx.styleWidget) : 16;
        const int h = style ? style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, ctx.styleWidget) : 16;
        const QRect &r = ctx.rect;
        return QRect(r.left() + (r.width() - w) / 2, r.top() + (r.height() - h) / 2, w, h);
    }
    void paint(const OvCellPaintContext &ctx) const override
    {
        QStyleOptionButton opt;
        if (ctx.styleWidget)
            opt.initFrom(ctx.styleWidget);
        opt.rect = boxRect(ctx);
        opt.state = QStyle::State_Enabled;
        opt.state |= !ctx.data->check ? QStyle::State_NoChange
            : *ctx.data->check        ? QStyle::State_On
                                      : QStyle::State_Off;
        if (ctx.styleWidget)
            ctx.styleWidget->style()->drawPrimitive(
                QStyle::PE_IndicatorCheckBox, &opt, ctx.painter, ctx.styleWidget);
    }
    OvCellPart hitTest(const OvCellPaintContext &ctx, QPoint pos) const override
    {
        // A little slack around the box, as a check box widget of the same size would take.
        if (ctx.data->checkable && boxRect(ctx).adjusted(-3, -3, 3, 3).contains(pos))
            return OvCellPart::checkBox;
        return OvCellPainter::hitTest(ctx, pos);
    }
};

class OvReorderPainter final : public OvCellPainter
{
public:
    static QRectF iconRect(const QRect &r)
    {
        return QRectF(r.left() + (r.width() - 24) / 2.0, r.top() + (r.height() - 24) / 2.0, 24, 24);
    }
    void paint(const OvCellPaintContext &ctx) const override
    {
        ctx.painter->save();
        ctx.painter->setOpacity(0.3);
        OvIcons::paint(ctx.painter, iconRect(ctx.rect), QStringLiteral("reorder"),
            ovCellTextColor(*ctx.theme, ctx.rowSelected));
        ctx.painter->restore();
    }
    OvCellPart hitTest(const OvCellPaintContext &ctx, QPoint pos) const override
    {
        if (ctx.dragHandle && iconRect(ctx.rect).contains(pos))
            return OvCellPart::dragHandle;
        return OvCellPainter::hitTest(ctx, pos);
    }
};

} // namespace

const OvCellPainter &ovCellPainter(CdItemsViewColumnTypes type)
{
    static const OvTextPainter text;
    static const OvCheckPainter check;
    static const OvReorderPainter reorder;
    switch (type) {
    case CdItemsViewColumnTypes::select:
    case CdItemsViewColumnTypes::bool_:
        return check;
    case CdItemsViewColumnTypes::reorder:
        return reorder;
    case CdItemsViewColumnTypes::string:
        break;
    }
    return text;
}

static double treeIndent(int level)
{
    return 10 + 30.0 * std::max(0, level);
}

QRect ovTreeChevronRect(const QRect &cell, int level)
{
    const int x = cell.left() + int(treeIndent(level));
    return QRect(x, cell.top() + (cell.height() - 22) / 2, 22, 22);
}

QRect ovTreeContentRect(const QRect &cell, int level)
{
    const int left = cell.left() + int(treeIndent(level) + 22 + 10);
    return QRect(left, cell.top(), std::max(0, cell.right() + 1 - left), cell.height());
}

QRect ovPaintTreeIndent(const OvCellPaintContext &ctx)
{
    const OvCellData &d = *ctx.data;
    if (d.hasChildren && ctx.painter)
        OvIcons::paint(ctx.painter, ovTreeChevronRect(ctx.rect, d.level),
            d.expanded ? QStringLiteral("expand_more") : QStringLiteral("chevron_right"),
            ovCellTextColor(*ctx.theme, ctx.rowSelected));
    return ovTreeContentRect(ctx.rect, d.level);
}

/*
 * Paints the contents of grid cells and finds which part of a cell a point hits. ovCellPainter()
 * picks one of three shared painters by column type, and each works only from the paint context it
 * is given. Check box and handle use the same rectangle for painting and for hit testing, so a
 * click lands where the picture is. Colours come from ovCellInk(), which like the check box
 * pictures is remembered in plain statics without a lock, so painting belongs on one thread. For
 * tree cells, ovPaintTreeIndent() draws the chevron and returns the room left for the content.
 */
#include "ov_items_view/private/cells/ov_cell_painters.h"

#include "ov_items_view/private/cells/ov_cell_text.h"
#include "ov_items_view/private/theme/ov_items_view_theme_resolver.h"
#include "ov_theme/ov_contrast.h"
#include "ov_theme/ov_type_scale.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

// Made at the first call and kept for the life of the program; ovCellFontMetrics() and the text
// height in OvTextPainter are derived from it and kept just as long.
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

// Keeps the theme's text colour unless the cell has a background of its own; then
// ovReadableColor() chooses among the theme's colours, the inverse text colour, black and white.
QColor ovCellInk(const OvCellPaintContext &ctx)
{
    const QColor preferred = ovCellTextColor(*ctx.theme, ctx.rowSelected);
    if (!ctx.background || !ctx.customBackground)
        return preferred; // the theme's own pairs of background and text stay as they are
    // Most cells of a frame stand on one of a few backgrounds: remember the last answer.
    static QRgb lastBackground = 0, lastPreferred = 0, lastInverse = 0, lastInk = 0;
    const QRgb want = preferred.rgba();
    if (ctx.background == lastBackground && want == lastPreferred && ctx.inverseText == lastInverse)
        return QColor::fromRgba(lastInk);
    const OvItemsViewTheme &t = *ctx.theme;
    // An inverseText of 0 means that none was given, and the preferred colour takes its place in
    // the list.
    QRgb ink = ovReadableColor(ctx.background,
        {want, ovThemeColor(t.textColor), ovThemeColor(t.selectedTextColor),
            ctx.inverseText ? ctx.inverseText : want, qRgb(0, 0, 0), qRgb(255, 255, 255)});
    lastBackground = ctx.background;
    lastPreferred = want;
    lastInverse = ctx.inverseText;
    lastInk = ink;
    return QColor::fromRgba(ink);
}

namespace {

// Draws one of three looks: outline only for false, a filled box with a tick for true, a filled
// box with a dash for no value. `ink` draws the box, `paper` the mark on it.
QImage checkBoxImage(QSize size, std::optional<bool> checked, QRgb ink, QRgb paper)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The 2 pixel pen reaches 1 pixel beyond its path, so the path is moved in by 1; otherwise the
    // image edge would cut the outline.
    const QRectF r = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1);
    p.setPen(QPen(QColor::fromRgba(ink), 2));
    p.setBrush(checked && !*checked ? QBrush(Qt::NoBrush) : QBrush(QColor::fromRgba(ink)));
    p.drawRoundedRect(r, 2, 2);
    if (!checked || *checked) {
        p.setPen(QPen(QColor::fromRgba(paper), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        const double w = size.width();
        const double h = size.height();
        if (checked) {
            // Fractions of the box, so the tick grows with it: at 16 by 16 it runs from (3.84,
            // 8.32) through (6.88, 11.2) to (12.16, 5.12).
            const QPointF tick[]
                = {QPointF(w * 0.24, h * 0.52), QPointF(w * 0.43, h * 0.70), QPointF(w * 0.76, h * 0.32)};
            p.drawPolyline(tick, 3);
        } else {
            p.drawLine(QPointF(w * 0.28, h * 0.5), QPointF(w * 0.72, h * 0.5));
        }
    }
    return image;
}

} // namespace

void ovPaintCheckBox(
    QPainter &p, const QRect &box, std::optional<bool> checked, const OvCellPaintContext &ctx)
{
    // Drawn once per look into an image and copied: every box of a column is the same few
    // pictures, and a painted cell and a box widget give the same pixels.
    const QRgb ink = ovCellInk(ctx).rgba();
    // The mark takes the cell's background made opaque, so 0x80204060 becomes 0xFF204060; a fully
    // transparent background gives white.
    const QRgb paper = qAlpha(ctx.background) ? ctx.background | 0xFF000000u : qRgb(255, 255, 255);
    struct Key
    {
        QSize size;
        int state;
        QRgb ink, paper;
        bool operator==(const Key &) const = default;
    };
    static std::vector<std::pair<Key, QImage>> cache;
    // The state is 0 for unchecked, 1 for checked and 2 for no value. Whatever changes the picture
    // has to be part of the key, or a wrong image would be reused.
    const Key key{box.size(), !checked ? 2 : int(*checked), ink, paper};
    auto it = std::find_if(cache.begin(), cache.end(), [&key](const auto &e) { return e.first == key; });
    if (it == cache.end()) {
        // At 32 pictures the one added first makes room, however often it is used.
        if (cache.size() >= 32)
            cache.erase(cache.begin());
        cache.emplace_back(key, checkBoxImage(box.size(), checked, ink, paper));
        // Set anew because erase and emplace_back can both invalidate the iterator.
        it = cache.end() - 1;
    }
    p.drawImage(box.topLeft(), it->second);
}

namespace {

class OvTextPainter final : public OvCellPainter
{
public:
    void paint(const OvCellPaintContext &ctx) const override
    {
        if (!ctx.prepared || ctx.prepared->empty())
            return;
        // Height of one line of text, ascent plus descent rounded up; the line spacing passed
        // below is the step from one line to the next.
        static const qreal textHeight
            = std::ceil(QFontMetricsF(ovCellFont()).ascent() + QFontMetricsF(ovCellFont()).descent());
        // The grid set the cell font before it prepared the lines.
        ovPaintPreparedTextLines(*ctx.painter, ctx.rect, *ctx.prepared, ovCellFontMetrics().lineSpacing(),
            textHeight, ovCellInk(ctx), ctx.alignment);
    }
    bool usesLines() const override { return true; }
};

// The centred two-state box of bool and select cells; undetermined when the value is unknown.
class OvCheckPainter final : public OvCellPainter
{
public:
    // Centres a box of the style's indicator size, or of 16 by 16 without a widget to ask. In a
    // 100 by 40 cell at (0, 0) that box starts at (42, 12).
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
        ovPaintCheckBox(*ctx.painter, boxRect(ctx), ctx.data->check, ctx);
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
        // Halves are kept as fractions: in a cell 35 pixels high the icon starts 5.5 pixels down.
        return QRectF(r.left() + (r.width() - 24) / 2.0, r.top() + (r.height() - 24) / 2.0, 24, 24);
    }
    void paint(const OvCellPaintContext &ctx) const override
    {
        // Without save and restore the reduced opacity would stay on the painter for whatever is
        // drawn next.
        ctx.painter->save();
        ctx.painter->setOpacity(0.3);
        OvIcons::paint(ctx.painter, iconRect(ctx.rect), QStringLiteral("reorder"), ovCellInk(ctx));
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

// The painters are static and hold no state, so callers may keep the reference. A type not matched
// by a case above the break is painted as text.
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

// Level 0 starts 10 pixels in and each level adds 30, so level 2 starts at 70. Negative levels
// count as 0.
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
    // The content starts after the indent, the 22 pixel chevron and a gap of 10: 72 pixels in at
    // level 1. QRect::right() is the last pixel inside, hence the + 1 for the width, which stops
    // at 0 when the cell is narrower than the indent.
    const int left = cell.left() + int(treeIndent(level) + 22 + 10);
    return QRect(left, cell.top(), std::max(0, cell.right() + 1 - left), cell.height());
}

// Pads both sides, or only the right side in a tree cell, where the indent already makes the room
// on the left.
QRect ovPaddedBox(const QRect &content, int padding, bool tree)
{
    // Never more than leaves a pixel of the box: a very narrow column still paints its ellipsis.
    const int p = std::clamp(padding, 0, std::max(0, (content.width() - 1) / (tree ? 1 : 2)));
    return content.adjusted(tree ? 0 : p, 0, -p, 0);
}

// A node without children gets no chevron but the same content rectangle, so its text lines up
// with its siblings. Without a painter only the rectangle is worked out.
QRect ovPaintTreeIndent(const OvCellPaintContext &ctx)
{
    const OvCellData &d = *ctx.data;
    if (d.hasChildren && ctx.painter)
        OvIcons::paint(ctx.painter, ovTreeChevronRect(ctx.rect, d.level),
            d.expanded ? QStringLiteral("expand_more") : QStringLiteral("chevron_right"), ovCellInk(ctx));
    return ovTreeContentRect(ctx.rect, d.level);
}

/*
 * Draws an icon and an optional text as one widget instead of nesting child widgets. The builder
 * function picks the colour from the theme, the selection state or the colour scheme and hands it
 * to the cell, which uses it for both icon and text. The cell has no setters, so another text,
 * icon or selection colour needs a new cell.
 */
#include "item_views/icon_text_cell.h"

#include "ov_items_view/ov_items_view_types.h"
#include "ov_theme/ov_color_scheme.h"
#include "ov_theme/ov_type_scale.h"

#include <QPainter>
#include <QWidget>

namespace {

constexpr int kIconSize = 20;
constexpr int kGap = 12;

class IconTextCell : public QWidget
{
public:
    IconTextCell(QString iconName, QString text, QColor color, QWidget *parent)
        : QWidget(parent)
        , m_iconName(std::move(iconName))
        , m_text(std::move(text))
        , m_color(color)
    {
        // Taps, hover and drags belong to the row beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessibleName(m_text);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Dividing by 2.0 keeps half pixels: a height of 52 puts the icon at 16, a height of 33 at
        // 6.5.
        const QRectF iconRect(0, (height() - kIconSize) / 2.0, kIconSize, kIconSize);
        OvIcons::paint(&painter, iconRect, m_iconName, m_color);
        if (m_text.isEmpty())
            return;
        // The text starts at 20 + 12 = 32, so a cell 100 wide leaves 68 for it. Below 32 the width
        // is clamped to 0 rather than going negative.
        const QRect textRect(kIconSize + kGap, 0, std::max(0, width() - kIconSize - kGap), height());
        painter.setPen(m_color);
        painter.setFont(font());
        const QString shown = painter.fontMetrics().elidedText(m_text, Qt::ElideRight, textRect.width());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shown);
    }

private:
    QString m_iconName;
    QString m_text;
    QColor m_color;
};

QColor textColor(const OvBuildContext &context, const OvItemsViewDisplayInfo &info)
{
    if (info.theme) {
        const OvItemsViewTheme &theme = *info.theme;
        // A selected row whose theme has no selectedTextColor falls through to the scheme's
        // onSurface, not to the theme's textColor; black is used when there is no scheme either.
        const std::optional<QRgb> color = info.rowIsSelected ? theme.selectedTextColor : theme.textColor;
        if (color)
            return QColor::fromRgba(*color);
    }
    return context.scheme ? QColor::fromRgba(context.scheme->onSurface) : QColor(Qt::black);
}

} // namespace

QWidget *buildIconTextCell(const OvBuildContext &context, const QString &iconName, const QString &text,
    const OvItemsViewDisplayInfo &info)
{
    return new IconTextCell(iconName, text, textColor(context, info), context.parent);
}

// Placeholder bodies; the drawn cells replace them.
#include "ov_items_view/ov_default_cells.h"

#include <QWidget>

QWidget *ovBuildTextCell(const OvBuildContext &c, const QString &, Qt::Alignment, const OvItemsViewDisplayInfo &)
{
    return new QWidget(c.parent);
}
QWidget *ovBuildBoolCell(const OvBuildContext &c, std::optional<bool>, std::function<void(bool)>,
                         const OvItemsViewDisplayInfo &)
{
    return new QWidget(c.parent);
}
QWidget *ovBuildSelectCell(const OvBuildContext &c, std::optional<bool>, std::function<void(bool)>,
                           const OvItemsViewDisplayInfo &)
{
    return new QWidget(c.parent);
}
QWidget *ovBuildReorderCell(const OvBuildContext &c, bool, const OvItemsViewDisplayInfo &)
{
    return new QWidget(c.parent);
}
QWidget *ovBuildTreeCell(const OvBuildContext &c, int, bool, bool, std::function<void()>, QWidget *inner,
                         const OvItemsViewDisplayInfo &)
{
    return inner ? inner : new QWidget(c.parent);
}
QWidget *ovBuildTitleHeader(const OvBuildContext &c, const QString &) { return new QWidget(c.parent); }
QWidget *ovBuildSelectAllHeader(const OvBuildContext &c, bool, std::optional<bool>, std::function<void(bool)>)
{
    return new QWidget(c.parent);
}
QWidget *ovBuildEmptyHeader(const OvBuildContext &c) { return new QWidget(c.parent); }

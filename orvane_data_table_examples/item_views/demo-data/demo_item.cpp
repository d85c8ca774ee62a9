/*
 * Builds the label from the current index, so renumbering an item renames it.
 */
#include "item_views/demo-data/demo_item.h"

QString DemoItem::toString() const
{
    return QStringLiteral("Item ") + QString::number(index);
}

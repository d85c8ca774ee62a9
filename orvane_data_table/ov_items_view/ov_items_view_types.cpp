/*
 * Turns a focus direction into fixed text made of the type name, a dot and the enumerator; a value
 * outside the four cases leaves the switch and gives an empty string.
 */
#include "ov_items_view/ov_items_view_types.h"

QString toString(OvItemsViewMoveFocusDirections direction)
{
    switch (direction) {
    case OvItemsViewMoveFocusDirections::up:
        return QStringLiteral("OvItemsViewMoveFocusDirections.up");
    case OvItemsViewMoveFocusDirections::down:
        return QStringLiteral("OvItemsViewMoveFocusDirections.down");
    case OvItemsViewMoveFocusDirections::left:
        return QStringLiteral("OvItemsViewMoveFocusDirections.left");
    case OvItemsViewMoveFocusDirections::right:
        return QStringLiteral("OvItemsViewMoveFocusDirections.right");
    }
    return QString();
}

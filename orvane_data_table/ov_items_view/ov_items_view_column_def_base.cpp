#include "ov_items_view/ov_items_view_column_def_base.h"

#include "ov_items_view/ov_column_layout_json.h"

QString OvItemsViewColumnDefBase::toJson() const
{
    return QStringLiteral("{\"id\":") + ovJsonQuote(id) + QStringLiteral(",\"columnWidth\":")
        + ovLayoutWidthText(columnWidth) + u'}';
}

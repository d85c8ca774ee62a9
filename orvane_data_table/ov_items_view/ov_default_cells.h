#pragma once
// The default header and data cells that a column definition picks by its column type.
// Each returns a new widget owned by context.parent. Column definitions wrap them in their
// builder functions; applications call the data cells from buildDisplay:
//
//   .buildDisplay = [](const OvBuildContext &c, const Item &i, const OvItemsViewDisplayInfo &info) {
//       return ovBuildTextCell(c, i->name, Qt::AlignLeft | Qt::AlignVCenter, info); },
//
// A builder that returns a data cell of this file as it is costs no widget: the view paints
// the cell (see OvBuildContext::recording). Wrapping or changing the widget gives live widgets.

#include "ov_data_table_export.h"
#include "ov_items_view/ov_items_view_types.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Data cells
// A text cell in the colours `info` gives the row (selected, marked) and the view's cell
// padding: line breaks in the text are kept, nothing wraps, and the first line wider than the
// cell is cut with "…" and ends the text.
OV_DATA_TABLE_EXPORT QWidget *ovBuildTextCell(const OvBuildContext &context, const QString &text,
    Qt::Alignment alignment, const OvItemsViewDisplayInfo &info);
// value: the check state; nullopt shows the undetermined state. onChanged may be empty.
OV_DATA_TABLE_EXPORT QWidget *ovBuildBoolCell(const OvBuildContext &context, std::optional<bool> value,
    std::function<void(bool)> onChanged, const OvItemsViewDisplayInfo &info);
// The select column's check box: as ovBuildBoolCell, `selected` being whether the row is in
// the selection and onChanged the request to select it or not.
OV_DATA_TABLE_EXPORT QWidget *ovBuildSelectCell(const OvBuildContext &context, std::optional<bool> selected,
    std::function<void(bool)> onChanged, const OvItemsViewDisplayInfo &info);
// isDragHandle: pressing the handle starts a row drag (reorder-column-only drag mode).
OV_DATA_TABLE_EXPORT QWidget *ovBuildReorderCell(
    const OvBuildContext &context, bool isDragHandle, const OvItemsViewDisplayInfo &info);
// Tree cell: indent 10 + 30 * level, chevron (when hasChildren) or a 22-px gap, 10-px gap, inner.
OV_DATA_TABLE_EXPORT QWidget *ovBuildTreeCell(const OvBuildContext &context, int level, bool hasChildren,
    bool expanded, std::function<void()> toggleExpanded, QWidget *inner, const OvItemsViewDisplayInfo &info);

// Header cells
OV_DATA_TABLE_EXPORT QWidget *ovBuildTitleHeader(const OvBuildContext &context, const QString &header);
// Only in multiple selection mode; otherwise an empty box. The box stands 5 px from the left
// edge, or with overRowBoxes centred over the whole column, where the rows' check boxes are (the
// header's caption area stops 5 px short of the column's right edge, before the resize handle).
OV_DATA_TABLE_EXPORT QWidget *ovBuildSelectAllHeader(const OvBuildContext &context, bool multipleSelection,
    std::optional<bool> state, std::function<void(bool)> selectAll, bool overRowBoxes = false);
// A header cell with nothing in it that lets clicks through to the header below.
OV_DATA_TABLE_EXPORT QWidget *ovBuildEmptyHeader(const OvBuildContext &context);

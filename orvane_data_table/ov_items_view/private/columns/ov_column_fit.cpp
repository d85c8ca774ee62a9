#include "ov_items_view/private/columns/ov_column_fit.h"

#include "ov_items_view/ov_cell_style.h"
#include "ov_items_view/private/cells/ov_cell_painters.h"
#include "ov_items_view/private/frame/ov_items_view_widget_p.h"
#include "ov_items_view/private/grid/ov_items_grid_view.h"
#include "ov_items_view/private/header/ov_column_header.h"
#include "ov_items_view/private/undo/ov_undo_commands.h"
#include "ov_theme/ov_type_scale.h"

#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The layout of a styled cell that draws its own text (ov_cell_style_painter.cpp): the check
// box and the icon start at the cell padding and keep a gap to what follows.
constexpr int kStyleGap = 6;
constexpr int kStyleIcon = 16;

int widestLine(const QString &text, const QFontMetrics &metrics)
{
    int widest = 0;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        widest = std::max(widest, metrics.horizontalAdvance(line.toString()));
    }
    return widest;
}

// How far a tree cell's content starts from the cell's left edge at `level`.
int treeInset(int level)
{
    constexpr int kWide = 1 << 20;
    return ovTreeContentRect(QRect(0, 0, kWide, 1), level).left();
}

// The width a styled cell's text needs when the style lays it out itself: check box, icon,
// then the text in the style's font.
int styledTextWidth(const OvCellStyle &style, const QString &text, const QWidget *styleWidget)
{
    const QFontMetrics metrics(style.font ? *style.font : ovCellFont());
    int width = widestLine(text, metrics);
    if (style.checkState) {
        const QStyle *qs = styleWidget ? styleWidget->style() : nullptr;
        const int box = qs ? qs->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, styleWidget) : 16;
        width += box + kStyleGap;
    }
    if (!style.icon.isNull() || style.iconColor)
        width += kStyleIcon + kStyleGap;
    return width;
}

bool keepsWidth(CdItemsViewColumnTypes type)
{
    return type == CdItemsViewColumnTypes::bool_ || type == CdItemsViewColumnTypes::select
        || type == CdItemsViewColumnTypes::reorder;
}

} // namespace

std::vector<int> ovFitRows(int rowCount, int firstInSight, int lastInSight)
{
    std::vector<int> rows;
    if (rowCount <= 0)
        return rows;
    firstInSight = std::clamp(firstInSight, 0, rowCount - 1);
    lastInSight = std::clamp(lastInSight, firstInSight - 1, rowCount - 1);
    const int step = (rowCount + kOvFitSampleRows - 1) / kOvFitSampleRows;
    rows.reserve(std::size_t(kOvFitSampleRows + std::max(0, lastInSight - firstInSight + 1)));
    // Both runs ascend: merge them, keeping a row that is in both once.
    int sampled = 0;
    for (int r = firstInSight; r <= lastInSight; ++r) {
        for (; sampled < r; sampled += step)
            rows.push_back(sampled);
        if (sampled == r)
            sampled += step;
        rows.push_back(r);
    }
    for (; sampled < rowCount; sampled += step)
        rows.push_back(sampled);
    return rows;
}

std::optional<double> ovFitColumnWidth(const OvItemsViewCore &core, int col, const OvFitArgs &args)
{
    if (!core.columns.validColumn(col))
        return std::nullopt;
    const OvItemsViewColumnDefBase &column = core.columns.columnAt(col);
    if (keepsWidth(column.columnType) || core.columns.isHidden(col))
        return std::nullopt; // a hidden column keeps the width it shows with again

    const QFontMetrics &cellMetrics = ovCellFontMetrics();
    const bool styles = core.hasCellStyles();
    const bool custom = column.hasCustomCell() && args.customCellWidth;
    const int margin = ovFitTextMargin(core.settingsRef().cellPadding);
    const int cellPadding = 2 * margin + 2;
    int cells = 0;
    for (const int row : args.rows) {
        if (!core.pipeline.isRowLoaded(row))
            continue; // a placeholder says nothing about the width its values need
        const QString text = core.cellText(row, col);
        int width = 0;
        OvCellStyle style;
        if (styles && core.cellStyle(row, col, &style) && style.drawsOwnText())
            width = styledTextWidth(style, text, args.styleWidget) + cellPadding;
        else if (!text.isEmpty())
            width = widestLine(text, cellMetrics) + cellPadding;
        if (custom) {
            // The widget fills the cell's content box; its own hint already holds its margins.
            if (const int hint = args.customCellWidth(row); hint > 0)
                width = std::max(width, hint + cellPadding - 2 * margin);
        }
        if (column.isTreeColumn())
            width += treeInset(core.cellData(row, col).level);
        cells = std::max(cells, width);
    }

    static const QFontMetrics captionMetrics(OvTypeScale::font(OvTextStyle::titleMedium));
    const int caption = column.header.isEmpty()
        ? 0
        : widestLine(column.header, captionMetrics) + 2 * kOvFitTextMargin + OvColumnHeader::kHandleWidth;

    const double width = std::max({cells, caption, OvColumnHeader::kMinColumnWidth + 1});
    return std::min(width, kOvMaxColumnWidth);
}

bool ovFitColumnsToContents(OvItemsViewWidgetPrivate &view, const std::vector<int> &cols)
{
    if (!view.state || !view.grid)
        return false;
    // Measure what the last relayout shows: widths, rows and the range in sight are current.
    view.executePostedLayout();
    OvItemsViewCore &core = *view.state;
    OvItemsGridView &grid = *view.grid;
    const int count = core.pipeline.displayedCount();
    int first = 0;
    int last = -1;
    if (count > 0) {
        const double top = grid.verticalOffset();
        const double bottom = top + grid.viewport()->height();
        first = core.pipeline.geometry.findFirstVisible(
            std::clamp(grid.shownRange().firstRow, 0, count - 1), top);
        last = first;
        while (last + 1 < count && core.pipeline.geometry.top(last + 1) < bottom)
            ++last;
    }
    OvFitArgs args{.rows = ovFitRows(count, first, last), .styleWidget = grid.viewport()};
    bool changed = false;
    std::vector<OvWidthChange> steps;
    for (const int col : cols) {
        args.customCellWidth = [&grid, col](int row) {
            const QWidget *widget = grid.customCellWidget(row, col);
            return widget ? widget->sizeHint().width() : 0;
        };
        const std::optional<double> width = ovFitColumnWidth(core, col, args);
        if (!width)
            continue;
        changed = changed || *width != core.columns.width(col);
        steps.push_back({core.columns.columnAt(col).id, core.columns.width(col), *width});
        core.columns.setWidth(col, *width); // settles resizeWidth, as the end of a resize drag does
    }
    const QString text = ovFitStepText(core, steps);
    ovRecordColumnWidths(view, std::move(steps), text); // one step for all the columns
    return changed;
}

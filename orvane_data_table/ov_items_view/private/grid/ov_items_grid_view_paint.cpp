// Painting: the rows of the band, their cells and the placeholder rows.
#include "ov_items_view/private/grid/ov_items_grid_view.h"

#include "ov_drag_utils/ov_drag_drop_provider.h"
#include "ov_items_view/private/accessibility/ov_items_view_accessible.h"
#include "ov_items_view/private/cells/ov_cell_style_painter.h"
#include "ov_items_view/private/cells/ov_cell_text.h"
#include "ov_items_view/private/drag/ov_drag_controller.h"
#include "ov_items_view/private/export/ov_items_view_clipboard.h"
#include "ov_items_view/private/frame/ov_items_view_widget_p.h"
#include "ov_items_view/private/theme/ov_items_view_theme_resolver.h"
#include "ov_theme/ov_contrast.h"
#include "ov_theme/ov_theme.h"
#include "ov_theme/ov_type_scale.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <climits>
#include <cmath>

QStringList OvItemsGridView::cellLines(int row, int col)
{
    syncLayout();
    auto it = m_slots.find(row);
    if (it == m_slots.end() || col < 0 || col >= m_state->columns.columnCount())
        return {};
    return cellText(it->second, row, col, nullptr).lines;
}

std::size_t OvItemsGridView::textEntry(RowSlot &slot, int col) const
{
    const std::size_t n = std::size_t(m_state->columns.columnCount());
    if (slot.texts.size() != n) {
        slot.texts.assign(n, {});
        slot.linesValid.assign(n, 0);
    }
    return std::size_t(m_state->columns.logicalColumn(col));
}

const OvCellTextBlock &OvItemsGridView::cellText(
    RowSlot &slot, int row, int col, const QPainter *painter, const QRect *cell)
{
    const std::size_t logical = textEntry(slot, col);
    OvCellTextBlock &block = slot.texts[logical];
    if (!slot.linesValid[logical]) {
        const OvCellData data = m_state->cellData(row, col);
        const QRect box = textBox(col, cell ? *cell : cellRect(row, col), data.level);
        // Painting shapes each line once and keeps it; asked without a painter, the lines alone.
        if (painter)
            block = ovCellTextBlock(data.text, painter->font(), ovCellFontMetrics(), box.width());
        else
            block = {ovCellTextLines(data.text, ovCellFontMetrics(), box.width()), {}};
        slot.linesValid[logical] = 1;
    } else if (painter) {
        ovPrepareCellTextBlock(block, painter->font());
    }
    return block;
}

OvItemsViewDisplayInfo OvItemsGridView::displayInfo(int row, int col, bool rowSelected) const
{
    OvItemsViewDisplayInfo info;
    info.cellHeight = m_state->pipeline.geometry.height(row) - 1;
    info.cellWidth = m_state->columns.width(col) - 2;
    info.vicinity = OvGridVicinity{0, row};
    info.rowIsSelected = rowSelected;
    info.theme = &m_state->theme;
    info.view = m_view->q;
    info.host = const_cast<OvItemsGridView *>(this);
    return info;
}

OvCellPaintContext OvItemsGridView::cellContext(
    int col, const OvCellData &data, QRect box, bool rowSelected) const
{
    OvCellPaintContext ctx;
    ctx.rect = box;
    ctx.data = &data;
    ctx.column = &m_state->columns.columnAt(col);
    ctx.theme = &m_state->theme;
    ctx.rowSelected = rowSelected;
    ctx.dragHandle = isDragHandleColumn(col);
    ctx.alignment = ctx.column->alignment;
    ctx.styleWidget = viewport();
    return ctx;
}

bool OvItemsGridView::recordCell(int row, int col, bool rowSelected, OvCellRecording &out)
{
    if (m_state->recordCustomCell(
            m_recorder, m_view->buildContext(viewport()), row, col, displayInfo(row, col, rowSelected), out))
        return true;
    // The builder made a widget of its own: the column's cells are live widgets from now on. A
    // paint changes nothing: it leaves that to the next event-loop turn.
    if (m_painting) {
        if (m_liveLater.empty())
            QMetaObject::invokeMethod(this, &OvItemsGridView::turnColumnsLive, Qt::QueuedConnection);
        m_liveLater.push_back(m_state->columns.logicalColumn(col));
    } else {
        m_state->columns.setLiveCells(col);
        m_columnTurnedLive = true;
    }
    return false;
}

void OvItemsGridView::turnColumnsLive()
{
    for (int logical : std::exchange(m_liveLater, {}))
        m_state->columns.setLiveCells(m_state->columns.displayColumn(logical));
    // Every row of those columns gets its widget in the relayout.
    m_state->changes.markChanged(OvChange::values);
}

void OvItemsGridView::cellValuesChanged()
{
    m_state->markCellWidgetChanged();
}

void OvItemsGridView::paintRecordedCell(
    QPainter &p, int row, int col, RowSlot &slot, const QRect &clip, OvCellPaintContext &ctx)
{
    // Text cells keep their cut lines in the slot, as default text cells do: a row that only
    // scrolled asks its builder nothing.
    const char mark = recordedMark(ctx.rowSelected);
    const std::size_t logical = textEntry(slot, col);
    OvCellTextBlock &block = slot.texts[logical];
    if (p.font() != ovCellFont())
        p.setFont(ovCellFont());
    OvCellRecording cell;
    if (slot.linesValid[logical] != mark) {
        if (!recordCell(row, col, ctx.rowSelected, cell))
            return; // the builder answered the layout with a library cell, and now with its own widget
        if (cell.kind == OvCellRecording::Kind::text) {
            block = ovCellTextBlock(cell.text, p.font(), ovCellFontMetrics(),
                ovPaddedBox(ctx.rect, cellPadding(), m_state->columns.columnAt(col).isTreeColumn()).width());
            block.alignment = cell.alignment;
            slot.linesValid[logical] = mark;
        }
    }
    const QRect cellBox = ctx.rect;
    const bool tree = m_state->columns.columnAt(col).isTreeColumn();
    const QRect textRect = ovPaddedBox(cellBox, cellPadding(), tree);
    OvCellData data = *ctx.data;
    ctx.data = &data;
    CdItemsViewColumnTypes type = CdItemsViewColumnTypes::string;
    bool clipNeeded = true;
    if (slot.linesValid[logical] == mark) {
        ovPrepareCellTextBlock(block, p.font());
        ctx.prepared = &block.prepared;
        ctx.alignment = block.alignment;
        ctx.rect = textRect;
        clipNeeded = block.lines.size() * ovCellFontMetrics().lineSpacing() > cellBox.height();
    } else if (const std::optional<CdItemsViewColumnTypes> recorded = recordedPainterType(cell, data, ctx)) {
        type = *recorded;
        clipNeeded = !fitsIcon(cellBox);
    } else {
        return;
    }
    if (clipNeeded) {
        p.save();
        p.setClipRect(cellRect(row, col).intersected(clip));
    }
    ovCellPainter(type).paint(ctx);
    if (clipNeeded)
        p.restore();
}

std::optional<CdItemsViewColumnTypes> OvItemsGridView::recordedPainterType(
    const OvCellRecording &cell, OvCellData &data, OvCellPaintContext &ctx)
{
    switch (cell.kind) {
    case OvCellRecording::Kind::check:
        data.check = cell.check;
        data.checkable = bool(cell.onChanged);
        return CdItemsViewColumnTypes::bool_;
    case OvCellRecording::Kind::reorder:
        ctx.dragHandle = cell.dragHandle;
        return CdItemsViewColumnTypes::reorder;
    default:
        return std::nullopt;
    }
}

bool OvItemsGridView::fitsIcon(const QRect &box)
{
    // Check boxes and the 24-px reorder icon stay inside a box this large: no clip needed (a
    // clip would also change how the box's rounded edge is smoothed).
    return box.width() >= 26 && box.height() >= 26;
}

void OvItemsGridView::paintEvent(QPaintEvent *event)
{
    syncLayout();
    QPainter p(viewport());
    const QRect clip = event->rect();
    const QRgb bg = ovThemeColor(m_state ? m_state->theme.backgroundColor : std::nullopt);
    const QColor background = bg ? QColor::fromRgba(bg) : palette().color(QPalette::Base);
    // Each row fills its own box; the view's background goes only where no opaque row does, so
    // a full frame fills each pixel once.
    const QRect rows = opaqueRowsBox(clip);
    if (rows.isEmpty()) {
        p.fillRect(clip, background);
    } else {
        p.fillRect(QRect(clip.left(), clip.top(), clip.width(), rows.top() - clip.top()), background);
        p.fillRect(
            QRect(clip.left(), rows.bottom() + 1, clip.width(), clip.bottom() - rows.bottom()), background);
        p.fillRect(QRect(clip.left(), rows.top(), rows.left() - clip.left(), rows.height()), background);
        p.fillRect(
            QRect(rows.right() + 1, rows.top(), clip.right() - rows.right(), rows.height()), background);
    }
    int painted = 0;
    m_lastPaintedPlaceholders = 0;
    if (m_state) {
        m_painting = true;
        for (auto &[row, slot] : m_slots) {
            const QRect r = rowRect(row);
            if (!r.intersects(clip))
                continue;
            paintRow(p, row, slot, clip);
            ++painted;
        }
        m_painting = false;
    }
    m_lastPaintedRows = painted;
}

QRect OvItemsGridView::opaqueRowsBox(const QRect &clip) const
{
    // The rows a paint of `clip` draws, when they lie one under the other with the same left and
    // width and each fills its box with an opaque colour; otherwise nothing.
    if (!m_state || m_bands.any())
        return {};
    QRect box;
    for (const auto &[row, slot] : m_slots) {
        const QRect r = rowRect(row);
        if (!r.intersects(clip))
            continue;
        if (slot.current.alpha() != 255)
            return {};
        if (box.isNull())
            box = r;
        else if (r.top() == box.bottom() + 1 && r.left() == box.left() && r.width() == box.width())
            box.setBottom(r.bottom());
        else
            return {};
    }
    return box.intersected(clip);
}

void OvItemsGridView::paintRow(QPainter &p, int row, RowSlot &slot, const QRect &clip)
{
    const OvItemsViewTheme &t = m_state->theme;
    const QRect r = rowRect(row);
    paintRowFrame(p, r, slot);
    const bool selected = m_state->selection.isRowSelected(row);
    slot.paintedSelected = selected;
    slot.paintedMarked = m_state->selection.isRowMarked(row);
    if (!m_state->pipeline.isRowLoaded(row)) {
        paintPlaceholderRow(p, row, clip);
        return;
    }
    const RowPaint rowPaint{selected, m_state->rowBackgroundColor(row), ovThemeColor(t.editBackgroundColor),
        m_state->hasCellStyles()};
    if (!m_bands.any()) {
        // cellRect(row, c) with the row's part worked out once: the row is laid out.
        const int y = r.y();
        const int h = std::max(0, r.height() - 1);
        for (int c = m_firstCol; c <= m_lastCol; ++c) {
            const QRect box(colX(c), y, std::max(0, colPixelWidth(c) - 2), h);
            if (box.right() + 2 >= clip.left() && box.left() <= clip.right() && !m_state->columns.isHidden(c))
                paintCell(p, row, c, box, slot, clip, rowPaint);
        }
    } else {
        paintPinnedRow(p, row, slot, clip, rowPaint);
    }
    if (row == m_currentRow && isFocusRingVisible()) {
        // Around the current cell (the row while no shown column is current), in the primary
        // colour where it stands out from the row at 3:1, else in the row's text colour.
        const int col = currentColumn();
        const bool onCell = m_state->columns.validColumn(col) && !m_state->columns.columnAt(col).hidden;
        const QRect frame = onCell ? cellRect(row, col).adjusted(1, 1, 0, -1) : r.adjusted(1, 1, -2, -3);
        const QRgb under = ovBlend(slot.current.rgba(), ovThemeColor(t.backgroundColor) | 0xFF000000u);
        const QRgb ring = ovReadableColor(under,
            {m_view->scheme.primary, ovThemeColor(selected ? t.selectedTextColor : t.textColor),
                m_view->scheme.inverseOnSurface},
            kOvControlContrast);
        p.save();
        p.setPen(QPen(QColor::fromRgba(ring), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(frame);
        p.restore();
    }
    if (m_hoverRow == row && m_state->settingsRef().selectionSettings.showHoverBackground) {
        QColor tint = QColor::fromRgba(m_view->scheme.primary);
        tint.setAlpha(m_state->settingsRef().selectionSettings.hoverAlpha);
        p.fillRect(r, tint);
    }
}

void OvItemsGridView::paintPinnedRow(
    QPainter &p, int row, RowSlot &slot, const QRect &clip, const RowPaint &rowPaint)
{
    // Scrolling cells show only in the band between the groups: a cell that reaches under a
    // pinned column is clipped to the band, the others need no clip of their own.
    const QRect rowBox = rowRect(row);
    const QRect band = scrollBand().intersected(QRect(0, rowBox.top(), INT_MAX / 2, rowBox.height()));
    const QRect bandClip = clip.intersected(band);
    for (const int c : m_shownCols) {
        const QRect box = cellRect(row, c);
        const bool pinned = m_bands.isPinned(c);
        const QRect &cellClip = pinned ? clip : bandClip;
        if (cellClip.isEmpty() || box.right() + 2 < cellClip.left() || box.left() > cellClip.right())
            continue;
        // Only an edge that borders a group needs the clip; the viewport's own edges clip anyway.
        const bool straddles = !pinned
            && ((m_bands.leftCount() > 0 && box.left() < band.left())
                || (m_bands.rightCount() > 0 && box.right() + 2 > band.right()));
        if (straddles) {
            p.save();
            p.setClipRect(bandClip);
        }
        paintCell(p, row, c, box, slot, cellClip, rowPaint);
        if (straddles)
            p.restore();
    }
    // The edges of the pinned groups: a line in the grid colour over the whole row.
    const QColor line = QColor::fromRgba(ovThemeColor(m_state->theme.gridLineColor));
    const int top = rowBox.top();
    const int height = rowBox.height() - 1;
    if (m_bands.leftCount() > 0)
        p.fillRect(QRect(m_bands.scrollLeft() - 2, top, 2, height), line);
    if (m_bands.rightCount() > 0)
        p.fillRect(QRect(m_bands.scrollRight(), top, 1, height), line);
}

void OvItemsGridView::paintRowFrame(QPainter &p, const QRect &r, const RowSlot &slot)
{
    const OvItemsViewTheme &t = m_state->theme;
    const int x = r.x();
    const int y = r.y();
    const int w = r.width();
    const int h = r.height();
    // The row box is one pixel less than the row: its grid lines run along its right and bottom
    // edges; the last pixel row shows the view's background.
    p.fillRect(QRect(x, y + h - 1, w, 1), QColor::fromRgba(ovThemeColor(t.backgroundColor)));
    p.fillRect(QRect(x, y, w, h - 1), slot.current);
    const QColor line = QColor::fromRgba(ovThemeColor(t.gridLineColor));
    p.fillRect(QRect(x, y + h - 2, w, 1), line);
    p.fillRect(QRect(x + w - 1, y, 1, h - 1), line);
    const QColor indicator = QColor::fromRgba(ovThemeColor(t.selectedBackgroundColor));
    if (slot.topLine > 0)
        p.fillRect(QRectF(x, y, w, slot.topLine), indicator);
    if (slot.bottomLine > 0)
        p.fillRect(QRectF(x, y + h - 1 - slot.bottomLine, w, slot.bottomLine), indicator);
}

void OvItemsGridView::paintCell(
    QPainter &p, int row, int c, const QRect &box, RowSlot &slot, const QRect &clip, const RowPaint &rowPaint)
{
    const bool selected = rowPaint.selected;
    QRgb cellBg = rowPaint.background.value_or(0u);
    if (selected && m_state->editingCol == c)
        cellBg = rowPaint.editBackground;
    const OvItemsViewColumnDefBase &column = m_state->columns.columnAt(c);
    const bool custom = m_state->hasCustomCell(c);
    const bool recorded = !custom && m_state->recordsCustomCell(c);
    const bool painted = !custom && !recorded && m_state->hasPaintedCell(c);
    const OvCellPainter &painter = ovCellPainter(column.columnType);
    // A source's own look of a text cell: one style call per painted cell, only for sources
    // that have styles.
    OvCellStyle style;
    const bool styled = rowPaint.styles && !custom && !recorded && !painted && painter.usesLines()
        && m_state->cellStyle(row, c, &style);
    if (styled && style.background && !selected)
        cellBg = *style.background;
    if (qAlpha(cellBg))
        p.fillRect(box, QColor::fromRgba(cellBg));
    if (custom && !column.isTreeColumn())
        return; // the live widget shows it
    // Text cells of plain columns paint from the cached lines alone: no value is fetched for a
    // row that only scrolled.
    const bool needsData = column.isTreeColumn() || (!recorded && (!painter.usesLines() || painted));
    const OvCellData data = needsData ? m_state->cellData(row, c) : OvCellData();
    OvCellPaintContext ctx = cellContext(c, data, box, selected);
    ctx.painter = &p;
    // What the cell's text and controls stand on: the row's colour (as it animates) under the
    // cell's own. The default colours give way where they would not read on it.
    const QRgb viewBackground = ovThemeColor(m_state->theme.backgroundColor) | 0xFF000000u;
    const QRgb rowBackground = ovBlend(slot.current.rgba(), viewBackground);
    ctx.background = qAlpha(cellBg) ? ovBlend(cellBg, rowBackground) : rowBackground;
    ctx.customBackground = qAlpha(cellBg) != 0;
    ctx.inverseText = m_view->scheme.inverseOnSurface;
    QRect inner = box;
    if (column.isTreeColumn()) {
        inner = ovPaintTreeIndent(ctx);
        if (custom)
            return;
    }
    ctx.rect = inner;
    if (recorded) {
        paintRecordedCell(p, row, c, slot, clip, ctx);
        return;
    }
    if (painted) {
        p.save();
        p.setClipRect(box.intersected(clip));
        m_state->paintCustomCell(p, QRectF(inner), row, c, displayInfo(row, c, selected));
        p.restore();
        return;
    }
    if (styled) {
        ctx.rect = ovPaddedBox(inner, cellPadding(), column.isTreeColumn());
        const bool ownText = style.drawsOwnText();
        if (p.font() != ovCellFont())
            p.setFont(ovCellFont());
        const OvCellTextBlock *lines = ownText ? nullptr : &cellText(slot, row, c, &p, &box);
        const bool clipped
            = ownText || lines->lines.size() * ovCellFontMetrics().lineSpacing() > box.height();
        if (clipped) {
            p.save();
            p.setClipRect(box.intersected(clip));
        }
        ovPaintStyledText(ctx, style, ownText ? m_state->cellData(row, c).text : QString(), lines);
        if (clipped)
            p.restore();
        return;
    }
    qsizetype lineCount = 0;
    if (painter.usesLines()) {
        // Lines are prepared for the cell font as the painter holds it.
        if (p.font() != ovCellFont())
            p.setFont(ovCellFont());
        const OvCellTextBlock &text = cellText(slot, row, c, &p, &box);
        ctx.prepared = &text.prepared;
        lineCount = text.lines.size();
        ctx.rect = ovPaddedBox(inner, cellPadding(), column.isTreeColumn());
    }
    // Cut lines never overflow sideways; only a block taller than the row needs a clip.
    const bool clipNeeded = painter.usesLines() ? lineCount * ovCellFontMetrics().lineSpacing() > box.height()
                                                : !fitsIcon(inner);
    if (clipNeeded) {
        p.save();
        p.setClipRect(box.intersected(clip));
    }
    painter.paint(ctx);
    if (clipNeeded)
        p.restore();
}

void OvItemsGridView::paintPlaceholderRow(QPainter &p, int row, const QRect &clip)
{
    // A quiet bar per cell, in the grid line colour: the row is there, its values are on the way.
    ++m_lastPaintedPlaceholders;
    QColor bar = QColor::fromRgba(ovThemeColor(m_state->theme.gridLineColor));
    bar.setAlphaF(bar.alphaF() * 0.6);
    const QRect band = scrollBand();
    for (const int c : m_shownCols) {
        const QRect box = cellRect(row, c);
        if (box.right() + 2 < clip.left() || box.left() > clip.right() || m_state->columns.isHidden(c))
            continue;
        if (!m_bands.isPinned(c) && (box.left() + 8 < band.left() || box.right() > band.right()))
            continue; // reaches under a pinned group
        const int h = std::min(10, std::max(4, box.height() / 4));
        const int w = std::max(0, std::min(box.width() - 16, box.width() * 3 / 5));
        p.fillRect(QRect(box.left() + 8, box.center().y() - h / 2, w, h), bar);
    }
}

// ---- mouse --------------------------------------------------------------------------------------

/*
 * Lays out and paints one displayed row and keeps its cell widgets in step with the column list.
 * The view calls layoutRow(), which always moves the row but rebuilds background, cells and hover
 * tint only when the generation, height or width differs. Colours, columns and settings are read
 * afresh from the view's shared state, so little is cached here. A row that leaves the grid goes
 * through release(), then reuse() with its new index, then layoutRow() again.
 */
#include "ov_items_view/utils/ov_items_view_row.h"

#include "ov_items_view/grid_views/ov_grid_layout.h"
#include "ov_items_view/ov_items_view_widget.h"
#include "ov_items_view/utils/ov_items_view_cell.h"
#include "ov_items_view/utils/ov_items_view_theme_resolver.h"
#include "ov_theme/ov_theme.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {

// Tint laid over the whole row while the pointer is over it; never takes the mouse.
class OvHoverOverlay : public QWidget
{
public:
    OvHoverOverlay(OvItemsViewRow *row) : QWidget(row), m_row(row)
    {
        // The overlay is raised above the cells, so without this it would receive the clicks meant
        // for them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The overlay stays shown while the pointer is elsewhere; enter and leave only request a
        // repaint, and this test decides whether it tints.
        if (!m_row->isHovered())
            return;
        QColor c = OvTheme::color(OvColorRole::primary);
        c.setAlpha(m_row->state().settingsBase().selectionSettings.hoverAlpha);
        QPainter(this).fillRect(rect(), c);
    }

private:
    OvItemsViewRow *m_row;
};

} // namespace

OvItemsViewRow::OvItemsViewRow(OvItemsViewWidget *view, int row, QWidget *parent)
    : QWidget(parent), m_view(view), m_row(row)
{
    // Qt no longer clears the area before painting, so paintEvent() must cover every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

OvItemsViewRow::~OvItemsViewRow() = default;

OvItemsViewStateBase &OvItemsViewRow::state() const
{
    return *m_view->stateBase();
}

void OvItemsViewRow::release()
{
    // Must run before reuse() changes m_row, so that an open edit is written back while the row
    // still has its old index. The cells are kept for the next use.
    for (OvItemsViewCell *cell : m_cells)
        cell->release();
    hide();
}

void OvItemsViewRow::reuse(int row)
{
    m_row = row;
    // Makes the next layoutRow() rebuild even if height and width are unchanged.
    m_generation = -1;
    // With no built state, the next background is set at once instead of fading from the old row's
    // colour.
    m_built = false;
    m_hovered = false;
    m_topLineWidth = 0;
    m_bottomLineWidth = 0;
    m_dropInside = false;
    if (m_animation)
        m_animation->stop();
}

OvItemsViewCell *OvItemsViewRow::cell(int col) const
{
    return col >= 0 && col < static_cast<int>(m_cells.size()) ? m_cells[static_cast<size_t>(col)] : nullptr;
}

void OvItemsViewRow::layoutRow(int generation, double rowHeight, const QRect &geometry)
{
    // Read before setGeometry(), which changes width().
    const bool widthChanged = geometry.width() != width();
    setGeometry(geometry);
    if (!isVisible())
        show();
    // A new width means the columns changed under the row (e.g. an auto-width column follows
    // the viewport), so its cells need new places too.
    if (generation != m_generation || rowHeight != m_rowHeight || widthChanged) {
        m_generation = generation;
        m_rowHeight = rowHeight;
        rebuild();
    }
}

QColor OvItemsViewRow::backgroundFor() const
{
    const OvItemsViewStateBase &s = state();
    QRgb c;
    // Marked wins over selected; a row taking an inside drop looks the same as a selected one.
    if (s.isRowMarked(m_row))
        c = ovThemeColor(s.theme.markedBackgroundColor);
    else if (s.isRowSelected(m_row) || m_dropInside)
        c = ovThemeColor(s.theme.selectedBackgroundColor);
    else
        c = ovThemeColor(s.theme.backgroundColor);
    return QColor::fromRgba(c);
}

void OvItemsViewRow::updateBackground(bool animate)
{
    const QColor target = backgroundFor();
    // An unchanged target also leaves a fade already heading there undisturbed.
    if (target == m_target && m_built)
        return;
    m_target = target;
    if (!animate || !m_built) {
        if (m_animation)
            m_animation->stop();
        m_current = target;
        update();
        return;
    }
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setDuration(500);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_current = v.value<QColor>();
            update();
        });
    }
    m_animation->stop();
    // Starts from the colour now on screen, so a change in mid-fade does not jump.
    m_animation->setStartValue(m_current);
    m_animation->setEndValue(target);
    m_animation->start();
}

void OvItemsViewRow::rebuild()
{
    updateBackground(true);
    rebuildCells();
    if (state().settingsBase().selectionSettings.showHoverBackground) {
        if (!m_hoverOverlay) {
            m_hoverOverlay = new OvHoverOverlay(this);
            setAttribute(Qt::WA_Hover);
        }
        m_hoverOverlay->setGeometry(rect());
        m_hoverOverlay->show();
        // Cells created by rebuildCells() stack above older siblings, so the overlay has to be
        // raised again.
        m_hoverOverlay->raise();
    } else if (m_hoverOverlay) {
        m_hoverOverlay->hide();
    }
    // Set after updateBackground(), which relies on it being false during the first build.
    m_built = true;
    update();
}

void OvItemsViewRow::rebuildCells()
{
    OvItemsViewStateBase &s = state();
    const int n = s.columnCount();
    std::vector<const OvItemsViewColumnDefBase *> columns;
    columns.reserve(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c)
        columns.push_back(&s.columnAt(c));
    if (columns != m_cellColumns) {
        // Columns were added, removed or reordered: start over with fresh cells.
        for (OvItemsViewCell *cell : m_cells) {
            cell->hide();
            // Deferred deletion keeps a cell valid if its own event handler led to this rebuild.
            cell->deleteLater();
        }
        m_cells.clear();
        for (int c = 0; c < n; ++c)
            m_cells.push_back(new OvItemsViewCell(this, c));
        m_cellColumns = std::move(columns);
    }
    if (s.colLefts.size() != static_cast<size_t>(n))
        OvGridLayout::fillColLefts(s);
    const int h = height();
    for (int c = 0; c < n; ++c) {
        OvItemsViewCell *cell = m_cells[static_cast<size_t>(c)];
        const double left = s.colLefts[static_cast<size_t>(c)];
        const double width = s.columnAt(c).columnWidth;
        // Both edges are rounded, not the width, so neighbours meet without gaps: lefts 0 and
        // 100.4 with widths of 100.4 give 0 to 100 and 100 to 201.
        const int x0 = static_cast<int>(std::lround(left));
        const int x1 = static_cast<int>(std::lround(left + std::max(0.0, width)));
        cell->setGeometry(x0, 0, std::max(0, x1 - x0), h);
        cell->build();
        if (!cell->isVisible())
            cell->show();
    }
}

void OvItemsViewRow::setDropIndicators(double topLineWidth, double bottomLineWidth, bool dropInside)
{
    if (topLineWidth == m_topLineWidth && bottomLineWidth == m_bottomLineWidth && dropInside == m_dropInside)
        return;
    m_topLineWidth = topLineWidth;
    m_bottomLineWidth = bottomLineWidth;
    m_dropInside = dropInside;
    updateBackground(true);
    // Needed when only a line width changed, since updateBackground() then returns early.
    update();
}

void OvItemsViewRow::paintEvent(QPaintEvent *)
{
    const OvItemsViewStateBase &s = state();
    QPainter p(this);
    const int w = width();
    const int h = height();
    // The row box is one pixel less than the row: its grid lines run along its right and
    // bottom edges; the last pixel row shows the content area's background.
    p.fillRect(QRect(0, 0, w, h), QColor::fromRgba(ovThemeColor(s.theme.backgroundColor)));
    // For a height of 30, the row colour fills y 0 to 28, the grid line lies at 28, and 29 keeps
    // the content background.
    p.fillRect(QRect(0, 0, w, h - 1), m_current);
    const QColor line = QColor::fromRgba(ovThemeColor(s.theme.gridLineColor));
    p.fillRect(QRect(0, h - 2, w, 1), line);
    p.fillRect(QRect(w - 1, 0, 1, h - 1), line);
    const QColor indicator = QColor::fromRgba(ovThemeColor(s.theme.selectedBackgroundColor));
    if (m_topLineWidth > 0)
        p.fillRect(QRectF(0, 0, w, m_topLineWidth), indicator);
    // Drawn last to cover the grid line: at height 30, a width of 3 fills y 26 to 28.
    if (m_bottomLineWidth > 0)
        p.fillRect(QRectF(0, h - 1 - m_bottomLineWidth, w, m_bottomLineWidth), indicator);
}

void OvItemsViewRow::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (m_hoverOverlay && m_hoverOverlay->isVisible()) {
        m_hovered = true;
        m_hoverOverlay->update();
    }
}

void OvItemsViewRow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // Tests the flag, not the overlay's visibility, so hover ends even if the overlay was hidden
    // meanwhile.
    if (m_hovered) {
        m_hovered = false;
        if (m_hoverOverlay)
            m_hoverOverlay->update();
    }
}

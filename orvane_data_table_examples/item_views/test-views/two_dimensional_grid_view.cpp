/*
 * Scrolls a grid of fixed-size cells while keeping widgets just for those in or near the visible
 * area. A scroll or resize leads to relayout, which passes the scroll bar values to the viewport;
 * the viewport asks the render class which cells are needed and where, then reuses, builds or
 * deletes widgets to match. The resulting pass goes back to the view, which sets the scroll bar
 * ranges from it. Mouse drags merely change the scroll bar values and so take the same path.
 */
#include "item_views/test-views/two_dimensional_grid_view.h"

#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

RenderTwoDimensionalGridViewport::Pass RenderTwoDimensionalGridViewport::layoutChildSequence() const
{
    Pass pass;
    const double w = viewportSize.width();
    const double h = viewportSize.height();
    // At offset 450 the first column is floor(2.25) = 2, which is still partly visible. A negative
    // offset is held at 0.
    pass.firstColumn = std::max(0, int(std::floor(horizontalOffset / kCellSize)));
    pass.firstRow = std::max(0, int(std::floor(verticalOffset / kCellSize)));
    // The band of cacheExtent lies beyond the right and bottom edges only.
    pass.lastColumn = std::min(maxColumn, int(std::ceil((w + cacheExtent + horizontalOffset) / kCellSize)));
    // The rounded-up value is an inclusive index, so a cell just past the band can be included:
    // height 400 at offset 0 gives 650 / 200 = 3.25, hence row 4, although it starts at 800. A
    // maxRow of -1 puts the last row below the first, and the loops add nothing.
    pass.lastRow = std::min(maxRow, int(std::ceil((h + cacheExtent + verticalOffset) / kCellSize)));
    for (int c = pass.firstColumn; c <= pass.lastColumn; ++c) {
        for (int r = pass.firstRow; r <= pass.lastRow; ++r)
            pass.children.push_back(
                {c, r, QPointF(c * kCellSize - horizontalOffset, r * kCellSize - verticalOffset)});
    }
    // Ten rows in a height of 400 give 2000 - 400 = 1600; content smaller than the viewport gives
    // 0.
    pass.maxVerticalScroll = std::max(0.0, kCellSize * (maxRow + 1) - h);
    pass.maxHorizontalScroll = std::max(0.0, kCellSize * (maxColumn + 1) - w);
    return pass;
}

TwoDimensionalGridViewport::TwoDimensionalGridViewport(QWidget *parent)
    : QWidget(parent)
{
}

// The map holds plain pointers. The cells are children of this widget, so QWidget's destructor
// deletes them.
TwoDimensionalGridViewport::~TwoDimensionalGridViewport() = default;

void TwoDimensionalGridViewport::setDelegate(TwoDimensionalChildBuilderDelegate delegate)
{
    // Old cells must go first, because layoutCells would otherwise find them by position and keep
    // them instead of asking the new builder. New cells appear with the next layoutCells call.
    clearCells();
    m_delegate = std::move(delegate);
}

void TwoDimensionalGridViewport::clearCells()
{
    for (auto &[key, cell] : m_cells)
        delete cell;
    m_cells.clear();
}

QWidget *TwoDimensionalGridViewport::cellAt(int column, int row) const
{
    const auto it = m_cells.find({column, row});
    return it == m_cells.end() ? nullptr : it->second;
}

RenderTwoDimensionalGridViewport::Pass TwoDimensionalGridViewport::layoutCells(
    double horizontalOffset, double verticalOffset)
{
    // Without a builder both limits become -1, so the pass has no children and the empty function
    // is never called.
    RenderTwoDimensionalGridViewport render{.horizontalOffset = horizontalOffset,
        .verticalOffset = verticalOffset,
        .viewportSize = QSizeF(size()),
        .maxColumn = m_delegate.builder ? m_delegate.maxXIndex : -1,
        .maxRow = m_delegate.builder ? m_delegate.maxYIndex : -1};
    m_lastPass = render.layoutChildSequence();

    // Cells leaving the range go; cells staying keep their widget and only move.
    std::map<std::pair<int, int>, QWidget *> kept;
    for (const auto &child : m_lastPass.children) {
        const std::pair key{child.column, child.row};
        QWidget *cell = nullptr;
        // Cells still needed move from m_cells to kept, so after the loop m_cells holds exactly
        // those that left the range.
        if (auto it = m_cells.find(key); it != m_cells.end()) {
            cell = it->second;
            m_cells.erase(it);
        } else {
            cell = m_delegate.builder(child.column, child.row, this);
            // A builder may return null to leave a position empty; nothing is stored for it, so it
            // is asked again in each pass that covers the position.
            if (!cell)
                continue;
            cell->setParent(this);
            // Presses and drags belong to the grid (drag scrolling).
            cell->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        const int size = int(RenderTwoDimensionalGridViewport::kCellSize);
        cell->setGeometry(QRect(child.position.toPoint(), QSize(size, size)));
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        cell->show();
        kept.emplace(key, cell);
    }
    // The leftovers must be deleted before the map is overwritten, or their pointers would be lost
    // while the widgets stayed on screen.
    clearCells();
    m_cells = std::move(kept);
    return m_lastPass;
}

TwoDimensionalGridView::TwoDimensionalGridView(TwoDimensionalChildBuilderDelegate delegate, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_viewport(new TwoDimensionalGridViewport)
{
    setViewport(m_viewport);
    m_viewport->setDelegate(std::move(delegate));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::NoFrame);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

void TwoDimensionalGridView::relayout()
{
    const RenderTwoDimensionalGridViewport::Pass pass
        = m_viewport->layoutCells(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QSize page = m_viewport->size();
    QScrollBar *hBar = horizontalScrollBar();
    QScrollBar *vBar = verticalScrollBar();
    // A page step equals the visible size, so paging moves by one viewport.
    hBar->setPageStep(page.width());
    vBar->setPageStep(page.height());
    // A range change may clamp a value, which scrolls again through scrollContentsBy.
    hBar->setRange(0, int(std::ceil(pass.maxHorizontalScroll)));
    vBar->setRange(0, int(std::ceil(pass.maxVerticalScroll)));
}

void TwoDimensionalGridView::scrollContentsBy(int, int)
{
    // The deltas are not needed: positions are computed from the absolute scroll bar values, so
    // rounding errors cannot add up.
    relayout();
}

void TwoDimensionalGridView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

bool TwoDimensionalGridView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_dragging = true;
            m_lastDragPos = mouse->position().toPoint();
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The button state is checked besides the flag, so a move that arrives after a missed
        // release does not scroll.
        if (m_dragging && (mouse->buttons() & Qt::LeftButton)) {
            const QPoint pos = mouse->position().toPoint();
            const QPoint delta = pos - m_lastDragPos;
            // Updated at each move, so the delta covers the last step only, and movement on an
            // axis that was not scrolled is dropped rather than saved up.
            m_lastDragPos = pos;
            // The content follows the pointer; without diagonal dragging only the axis that
            // moved more scrolls.
            const bool both = m_diagonalDrag;
            // With single-axis dragging a step of (3, -8) scrolls vertically, and a tie such as
            // (5, 5) goes to the horizontal axis.
            const bool horizontal = both || std::abs(delta.x()) >= std::abs(delta.y());
            const bool vertical = both || !horizontal;
            if (horizontal)
                horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
            // Subtracting makes the content follow the pointer: dragging down by 10 lowers the
            // value by 10. The scroll bar clamps the result and a real change triggers a new
            // layout.
            if (vertical)
                verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_dragging) {
            m_dragging = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

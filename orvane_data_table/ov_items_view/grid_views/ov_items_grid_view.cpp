#include "ov_items_view/grid_views/ov_items_grid_view.h"

#include "ov_items_view/utils/ov_items_view_row.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace {

// Scroll bars that are always 12 logical pixels thick, whatever the style says.
class OvGridScrollBar : public QScrollBar
{
public:
    using QScrollBar::QScrollBar;
    QSize sizeHint() const override
    {
        QSize s = QScrollBar::sizeHint();
        return orientation() == Qt::Vertical ? QSize(12, s.height()) : QSize(s.width(), 12);
    }
};

int toBarValue(double offset)
{
    if (!(offset > 0))
        return 0;
    return offset >= INT_MAX ? INT_MAX : static_cast<int>(std::lround(offset));
}

} // namespace

OvItemsGridView::OvItemsGridView(OvItemsViewStateBase *state, RowBuilder rowBuilder, QWidget *parent)
    : QAbstractScrollArea(parent), m_state(state), m_rowBuilder(std::move(rowBuilder))
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBar(new OvGridScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new OvGridScrollBar(Qt::Horizontal, this));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

// Rows (live and pooled) are children of the viewport and go with it.
OvItemsGridView::~OvItemsGridView() = default;

OvItemsViewRow *OvItemsGridView::rowWidget(int row) const
{
    auto it = m_rows.find(row);
    return it == m_rows.end() ? nullptr : it->second;
}

void OvItemsGridView::setHorizontalOffset(double h)
{
    if (h == m_h || std::isnan(h))
        return;
    m_h = h;
    layoutChildSequence();
    emit horizontalOffsetChanged(m_h);
}

void OvItemsGridView::setVerticalOffset(double v)
{
    if (v == m_v || std::isnan(v))
        return;
    m_v = v;
    // Like a scroll view's boundary handling: an offset beyond the range (a centred jump to the
    // first or last row) is shown as asked, then brought back once the current event is done.
    m_holdOffset = true;
    if (!m_settlePending) {
        m_settlePending = true;
        QTimer::singleShot(0, this, &OvItemsGridView::settleIntoRange);
    }
    layoutChildSequence();
    emit verticalOffsetChanged(m_v);
}

void OvItemsGridView::settleIntoRange()
{
    m_settlePending = false;
    m_holdOffset = false;
    const double clamped = std::clamp(m_v, 0.0, m_maxV);
    if (clamped != m_v) {
        m_v = clamped;
        layoutChildSequence();
        emit verticalOffsetChanged(m_v);
    }
}

void OvItemsGridView::rebuild()
{
    ++m_generation;
    layoutChildSequence();
}

void OvItemsGridView::discardAllRows()
{
    for (auto &[row, widget] : m_rows)
        releaseRow(widget);
    m_rows.clear();
}

OvItemsViewRow *OvItemsGridView::acquireRow(int row)
{
    if (m_pool.empty())
        return m_rowBuilder(row, viewport());
    OvItemsViewRow *widget = m_pool.back();
    m_pool.pop_back();
    widget->reuse(row);
    return widget;
}

void OvItemsGridView::releaseRow(OvItemsViewRow *row)
{
    // Rows that leave the range wait hidden for the next row that enters it: scrolling then
    // reuses their cells instead of creating widgets. A row is never deleted here at once, as
    // the row may be the one whose event (a tap that filtered the list) led to this pass.
    row->release();
    if (m_pool.size() < kRowPoolSize)
        m_pool.push_back(row);
    else
        row->deleteLater();
}

void OvItemsGridView::layoutChildSequence()
{
    if (m_inLayout || !m_state)
        return;
    m_inLayout = true;
    const QSize vp = viewport()->size();
    OvGridPass pass = OvGridLayout::layoutPass(*m_state, m_h, m_v, vp.width(), vp.height());
    if (pass.empty) {
        discardAllRows();
        updateScrollBars(0, 0);
        m_inLayout = false;
        emit laidOut();
        return;
    }
    updateScrollBars(pass.contentWidth, pass.contentHeight);
    if (!m_holdOffset && (m_v < 0 || m_v > m_maxV)) {
        // The content shrank (or grew back) under the offset: follow it into the new range.
        m_v = std::clamp(m_v, 0.0, m_maxV);
        pass = OvGridLayout::layoutPass(*m_state, m_h, m_v, vp.width(), vp.height());
        updateScrollBars(pass.contentWidth, pass.contentHeight);
    }
    if (m_h > m_maxH) {
        m_h = m_maxH;
        pass = OvGridLayout::layoutPass(*m_state, m_h, m_v, vp.width(), vp.height());
        updateScrollBars(pass.contentWidth, pass.contentHeight);
    }

    std::map<int, OvItemsViewRow *> previous;
    previous.swap(m_rows);
    const int x = -static_cast<int>(std::lround(m_h));
    const int width = static_cast<int>(std::ceil(pass.contentWidth));
    double top = OvGridLayout::rowTop(*m_state, pass.firstRow) - m_v;
    for (int r = pass.firstRow; r <= pass.lastRow; ++r) {
        const double height = OvGridLayout::rowHeight(*m_state, r);
        OvItemsViewRow *row = nullptr;
        if (auto it = previous.find(r); it != previous.end()) {
            row = it->second;
            previous.erase(it);
        } else {
            row = acquireRow(r);
        }
        // Whole-pixel heights keep a row's size stable while it scrolls; offsets are rounded.
        const int y0 = static_cast<int>(std::lround(top));
        row->layoutRow(m_generation, height, QRect(x, y0, width, static_cast<int>(std::ceil(height))));
        m_rows.emplace(r, row);
        top += height;
    }
    for (auto &[r, widget] : previous)
        releaseRow(widget);
    m_inLayout = false;
    viewport()->update();
    emit laidOut();
}

void OvItemsGridView::updateScrollBars(double contentWidth, double contentHeight)
{
    const QSize vp = viewport()->size();
    auto clampRange = [](double extent) { return std::isnan(extent) ? 1e18 : std::max(0.0, extent); };
    m_maxV = clampRange(contentHeight - vp.height());
    m_maxH = clampRange(contentWidth - vp.width());
    m_syncingBars = true;
    QScrollBar *vb = verticalScrollBar();
    vb->setRange(0, toBarValue(m_maxV));
    vb->setPageStep(std::max(1, vp.height()));
    vb->setValue(toBarValue(m_v));
    QScrollBar *hb = horizontalScrollBar();
    hb->setRange(0, toBarValue(m_maxH));
    hb->setPageStep(std::max(1, vp.width()));
    hb->setValue(toBarValue(m_h));
    m_syncingBars = false;
}

void OvItemsGridView::scrollContentsBy(int, int)
{
    // The bars moved (drag, click, keys, wheel): take their values as the new offsets.
    if (m_syncingBars)
        return;
    const double v = verticalScrollBar()->value();
    const double h = horizontalScrollBar()->value();
    const bool vChanged = v != toBarValue(m_v);
    const bool hChanged = h != toBarValue(m_h);
    if (vChanged)
        m_v = v;
    if (hChanged)
        m_h = h;
    if (vChanged || hChanged)
        layoutChildSequence();
    if (vChanged)
        emit verticalOffsetChanged(m_v);
    if (hChanged)
        emit horizontalOffsetChanged(m_h);
}

void OvItemsGridView::wheelEvent(QWheelEvent *event)
{
    // Pixel deltas (touchpads) scroll by pixels; a wheel notch scrolls three steps.
    QPointF delta = event->pixelDelta();
    if (delta.isNull())
        delta = QPointF(event->angleDelta()) / 120.0 * 3 * verticalScrollBar()->singleStep();
    if (event->modifiers() & Qt::ShiftModifier)
        delta = QPointF(delta.y(), delta.x());
    const double v = std::clamp(m_v - delta.y(), 0.0, m_maxV);
    const double h = std::clamp(m_h - delta.x(), 0.0, m_maxH);
    const bool moved = v != m_v || h != m_h;
    if (v != m_v)
        setVerticalOffset(v);
    if (h != m_h)
        setHorizontalOffset(h);
    event->setAccepted(moved);
}

void OvItemsGridView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    layoutChildSequence();
}

void OvItemsGridView::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    const QRgb bg = m_state && m_state->theme.backgroundColor ? *m_state->theme.backgroundColor : 0;
    p.fillRect(event->rect(), bg ? QColor::fromRgba(bg) : palette().color(QPalette::Base));
}

#include "ov_items_view/private/grid/ov_items_grid_view.h"

#include "ov_drag_utils/ov_drag_drop_provider.h"
#include "ov_items_view/private/accessibility/ov_items_view_accessible.h"
#include "ov_items_view/private/cells/ov_cell_style_painter.h"
#include "ov_items_view/private/cells/ov_cell_text.h"
#include "ov_items_view/private/drag/ov_drag_controller.h"
#include "ov_items_view/private/export/ov_items_view_clipboard.h"
#include "ov_items_view/private/frame/ov_items_view_widget_p.h"
#include "ov_items_view/private/theme/ov_items_view_theme_resolver.h"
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
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QToolTip>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <climits>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

namespace {

// Scroll bars that are always 12 logical pixels thick, whatever the style says.
// - A bar with nothing to scroll keeps its place but shows neither thumb nor track, only the
//   view's background beneath it, as the library style's slim bars do. (Fusion would draw a
//   disabled bar with a full-length thumb; its long gradient groove was the dearest thing in the
//   first frame of a narrow table.)
// - A new value repaints the bar only when the thumb lands on other pixels or reaches an end. In
//   a million rows a step of a few rows moves the thumb by less than a pixel, and a styled bar
//   costs as much to paint as the rows that scrolled in.
// - Under Fusion, which draws the groove first and the same whatever the thumb's place, the
//   groove is kept in a pixmap while neither the pointer nor a press is on the bar; a repaint
//   draws the pixmap, then the thumb and the arrow buttons as Fusion does. Fusion fills the long
//   groove with a gradient, split over a thread pool.
class OvGridScrollBar : public QScrollBar
{
public:
    OvGridScrollBar(Qt::Orientation orientation, std::function<QColor()> background, QWidget *parent)
        : QScrollBar(orientation, parent)
        , m_background(std::move(background))
    {
    }
    QSize sizeHint() const override
    {
        QSize s = QScrollBar::sizeHint();
        return orientation() == Qt::Vertical ? QSize(12, s.height()) : QSize(s.width(), 12);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        m_painted = look();
        if (maximum() <= minimum()) {
            // Every pixel of the bar is painted, also with nothing to scroll: a style may leave
            // an idle bar unfilled (Windows does), which shows as black.
            QPainter(this).fillRect(rect(), m_background());
            return;
        }
        if (m_pressed || underMouse() || !style()->inherits("QFusionStyle")) {
            QScrollBar::paintEvent(event);
            return;
        }
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.activeSubControls = QStyle::SC_None;
        const qreal dpr = devicePixelRatioF();
        const StillKey key{size(), dpr, int(option.state), palette().cacheKey(), style()};
        if (m_still.isNull() || key != m_stillKey) {
            m_still = QPixmap(size() * dpr);
            m_still.setDevicePixelRatio(dpr);
            m_still.fill(Qt::transparent);
            QPainter still(&m_still);
            option.subControls = QStyle::SC_ScrollBarGroove;
            style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &still, this);
            m_stillKey = key;
        }
        QPainter p(this);
        p.drawPixmap(0, 0, m_still);
        option.subControls
            = QStyle::SubControls(QStyle::SC_All) & ~QStyle::SubControls(QStyle::SC_ScrollBarGroove);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &p, this);
    }

    void sliderChange(SliderChange change) override
    {
        if (change == SliderValueChange && m_painted && *m_painted == look()
            && !style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this))
            return;
        QScrollBar::sliderChange(change);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressed = true;
        QScrollBar::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QScrollBar::mouseReleaseEvent(event);
        m_pressed = event->buttons() != Qt::NoButton;
    }

private:
    struct Look
    {
        QRect thumb;
        bool atStart = false;
        bool atEnd = false;
        bool operator==(const Look &) const = default;
    };

    struct StillKey
    {
        QSize size;
        qreal dpr = 1;
        int state = 0;
        qint64 palette = 0;
        const QStyle *style = nullptr;
        bool operator==(const StillKey &) const = default;
    };

    Look look() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
            value() <= minimum(), value() >= maximum()};
    }

    std::function<QColor()> m_background; // the view's background, under an idle bar
    std::optional<Look> m_painted; // what the last paint showed
    bool m_pressed = false;
    QPixmap m_still; // the groove
    StillKey m_stillKey;
};

// The square between the two bars, in the view's background (the style's corner panel draws a
// frame fragment of its own there).
class OvGridCorner : public QWidget
{
public:
    OvGridCorner(std::function<QColor()> background, QWidget *parent)
        : QWidget(parent)
        , m_background(std::move(background))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *event) override { QPainter(this).fillRect(event->rect(), m_background()); }

private:
    std::function<QColor()> m_background;
};

int toBarValue(double offset)
{
    if (!(offset > 0))
        return 0;
    return offset >= INT_MAX ? INT_MAX : static_cast<int>(std::lround(offset));
}

} // namespace

OvItemsGridView::OvItemsGridView(OvItemsViewWidgetPrivate *view, OvItemsViewCore *state, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_view(view)
    , m_state(state)
{
    setFrameShape(QFrame::NoFrame);
    auto background = [this] { return viewBackground(); };
    setVerticalScrollBar(new OvGridScrollBar(Qt::Vertical, background, this));
    setHorizontalScrollBar(new OvGridScrollBar(Qt::Horizontal, background, this));
    setCornerWidget(new OvGridCorner(background, this));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With both bars always on, a new range never changes the scroll area's layout. Qt still
    // answers every range change with a queued relayout that raises both bar containers, which
    // repaints the frame, both bars and the corner after an expand, a filter or a resized
    // column. Where this Qt has no such connection, nothing is disconnected.
    for (QScrollBar *bar : {verticalScrollBar(), horizontalScrollBar()})
        QObject::disconnect(bar, SIGNAL(rangeChanged(int, int)), this, SLOT(_q_showOrHideScrollBars()));
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true); // hover tint, chevron and drag-handle cursors
    // Clicking the grid takes the focus, so an open edit field commits; Tab reaches it too.
    setFocusPolicy(Qt::StrongFocus);
}

OvItemsGridView::~OvItemsGridView()
{
    if (m_view->interaction.is(OvInteractionState::draggingRows))
        m_view->interaction.end();
    m_drag.reset();
    if (QLineEdit *edit = editField())
        edit->removeEventFilter(this);
}

QLineEdit *OvItemsGridView::editField() const
{
    return m_view->interaction.editField();
}

// ---- offsets and scrolling ----------------------------------------------------------------------

void OvItemsGridView::setHorizontalOffset(double h)
{
    if (h == m_h || std::isnan(h))
        return;
    moveTo(m_v, h, false);
}

void OvItemsGridView::setVerticalOffset(double v)
{
    if (v == m_v || std::isnan(v))
        return;
    // Like a scroll view's boundary handling: an offset beyond the range (a centred jump to the
    // first or last row) is shown as asked, then brought back once the current event is done.
    m_holdOffset = true;
    if (!m_settlePending) {
        m_settlePending = true;
        QTimer::singleShot(0, this, &OvItemsGridView::settleIntoRange);
    }
    moveTo(v, m_h, true);
}

void OvItemsGridView::moveTo(double v, double h, bool holdVertical)
{
    const int oldV = ovGridPixel(m_v);
    const int oldH = ovGridPixel(m_h);
    if (!holdVertical && !m_holdOffset)
        v = std::clamp(v, 0.0, m_maxV);
    h = std::clamp(h, 0.0, m_maxH);
    const bool vChanged = v != m_v;
    const bool hChanged = h != m_h;
    m_v = v;
    m_h = h;
    // Blit what stays in view (children move along), then lay out: rows that stay keep their
    // slots and only the strip that came into view is painted.
    const int dy = oldV - ovGridPixel(m_v);
    const int dx = oldH - ovGridPixel(m_h);
    const QSize vp = viewport()->size();
    if (m_bands.any() && dx) {
        // Pinned columns stay: only the band between them moves sideways.
        const QRect band = scrollBand();
        if (!dy && std::abs(dx) < band.width())
            viewport()->scroll(dx, 0, band);
        else
            viewport()->update();
    } else if ((dx || dy) && std::abs(dy) < vp.height() && std::abs(dx) < vp.width()) {
        viewport()->scroll(dx, dy);
    } else if (dx || dy) {
        viewport()->update();
    }
    layoutChildSequence();
    if (vChanged)
        emit verticalOffsetChanged(m_v);
    if (hChanged)
        emit horizontalOffsetChanged(m_h);
}

void OvItemsGridView::settleIntoRange()
{
    m_settlePending = false;
    m_holdOffset = false;
    const double clamped = std::clamp(m_v, 0.0, m_maxV);
    if (clamped != m_v)
        moveTo(clamped, m_h, false);
}

void OvItemsGridView::updateScrollBars(double contentWidth, double contentHeight)
{
    const QSize vp = viewport()->size();
    auto clampRange = [](double extent) { return std::isnan(extent) ? 1e18 : std::max(0.0, extent); };
    m_maxV = clampRange(contentHeight - vp.height());
    m_maxH = clampRange(contentWidth - vp.width());
    m_syncingBars = true;
    // Only what differs: every setter repaints the bar, and with it the frame's corners.
    auto sync = [](QScrollBar *bar, int maximum, int pageStep, int value) {
        if (bar->minimum() != 0 || bar->maximum() != maximum)
            bar->setRange(0, maximum);
        if (bar->pageStep() != pageStep)
            bar->setPageStep(pageStep);
        if (bar->value() != value)
            bar->setValue(value);
    };
    sync(verticalScrollBar(), toBarValue(m_maxV), std::max(1, vp.height()), toBarValue(m_v));
    sync(horizontalScrollBar(), toBarValue(m_maxH), std::max(1, vp.width()), toBarValue(m_h));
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
    if (vChanged || hChanged)
        moveTo(vChanged ? v : m_v, hChanged ? h : m_h, false);
}

void OvItemsGridView::wheelEvent(QWheelEvent *event)
{
    if (m_view->interaction.swallowsWheel(event))
        return;
    // Pixel deltas (touchpads) scroll by pixels; a wheel notch scrolls three steps.
    QPointF delta = event->pixelDelta();
    if (delta.isNull())
        delta = QPointF(event->angleDelta()) / 120.0 * 3 * verticalScrollBar()->singleStep();
    if (event->modifiers() & Qt::ShiftModifier)
        delta = QPointF(delta.y(), delta.x());
    const double v = std::clamp(m_v - delta.y(), 0.0, m_maxV);
    const double h = std::clamp(m_h - delta.x(), 0.0, m_maxH);
    const bool moved = v != m_v || h != m_h;
    if (moved)
        moveTo(v, h, false);
    event->setAccepted(moved);
}

void OvItemsGridView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (m_state)
        m_state->columns.setViewportWidth(viewport()->width()); // a lone auto-width column follows
    layoutChildSequence();
}

// ---- relayout and slots -------------------------------------------------------------------------

void OvItemsGridView::relayout(
    OvChanges changes, std::optional<OvRowSplice> splice, const std::optional<std::vector<int>> &valueRows)
{
    const bool rowsChanged = ovHas(changes, OvChange::items) || ovHas(changes, OvChange::order);
    if (!rowsChanged || ovHas(changes, OvChange::order))
        splice.reset();
    if (splice) {
        // The rows above the splice keep their items, the rows below moved with theirs.
        shiftSlots(*splice);
        if (m_currentRow >= splice->at + splice->removed)
            m_currentRow += splice->inserted - splice->removed;
    } else if (rowsChanged) {
        // Other items in the rows: nothing of the old slots applies.
        dropAllSlots();
        if (m_currentKey) {
            // Sorted, filtered or reordered by the source: the current row follows its item.
            const int row = m_state->pipeline.displayRowOfKey(*m_currentKey, m_currentRow);
            if (row >= 0)
                m_currentRow = row;
        }
    }
    const bool someValues = ovHas(changes, OvChange::values) && valueRows
        && !ovHas(changes, OvChange::columns) && !ovHas(changes, OvChange::look);
    dropStaleCells(changes, someValues ? &*valueRows : nullptr);
    if (ovHas(changes, OvChange::selection) || ovHas(changes, OvChange::edit)) {
        // Custom cells show the selection (info.rowIsSelected): rebuild those whose row changed.
        for (auto *slotMap : {&m_slots, &m_parked}) {
            for (auto &[row, slot] : *slotMap) {
                if (slot.selectedAtBuild != m_state->selection.isRowSelected(row))
                    dropCustomCells(slot);
            }
        }
    }
    // A row's new state fades in; new colours of the whole view (theme, palette) are there at once.
    const bool newLook = ovHas(changes, OvChange::look);
    for (auto &[row, slot] : m_slots)
        updateBackground(slot, row, !newLook);
    if (newLook) {
        for (QWidget *part : {static_cast<QWidget *>(verticalScrollBar()),
                 static_cast<QWidget *>(horizontalScrollBar()), cornerWidget()})
            if (part)
                part->update();
    }
    if (m_currentRow >= m_state->pipeline.displayedCount())
        m_currentRow = m_state->pipeline.displayedCount() - 1;
    setCurrentCol(std::max(0, m_state->columns.shownColumnNear(currentColumn())));
    noteCurrentRow();
    layoutChildSequence();
    ovNotifyAccessibleChanges(this, changes);
    repaintChanged(changes, splice, someValues ? &*valueRows : nullptr);
}

void OvItemsGridView::dropStaleCells(OvChanges changes, const std::vector<int> *valueRows)
{
    if (valueRows) {
        for (int row : *valueRows) {
            if (auto it = m_slots.find(row); it != m_slots.end()) {
                dropCustomCells(it->second);
                it->second.texts.clear();
                it->second.linesValid.clear();
            }
            if (auto it = m_parked.find(row); it != m_parked.end()) {
                dropSlot(it->second);
                m_parked.erase(it);
            }
        }
    } else if (ovHas(changes, OvChange::columns) || ovHas(changes, OvChange::look)
        || ovHas(changes, OvChange::values)) {
        // Other columns or another look: no widget fits any more. Other values: rebind.
        const bool reuse = !ovHas(changes, OvChange::columns) && !ovHas(changes, OvChange::look);
        for (auto &[row, slot] : m_slots) {
            dropCustomCells(slot, reuse);
            slot.texts.clear();
            slot.linesValid.clear();
        }
        for (auto &[row, slot] : m_parked)
            dropSlot(slot, reuse);
        m_parked.clear();
        if (!reuse)
            dropSpareCells();
    }
    if (ovHas(changes, OvChange::columnWidths)) {
        // Texts are cut to the widths (whatever else changed in the same turn); the custom
        // cells keep their widgets and take the new geometry in the layout pass.
        for (auto &[row, slot] : m_slots) {
            slot.texts.clear();
            slot.linesValid.clear();
        }
    }
}

void OvItemsGridView::repaintChanged(
    OvChanges changes, const std::optional<OvRowSplice> &splice, const std::vector<int> *valueRows)
{
    // A change of the selection alone (a tick, a tap, a blink) repaints only the rows that show
    // it differently: selected or marked now or at their last paint. Anything else repaints all.
    const OvChanges selectionOnly = unsigned(OvChange::selection) | unsigned(OvChange::edit);
    if (splice && !(changes & ~(selectionOnly | unsigned(OvChange::items)))) {
        // From the row above the splice (its chevron turned) down.
        const int from = std::max(0, splice->at - 1);
        const int top = isRowLaidOut(from) ? rowRect(from).top() : 0;
        viewport()->update(QRect(0, std::max(0, top), viewport()->width(), viewport()->height()));
        return;
    }
    if (changes & ~(selectionOnly | (valueRows ? unsigned(OvChange::values) : 0u))) {
        viewport()->update();
        return;
    }
    if (valueRows) {
        for (int row : *valueRows) {
            if (isRowLaidOut(row))
                viewport()->update(rowRect(row));
        }
    }
    for (auto &[row, slot] : m_slots) {
        const bool selected = m_state->selection.isRowSelected(row);
        const bool marked = m_state->selection.isRowMarked(row);
        if (selected || marked || slot.paintedSelected || slot.paintedMarked)
            viewport()->update(rowRect(row));
    }
}

void OvItemsGridView::appendHeldKeys(std::vector<OvRowKey> &keys) const
{
    if (m_currentKey)
        keys.push_back(*m_currentKey);
}

void OvItemsGridView::noteCurrentRow()
{
    if (m_state && m_state->pipeline.validRow(m_currentRow))
        m_currentKey = m_state->pipeline.keyAt(m_currentRow);
    else
        m_currentKey.reset();
}

void OvItemsGridView::dropCustomCells(RowSlot &slot, bool reuse)
{
    for (std::size_t l = 0; l < slot.custom.size(); ++l)
        releaseCustomCell(m_state->columns.displayColumn(int(l)), slot.custom[l], reuse);
    slot.custom.clear();
}

void OvItemsGridView::releaseCustomCell(int col, QPointer<QWidget> &widget, bool reuse)
{
    if (!widget)
        return;
    if (reuse && m_state->canRebindCustomCell(col)) {
        const std::size_t logical = std::size_t(m_state->columns.logicalColumn(col));
        if (m_spare.size() <= logical)
            m_spare.resize(logical + 1);
        std::vector<QPointer<QWidget>> &spare = m_spare[logical];
        if (spare.size() < kSpareCells) {
            // Left visible: a row of this pass takes it back without a hide and show (each
            // of which repaints its box); hideSpareCells() hides the rest.
            spare.push_back(widget);
            widget = nullptr;
            return;
        }
    }
    // The widget may be the one whose event led here: hidden now, deleted later.
    widget->hide();
    widget->deleteLater();
    widget = nullptr;
}

QWidget *OvItemsGridView::takeSpareCell(int row, int col, const OvItemsViewDisplayInfo &info)
{
    const std::size_t logical = std::size_t(m_state->columns.logicalColumn(col));
    if (logical >= m_spare.size() || !m_state->canRebindCustomCell(col))
        return nullptr;
    std::vector<QPointer<QWidget>> &spare = m_spare[logical];
    while (!spare.empty()) {
        QPointer<QWidget> w = spare.back();
        spare.pop_back();
        if (!w)
            continue;
        if (m_state->rebindCustomCell(w, row, col, info))
            return w;
        w->hide(); // spares stay shown until the end of the pass
        w->deleteLater();
    }
    return nullptr;
}

void OvItemsGridView::hideSpareCells()
{
    for (std::vector<QPointer<QWidget>> &spare : m_spare) {
        for (QPointer<QWidget> &w : spare) {
            if (w && !w->isHidden())
                w->hide();
        }
    }
}

void OvItemsGridView::dropSpareCells()
{
    for (std::vector<QPointer<QWidget>> &spare : m_spare) {
        for (QPointer<QWidget> &w : spare) {
            if (w)
                w->deleteLater();
        }
    }
    m_spare.clear();
}

void OvItemsGridView::dropSlot(RowSlot &slot, bool reuse)
{
    dropCustomCells(slot, reuse);
    delete slot.animation;
    slot.animation = nullptr;
}

void OvItemsGridView::dropAllSlots()
{
    for (auto *slotMap : {&m_slots, &m_parked}) {
        for (auto &[row, slot] : *slotMap)
            dropSlot(slot);
        slotMap->clear();
    }
}

void OvItemsGridView::shiftSlots(const OvRowSplice &splice)
{
    for (auto &[row, slot] : m_parked)
        dropSlot(slot);
    m_parked.clear();
    std::map<int, RowSlot> shifted;
    for (auto &[row, slot] : m_slots) {
        if (row < splice.at)
            shifted.emplace(row, std::move(slot));
        else if (row >= splice.at + splice.removed)
            shifted.emplace(row - splice.removed + splice.inserted, std::move(slot));
        else
            dropSlot(slot);
    }
    m_slots = std::move(shifted);
}

void OvItemsGridView::parkSlot(int row, RowSlot &&slot)
{
    // A row that leaves the range keeps its custom cells, hidden, for a while: scrolling back
    // shows them again instead of building new ones. The rows farthest from the range go first.
    // Cells that can show another row go to their column's spares at once: the rows coming
    // into the range take them.
    bool keeps = false;
    for (std::size_t l = 0; l < slot.custom.size(); ++l) {
        const int col = m_state->columns.displayColumn(int(l));
        if (slot.custom[l] && m_state->canRebindCustomCell(col))
            releaseCustomCell(col, slot.custom[l], true);
        keeps = keeps || slot.custom[l];
    }
    if (!keeps) {
        dropSlot(slot);
        return;
    }
    for (QPointer<QWidget> &w : slot.custom) {
        if (w)
            w->hide();
    }
    delete slot.animation;
    slot.animation = nullptr;
    slot.backgroundSet = false;
    slot.topLine = slot.bottomLine = 0;
    slot.dropInside = false;
    m_parked.insert_or_assign(row, std::move(slot));
    while (m_parked.size() > kParkedRows) {
        const int first = m_slots.empty() ? row : m_slots.begin()->first;
        auto front = m_parked.begin();
        auto back = std::prev(m_parked.end());
        auto victim = std::abs(front->first - first) > std::abs(back->first - first) ? front : back;
        dropSlot(victim->second);
        m_parked.erase(victim);
    }
}

int OvItemsGridView::rowY(int row) const
{
    return ovGridPixel(m_state->pipeline.geometry.top(row)) - ovGridPixel(m_v);
}

int OvItemsGridView::rowPixelHeight(int row) const
{
    const OvRowGeometry &g = m_state->pipeline.geometry;
    return ovGridPixel(g.bottom(row)) - ovGridPixel(g.top(row));
}

int OvItemsGridView::colX(int col) const
{
    const double shift = m_bands.isPinned(col) ? m_bands.shift(col) : m_h;
    return ovGridPixel(m_state->columns.geometry().left(col)) - ovGridPixel(shift);
}

QRect OvItemsGridView::scrollBand() const
{
    const QRect all(QPoint(0, 0), viewport()->size());
    return m_bands.any() ? m_bands.scrollBand(all.height()).intersected(all) : all;
}

void OvItemsGridView::setShownColumns(const OvGridPass &pass)
{
    m_bands = pass.bands;
    m_firstCol = pass.firstCol;
    m_lastCol = pass.lastCol;
    m_shownCols.clear();
    const int n = m_state->columns.columnCount();
    auto add = [this](int c) {
        if (!m_state->columns.isHidden(c))
            m_shownCols.push_back(c);
    };
    for (int c = 0; c < m_bands.leftCount() && c < n; ++c)
        add(c);
    for (int c = std::max(m_firstCol, m_bands.leftCount()); c <= m_lastCol && c < n; ++c)
        add(c);
    for (int c = std::max(n - m_bands.rightCount(), m_lastCol + 1); c < n; ++c)
        add(c);
}

void OvItemsGridView::clipToScrollBand(QWidget *widget, int col)
{
    if (!widget)
        return;
    const QRect box = widget->geometry();
    const QRect band = scrollBand();
    if (!m_bands.any() || m_bands.isPinned(col) || band.contains(box)) {
        if (!widget->mask().isEmpty())
            widget->clearMask();
        return;
    }
    const QRect seen = box.intersected(band);
    if (seen.isEmpty()) {
        widget->setMask(QRegion(-1, -1, 1, 1)); // under a pinned group: nothing shows
        return;
    }
    widget->setMask(QRegion(seen.translated(-box.topLeft())));
}

void OvItemsGridView::ensureColumnVisible(int col)
{
    if (!m_state || col < 0 || col >= m_state->columns.columnCount() || m_bands.isPinned(col))
        return;
    const OvColumnGeometry &g = m_state->columns.geometry();
    const QRect band = scrollBand();
    // Content x the band shows: [h + band.left, h + band.right].
    const double left = g.left(col) - band.left();
    const double right = g.right(col) - band.left() - band.width();
    double h = m_h;
    if (left < h)
        h = left;
    else if (right > h)
        h = std::min(right, left);
    if (h != m_h)
        moveTo(m_v, h, false);
}

std::optional<OvGridCheckBox> OvItemsGridView::checkBoxAt(int row, int col)
{
    OvItemsViewCore *s = m_state;
    if (!s || row < 0 || row >= s->pipeline.displayedCount() || !s->columns.validColumn(col)
        || !s->pipeline.isRowLoaded(row))
        return std::nullopt;
    const OvItemsViewColumnDefBase &column = s->columns.columnAt(col);
    if (s->recordsCustomCell(col)) {
        OvCellRecording cell;
        if (recordCell(row, col, s->selection.isRowSelected(row), cell)
            && cell.kind == OvCellRecording::Kind::check)
            return OvGridCheckBox{cell.check, bool(cell.onChanged)};
        return std::nullopt;
    }
    if (s->hasCustomCell(col) || s->hasPaintedCell(col))
        return std::nullopt; // the application's own widget or painting
    if (column.columnType == CdItemsViewColumnTypes::select
        || column.columnType == CdItemsViewColumnTypes::bool_) {
        const OvCellData data = s->cellData(row, col);
        return OvGridCheckBox{data.check, data.checkable};
    }
    OvCellStyle style;
    if (s->hasCellStyles() && s->cellStyle(row, col, &style) && style.checkState) {
        const std::optional<bool> state = *style.checkState == Qt::PartiallyChecked
            ? std::nullopt
            : std::optional<bool>(*style.checkState == Qt::Checked);
        return OvGridCheckBox{state, true};
    }
    return std::nullopt;
}

bool OvItemsGridView::tickCheckBox(int row, int col)
{
    const std::optional<OvGridCheckBox> box = checkBoxAt(row, col);
    if (!box || !box->checkable)
        return false;
    onTap(Hit{row, col, OvCellPart::checkBox}, {});
    return true;
}

QColor OvItemsGridView::viewBackground() const
{
    const QRgb bg = ovThemeColor(m_state ? m_state->theme.backgroundColor : std::nullopt);
    return bg ? QColor::fromRgba(bg) : palette().color(QPalette::Base);
}

int OvItemsGridView::cellPadding() const
{
    const double pad = m_state ? m_state->settingsRef().cellPadding : 0;
    return pad > 0 ? int(std::lround(std::min(pad, 1000.0))) : 0;
}

QRect OvItemsGridView::textBox(int col, const QRect &cell, int level) const
{
    const bool tree = m_state->columns.columnAt(col).isTreeColumn();
    return ovPaddedBox(tree ? ovTreeContentRect(cell, level) : cell, cellPadding(), tree);
}

int OvItemsGridView::colPixelWidth(int col) const
{
    const OvColumnGeometry &g = m_state->columns.geometry();
    return ovGridPixel(g.right(col)) - ovGridPixel(g.left(col));
}

bool OvItemsGridView::isDragHandleColumn(int col) const
{
    const OvItemsViewDragDropSettingsRef dd = m_state->settingsRef().dragDropSettings;
    return m_state->columns.columnAt(col).columnType == CdItemsViewColumnTypes::reorder && dd.rowsDraggable()
        && dd.dragDropMode == OvItemsViewDragDropModes::reorderColumnOnly;
}

void OvItemsGridView::layoutChildSequence()
{
    if (m_inLayout || !m_state)
        return;
    if (m_view->hasPostedLayout()) {
        m_view->executePostedLayout(); // the relayout lays the grid out with what changed
        return;
    }
    m_inLayout = true;
    const QSize vp = viewport()->size();
    OvGridPass pass = OvGridLayout::layoutPass(*m_state, m_h, m_v, vp.width(), vp.height(), m_shown);
    if (pass.empty) {
        if (editField())
            commitEdit();
        dropAllSlots();
        setShownColumns(pass);
        updateScrollBars(0, 0);
        m_inLayout = false;
        hideSpareCells();
        emit laidOut();
        return;
    }
    updateScrollBars(pass.contentWidth, pass.contentHeight);
    const bool vOut = !m_holdOffset && (m_v < 0 || m_v > m_maxV);
    if (vOut || m_h > m_maxH) {
        // The content shrank (or grew back) under the offset: follow it into the new range.
        if (vOut)
            m_v = std::clamp(m_v, 0.0, m_maxV);
        m_h = std::min(m_h, m_maxH);
        pass = OvGridLayout::layoutPass(*m_state, m_h, m_v, vp.width(), vp.height(), m_shown);
        updateScrollBars(pass.contentWidth, pass.contentHeight);
        viewport()->update();
    }
    m_shown = pass.shownRange();
    setShownColumns(pass);
    // A source whose rows are not all at hand fetches the band now; the rows paint as
    // placeholders until they arrive.
    m_state->pipeline.fetchRows(pass.bandFirstRow, pass.bandLastRow);

    // Slots: the rows of the band, plus a requested edit row and a dragged row however far away
    // (they need no neighbours: rows are painted, nothing is built for the rows between).
    std::vector<int> wanted;
    for (int r = pass.bandFirstRow; r <= pass.bandLastRow; ++r)
        wanted.push_back(r);
    auto addSingle = [&](std::optional<int> r) {
        if (r && *r >= pass.firstRow && *r <= pass.lastRow
            && (*r < pass.bandFirstRow || *r > pass.bandLastRow))
            wanted.push_back(*r);
    };
    addSingle(m_state->requestEditRow);
    if (m_state->dragSourceVicinity)
        addSingle(m_state->dragSourceVicinity->row);
    if (const auto edit = m_state->editCell(); edit && editField())
        addSingle(edit->row);
    std::sort(wanted.begin(), wanted.end());

    for (auto it = m_slots.begin(); it != m_slots.end();) {
        if (!std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            parkSlot(it->first, std::move(it->second));
            it = m_slots.erase(it);
        } else {
            ++it;
        }
    }
    for (int r : wanted) {
        auto [it, added] = m_slots.try_emplace(r);
        if (added) {
            if (auto parked = m_parked.find(r); parked != m_parked.end()) {
                it->second = std::move(parked->second);
                m_parked.erase(parked);
                for (QPointer<QWidget> &w : it->second.custom) {
                    if (w)
                        w->show();
                }
            }
            updateBackground(it->second, r, false);
        }
        placeCustomCells(r, it->second);
    }
    if (std::exchange(m_columnTurnedLive, false)) {
        // A column's builder made a widget of its own: the rows placed before it get theirs.
        for (auto &[r, slot] : m_slots)
            placeCustomCells(r, slot);
    }
    takeEditRequest();
    placeEditField();
    m_inLayout = false;
    hideSpareCells();
    emit laidOut();
}

void OvItemsGridView::placeCustomCells(int row, RowSlot &slot)
{
    const int n = m_state->columns.columnCount();
    bool anyCustom = false;
    for (const int c : m_shownCols) {
        if ((anyCustom = m_state->hasCustomCell(c) || m_state->recordsCustomCell(c)))
            break;
    }
    if (!anyCustom && slot.custom.empty())
        return;
    if (int(slot.custom.size()) != n)
        slot.custom.resize(std::size_t(n));
    const bool selected = m_state->selection.isRowSelected(row);
    slot.selectedAtBuild = selected;
    const int y = rowY(row);
    const int h = rowPixelHeight(row);
    for (int c = 0; c < n; ++c) {
        QPointer<QWidget> &w = slot.custom[std::size_t(m_state->columns.logicalColumn(c))];
        const bool shown = isColumnShown(c);
        // Library cells are asked for here, before any paint: a builder that makes a widget of
        // its own turns its column to live widgets in this very pass.
        if (shown && m_state->recordsCustomCell(c) && recordForPaint(row, c, slot))
            continue;
        const bool inRange = shown && m_state->hasCustomCell(c);
        if (!inRange) {
            releaseCustomCell(c, w, true);
            continue;
        }
        const OvItemsViewColumnDefBase &column = m_state->columns.columnAt(c);
        QRect box(colX(c), y, std::max(0, colPixelWidth(c) - 2), std::max(0, h - 1));
        if (column.isTreeColumn())
            box = ovTreeContentRect(box, m_state->cellData(row, c).level);
        if (!w) {
            const OvItemsViewDisplayInfo info = displayInfo(row, c, selected);
            w = takeSpareCell(row, c, info);
            if (!w)
                w = m_state->buildCustomCell(m_view->buildContext(viewport()), row, c, info);
            if (!w)
                continue;
            // In a tree column the indent keeps a library text off the left edge.
            if (auto *text = column.isTreeColumn() ? dynamic_cast<OvCellText *>(w.data()) : nullptr)
                text->setPadding(0, text->rightPadding());
            w->setGeometry(box);
            clipToScrollBand(w, c);
            w->show();
        } else if (w->geometry() != box) {
            w->setGeometry(box);
            clipToScrollBand(w, c);
        }
    }
    if (QLineEdit *edit = editField())
        edit->raise();
}

bool OvItemsGridView::recordForPaint(int row, int col, RowSlot &slot)
{
    const bool selected = m_state->selection.isRowSelected(row);
    const std::size_t logical = textEntry(slot, col);
    if (slot.linesValid[logical] == recordedMark(selected))
        return true;
    OvCellRecording cell;
    if (!recordCell(row, col, selected, cell))
        return false;
    if (cell.kind == OvCellRecording::Kind::text) {
        // Cut as the paint cuts, each line shaped once: the shape that measured a line draws it.
        const bool tree = m_state->columns.columnAt(col).isTreeColumn();
        const QRect box = textBox(col, cellRect(row, col), tree ? m_state->cellData(row, col).level : 0);
        OvCellTextBlock &block = slot.texts[logical];
        block = ovCellTextBlock(cell.text, ovCellFont(), ovCellFontMetrics(), box.width());
        block.alignment = cell.alignment;
        slot.linesValid[logical] = recordedMark(selected);
    }
    return true;
}

QColor OvItemsGridView::backgroundFor(int row, const RowSlot &slot) const
{
    const OvItemsViewTheme &t = m_state->theme;
    QRgb c;
    if (m_state->selection.isRowMarked(row))
        c = ovThemeColor(t.markedBackgroundColor);
    else if (m_state->selection.isRowSelected(row) || slot.dropInside)
        c = ovThemeColor(t.selectedBackgroundColor);
    else
        c = ovThemeColor(t.backgroundColor);
    return QColor::fromRgba(c);
}

void OvItemsGridView::updateBackground(RowSlot &slot, int row, bool animate)
{
    const QColor target = backgroundFor(row, slot);
    if (slot.backgroundSet && target == slot.target)
        return;
    slot.target = target;
    if (!animate || !slot.backgroundSet) {
        if (slot.animation)
            slot.animation->stop();
        slot.current = target;
        slot.backgroundSet = true;
        return;
    }
    // The background moves to its new colour over 500 ms.
    if (!slot.animation) {
        slot.animation = new QVariantAnimation(this);
        slot.animation->setDuration(500);
        connect(slot.animation, &QVariantAnimation::valueChanged, this,
            [this, anim = slot.animation](const QVariant &v) {
                for (auto &[r, s] : m_slots) {
                    if (s.animation == anim) {
                        s.current = v.value<QColor>();
                        viewport()->update(rowRect(r));
                        return;
                    }
                }
            });
    }
    slot.animation->stop();
    slot.animation->setStartValue(slot.current);
    slot.animation->setEndValue(target);
    slot.animation->start();
}

std::vector<int> OvItemsGridView::cachedRows() const
{
    syncLayout();
    std::vector<int> rows;
    rows.reserve(m_slots.size() + m_parked.size());
    for (const auto *slotMap : {&m_slots, &m_parked}) {
        for (const auto &[row, slot] : *slotMap)
            rows.push_back(row);
    }
    return rows;
}

std::vector<int> OvItemsGridView::laidOutRows() const
{
    syncLayout();
    std::vector<int> rows;
    rows.reserve(m_slots.size());
    for (const auto &[row, slot] : m_slots)
        rows.push_back(row);
    return rows;
}

void OvItemsGridView::syncLayout() const
{
    m_view->executePostedLayout();
}

QRect OvItemsGridView::rowRect(int row) const
{
    syncLayout();
    if (!isRowLaidOut(row))
        return {};
    if (!m_bands.any()) {
        return QRect(-ovGridPixel(m_h), rowY(row), ovGridPixel(m_state->columns.geometry().totalWidth()),
            rowPixelHeight(row));
    }
    const int last = m_state->columns.columnCount() - 1;
    const int left = colX(0);
    return QRect(left, rowY(row), colX(last) + colPixelWidth(last) - left, rowPixelHeight(row));
}

QRect OvItemsGridView::cellRect(int row, int col) const
{
    syncLayout();
    if (!isRowLaidOut(row) || col < 0 || col >= m_state->columns.columnCount())
        return {};
    return QRect(
        colX(col), rowY(row), std::max(0, colPixelWidth(col) - 2), std::max(0, rowPixelHeight(row) - 1));
}

int OvItemsGridView::currentColumn() const
{
    return m_state ? m_state->columns.displayColumn(m_currentLogicalCol) : m_currentLogicalCol;
}

void OvItemsGridView::setCurrentCol(int col)
{
    m_currentLogicalCol = m_state ? m_state->columns.logicalColumn(col) : col;
}

QWidget *OvItemsGridView::customCellWidget(int row, int col) const
{
    syncLayout();
    auto it = m_slots.find(row);
    const int logical = m_state->columns.logicalColumn(col);
    if (it == m_slots.end() || logical < 0 || logical >= int(it->second.custom.size()))
        return nullptr;
    return it->second.custom[std::size_t(logical)];
}

QColor OvItemsGridView::rowTargetBackground(int row) const
{
    syncLayout();
    auto it = m_slots.find(row);
    return it == m_slots.end() ? QColor() : it->second.target;
}

QColor OvItemsGridView::rowCurrentBackground(int row) const
{
    syncLayout();
    auto it = m_slots.find(row);
    return it == m_slots.end() ? QColor() : it->second.current;
}

#include "ov_items_view/private/ov_items_grid_view.h"

#include "ov_drag_utils/ov_drag_drop_provider.h"
#include "ov_items_view/private/ov_cell_style_painter.h"
#include "ov_items_view/private/ov_cell_text.h"
#include "ov_items_view/private/ov_drag_controller.h"
#include "ov_items_view/private/ov_items_view_accessible.h"
#include "ov_items_view/private/ov_items_view_clipboard.h"
#include "ov_items_view/private/ov_items_view_theme_resolver.h"
#include "ov_items_view/private/ov_items_view_widget_p.h"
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

// Whole-pixel content coordinates: every row and column edge is rounded the same way, so
// neighbours never overlap or leave a gap, and a scroll by whole pixels can blit.
int px(double x)
{
    if (!(x > INT_MIN / 2))
        return INT_MIN / 2;
    if (!(x < INT_MAX / 2))
        return INT_MAX / 2;
    return static_cast<int>(std::lround(x));
}

} // namespace

OvItemsGridView::OvItemsGridView(OvItemsViewWidgetPrivate *view, OvItemsViewCore *state, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_view(view)
    , m_state(state)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBar(new OvGridScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new OvGridScrollBar(Qt::Horizontal, this));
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
    const int oldV = px(m_v);
    const int oldH = px(m_h);
    if (!holdVertical && !m_holdOffset)
        v = std::clamp(v, 0.0, m_maxV);
    h = std::clamp(h, 0.0, m_maxH);
    const bool vChanged = v != m_v;
    const bool hChanged = h != m_h;
    m_v = v;
    m_h = h;
    // Blit what stays in view (children move along), then lay out: rows that stay keep their
    // slots and only the strip that came into view is painted.
    const int dy = oldV - px(m_v);
    const int dx = oldH - px(m_h);
    const QSize vp = viewport()->size();
    if ((dx || dy) && std::abs(dy) < vp.height() && std::abs(dx) < vp.width())
        viewport()->scroll(dx, dy);
    else if (dx || dy)
        viewport()->update();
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
    // A column being resized or moved keeps its place under the pointer: no scrolling then.
    if (m_view->interaction.is(OvInteractionState::resizingColumn)
        || m_view->interaction.is(OvInteractionState::movingColumn)) {
        event->accept();
        return;
    }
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
            const int row = m_state->displayRowOfKey(*m_currentKey, m_currentRow);
            if (row >= 0)
                m_currentRow = row;
        }
    }
    const bool someValues = ovHas(changes, OvChange::values) && valueRows
        && !ovHas(changes, OvChange::columns) && !ovHas(changes, OvChange::look);
    if (someValues) {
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
    } else if (ovHas(changes, OvChange::columnWidths)) {
        // Texts are cut to the widths; the custom cells keep their widgets and take the new
        // geometry in the layout pass below.
        for (auto &[row, slot] : m_slots) {
            slot.texts.clear();
            slot.linesValid.clear();
        }
    }
    if (ovHas(changes, OvChange::selection) || ovHas(changes, OvChange::edit)) {
        // Custom cells show the selection (info.rowIsSelected): rebuild those whose row changed.
        for (auto *slotMap : {&m_slots, &m_parked}) {
            for (auto &[row, slot] : *slotMap) {
                if (slot.selectedAtBuild != m_state->isRowSelected(row))
                    dropCustomCells(slot);
            }
        }
    }
    for (auto &[row, slot] : m_slots)
        updateBackground(slot, row, true);
    if (m_currentRow >= m_state->displayedCount())
        m_currentRow = m_state->displayedCount() - 1;
    m_currentCol = std::clamp(m_currentCol, 0, std::max(0, m_state->columnCount() - 1));
    noteCurrentRow();
    layoutChildSequence();
    ovNotifyAccessibleChanges(this, changes);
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
    if (changes & ~(selectionOnly | (someValues ? unsigned(OvChange::values) : 0u))) {
        viewport()->update();
        return;
    }
    if (someValues) {
        for (int row : *valueRows) {
            if (isRowLaidOut(row))
                viewport()->update(rowRect(row));
        }
    }
    for (auto &[row, slot] : m_slots) {
        const bool selected = m_state->isRowSelected(row);
        const bool marked = m_state->isRowMarked(row);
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
    if (m_state && m_state->validRow(m_currentRow))
        m_currentKey = m_state->keyAt(m_currentRow);
    else
        m_currentKey.reset();
}

void OvItemsGridView::dropCustomCells(RowSlot &slot, bool reuse)
{
    for (std::size_t c = 0; c < slot.custom.size(); ++c)
        releaseCustomCell(int(c), slot.custom[c], reuse);
    slot.custom.clear();
}

void OvItemsGridView::releaseCustomCell(int col, QPointer<QWidget> &widget, bool reuse)
{
    if (!widget)
        return;
    if (reuse && m_state->canRebindCustomCell(col)) {
        if (m_spare.size() <= std::size_t(col))
            m_spare.resize(std::size_t(col) + 1);
        std::vector<QPointer<QWidget>> &spare = m_spare[std::size_t(col)];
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
    if (std::size_t(col) >= m_spare.size() || !m_state->canRebindCustomCell(col))
        return nullptr;
    std::vector<QPointer<QWidget>> &spare = m_spare[std::size_t(col)];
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
    for (std::size_t c = 0; c < slot.custom.size(); ++c) {
        if (slot.custom[c] && m_state->canRebindCustomCell(int(c)))
            releaseCustomCell(int(c), slot.custom[c], true);
        keeps = keeps || slot.custom[c];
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
    return px(m_state->rowGeometry.top(row)) - px(m_v);
}

int OvItemsGridView::rowPixelHeight(int row) const
{
    const OvRowGeometry &g = m_state->rowGeometry;
    return px(g.bottom(row)) - px(g.top(row));
}

int OvItemsGridView::colX(int col) const
{
    return px(m_state->columnGeometry.left(col)) - px(m_h);
}

int OvItemsGridView::colPixelWidth(int col) const
{
    const OvColumnGeometry &g = m_state->columnGeometry;
    return px(g.right(col)) - px(g.left(col));
}

bool OvItemsGridView::isDragHandleColumn(int col) const
{
    const OvItemsViewDragDropSettingsRef dd = m_state->settingsRef().dragDropSettings;
    return m_state->columnAt(col).columnType == CdItemsViewColumnTypes::reorder && dd.rowsDraggable()
        && dd.dragDropMode == OvItemsViewDragDropModes::reorderColumnOnly;
}

void OvItemsGridView::layoutChildSequence()
{
    if (m_inLayout || !m_state)
        return;
    m_inLayout = true;
    const QSize vp = viewport()->size();
    OvGridPass pass = OvGridLayout::layoutPass(*m_state, m_h, m_v, vp.width(), vp.height());
    if (pass.empty) {
        if (editField())
            commitEdit();
        dropAllSlots();
        m_firstCol = 0;
        m_lastCol = -1;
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
        pass = OvGridLayout::layoutPass(*m_state, m_h, m_v, vp.width(), vp.height());
        updateScrollBars(pass.contentWidth, pass.contentHeight);
        viewport()->update();
    }
    m_firstCol = pass.firstCol;
    m_lastCol = pass.lastCol;
    // A source whose rows are not all at hand fetches the band now; the rows paint as
    // placeholders until they arrive.
    m_state->fetchRows(pass.bandFirstRow, pass.bandLastRow);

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
    takeEditRequest();
    placeEditField();
    m_inLayout = false;
    hideSpareCells();
    emit laidOut();
}

void OvItemsGridView::placeCustomCells(int row, RowSlot &slot)
{
    const int n = m_state->columnCount();
    bool anyCustom = false;
    for (int c = m_firstCol; c <= m_lastCol && !anyCustom; ++c)
        anyCustom = m_state->hasCustomCell(c);
    if (!anyCustom && slot.custom.empty())
        return;
    if (int(slot.custom.size()) != n)
        slot.custom.resize(std::size_t(n));
    const bool selected = m_state->isRowSelected(row);
    slot.selectedAtBuild = selected;
    const int y = rowY(row);
    const int h = rowPixelHeight(row);
    for (int c = 0; c < n; ++c) {
        QPointer<QWidget> &w = slot.custom[std::size_t(c)];
        const bool inRange = c >= m_firstCol && c <= m_lastCol && m_state->hasCustomCell(c);
        if (!inRange) {
            releaseCustomCell(c, w, true);
            continue;
        }
        const OvItemsViewColumnDefBase &column = m_state->columnAt(c);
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
            w->setGeometry(box);
            w->show();
        } else if (w->geometry() != box) {
            w->setGeometry(box);
        }
    }
    if (QLineEdit *edit = editField())
        edit->raise();
}

QColor OvItemsGridView::backgroundFor(int row, const RowSlot &slot) const
{
    const OvItemsViewTheme &t = m_state->theme;
    QRgb c;
    if (m_state->isRowMarked(row))
        c = ovThemeColor(t.markedBackgroundColor);
    else if (m_state->isRowSelected(row) || slot.dropInside)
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
    std::vector<int> rows;
    rows.reserve(m_slots.size());
    for (const auto &[row, slot] : m_slots)
        rows.push_back(row);
    return rows;
}

QRect OvItemsGridView::rowRect(int row) const
{
    if (!isRowLaidOut(row))
        return {};
    return QRect(-px(m_h), rowY(row), px(m_state->columnGeometry.totalWidth()), rowPixelHeight(row));
}

QRect OvItemsGridView::cellRect(int row, int col) const
{
    if (!isRowLaidOut(row) || col < 0 || col >= m_state->columnCount())
        return {};
    return QRect(
        colX(col), rowY(row), std::max(0, colPixelWidth(col) - 2), std::max(0, rowPixelHeight(row) - 1));
}

QWidget *OvItemsGridView::customCellWidget(int row, int col) const
{
    auto it = m_slots.find(row);
    if (it == m_slots.end() || col < 0 || col >= int(it->second.custom.size()))
        return nullptr;
    return it->second.custom[std::size_t(col)];
}

QColor OvItemsGridView::rowTargetBackground(int row) const
{
    auto it = m_slots.find(row);
    return it == m_slots.end() ? QColor() : it->second.target;
}

QColor OvItemsGridView::rowCurrentBackground(int row) const
{
    auto it = m_slots.find(row);
    return it == m_slots.end() ? QColor() : it->second.current;
}

QStringList OvItemsGridView::cellLines(int row, int col)
{
    auto it = m_slots.find(row);
    if (it == m_slots.end() || col < 0 || col >= m_state->columnCount())
        return {};
    return cellText(it->second, row, col, nullptr).lines;
}

const OvCellTextBlock &OvItemsGridView::cellText(RowSlot &slot, int row, int col, const QPainter *painter)
{
    const std::size_t n = std::size_t(m_state->columnCount());
    if (slot.texts.size() != n) {
        slot.texts.assign(n, {});
        slot.linesValid.assign(n, 0);
    }
    OvCellTextBlock &block = slot.texts[std::size_t(col)];
    if (!slot.linesValid[std::size_t(col)]) {
        const OvCellData data = m_state->cellData(row, col);
        QRect box = cellRect(row, col);
        if (m_state->columnAt(col).isTreeColumn())
            box = ovTreeContentRect(box, data.level);
        // Painting shapes each line once and keeps it; asked without a painter, the lines alone.
        if (painter)
            block = ovCellTextBlock(data.text, painter->font(), ovCellFontMetrics(), box.width());
        else
            block = {ovCellTextLines(data.text, ovCellFontMetrics(), box.width()), {}};
        slot.linesValid[std::size_t(col)] = 1;
    } else if (painter) {
        ovPrepareCellTextBlock(block, painter->font());
    }
    return block;
}

void OvItemsGridView::setDropIndicators(int row, double topLineWidth, double bottomLineWidth, bool dropInside)
{
    auto it = m_slots.find(row);
    if (it == m_slots.end())
        return;
    RowSlot &slot = it->second;
    if (slot.topLine == topLineWidth && slot.bottomLine == bottomLineWidth && slot.dropInside == dropInside)
        return;
    slot.topLine = topLineWidth;
    slot.bottomLine = bottomLineWidth;
    slot.dropInside = dropInside;
    updateBackground(slot, row, true);
    viewport()->update(rowRect(row));
}

void OvItemsGridView::clearDropIndicators(int row)
{
    auto it = m_slots.find(row);
    if (it == m_slots.end())
        return;
    it->second.topLine = it->second.bottomLine = 0;
    it->second.dropInside = false;
    viewport()->update(rowRect(row));
}

int OvItemsGridView::dropRowAt(QPoint pos) const
{
    if (!m_state)
        return -1;
    for (const auto &[row, slot] : m_slots) {
        const QRect r = rowRect(row);
        if (pos.y() >= r.top() && pos.y() < r.top() + r.height() - 1)
            return pos.x() >= r.left() && pos.x() <= r.right() ? row : -1;
    }
    return -1;
}

OvDragController *OvItemsGridView::runningDrag() const
{
    const OvRowDrag *drag = m_view->interaction.get<OvRowDrag>();
    return drag && drag->controller == m_drag.get() ? m_drag.get() : nullptr;
}

// ---- painting -----------------------------------------------------------------------------------

OvItemsViewDisplayInfo OvItemsGridView::displayInfo(int row, int col, bool rowSelected) const
{
    OvItemsViewDisplayInfo info;
    info.cellHeight = m_state->rowGeometry.height(row) - 1;
    info.cellWidth = m_state->columnAt(col).columnWidth - 2;
    info.vicinity = OvGridVicinity{0, row};
    info.rowIsSelected = rowSelected;
    info.theme = &m_state->theme;
    info.view = m_view->q;
    return info;
}

OvCellPaintContext OvItemsGridView::cellContext(
    int col, const OvCellData &data, QRect box, bool rowSelected) const
{
    OvCellPaintContext ctx;
    ctx.rect = box;
    ctx.data = &data;
    ctx.column = &m_state->columnAt(col);
    ctx.theme = &m_state->theme;
    ctx.rowSelected = rowSelected;
    ctx.dragHandle = isDragHandleColumn(col);
    ctx.styleWidget = viewport();
    return ctx;
}

void OvItemsGridView::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    const QRect clip = event->rect();
    const QRgb bg = ovThemeColor(m_state ? m_state->theme.backgroundColor : std::nullopt);
    p.fillRect(clip, bg ? QColor::fromRgba(bg) : palette().color(QPalette::Base));
    int painted = 0;
    m_lastPaintedPlaceholders = 0;
    if (m_state) {
        for (auto &[row, slot] : m_slots) {
            const QRect r = rowRect(row);
            if (!r.intersects(clip))
                continue;
            paintRow(p, row, slot, clip);
            ++painted;
        }
    }
    m_lastPaintedRows = painted;
}

void OvItemsGridView::paintRow(QPainter &p, int row, RowSlot &slot, const QRect &clip)
{
    const OvItemsViewTheme &t = m_state->theme;
    const QRect r = rowRect(row);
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

    const bool selected = m_state->isRowSelected(row);
    slot.paintedSelected = selected;
    slot.paintedMarked = m_state->isRowMarked(row);
    const std::optional<QRgb> rowColor = m_state->rowBackgroundColor(row);
    const QRgb editColor = ovThemeColor(t.editBackgroundColor);
    if (!m_state->isRowLoaded(row)) {
        paintPlaceholderRow(p, row, clip);
        return;
    }
    const bool styles = m_state->hasCellStyles();
    for (int c = m_firstCol; c <= m_lastCol; ++c) {
        const QRect box = cellRect(row, c);
        if (box.right() + 2 < clip.left() || box.left() > clip.right())
            continue;
        QRgb cellBg = rowColor.value_or(0u);
        if (selected && m_state->editingCol == c)
            cellBg = editColor;
        const OvItemsViewColumnDefBase &column = m_state->columnAt(c);
        const bool custom = m_state->hasCustomCell(c);
        const bool painted = !custom && m_state->hasPaintedCell(c);
        const OvCellPainter &painter = ovCellPainter(column.columnType);
        // A source's own look of a text cell: one style call per painted cell, only for sources
        // that have styles.
        OvCellStyle style;
        const bool styled
            = styles && !custom && !painted && painter.usesLines() && m_state->cellStyle(row, c, &style);
        if (styled && style.background && !selected)
            cellBg = *style.background;
        if (qAlpha(cellBg))
            p.fillRect(box, QColor::fromRgba(cellBg));
        if (custom && !column.isTreeColumn())
            continue; // the live widget shows it
        // Text cells of plain columns paint from the cached lines alone: no value is fetched
        // for a row that only scrolled.
        const bool needsData = column.isTreeColumn() || !painter.usesLines() || painted;
        const OvCellData data = needsData ? m_state->cellData(row, c) : OvCellData();
        OvCellPaintContext ctx = cellContext(c, data, box, selected);
        ctx.painter = &p;
        QRect inner = box;
        if (column.isTreeColumn()) {
            inner = ovPaintTreeIndent(ctx);
            if (custom)
                continue;
        }
        ctx.rect = inner;
        if (painted) {
            p.save();
            p.setClipRect(box.intersected(clip));
            m_state->paintCustomCell(p, QRectF(inner), row, c, displayInfo(row, c, selected));
            p.restore();
            continue;
        }
        if (styled) {
            const bool ownText = style.drawsOwnText();
            if (p.font() != ovCellFont())
                p.setFont(ovCellFont());
            const OvCellTextBlock *lines = ownText ? nullptr : &cellText(slot, row, c, &p);
            const bool clipped
                = ownText || lines->lines.size() * ovCellFontMetrics().lineSpacing() > box.height();
            if (clipped) {
                p.save();
                p.setClipRect(box.intersected(clip));
            }
            ovPaintStyledText(ctx, style, ownText ? m_state->cellData(row, c).text : QString(), lines);
            if (clipped)
                p.restore();
            continue;
        }
        qsizetype lineCount = 0;
        if (painter.usesLines()) {
            // Lines are prepared for the cell font as the painter holds it.
            if (p.font() != ovCellFont())
                p.setFont(ovCellFont());
            const OvCellTextBlock &text = cellText(slot, row, c, &p);
            ctx.prepared = &text.prepared;
            lineCount = text.lines.size();
        }
        // Cut lines never overflow sideways; only a block taller than the row needs a clip.
        const bool clipNeeded
            = !painter.usesLines() || lineCount * ovCellFontMetrics().lineSpacing() > box.height();
        if (clipNeeded) {
            p.save();
            p.setClipRect(box.intersected(clip));
        }
        painter.paint(ctx);
        if (clipNeeded)
            p.restore();
    }
    if (row == m_currentRow && isFocusRingVisible()) {
        p.save();
        p.setPen(QPen(OvTheme::color(OvColorRole::primary), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(1, 1, -2, -3));
        p.restore();
    }
    if (m_hoverRow == row && m_state->settingsRef().selectionSettings.showHoverBackground) {
        QColor tint = OvTheme::color(OvColorRole::primary);
        tint.setAlpha(m_state->settingsRef().selectionSettings.hoverAlpha);
        p.fillRect(r, tint);
    }
}

void OvItemsGridView::paintPlaceholderRow(QPainter &p, int row, const QRect &clip)
{
    // A quiet bar per cell, in the grid line colour: the row is there, its values are on the way.
    ++m_lastPaintedPlaceholders;
    QColor bar = QColor::fromRgba(ovThemeColor(m_state->theme.gridLineColor));
    bar.setAlphaF(bar.alphaF() * 0.6);
    for (int c = m_firstCol; c <= m_lastCol; ++c) {
        const QRect box = cellRect(row, c);
        if (box.right() + 2 < clip.left() || box.left() > clip.right())
            continue;
        const int h = std::min(10, std::max(4, box.height() / 4));
        const int w = std::max(0, std::min(box.width() - 16, box.width() * 3 / 5));
        p.fillRect(QRect(box.left() + 8, box.center().y() - h / 2, w, h), bar);
    }
}

// ---- mouse --------------------------------------------------------------------------------------

OvItemsGridView::Hit OvItemsGridView::hitTest(QPoint pos)
{
    Hit hit;
    if (!m_state)
        return hit;
    for (const auto &[row, slot] : m_slots) {
        const QRect r = rowRect(row);
        if (pos.y() >= r.top() && pos.y() <= r.bottom()) {
            hit.row = row;
            break;
        }
    }
    if (hit.row < 0)
        return hit;
    const int col = m_state->columnGeometry.columnAt(pos.x() + px(m_h));
    if (col < 0)
        return hit;
    hit.col = col;
    hit.part = OvCellPart::content;
    const OvItemsViewColumnDefBase &column = m_state->columnAt(col);
    const OvCellPainter &painter = ovCellPainter(column.columnType);
    const bool custom = m_state->hasCustomCell(col) || m_state->hasPaintedCell(col);
    if (painter.usesLines() && !custom && m_state->hasCellStyles()) {
        // A styled text cell may carry a check box.
        OvCellStyle style;
        if (m_state->cellStyle(hit.row, col, &style) && style.checkState) {
            QRect content = cellRect(hit.row, col);
            if (column.isTreeColumn())
                content = ovTreeContentRect(content, m_state->cellData(hit.row, col).level);
            if (ovStyledCheckRect(content, style, viewport()).adjusted(-3, -3, 3, 3).contains(pos)) {
                hit.part = OvCellPart::checkBox;
                return hit;
            }
        }
    }
    // Text, custom and painted cells are all content: no value is fetched for them (this runs
    // on every pointer move).
    if (!column.isTreeColumn() && (painter.usesLines() || custom))
        return hit;
    const OvCellData data = m_state->cellData(hit.row, col);
    OvCellPaintContext ctx = cellContext(col, data, cellRect(hit.row, col), m_state->isRowSelected(hit.row));
    if (column.isTreeColumn()) {
        if (data.hasChildren && ovTreeChevronRect(ctx.rect, data.level).contains(pos))
            hit.part = OvCellPart::chevron;
        return hit;
    }
    hit.part = painter.hitTest(ctx, pos);
    if (hit.part == OvCellPart::none)
        hit.part = OvCellPart::content; // the 2-px gap at the right still belongs to the cell
    return hit;
}

void OvItemsGridView::setHoverRow(int row)
{
    if (row == m_hoverRow)
        return;
    const int old = m_hoverRow;
    m_hoverRow = row;
    if (!m_state || !m_state->settingsRef().selectionSettings.showHoverBackground)
        return;
    viewport()->update(rowRect(old));
    viewport()->update(rowRect(row));
}

bool OvItemsGridView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave)
        setHoverRow(-1);
    if (event->type() == QEvent::ToolTip && m_state) {
        // A source's tooltip for the cell under the pointer, asked only here.
        const auto *help = static_cast<QHelpEvent *>(event);
        const Hit hit = hitTest(help->pos());
        const QString tip = hit.row >= 0 ? m_state->cellToolTip(hit.row, hit.col) : QString();
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, viewport(), cellRect(hit.row, hit.col));
        }
        return true;
    }
    // Showing or hiding a cell widget asks its parent for a new layout. The grid places its
    // cells itself, and the scroll area's answer lays out and repaints its frame, both scroll
    // bars and the corner: on every scroll step that brings a cell into sight.
    if (event->type() == QEvent::LayoutRequest)
        return true;
    return QAbstractScrollArea::viewportEvent(event);
}

void OvItemsGridView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_state) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // A press while a column is resized or moved, or rows are dragged, belongs to that gesture.
    if (!m_view->beginGesture(OvInteractionState::pressingRow)) {
        event->accept();
        return;
    }
    const Hit hit = hitTest(event->position().toPoint());
    m_view->interaction.start(
        OvRowPress{hit.row, hit.col, int(hit.part), event->position().toPoint(), false});
    if (m_focusRing) {
        m_focusRing = false;
        viewport()->update(rowRect(m_currentRow));
    }
    if (hit.row >= 0) {
        m_currentRow = hit.row;
        m_currentCol = hit.col;
        noteCurrentRow();
    }
    event->accept();
}

void OvItemsGridView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const Hit hit = hitTest(pos);
    setHoverRow(hit.row);
    OvRowPress *press = m_view->interaction.get<OvRowPress>();
    if (!press && !runningDrag()) {
        const Qt::CursorShape shape = hit.part == OvCellPart::chevron ? Qt::PointingHandCursor
            : hit.part == OvCellPart::dragHandle                      ? Qt::OpenHandCursor
                                                                      : Qt::ArrowCursor;
        if (viewport()->cursor().shape() != shape)
            viewport()->setCursor(shape);
        return;
    }
    if (OvDragController *drag = runningDrag()) {
        drag->move(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    if (press && !press->travelled
        && (pos - press->pos).manhattanLength() >= QApplication::startDragDistance()) {
        press->travelled = true;
        startDrag(*press, event->globalPosition().toPoint());
    }
    event->accept();
}

void OvItemsGridView::startDrag(const OvRowPress &press, QPoint globalPos)
{
    // A press on a row's handle (the whole row, or the reorder icon) that travelled.
    const OvItemsViewDragDropSettingsRef dd = m_state->settingsRef().dragDropSettings;
    if (!dd.rowsDraggable() || press.row < 0
        || !m_view->interaction.canStart(OvInteractionState::draggingRows))
        return;
    if (dd.dragDropMode == OvItemsViewDragDropModes::reorderColumnOnly
        && OvCellPart(press.part) != OvCellPart::dragHandle)
        return;
    m_drag = std::make_unique<OvDragController>(m_view, OvDragDropProvider::dragStateOf(this));
    if (!m_drag->start(press.row, globalPos)) // the controller takes the interaction on success
        m_drag.reset();
    else
        viewport()->setCursor(Qt::ClosedHandCursor);
}

void OvItemsGridView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    if (OvDragController *drag = runningDrag()) {
        event->accept();
        viewport()->setCursor(Qt::ArrowCursor);
        // The drop may rebuild this very view: keep the controller until it returns.
        drag->drop(event->globalPosition().toPoint());
        return;
    }
    const OvRowPress *held = m_view->interaction.get<OvRowPress>();
    if (!held) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    const OvRowPress press = *held;
    m_view->interaction.end();
    event->accept();
    const Hit hit = hitTest(event->position().toPoint());
    // A tap is a release on the cell that was pressed. With draggable rows a press that
    // travelled is a drag, never a tap.
    const bool draggable = m_state->settingsRef().dragDropSettings.rowsDraggable();
    if (hit.row < 0 || hit.row != press.row || hit.col != press.col || (draggable && press.travelled))
        return;
    onTap(Hit{press.row, press.col, OvCellPart(press.part)});
    m_view->flushChanges();
    ovNotifyAccessibleCurrentCell(this);
}

void OvItemsGridView::onTap(const Hit &hit)
{
    OvItemsViewCore &s = *m_state;
    const int r = hit.row;
    const int c = hit.col;
    switch (hit.part) {
    case OvCellPart::chevron:
        s.toggleExpandedRow(r);
        return;
    case OvCellPart::checkBox: {
        // The box cycles false -> true and true or undetermined -> false.
        const OvCellData data = s.cellData(r, c);
        std::optional<bool> checked = data.check;
        OvCellStyle style;
        if (!checked && s.cellStyle(r, c, &style) && style.checkState)
            checked = *style.checkState == Qt::Checked; // a styled text cell's box
        s.setCellChecked(r, c, checked ? !*checked : false);
        return;
    }
    default:
        break;
    }
    if (s.canEditCell(r, c)) {
        s.addSelectedRow(r, false, true, false);
        openEditor(r, c);
    } else {
        if (s.isRowSelected(r))
            s.removeSelectedRow(r);
        else if (s.settingsRef().selectionSettings.selectionType == OvItemsViewSelectionTypes::fullRow)
            s.addSelectedRow(r);
    }
    s.raiseRowTapped(r, c);
}

// ---- editing ------------------------------------------------------------------------------------

void OvItemsGridView::openEditor(int row, int col)
{
    OvItemsViewCore &s = *m_state;
    if (row < 0 || row >= s.displayedCount() || col < 0 || col >= s.columnCount())
        return;
    if (!m_view->beginGesture(OvInteractionState::editing))
        return; // a column or rows are being dragged
    const QString text = s.editTextAt(row, col);
    s.beginEdit(row, col);
    if (!isRowLaidOut(row))
        layoutChildSequence();
    QLineEdit *edit = new QLineEdit(viewport());
    m_view->interaction.start(OvCellEdit{edit});
    edit->setFrame(false);
    edit->setFont(OvTypeScale::font(OvTextStyle::bodyMedium));
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::returnPressed, this, [this] {
        // Keypad Enter (the main Enter key is taken by the event filter) completes the edit.
        commitEdit();
        m_view->flushChanges();
    });
    edit->setText(text);
    edit->selectAll();
    const OvItemsViewColumnDefBase &column = s.columnAt(col);
    const Qt::Alignment h = column.alignment & Qt::AlignHorizontal_Mask;
    edit->setAlignment(Qt::AlignVCenter
        | (h & Qt::AlignLeft         ? Qt::AlignLeft
                : h & Qt::AlignRight ? Qt::AlignRight
                                     : Qt::AlignHCenter));
    const QMarginsF pad = column.padding.value_or(QMarginsF());
    edit->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; color: %2; border: none;"
                       " padding: 0px %3px 0px %4px; }")
            .arg(QColor::fromRgba(ovThemeColor(s.theme.editBackgroundColor)).name(QColor::HexArgb),
                QColor::fromRgba(ovThemeColor(s.theme.editTextColor)).name(QColor::HexArgb))
            .arg(pad.right())
            .arg(pad.left()));
    placeEditField();
    edit->show();
    edit->raise();
    edit->setFocus(Qt::OtherFocusReason);
}

void OvItemsGridView::placeEditField()
{
    QLineEdit *edit = editField();
    if (!edit || m_closingEdit)
        return;
    const std::optional<OvGridVicinity> cell = m_state->editCell();
    if (!cell || !isRowLaidOut(cell->row)) {
        // The item left the displayed rows or scrolled out of range: the text goes to it now.
        QTimer::singleShot(0, this, [this] {
            if (editField() && (!m_state->editCell() || !isRowLaidOut(m_state->editCell()->row))) {
                commitEdit();
                m_view->flushChanges();
            }
        });
        return;
    }
    const int row = cell->row;
    const int col = cell->column;
    const double rowHeight = m_state->rowGeometry.height(row);
    const int width = std::max(0, colPixelWidth(col) - 1);
    const int height
        = std::clamp(static_cast<int>(std::lround(rowHeight - 1)), 0, std::max(20, int(rowHeight)));
    const QRect box(colX(col), rowY(row), width, std::max(20, height));
    if (edit->geometry() != box)
        edit->setGeometry(box);
}

void OvItemsGridView::takeEditRequest()
{
    OvItemsViewCore &s = *m_state;
    if (!s.requestEditRow || !s.requestEditCol)
        return;
    const int row = *s.requestEditRow;
    const int col = *s.requestEditCol;
    if (!isRowLaidOut(row))
        return;
    s.clearRequestEditMode();
    if (col >= 0 && col < s.columnCount() && s.canEditCell(row, col))
        openEditor(row, col);
}

void OvItemsGridView::closeEditField()
{
    QLineEdit *edit = editField();
    if (!edit)
        return;
    m_view->interaction.end();
    edit->removeEventFilter(this);
    edit->disconnect(this);
    edit->hide();
    edit->deleteLater();
}

void OvItemsGridView::commitEdit()
{
    QLineEdit *edit = editField();
    if (!edit || m_closingEdit)
        return;
    m_closingEdit = true;
    const QString text = edit->text();
    const bool hadFocus = edit->hasFocus();
    closeEditField();
    m_state->commitEdit(text);
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    m_closingEdit = false;
}

void OvItemsGridView::cancelEdit()
{
    QLineEdit *edit = editField();
    if (!edit || m_closingEdit)
        return;
    m_closingEdit = true;
    const bool hadFocus = edit->hasFocus();
    closeEditField();
    m_state->cancelEdit();
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    m_closingEdit = false;
}

void OvItemsGridView::commitAndRequest(OvItemsViewMoveFocusDirections direction)
{
    const std::optional<OvGridVicinity> cell = m_state->editCell();
    commitEdit();
    // The view brings the requested row into sight and the next layout opens the field there.
    if (!cell || !m_state->requestEditModeFor(cell->row, cell->column, direction))
        m_state->editingCol.reset(); // nothing further to edit: no column keeps the edit colour
    m_view->flushChanges();
}

bool OvItemsGridView::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched || watched != editField())
        return QAbstractScrollArea::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        const bool shift = ke->modifiers() & Qt::ShiftModifier;
        switch (ke->key()) {
        case Qt::Key_Tab:
            commitAndRequest(
                shift ? OvItemsViewMoveFocusDirections::left : OvItemsViewMoveFocusDirections::right);
            return true;
        case Qt::Key_Backtab:
            commitAndRequest(OvItemsViewMoveFocusDirections::left);
            return true;
        case Qt::Key_Return:
            // The main Enter key only; keypad Enter just completes the edit.
            commitAndRequest(
                shift ? OvItemsViewMoveFocusDirections::up : OvItemsViewMoveFocusDirections::down);
            return true;
        case Qt::Key_Escape:
            // Leaves the value as it was: nothing is written, nothing is reported.
            cancelEdit();
            m_view->flushChanges();
            return true;
        default:
            break;
        }
    } else if (event->type() == QEvent::FocusOut && !m_closingEdit) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window or a context menu taking the focus does not end the edit.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            commitEdit();
            m_view->flushChanges();
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// ---- keyboard -----------------------------------------------------------------------------------

int OvItemsGridView::pageStep(int row, int direction) const
{
    // The row a viewport's height away, as Qt's views page.
    const OvRowGeometry &g = m_state->rowGeometry;
    const double H = std::max(1, viewport()->height());
    const double y = direction > 0 ? g.top(row) + H : g.bottom(row) - H;
    const int target = g.findFirstVisible(row, y);
    if (target == row)
        return std::clamp(row + direction, 0, m_state->displayedCount() - 1);
    return target;
}

int OvItemsGridView::parentRow(int row) const
{
    int tree = -1;
    for (int c = 0; c < m_state->columnCount() && tree < 0; ++c) {
        if (m_state->columnAt(c).isTreeColumn())
            tree = c;
    }
    if (tree < 0)
        return -1;
    const int level = m_state->cellData(row, tree).level;
    for (int r = row - 1; r >= 0; --r) {
        if (m_state->cellData(r, tree).level < level)
            return r;
    }
    return -1;
}

void OvItemsGridView::moveCurrent(int row, Qt::KeyboardModifiers mods)
{
    OvItemsViewCore &s = *m_state;
    row = std::clamp(row, 0, s.displayedCount() - 1);
    const bool moved = row != m_currentRow;
    const int old = m_currentRow;
    m_currentRow = row;
    m_focusRing = true;
    // Control moves without selecting; otherwise the row is selected as a click would (Shift
    // held extends the range from the anchor). Staying on a selected row keeps it.
    if (!(mods & Qt::ControlModifier)
        && s.settingsRef().selectionSettings.selectionMode != OvItemsViewSelectionModes::none
        && (moved || !s.isRowSelected(row))) {
        s.addSelectedRow(row);
    }
    m_view->jumpToRow(row, false, false, false);
    viewport()->update(rowRect(old));
    viewport()->update(rowRect(row));
    m_view->flushChanges();
}

void OvItemsGridView::keyPressEvent(QKeyEvent *event)
{
    // Escape ends the gesture that runs (a press that would be a tap, say) before anything else.
    if (event->key() == Qt::Key_Escape && m_view->cancelGesture()) {
        event->accept();
        return;
    }
    OvItemsViewCore *s = m_state;
    const int rows = s ? s->displayedCount() : 0;
    if (!s || rows == 0 || editField()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int cur = m_currentRow < 0 ? -1 : std::min(m_currentRow, rows - 1);
    if (event->matches(QKeySequence::Copy)) {
        ovCopyRowsToClipboard(*s, cur);
        event->accept();
        return;
    }
    const int from = std::max(cur, 0);
    const bool ctrl = mods & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Up:
        moveCurrent(cur < 0 ? 0 : cur - 1, mods);
        break;
    case Qt::Key_Down:
        moveCurrent(cur < 0 ? 0 : cur + 1, mods);
        break;
    case Qt::Key_PageUp:
        moveCurrent(pageStep(from, -1), mods);
        break;
    case Qt::Key_PageDown:
        moveCurrent(pageStep(from, 1), mods);
        break;
    case Qt::Key_Home:
        moveCurrent(0, mods & ~Qt::KeyboardModifiers(Qt::ControlModifier));
        break;
    case Qt::Key_End:
        moveCurrent(rows - 1, mods & ~Qt::KeyboardModifiers(Qt::ControlModifier));
        break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool right = event->key() == Qt::Key_Right;
        if (s->hasTreeColumn) {
            // Trees: open or close the node, or step to its first child or its parent.
            int tree = 0;
            while (tree < s->columnCount() && !s->columnAt(tree).isTreeColumn())
                ++tree;
            const OvCellData d = s->cellData(from, tree);
            if (d.hasChildren && d.expanded != right) {
                m_currentRow = from;
                m_focusRing = true;
                s->toggleExpandedRow(from);
                m_view->flushChanges();
            } else if (right && d.hasChildren) {
                moveCurrent(from + 1, mods);
            } else if (!right && parentRow(from) >= 0) {
                moveCurrent(parentRow(from), mods);
            }
        } else {
            m_currentCol = std::clamp(m_currentCol + (right ? 1 : -1), 0, s->columnCount() - 1);
            m_currentRow = from;
            m_focusRing = true;
            viewport()->update();
        }
        break;
    }
    case Qt::Key_Space:
        // As a Control-click: toggles the current row alone.
        m_currentRow = from;
        m_focusRing = true;
        if (s->isRowSelected(from))
            s->removeSelectedRow(from);
        else
            s->addSelectedRow(from, false, false, true);
        m_view->flushChanges();
        break;
    case Qt::Key_A:
        if (!ctrl) {
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        if (s->settingsRef().selectionSettings.selectionMode == OvItemsViewSelectionModes::multiple) {
            s->selectAll(true);
            m_view->flushChanges();
        }
        break;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // The current cell, or the first cell of the row that can be edited.
        m_currentRow = from;
        int col = -1;
        if (s->canEditCell(from, m_currentCol))
            col = m_currentCol;
        for (int c = 0; c < s->columnCount() && col < 0; ++c) {
            if (s->canEditCell(from, c))
                col = c;
        }
        if (col < 0) {
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        m_currentCol = col;
        s->addSelectedRow(from, false, true, false);
        m_view->jumpToRow(from, false, false, false);
        openEditor(from, col);
        m_view->flushChanges();
        break;
    }
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    noteCurrentRow();
    ovNotifyAccessibleCurrentCell(this);
    event->accept();
}

void OvItemsGridView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    if (m_focusRing)
        viewport()->update(rowRect(m_currentRow));
}

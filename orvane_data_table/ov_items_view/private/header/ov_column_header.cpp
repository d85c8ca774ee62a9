#include "ov_items_view/private/header/ov_column_header.h"

#include "ov_drag_utils/ov_held_keys.h"
#include "ov_items_view/private/cells/ov_cell_text.h"
#include "ov_items_view/private/columns/ov_column_fit.h"
#include "ov_items_view/private/frame/ov_items_view_widget_p.h"
#include "ov_items_view/private/grid/ov_grid_layout.h"
#include "ov_items_view/private/grid/ov_items_grid_view.h"
#include "ov_items_view/private/header/ov_column_header_accessible.h"
#include "ov_items_view/private/header/ov_header_menu.h"
#include "ov_items_view/private/theme/ov_items_view_theme_resolver.h"
#include "ov_items_view/private/undo/ov_undo_commands.h"
#include "ov_theme/ov_type_scale.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

QColor themeColor(const std::optional<QRgb> &c)
{
    return QColor::fromRgba(ovThemeColor(c));
}

} // namespace

// A child of a header cell that acts for its column: the caption, the sort button, the resize
// handle.
class OvHeaderPart : public QWidget
{
public:
    OvHeaderPart(OvColumnHeader *header, OvHeaderCell *cell, QWidget *parent, Qt::CursorShape cursor)
        : QWidget(parent)
        , m_header(header)
        , m_cell(cell)
    {
        setCursor(cursor);
    }

protected:
    bool event(QEvent *e) override
    {
        const OvInputScope input(m_header->view(), e);
        return QWidget::event(e);
    }

    OvColumnHeader *m_header;
    OvHeaderCell *m_cell;
};

// ---- caption area -------------------------------------------------------------------------

// The part of a header cell that holds the content and the sort button. Pressing it starts a
// column move at once; for sortable columns the pointer over it shows the sort button.
class OvHeaderCaption : public OvHeaderPart
{
public:
    OvHeaderCaption(OvColumnHeader *header, OvHeaderCell *cell)
        : OvHeaderPart(header, cell, cell, Qt::SizeAllCursor)
    {
        // Enter and leave events come without Qt::WA_Hover; that attribute would repaint the
        // whole cell whenever the pointer crosses it, where only the sort button changes.
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, height() - 1, width(), 1), themeColor(m_header->state().theme.gridLineColor));
    }
    void enterEvent(QEnterEvent *) override { setHovered(true); }
    void leaveEvent(QEvent *) override { setHovered(false); }
    // A press only arms the move: the column moves once the pointer has travelled past the
    // platform's drag distance, so a plain click never reorders.
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(e);
        m_pressed = true;
        m_pressPos = mapTo(m_header, e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        const QPoint pos = mapTo(m_header, e->position().toPoint());
        if (m_pressed && !m_header->isReordering()
            && (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
            m_header->startReorder(m_cell->column(), m_pressPos);
        if (m_header->isReordering())
            m_header->moveReorder(pos);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        const bool wasPressed = std::exchange(m_pressed, false);
        if (m_header->isReordering()) {
            m_header->endReorder();
            return;
        }
        // A press and release without a move is a click: with the setting on, it sorts.
        OvItemsViewCore &s = m_header->state();
        const int col = m_cell->column();
        if (wasPressed && rect().contains(e->position().toPoint()) && col < s.columns.columnCount()
            && s.columns.columnAt(col).allowSorting && s.settingsRef().headerSettings.sortOnCaptionClick)
            m_header->sortClicked(col, e->modifiers());
    }

private:
    bool m_pressed = false;
    QPoint m_pressPos;

    void setHovered(bool hovered)
    {
        OvColumnState &columns = m_header->state().columns;
        const int col = m_cell->column();
        if (col >= columns.columnCount())
            return;
        if (!columns.columnAt(col).allowSorting || columns.isSortIconHovered(col) == hovered)
            return;
        // Only the sort button changes with the hover; nothing else needs a rebuild.
        columns.setSortIconHovered(col, hovered);
        if (QWidget *button = m_cell->sortButton())
            button->update();
    }
};

// ---- sort button --------------------------------------------------------------------------

class OvSortButton : public OvHeaderPart
{
public:
    OvSortButton(OvColumnHeader *header, OvHeaderCell *cell, QWidget *parent)
        : OvHeaderPart(header, cell, parent, Qt::PointingHandCursor)
    {
        setFixedSize(OvColumnHeader::kSortButtonSize, OvColumnHeader::kSortButtonSize);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        OvItemsViewCore &s = m_header->state();
        const int col = m_cell->column();
        if (col >= s.columns.columnCount())
            return;
        if (!s.columns.isSortIconHovered(col)) {
            // Empty and transparent: the sort state shows only under the pointer, unless the
            // settings show it on every sorted column.
            if (s.settingsRef().headerSettings.showSortState)
                paintSortState(s, col);
            return;
        }
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), themeColor(s.theme.headerBackgroundColor));
        const QColor fg = themeColor(s.theme.headerTextColor);
        OvIcons::paint(&p, QRectF(0, 2, width(), height() - 2), QStringLiteral("sort"), fg);
        QString symbol = QStringLiteral("close");
        const OvItemsViewSortDirections direction = s.columns.sortDirection(col);
        if (direction == OvItemsViewSortDirections::asc)
            symbol = QStringLiteral("arrow_downward");
        else if (direction == OvItemsViewSortDirections::desc)
            symbol = QStringLiteral("arrow_upward");
        const QRectF corner(width() - 10, height() - 10, 10, 10);
        p.fillRect(corner, themeColor(s.theme.headerBackgroundColor));
        OvIcons::paint(&p, corner, symbol, fg);
    }
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            m_header->sortClicked(m_cell->column(), e->modifiers());
    }

private:
    // A sorted column away from the pointer: its direction arrow and, while several columns
    // sort, the key's rank beside it. A column that does not sort shows nothing.
    void paintSortState(const OvItemsViewCore &s, int col)
    {
        if (!s.isColumnSortActive(col))
            return;
        const OvItemsViewSortDirections direction = s.columns.sortDirection(col);
        if (direction == OvItemsViewSortDirections::none)
            return;
        int rank = 0;
        int active = 0;
        const OvItemsViewSortDefBase *own = s.columns.columnAt(col).sortDef.get();
        for (const auto &def : s.pipeline.sortDefs) {
            if (!def || def->direction == OvItemsViewSortDirections::none)
                continue;
            ++active;
            if (def.get() == own)
                rank = active;
        }
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor fg = themeColor(s.theme.headerTextColor);
        // The same symbols as under the pointer: a downward arrow for ascending.
        const QString symbol = direction == OvItemsViewSortDirections::asc ? QStringLiteral("arrow_downward")
                                                                           : QStringLiteral("arrow_upward");
        const qreal size = 16;
        const qreal top = (height() - size) / 2;
        if (active < 2) {
            OvIcons::paint(&p, QRectF((width() - size) / 2, top, size, size), symbol, fg);
            return;
        }
        OvIcons::paint(&p, QRectF(0, top, size, size), symbol, fg);
        QFont font = OvTypeScale::font(OvTextStyle::bodyMedium);
        font.setBold(true);
        p.setFont(font);
        p.setPen(fg);
        p.drawText(QRectF(size - 1, 0, width() - size + 1, height()), Qt::AlignCenter, QString::number(rank));
    }
};

// ---- resize handle ------------------------------------------------------------------------

class OvResizeHandle : public OvHeaderPart
{
public:
    OvResizeHandle(OvColumnHeader *header, OvHeaderCell *cell)
        : OvHeaderPart(header, cell, cell, Qt::SplitHCursor)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QColor line = themeColor(m_header->state().theme.gridLineColor);
        p.fillRect(QRect(width() - 1, 0, 1, height()), line);
        p.fillRect(QRect(0, height() - 1, width(), 1), line);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(e);
        m_header->startResize(m_cell->column(), e->globalPosition().toPoint(), e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent *e) override { m_header->moveResize(e->globalPosition().toPoint()); }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            m_header->endResize();
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton)
            return QWidget::mouseDoubleClickEvent(e);
        m_header->fitClicked(m_cell->column());
    }
};

// ---- header cell --------------------------------------------------------------------------

OvHeaderCell::OvHeaderCell(OvColumnHeader *header, int col)
    : QWidget(header)
    , m_header(header)
    , m_col(col)
{
    m_caption = new OvHeaderCaption(header, this);
    m_handle = new OvResizeHandle(header, this);
}

void OvHeaderCell::build()
{
    OvItemsViewCore &s = m_header->state();
    OvItemsViewColumnDefBase &column = s.columns.columnAt(m_col);
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
    }
    m_content = s.buildColumnHeader(m_header->view()->buildContext(m_caption), m_col);
    const OvItemsViewSettingsRef settings = s.settingsRef();
    if (auto *text = dynamic_cast<OvCellText *>(m_content); text && settings.headerSettings.alignCaptions) {
        // The caption's text lines up with the cells' text: the cell padding from the column's
        // edge, at the right less the resize handle the caption stops before.
        const Qt::Alignment h = column.alignment & Qt::AlignHorizontal_Mask;
        text->setAlignment((h ? h : Qt::AlignHCenter) | Qt::AlignVCenter);
        const int pad = std::max(0, int(std::lround(settings.cellPadding)));
        text->setPadding(pad, std::max(0, pad - OvColumnHeader::kHandleWidth));
    }
    if (column.allowSorting) {
        if (!m_sortButton)
            m_sortButton = new OvSortButton(m_header, this, m_caption);
        m_sortButton->show();
        m_sortButton->raise();
        m_sortButton->update();
    } else if (m_sortButton) {
        m_sortButton->hide();
    }
    layoutParts();
    if (m_content)
        m_content->show();
    if (m_sortButton && column.allowSorting)
        m_sortButton->raise();
    update();
}

void OvHeaderCell::layoutParts()
{
    const int w = width();
    const int h = OvColumnHeader::kCellHeight;
    const int captionWidth = std::max(0, w - OvColumnHeader::kHandleWidth);
    m_caption->setGeometry(0, 0, captionWidth, h);
    m_handle->setGeometry(captionWidth, 0, OvColumnHeader::kHandleWidth, h);
    // The content leaves the caption's bottom line free. Where sorted columns show their state
    // away from the pointer, it also leaves the sort button's place free, so that the button
    // never hides the caption's first letters.
    if (m_content) {
        int contentWidth = captionWidth;
        OvItemsViewCore &s = m_header->state();
        if (m_sortButton && m_col < s.columns.columnCount() && s.columns.columnAt(m_col).allowSorting
            && s.settingsRef().headerSettings.showSortState)
            contentWidth = std::max(0, captionWidth - 6 - OvColumnHeader::kSortButtonSize);
        m_content->setGeometry(0, 0, contentWidth, h - 1);
    }
    if (m_sortButton) {
        const int size = OvColumnHeader::kSortButtonSize;
        m_sortButton->move(captionWidth - 6 - size, (h - size) / 2);
    }
}

void OvHeaderCell::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), themeColor(m_header->state().theme.headerBackgroundColor));
}

// ---- header strip -------------------------------------------------------------------------

OvColumnHeader::OvColumnHeader(OvItemsViewWidgetPrivate *view)
    : QWidget(view->q)
    , m_view(view)
{
    setFixedHeight(kStripHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    ovInstallColumnHeaderAccessibility();
}

OvColumnHeader::~OvColumnHeader() = default;

OvItemsViewCore &OvColumnHeader::state() const
{
    return *m_view->state;
}

int OvColumnHeader::cellCount() const
{
    m_view->executePostedLayout();
    return static_cast<int>(m_cells.size());
}

OvHeaderCell *OvColumnHeader::headerCell(int col) const
{
    m_view->executePostedLayout();
    return col >= 0 && col < cellCount() ? m_cells[static_cast<size_t>(col)] : nullptr;
}

void OvColumnHeader::rebuild()
{
    OvItemsViewCore &s = state();
    const int n = s.columns.columnCount();
    std::vector<const OvItemsViewColumnDefBase *> columns;
    for (int c = 0; c < n; ++c)
        columns.push_back(&s.columns.columnAt(c));
    if (columns != m_cellColumns && resizingColumn() < 0 && movingColumn() < 0) {
        for (OvHeaderCell *cell : m_cells) {
            cell->hide();
            cell->deleteLater();
        }
        m_cells.clear();
        for (int c = 0; c < n; ++c)
            m_cells.push_back(new OvHeaderCell(this, c));
        m_cellColumns = std::move(columns);
    }
    for (OvHeaderCell *cell : m_cells) {
        if (cell->column() < n)
            cell->build();
    }
    // Pinned cells lie over the scrolling ones that pass under them.
    for (int c = 0; c < std::min(n, cellCount()); ++c) {
        if (c < s.columns.pinnedLeftCount() || c >= n - s.columns.pinnedRightCount())
            m_cells[static_cast<size_t>(c)]->raise();
    }
    layoutCells();
    syncHover();
    update();
}

void OvColumnHeader::syncHover()
{
    // A caption that comes under the pointer or leaves it without the pointer moving (new cells,
    // a column hidden or made wider) gets no enter or leave event: the hover of every sortable
    // column follows where the pointer is now. Before the first layout gave the header its place,
    // the enter event that the first show brings does it.
    if (!m_view->laidOutOnce)
        return;
    OvColumnState &columns = state().columns;
    const QPoint pos = mapFromGlobal(QCursor::pos());
    const int under = rect().contains(pos) ? columnAt(pos) : -1;
    for (OvHeaderCell *cell : m_cells) {
        const int c = cell->column();
        if (c >= columns.columnCount() || !columns.columnAt(c).allowSorting)
            continue;
        const bool over = c == under && cell->caption()->geometry().contains(cell->mapFrom(this, pos));
        if (columns.isSortIconHovered(c) == over)
            continue;
        columns.setSortIconHovered(c, over);
        if (QWidget *button = cell->sortButton())
            button->update();
    }
}

void OvColumnHeader::refreshSelectAll()
{
    OvItemsViewCore &s = state();
    for (OvHeaderCell *cell : m_cells) {
        const int c = cell->column();
        if (c < s.columns.columnCount() && s.columns.columnAt(c).columnType == CdItemsViewColumnTypes::select)
            cell->build();
    }
}

double OvColumnHeader::cellLeft(int col) const
{
    return state().columns.geometry().left(col);
}

OvColumnBands OvColumnHeader::bands() const
{
    // The grid's viewport decides where the right group sits; the header lines up with it.
    const OvItemsViewCore &s = state();
    const double W = m_view->grid ? m_view->grid->viewport()->width() : width();
    return OvColumnBands(
        s.columns.geometry(), s.columns.pinnedLeftCount(), s.columns.pinnedRightCount(), m_offset, W);
}

void OvColumnHeader::syncBands()
{
    const OvColumnBands b = bands();
    if (b.leftCount() != m_bandsSeen.leftCount() || b.rightCount() != m_bandsSeen.rightCount()
        || b.scrollLeft() != m_bandsSeen.scrollLeft() || b.scrollRight() != m_bandsSeen.scrollRight())
        layoutCells();
}

double OvColumnHeader::maxOffset() const
{
    OvItemsViewCore &s = state();
    const int n = s.columns.columnCount();
    if (n == 0)
        return 0;
    const double total = cellLeft(n - 1) + s.columns.columnWidthAt(n - 1);
    return std::max(0.0, total - width());
}

namespace {

int groupOf(const OvColumnBands &b, int col)
{
    const OvColumnPin side = b.sideOf(col);
    return side == OvColumnPin::left ? 0 : side == OvColumnPin::none ? 1 : 2;
}

int groupOf(OvColumnPin zone)
{
    return zone == OvColumnPin::left ? 0 : zone == OvColumnPin::none ? 1 : 2;
}

} // namespace

std::vector<double> OvColumnHeader::closedLefts(const OvColumnBands &b, OvColumnPin gapZone, int gapAt) const
{
    // The others close ranks, each group from its own edge: the left group from 0, the
    // scrolling columns after it less the offset, the right group against its right end. A
    // gap as wide as the moved column opens at place `gapAt` of the group `gapZone`.
    OvItemsViewCore &s = state();
    const int n = std::min(static_cast<int>(m_cells.size()), s.columns.columnCount());
    const int moving = movingColumn();
    const double gapWidth = moving >= 0 && moving < n ? s.columns.columnWidthAt(moving) : 0;
    const int gapGroup = gapAt < 0 ? -1 : groupOf(gapZone);
    double widthOf[3] = {0, 0, 0};
    for (int c = 0; c < n; ++c) {
        if (c != moving)
            widthOf[groupOf(b, c)] += s.columns.columnWidthAt(c);
    }
    if (gapGroup >= 0)
        widthOf[gapGroup] += gapWidth;
    double x[3] = {0, widthOf[0] - m_offset, 0};
    if (b.rightCount() > 0)
        x[2] = cellLeft(n) - b.shift(n - 1) - widthOf[2];
    int placeIn[3] = {0, 0, 0};
    std::vector<double> lefts(std::size_t(n), 0.0);
    for (int c = 0; c < n; ++c) {
        if (c == moving)
            continue;
        const int g = groupOf(b, c);
        if (g == gapGroup && placeIn[g] == gapAt)
            x[g] += gapWidth;
        lefts[std::size_t(c)] = x[g];
        x[g] += s.columns.columnWidthAt(c);
        ++placeIn[g];
    }
    return lefts;
}

void OvColumnHeader::layoutCells()
{
    OvItemsViewCore &s = state();
    const int n = std::min(static_cast<int>(m_cells.size()), s.columns.columnCount());
    const OvColumnBands b = bands();
    m_bandsSeen = b;
    if (const int moving = movingColumn(); moving >= 0 && moving < n) {
        const ReorderTarget target = reorderTarget();
        const std::vector<double> lefts = closedLefts(b, target.zone, target.place);
        for (int c = 0; c < n; ++c) {
            if (c == moving)
                continue;
            const double w = s.columns.columnWidthAt(c);
            m_cells[static_cast<size_t>(c)]->setGeometry(static_cast<int>(std::lround(lefts[std::size_t(c)])),
                0, static_cast<int>(std::lround(std::max(0.0, w))), kCellHeight);
            m_cells[static_cast<size_t>(c)]->layoutParts();
        }
        m_cells[static_cast<size_t>(moving)]->hide();
        return;
    }
    for (int c = 0; c < n; ++c) {
        OvHeaderCell *cell = m_cells[static_cast<size_t>(c)];
        const double left = cellLeft(c);
        const double w = std::max(0.0, s.columns.columnWidthAt(c));
        const double shift = b.isPinned(c) ? b.shift(c) : m_offset;
        const int x = static_cast<int>(std::lround(left - shift));
        const int width = static_cast<int>(std::lround(w));
        // A scrolling cell wholly under a pinned group is out of sight: hidden, it costs no
        // repaint when it moves on.
        const bool covered = b.any() && !b.isPinned(c)
            && ((b.leftCount() > 0 && x + width <= b.scrollLeft())
                || (b.rightCount() > 0 && x >= b.scrollRight()));
        cell->setGeometry(x, 0, width, kCellHeight);
        cell->layoutParts();
        cell->setVisible(!s.columns.isHidden(c) && !covered); // a hidden column has no section
    }
}

void OvColumnHeader::setHorizontalOffset(double h)
{
    if (std::isnan(h) || h == m_offset)
        return;
    m_offset = h;
    layoutCells();
    emit horizontalOffsetChanged(m_offset);
}

void OvColumnHeader::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), themeColor(state().theme.headerBackgroundColor));
}

void OvColumnHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_view->state)
        layoutCells();
}

void OvColumnHeader::wheelEvent(QWheelEvent *event)
{
    if (m_view->interaction.swallowsWheel(event))
        return;
    QPointF delta = event->pixelDelta();
    if (delta.isNull())
        delta = QPointF(event->angleDelta()) / 2.0;
    const double d = delta.x() != 0 ? delta.x() : delta.y();
    const double h = std::clamp(m_offset - d, 0.0, maxOffset());
    event->setAccepted(h != m_offset);
    setHorizontalOffset(h);
}

int OvColumnHeader::columnAt(QPoint pos) const
{
    m_view->executePostedLayout();
    // Pinned cells lie over scrolling ones: they answer first.
    const OvColumnBands b = bands();
    for (const bool pinned : {true, false}) {
        for (const OvHeaderCell *cell : m_cells) {
            if (b.isPinned(cell->column()) == pinned && cell->isVisible() && cell->geometry().contains(pos)
                && cell->column() < state().columns.columnCount())
                return cell->column();
        }
    }
    return -1;
}

QRect OvColumnHeader::sectionRect(int col) const
{
    m_view->executePostedLayout();
    for (const OvHeaderCell *cell : m_cells) {
        if (cell->column() == col)
            return cell->isVisible() ? cell->geometry() : QRect();
    }
    return QRect();
}

std::optional<bool> OvColumnHeader::selectAllState() const
{
    return state().selectAllBoxState();
}

void OvColumnHeader::contextMenuEvent(QContextMenuEvent *event)
{
    // Not while a column is held: the menu would act on a column that is on the move.
    const int col = columnAt(event->pos());
    if (col < 0 || !state().settingsRef().headerContextMenu || m_view->interaction.holdsColumn()) {
        event->ignore(); // the application's own context menu, if it has one
        return;
    }
    event->accept();
    ovOpenHeaderMenu(*m_view, col, event->globalPos());
}

// ---- fit to contents ----------------------------------------------------------------------

void OvColumnHeader::fitClicked(int col)
{
    // The second press of the double click started a resize that has not moved: end it first,
    // so the fit is the gesture's end, not a width it would overwrite.
    if (resizingColumn() >= 0)
        endResize();
    if (col < 0 || col >= state().columns.columnCount()
        || !m_view->interaction.canStart(OvInteractionState::resizingColumn))
        return;
    ovFitColumnsToContents(*m_view, {col});
    m_view->focusGrid();
}

// ---- sorting ------------------------------------------------------------------------------

void OvColumnHeader::sortClicked(int col, Qt::KeyboardModifiers modifiers)
{
    OvItemsViewCore &s = state();
    if (col < 0 || col >= s.columns.columnCount())
        return;
    const OvItemsViewSortDirections dir = s.columns.sortDirection(col);
    s.columns.setSortDirection(col,
        dir == OvItemsViewSortDirections::none      ? OvItemsViewSortDirections::asc
            : dir == OvItemsViewSortDirections::asc ? OvItemsViewSortDirections::desc
                                                    : OvItemsViewSortDirections::none);
    if (!OvHeldKeys::isShiftHeld() && !modifiers.testFlag(Qt::ShiftModifier))
        s.pipeline.clearSortDefinitions();
    s.addColumnSortDefinition(col);
    s.pipeline.sortItems();
    m_view->focusGrid();
}

// ---- column move --------------------------------------------------------------------------

int OvColumnHeader::movingColumn() const
{
    const OvColumnMove *move = m_view->interaction.get<OvColumnMove>();
    return move ? move->col : -1;
}

int OvColumnHeader::resizingColumn() const
{
    const OvColumnResize *resize = m_view->interaction.get<OvColumnResize>();
    return resize ? resize->col : -1;
}

void OvColumnHeader::startReorder(int col, QPoint pos)
{
    OvItemsViewCore &s = state();
    if (col < 0 || col >= s.columns.columnCount() || col >= cellCount()
        || !m_view->beginGesture(OvInteractionState::movingColumn))
        return;
    OvHeaderCell *cell = m_cells[static_cast<size_t>(col)];
    m_view->interaction.start(OvColumnMove{col, double(pos.x() - cell->x()), double(cell->x())});
    qApp->installEventFilter(this); // Escape, wherever the keyboard focus is

    // The floating copy: the cell's picture on a red canvas with an orange shadow.
    auto *floating = new QLabel(this);
    QPixmap picture(cell->size() * cell->devicePixelRatioF());
    picture.setDevicePixelRatio(cell->devicePixelRatioF());
    picture.fill(Qt::red);
    {
        QPainter p(&picture);
        p.drawPixmap(0, 0, cell->grab());
    }
    floating->setPixmap(picture);
    floating->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *shadow = new QGraphicsDropShadowEffect(floating);
    shadow->setColor(QColor(0xFF, 0x98, 0x00));
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 2);
    floating->setGraphicsEffect(shadow);
    floating->setGeometry(cell->geometry());
    m_floating = floating;
    layoutCells();
    floating->show();
    floating->raise();
}

OvColumnHeader::ReorderTarget OvColumnHeader::reorderTarget() const
{
    // The group under the middle of the floating copy, and the place among that group's other
    // columns (laid out with closed ranks) where the middle is.
    OvItemsViewCore &s = state();
    const OvColumnMove *move = m_view->interaction.get<OvColumnMove>();
    if (!move || move->col >= s.columns.columnCount() || move->col >= cellCount())
        return {};
    const OvColumnBands b = bands();
    const double middle = move->x + s.columns.columnWidthAt(move->col) / 2;
    ReorderTarget target;
    target.zone = b.any() ? b.zoneAt(static_cast<int>(std::lround(middle))) : OvColumnPin::none;
    const std::vector<double> lefts = closedLefts(b, target.zone, -1);
    for (int c = 0; c < std::min(s.columns.columnCount(), cellCount()); ++c) {
        if (c == move->col || groupOf(b, c) != groupOf(target.zone))
            continue;
        if (lefts[std::size_t(c)] + s.columns.columnWidthAt(c) / 2 < middle)
            ++target.place;
    }
    // As an index of the whole list without the moved column.
    target.index = target.place;
    for (int c = 0; c < std::min(s.columns.columnCount(), cellCount()); ++c) {
        if (c != move->col && groupOf(b, c) < groupOf(target.zone))
            ++target.index;
    }
    return target;
}

void OvColumnHeader::moveReorder(QPoint pos)
{
    OvColumnMove *move = m_view->interaction.get<OvColumnMove>();
    if (!move)
        return;
    move->x = pos.x() - move->grabOffset;
    if (m_floating)
        m_floating->move(static_cast<int>(std::lround(move->x)), 0);
    layoutCells();
}

void OvColumnHeader::hideFloating()
{
    if (m_floating) {
        m_floating->hide();
        m_floating->deleteLater();
        m_floating = nullptr;
    }
}

void OvColumnHeader::endReorder()
{
    const int oldIndex = movingColumn();
    if (oldIndex < 0)
        return;
    const ReorderTarget target = reorderTarget();
    // A reorderable list reports the new index counted before the moved item is taken out.
    const int newIndex = target.index >= oldIndex ? target.index + 1 : target.index;
    // Dropped on a pinned group, the column joins it; on the scrolling columns, it scrolls.
    const OvColumnPin side = bands().any() ? target.zone : state().columns.pin(oldIndex);
    m_view->interaction.end();
    qApp->removeEventFilter(this);
    hideFloating();
    if (oldIndex < cellCount())
        m_cells[static_cast<size_t>(oldIndex)]->show();
    m_view->reorderColumn(oldIndex, newIndex, side);
    m_view->focusGrid(); // Ctrl+Z undoes the move at once
}

bool OvColumnHeader::event(QEvent *event)
{
    const OvInputScope input(m_view, event);
    return QWidget::event(event);
}

bool OvColumnHeader::eventFilter(QObject *watched, QEvent *event)
{
    const OvInputScope input(m_view, event);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && (movingColumn() >= 0 || resizingColumn() >= 0)) {
        cancelGesture();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void OvColumnHeader::cancelGesture()
{
    qApp->removeEventFilter(this);
    if (const int moving = movingColumn(); moving >= 0) {
        m_view->interaction.end();
        hideFloating();
        if (moving < cellCount())
            m_cells[static_cast<size_t>(moving)]->show();
        layoutCells();
        return;
    }
    if (const OvColumnResize *resize = m_view->interaction.get<OvColumnResize>()) {
        OvItemsViewCore &s = state();
        const OvColumnResize r = *resize;
        m_view->interaction.end();
        if (m_resizeFeedback)
            m_resizeFeedback->hide();
        s.columns.setWidth(r.col, r.widthBefore);
    }
}

// ---- column resize ------------------------------------------------------------------------

void OvColumnHeader::startResize(int col, QPoint globalPos, QPoint grabInHandle)
{
    OvItemsViewCore &s = state();
    if (col < 0 || col >= s.columns.columnCount()
        || !m_view->beginGesture(OvInteractionState::resizingColumn))
        return;
    const double width = s.columns.width(col);
    m_view->interaction.start(OvColumnResize{col, globalPos.x(), grabInHandle.x(), width});
    qApp->installEventFilter(this); // Escape, wherever the keyboard focus is
    if (!m_resizeFeedback) {
        m_resizeFeedback = new QWidget(this);
        m_resizeFeedback->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_resizeFeedback->setAutoFillBackground(true);
    }
    QPalette pal = m_resizeFeedback->palette();
    pal.setColor(QPalette::Window, themeColor(s.theme.gridLineColor));
    m_resizeFeedback->setPalette(pal);
    const QPoint local = mapFromGlobal(globalPos);
    m_resizeFeedback->setGeometry(local.x() - grabInHandle.x(), 0, kHandleWidth, kCellHeight);
    m_resizeFeedback->show();
    m_resizeFeedback->raise();
}

void OvColumnHeader::moveResize(QPoint globalPos)
{
    OvColumnResize *resize = m_view->interaction.get<OvColumnResize>();
    if (!resize)
        return;
    OvItemsViewCore &s = state();
    const int dx = globalPos.x() - resize->lastX;
    resize->lastX = globalPos.x();
    if (m_resizeFeedback)
        m_resizeFeedback->move(mapFromGlobal(globalPos).x() - resize->grabX, 0);
    if (dx == 0 || resize->col >= s.columns.columnCount())
        return;
    s.columns.resizeBy(resize->col, dx); // a width change: nothing is rebuilt
}

void OvColumnHeader::endResize()
{
    const int col = resizingColumn();
    if (col < 0)
        return;
    OvItemsViewCore &s = state();
    const double before = m_view->interaction.get<OvColumnResize>()->widthBefore;
    if (col < s.columns.columnCount()) {
        s.columns.setWidth(col, s.columns.width(col)); // settles the resize width
        ovRecordColumnWidths(
            *m_view, {{s.columns.columnAt(col).id, before, s.columns.width(col)}}, ovResizeStepText(s, col));
    }
    m_view->interaction.end();
    qApp->removeEventFilter(this);
    if (m_resizeFeedback)
        m_resizeFeedback->hide();
    m_view->focusGrid();
}

#include "ov_items_view/ov_items_view_widget.h"

#include "ov_items_view/grid_views/ov_items_grid_view.h"
#include "ov_items_view/utils/ov_column_header.h"
#include "ov_items_view/utils/ov_items_view_row.h"
#include "ov_items_view/utils/ov_items_view_theme_resolver.h"
#include "ov_theme/ov_theme.h"
#include "ov_theme/ov_type_scale.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The area under the header: painted in the view's background colour.
class OvContentArea : public QWidget
{
public:
    OvContentArea(OvItemsViewStateBase **state, QWidget *parent) : QWidget(parent), m_state(state) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const OvItemsViewStateBase *s = *m_state;
        const QRgb bg = s ? ovThemeColor(s->theme.backgroundColor) : 0;
        p.fillRect(rect(), bg ? QColor::fromRgba(bg) : palette().color(QPalette::Base));
    }

private:
    OvItemsViewStateBase **m_state;
};

} // namespace

OvItemsViewWidget::OvItemsViewWidget(QWidget *parent) : QWidget(parent)
{
    connect(OvTheme::instance(), &OvTheme::changed, this, &OvItemsViewWidget::refresh);
}

OvItemsViewWidget::~OvItemsViewWidget()
{
    teardown();
}

void OvItemsViewWidget::teardown()
{
    m_autoScroll.onLeave();
    m_autoScroll.verticalController = nullptr;
    delete m_header;
    m_header = nullptr;
    delete m_grid;
    m_grid = nullptr;
    m_state = nullptr;
}

OvBuildContext OvItemsViewWidget::buildContext(QWidget *parent) const
{
    return OvBuildContext{parent, &OvTheme::instance()->scheme(), m_state ? &m_state->theme : nullptr};
}

void OvItemsViewWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ensureBuilt();
}

void OvItemsViewWidget::ensureBuilt()
{
    if (m_state)
        return;
    m_state = createState();
    if (!m_state)
        return;
    m_state->notifyChanged = [this] { refresh(); };
    m_state->jumpToRow = [this](int row, bool blink, bool center, bool onlyIfNotVisible) {
        // The edit field follows the keyboard here. A row in the overscan band below the area
        // counts as visible for onlyIfNotVisible, which would leave the field out of sight for
        // several rows; scrolling by the least movement already leaves a row that is fully in
        // the area alone.
        const bool leastMovement = !center && !blink && onlyIfNotVisible;
        jumpToRow(row, blink, center, leastMovement ? false : onlyIfNotVisible);
    };
    buildFrame();
    refresh();
}

void OvItemsViewWidget::buildFrame()
{
    m_outer = new QHBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    m_stack = new QVBoxLayout;
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);
    m_outer->addLayout(m_stack, 1);

    m_header = new OvColumnHeader(this);
    m_stack->addWidget(m_header);

    m_content = new OvContentArea(&m_state, this);
    m_contentStack = new QStackedLayout(m_content);
    m_contentStack->setContentsMargins(0, 0, 0, 0);
    m_grid = new OvItemsGridView(m_state, [this](int row, QWidget *parent) { return buildRow(row, parent); },
                                 m_content);
    m_noData = new QLabel(m_content);
    m_noData->setAlignment(Qt::AlignCenter);
    m_noData->setFont(OvTypeScale::font(OvTextStyle::bodyMedium));
    m_contentStack->addWidget(m_grid);
    m_contentStack->addWidget(m_noData);
    m_stack->addWidget(m_content, 1);
    m_content->installEventFilter(this);

    if (m_statusView) {
        m_outer->addWidget(m_statusView);
        m_statusView->show();
    }
    linkHorizontalOffsets();
}

void OvItemsViewWidget::linkHorizontalOffsets()
{
    // Two-way link: the header strip follows the grid and the grid follows the header strip.
    connect(m_grid, &OvItemsGridView::horizontalOffsetChanged, m_header, &OvColumnHeader::setHorizontalOffset);
    connect(m_header, &OvColumnHeader::horizontalOffsetChanged, m_grid, &OvItemsGridView::setHorizontalOffset);
}

void OvItemsViewWidget::setStatusView(QWidget *statusView)
{
    if (m_statusView == statusView)
        return;
    if (m_statusView && m_outer)
        m_outer->removeWidget(m_statusView);
    m_statusView = statusView;
    if (statusView) {
        statusView->setParent(this);
        if (m_outer) {
            m_outer->addWidget(statusView);
            statusView->show();
        }
    }
}

OvItemsViewRow *OvItemsViewWidget::buildRow(int row, QWidget *parent)
{
    return new OvItemsViewRow(this, row, parent);
}

void OvItemsViewWidget::refresh()
{
    if (!m_state)
        return;
    if (m_refreshing) {
        m_refreshAgain = true;
        return;
    }
    m_refreshing = true;
    do {
        m_refreshAgain = false;
        OvItemsViewStateBase &s = *m_state;
        s.checkColWidth();
        ovApplyItemsViewTheme(s, OvTheme::instance()->scheme());
        s.checkSelectionState();
        s.installSelectColumnHooks();

        m_header->setVisible(s.settingsBase().displayHeader);
        if (s.settingsBase().displayHeader)
            m_header->rebuild();

        if (s.displayedCount() == 0) {
            m_noData->setText(s.settingsBase().textSettings.noDataToDisplay);
            QPalette pal = m_noData->palette();
            pal.setColor(QPalette::WindowText, QColor::fromRgba(ovThemeColor(s.theme.textColor)));
            m_noData->setPalette(pal);
            m_contentStack->setCurrentWidget(m_noData);
            m_grid->rebuild(); // discards the rows of the previous list
        } else {
            m_contentStack->setCurrentWidget(m_grid);
            m_grid->rebuild();
        }
        m_content->update();
    } while (m_refreshAgain);
    m_refreshing = false;
    scheduleRecordContentArea();
    emit refreshed();
}

void OvItemsViewWidget::scheduleRecordContentArea()
{
    if (m_recordPending)
        return;
    m_recordPending = true;
    QTimer::singleShot(0, this, &OvItemsViewWidget::recordContentArea);
}

void OvItemsViewWidget::recordContentArea()
{
    m_recordPending = false;
    if (!m_content || !m_grid)
        return;
    const QPointF topLeft = m_content->mapTo(window(), QPoint(0, 0));
    m_autoScroll.setState(topLeft, m_grid, m_content->height());
}

bool OvItemsViewWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        scheduleRecordContentArea();
    return QWidget::eventFilter(watched, event);
}

void OvItemsViewWidget::onRowTapped(int row, int col)
{
    if (!m_state)
        return;
    m_state->raiseRowTapped(row, col);
    refresh();
}

void OvItemsViewWidget::reorderColumn(int oldIndex, int newIndex)
{
    if (!m_state)
        return;
    const int n = m_state->columnCount();
    if (oldIndex < newIndex)
        newIndex -= 1;
    if (oldIndex < 0 || oldIndex >= n || newIndex < 0 || newIndex >= n)
        return;
    if (oldIndex != newIndex)
        m_state->moveColumn(oldIndex, newIndex);
    m_state->colLefts.clear();
    refresh();
}

void OvItemsViewWidget::jumpToRow(int row, bool blink, bool centerItem, bool onlyIfNotVisible,
                                  std::function<void(bool)> setMarked)
{
    if (!m_state || !m_grid || row < 0 || row >= m_state->displayedCount())
        return;
    OvItemsViewStateBase &s = *m_state;
    if (onlyIfNotVisible && s.firstVisibleRow < row && row < s.lastVisibleRow)
        return;
    // The row-top cache may be empty right after a change of the displayed list: rowTop()
    // refills it rather than reading an empty cache.
    const double top = OvGridLayout::rowTop(s, row);
    const double h = OvGridLayout::rowHeight(s, row);
    // The rows' visible height: Qt's scroll bar takes its own strip below the rows.
    const double H = m_grid->viewport()->height();
    double target;
    if (centerItem) {
        target = top - (H - h) / 2;
    } else {
        const double cur = m_grid->verticalOffset();
        if (cur < top + h - H)
            target = top + h - H;
        else if (cur > top)
            target = top;
        else
            return; // already fully in the area: no scrolling and no blink
    }
    m_grid->setVerticalOffset(target);
    if (blink && setMarked) {
        // Not cancelled by rebuilds; they end with the view itself.
        QTimer::singleShot(100, this, [this, setMarked] {
            setMarked(true);
            refresh();
            QTimer::singleShot(500, this, [this, setMarked] {
                setMarked(false);
                refresh();
            });
        });
    }
}

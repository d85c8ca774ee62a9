#include "ov_items_view/ov_items_view_widget.h"

#include "ov_items_view/private/ov_column_header.h"
#include "ov_items_view/private/ov_items_grid_view.h"
#include "ov_items_view/private/ov_items_view_accessible.h"
#include "ov_items_view/private/ov_items_view_theme_resolver.h"
#include "ov_items_view/private/ov_items_view_widget_p.h"
#include "ov_items_view/private/ov_status_view.h"
#include "ov_theme/ov_theme.h"
#include "ov_theme/ov_type_scale.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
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
    OvContentArea(const OvItemsViewStateBase *const *state, QWidget *parent)
        : QWidget(parent)
        , m_state(state)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const OvItemsViewStateBase *s = *m_state;
        const QRgb bg = s ? ovThemeColor(s->theme.backgroundColor) : 0;
        p.fillRect(rect(), bg ? QColor::fromRgba(bg) : palette().color(QPalette::Base));
    }

private:
    const OvItemsViewStateBase *const *m_state;
};

} // namespace

// ---- the public widget ----------------------------------------------------------------------------

OvItemsViewWidget::OvItemsViewWidget(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<OvItemsViewWidgetPrivate>(this))
{
    connect(OvTheme::instance(), &OvTheme::changed, this, &OvItemsViewWidget::refresh);
    ovInstallItemsViewAccessibility();
}

OvItemsViewWidget::~OvItemsViewWidget()
{
    teardown();
}

bool OvItemsViewWidget::isBuilt() const
{
    return d->state != nullptr;
}

void OvItemsViewWidget::refresh()
{
    d->relayout(OvChanges(OvChange::all));
}

QString OvItemsViewWidget::debugName() const
{
    return d->debugName;
}

void OvItemsViewWidget::setDebugName(const QString &name)
{
    d->debugName = name;
}

QWidget *OvItemsViewWidget::statusView() const
{
    return d->statusView;
}

void OvItemsViewWidget::setStatusView(QWidget *statusView)
{
    if (d->statusView == statusView)
        return;
    if (d->statusView && d->outer)
        d->outer->removeWidget(d->statusView);
    d->statusView = statusView;
    if (statusView) {
        statusView->setParent(this);
        if (d->outer) {
            d->outer->addWidget(statusView);
            statusView->show();
        }
    }
}

void OvItemsViewWidget::teardown()
{
    d->teardown();
}

void OvItemsViewWidget::flushChanges()
{
    d->flushChanges();
}

void OvItemsViewWidget::jumpToRow(
    int row, bool blink, bool centerItem, bool onlyIfNotVisible, std::function<void(bool)> setMarked)
{
    d->jumpToRow(row, blink, centerItem, onlyIfNotVisible, std::move(setMarked));
}

void OvItemsViewWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    d->ensureBuilt();
}

bool OvItemsViewWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == d->content && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        d->scheduleRecordContentArea();
    return QWidget::eventFilter(watched, event);
}

// ---- internals ----------------------------------------------------------------------------------------

OvItemsViewWidgetPrivate::OvItemsViewWidgetPrivate(OvItemsViewWidget *q_)
    : q(q_)
{
}

OvBuildContext OvItemsViewWidgetPrivate::buildContext(QWidget *parent) const
{
    return OvBuildContext{parent, &OvTheme::instance()->scheme(), state ? &state->theme : nullptr};
}

void OvItemsViewWidgetPrivate::teardown()
{
    autoScroll.onLeave();
    autoScroll.verticalController = nullptr;
    if (grid)
        grid->cancelEdit();
    delete header;
    header = nullptr;
    delete grid;
    grid = nullptr;
    // The bar reads the typed front, which goes next.
    delete statusBar;
    statusBar = nullptr;
    if (state)
        state->setChangeListener(nullptr);
    state = nullptr;
}

void OvItemsViewWidgetPrivate::ensureBuilt()
{
    if (state)
        return;
    state = q->createState();
    if (!state)
        return;
    state->setChangeListener(this);
    buildFrame();
    relayout(OvChanges(OvChange::all));
}

void OvItemsViewWidgetPrivate::buildFrame()
{
    outer = new QHBoxLayout(q);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    stack = new QVBoxLayout;
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    outer->addLayout(stack, 1);

    header = new OvColumnHeader(this);
    stack->addWidget(header);

    content = new OvContentArea(&state, q);
    contentStack = new QStackedLayout(content);
    contentStack->setContentsMargins(0, 0, 0, 0);
    grid = new OvItemsGridView(this, state, content);
    noData = new QLabel(content);
    noData->setAlignment(Qt::AlignCenter);
    noData->setFont(OvTypeScale::font(OvTextStyle::bodyMedium));
    contentStack->addWidget(grid);
    contentStack->addWidget(noData);
    stack->addWidget(content, 1);
    content->installEventFilter(q);

    if (statusView) {
        outer->addWidget(statusView);
        statusView->show();
    }
    // Two-way link: the header strip follows the grid and the grid follows the header strip.
    QObject::connect(
        grid, &OvItemsGridView::horizontalOffsetChanged, header, &OvColumnHeader::setHorizontalOffset);
    QObject::connect(
        header, &OvColumnHeader::horizontalOffsetChanged, grid, &OvItemsGridView::setHorizontalOffset);
}

void OvItemsViewWidgetPrivate::stateChanged(OvChanges what)
{
    m_pending |= what;
    if (m_flushQueued || m_relayouting)
        return;
    m_flushQueued = true;
    QMetaObject::invokeMethod(
        q,
        [this] {
            m_flushQueued = false;
            flushChanges();
        },
        Qt::QueuedConnection);
}

void OvItemsViewWidgetPrivate::flushChanges()
{
    if (state && m_pending && !m_relayouting)
        relayout(0);
}

void OvItemsViewWidgetPrivate::relayout(OvChanges what)
{
    if (!state)
        return;
    if (m_relayouting) {
        m_pending |= what;
        return;
    }
    m_relayouting = true;
    OvItemsViewStateBase &s = *state;
    what |= std::exchange(m_pending, 0u);
    const std::optional<OvRowSplice> splice = s.pendingSplice();

    // The frame re-applies what the application may have changed in its settings record.
    double &rowHeight = s.settingsRef().rowHeight;
    if (!(rowHeight > 0)) {
        rowHeight = OvRowGeometry::kDefaultRowHeight;
        s.rowGeometry.invalidate();
    }
    s.checkColWidth();
    if (ovHas(what, OvChange::look))
        ovApplyItemsViewTheme(s, OvTheme::instance()->scheme());
    s.checkSelectionState();
    s.installSelectColumnHooks();
    what |= std::exchange(m_pending, 0u);

    // An edit field belongs to its item and column: whatever moves rows or columns under it
    // writes the typed text there first.
    if (grid->editField()
        && (ovHas(what, OvChange::items) || ovHas(what, OvChange::order) || ovHas(what, OvChange::columns)))
        grid->commitEdit();
    what |= std::exchange(m_pending, 0u);
    if (s.hasNamedItems())
        s.resolveChangedItems(grid->cachedRows());
    const std::optional<std::vector<int>> valueRows = s.pendingValueRows();
    s.takeChanges();

    if (ovHas(what, OvChange::columns))
        s.columnGeometry.invalidate();
    // Keyboard navigation asked for another cell: bring its row into sight by the least movement.
    if (ovHas(what, OvChange::edit) && s.requestEditRow)
        jumpToRow(*s.requestEditRow, false, false, false);

    header->setVisible(s.settingsRef().displayHeader);
    if (s.settingsRef().displayHeader) {
        if (ovHas(what, OvChange::columns) || ovHas(what, OvChange::look) || ovHas(what, OvChange::order))
            header->rebuild();
        else if (ovHas(what, OvChange::selection) || ovHas(what, OvChange::items)
            || ovHas(what, OvChange::values))
            header->refreshSelectAll();
    }

    if (s.displayedCount() == 0) {
        noData->setText(s.settingsRef().textSettings.noDataToDisplay);
        QPalette pal = noData->palette();
        pal.setColor(QPalette::WindowText, QColor::fromRgba(ovThemeColor(s.theme.textColor)));
        noData->setPalette(pal);
        contentStack->setCurrentWidget(noData);
    } else {
        contentStack->setCurrentWidget(grid);
    }
    grid->relayout(what, splice, valueRows);
    if (ovHas(what, OvChange::look))
        content->update();
    syncStatusBar(what);
    ++m_relayouts;
    m_relayouting = false;
    if (m_pending)
        stateChanged(0); // something changed during the pass (a cell builder, say): once more later
    scheduleRecordContentArea();
    emit q->refreshed();
}

void OvItemsViewWidgetPrivate::syncStatusBar(OvChanges what)
{
    OvStatusViewModel *model = q->statusViewModel();
    if (statusBar && statusBar->model() != model) {
        // Settings without a bar, or a bar of another model: this one goes.
        OvStatusView *old = statusBar;
        if (statusView == old)
            q->setStatusView(nullptr);
        old->hide();
        old->deleteLater();
        statusBar = nullptr;
    }
    if (!model)
        return;
    if (!statusBar) {
        statusBar = new OvStatusView(model, q);
        q->setStatusView(statusBar);
        return;
    }
    // Ticks follow the displayed rows and what the items say now; a scroll or a selection
    // leaves them alone.
    if (ovHas(what, OvChange::items) || ovHas(what, OvChange::order) || ovHas(what, OvChange::values))
        statusBar->itemsChanged();
    else if (ovHas(what, OvChange::look))
        statusBar->update();
}

void OvItemsViewWidgetPrivate::scheduleRecordContentArea()
{
    if (m_recordPending)
        return;
    m_recordPending = true;
    QTimer::singleShot(0, q, [this] { recordContentArea(); });
}

void OvItemsViewWidgetPrivate::recordContentArea()
{
    m_recordPending = false;
    if (!content || !grid)
        return;
    const QPointF topLeft = content->mapTo(q->window(), QPoint(0, 0));
    autoScroll.setState(topLeft, grid, content->height());
}

void OvItemsViewWidgetPrivate::reorderColumn(int oldIndex, int newIndex)
{
    if (!state)
        return;
    const int n = state->columnCount();
    if (oldIndex < newIndex)
        newIndex -= 1;
    if (oldIndex < 0 || oldIndex >= n || newIndex < 0 || newIndex >= n)
        return;
    if (oldIndex != newIndex)
        state->moveColumn(oldIndex, newIndex);
    state->markChanged(OvChange::columns);
    flushChanges();
}

void OvItemsViewWidgetPrivate::jumpToRow(
    int row, bool blink, bool centerItem, bool onlyIfNotVisible, std::function<void(bool)> setMarked)
{
    if (!state || !grid || row < 0 || row >= state->displayedCount())
        return;
    OvItemsViewStateBase &s = *state;
    if (onlyIfNotVisible && s.firstVisibleRow < row && row < s.lastVisibleRow)
        return;
    const double top = s.rowGeometry.top(row);
    const double h = s.rowGeometry.height(row);
    // The rows' visible height: Qt's scroll bar takes its own strip below the rows.
    const double H = grid->viewport()->height();
    double target;
    if (centerItem) {
        target = top - (H - h) / 2;
    } else {
        const double cur = grid->verticalOffset();
        if (cur < top + h - H)
            target = top + h - H;
        else if (cur > top)
            target = top;
        else
            return; // already fully in the area: no scrolling and no blink
    }
    grid->setVerticalOffset(target);
    if (blink && setMarked) {
        // Not cancelled by relayouts; they end with the view itself.
        QTimer::singleShot(100, q, [this, setMarked] {
            setMarked(true);
            if (state)
                state->markChanged(OvChange::selection);
            flushChanges();
            QTimer::singleShot(500, q, [this, setMarked] {
                setMarked(false);
                if (state)
                    state->markChanged(OvChange::selection);
                flushChanges();
            });
        });
    }
}

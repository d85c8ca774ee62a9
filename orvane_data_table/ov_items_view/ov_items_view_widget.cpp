// The items view widget. Sections, in order: the frame's private parts; the front's defaults;
// the public widget (its untyped operations); internals (the relayout, the change path).
#include "ov_items_view/ov_items_view_widget.h"

#include "ov_items_view/ov_source_view_settings.h"
#include "ov_items_view/private/accessibility/ov_items_view_accessible.h"
#include "ov_items_view/private/columns/ov_column_fit.h"
#include "ov_items_view/private/drag/ov_drag_controller.h"
#include "ov_items_view/private/export/ov_view_csv_export.h"
#include "ov_items_view/private/frame/ov_edit_note.h"
#include "ov_items_view/private/frame/ov_items_view_widget_p.h"
#include "ov_items_view/private/frame/ov_source_notice_bar.h"
#include "ov_items_view/private/grid/ov_items_grid_view.h"
#include "ov_items_view/private/header/ov_column_header.h"
#include "ov_items_view/private/status/ov_status_view.h"
#include "ov_items_view/private/status/ov_status_view_model.h"
#include "ov_items_view/private/theme/ov_items_view_theme_resolver.h"
#include "ov_items_view/private/undo/ov_undo_column_visibility.h"
#include "ov_items_view/private/undo/ov_undo_commands.h"
#include "ov_theme/ov_theme.h"
#include "ov_theme/ov_type_scale.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <numeric>

namespace {

// The area under the header: painted in the view's background colour.
class OvContentArea : public QWidget
{
public:
    // Takes the address of the owner's state pointer, not its value, so a paint sees the core as
    // it is at that moment: null after a teardown, when the widget itself still exists.
    OvContentArea(const OvItemsViewCore *const *state, QWidget *parent)
        : QWidget(parent)
        , m_state(state)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const OvItemsViewCore *s = *m_state;
        // A colour value of 0 counts as no colour, as does a missing core; both fall back to the
        // palette's base colour.
        const QRgb bg = s ? ovThemeColor(s->theme.backgroundColor) : 0;
        p.fillRect(rect(), bg ? QColor::fromRgba(bg) : palette().color(QPalette::Base));
    }

private:
    const OvItemsViewCore *const *m_state;
};

// Rows of a source dragged within their view: source rows, told by the source's row text.
class OvSourceRowDragItems final : public OvDragItems
{
public:
    OvSourceRowDragItems(const OvRowSource *source_, std::vector<int> rows_)
        : source(source_)
        , rows(std::move(rows_))
    {
    }
    std::size_t size() const override { return rows.size(); }
    QString itemText(std::size_t index) const override
    {
        // An index past the end gives an empty text and does not touch the source.
        return index < rows.size() ? source->rowText(rows[index]) : QString();
    }

    // Not owned. It also serves as the identity that ownRows() compares to tell whether dragged
    // rows belong to this front's source.
    const OvRowSource *const source;
    const std::vector<int> rows; // ascending
};

// The front of a view over an application's row source: its untyped columns and settings.
// Its rows move by drag and drop within the view where the source moves them (canMoveRows).
class OvSourceViewFront final : public OvColumnListFront<OvItemsViewColumnDefBase>, private OvDropFront
{
public:
    OvSourceViewFront(OvRowSource *source, OvColumns *columns, OvSourceViewSettings *settings)
        : OvColumnListFront(columns)
        , m_source(source)
        , m_settings(settings ? settings : &m_own)
    {
    }
    void setSource(OvRowSource *source) { m_source = source; }
    OvDropFront *dropFront() override { return this; }
    void insertSpecialColumn(int at, CdItemsViewColumnTypes type) override
    {
        const bool select = type == CdItemsViewColumnTypes::select;
        m_columns->insert(m_columns->begin() + at,
            OvItemsViewColumnDefBase::create(
                {.id = select ? QStringLiteral("select__col_") : QStringLiteral("reorder__col_"),
                    .columnWidth = select ? 50.0 : 40.0,
                    .columnType = type}));
    }
    OvItemsViewSettingsRef settings() const override { return ovSettingsRef(*m_settings); }

private:
    std::shared_ptr<const OvDragItems> dragItems(const std::vector<int> &sourceRows) override
    {
        // Every drag starts; where the source cannot move the rows, the drop is refused.
        if (sourceRows.empty())
            return nullptr;
        return std::make_shared<OvSourceRowDragItems>(m_source, sourceRows);
    }
    bool dropAllowed(const OvDragItems *items, int targetSourceRow, bool) const override
    {
        const OvSourceRowDragItems *own = ownRows(items);
        return own && targetSourceRow >= 0 && m_source->canMoveRows(own->rows, targetSourceRow);
    }
    OvDropResult drop(OvDragState &, const OvDragItems &items, const OvDropRequest &request) override
    {
        const OvSourceRowDragItems *own = ownRows(&items);
        if (!own || request.mode != OvDropMode::move || request.targetSourceRow < 0 || !request.position
            || *request.position == OvDropPosition::inside
            || !m_source->canMoveRows(own->rows, request.targetSourceRow))
            return OvDropResult::refused;
        return m_source->moveRows(own->rows, request.targetSourceRow, *request.position)
            ? OvDropResult::withinView
            : OvDropResult::refused;
    }
    const OvSourceRowDragItems *ownRows(const OvDragItems *items) const
    {
        const auto *own = dynamic_cast<const OvSourceRowDragItems *>(items);
        return own && own->source == m_source && !own->rows.empty() ? own : nullptr;
    }

    OvRowSource *m_source;
    OvSourceViewSettings m_own;
    OvSourceViewSettings *m_settings;
};

} // namespace

// ---- the front's defaults -------------------------------------------------------------------------

OvItemsViewFront::~OvItemsViewFront() = default;
void OvItemsViewFront::rowTapped(int, OvItemsViewColumnDefBase &)
{
}
void OvItemsViewFront::valueEdited(int, OvItemsViewColumnDefBase &, const QString &)
{
}
QWidget *OvItemsViewFront::buildCell(
    const OvBuildContext &, int, OvItemsViewColumnDefBase &, const OvItemsViewDisplayInfo &)
{
    return nullptr;
}
bool OvItemsViewFront::rebindCell(QWidget *, int, OvItemsViewColumnDefBase &, const OvItemsViewDisplayInfo &)
{
    return false;
}
void OvItemsViewFront::paintCell(
    QPainter &, const QRectF &, int, OvItemsViewColumnDefBase &, const OvItemsViewDisplayInfo &)
{
}
OvStatusFront::~OvStatusFront() = default;
OvDropFront::~OvDropFront() = default;
std::shared_ptr<const OvDragItems> OvDropFront::dragItems(const std::vector<int> &)
{
    return nullptr;
}
bool OvDropFront::dropAllowed(const OvDragItems *, int, bool) const
{
    return false;
}
OvDropResult OvDropFront::drop(OvDragState &, const OvDragItems &, const OvDropRequest &)
{
    return OvDropResult::refused;
}
void OvDropFront::removeMovedItems(const OvDragItems &, bool)
{
}
std::shared_ptr<OvListEdit> OvDropFront::endListEdit()
{
    return nullptr;
}

// ---- the public widget ----------------------------------------------------------------------------

OvItemsViewWidget::OvItemsViewWidget(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<OvItemsViewWidgetPrivate>(this))
{
    // A theme change leads to a full relayout. Before the view is built the call ends in
    // relayout() without effect, so the connection can be made this early.
    connect(OvTheme::instance(), &OvTheme::changed, this, &OvItemsViewWidget::refresh);
    ovInstallItemsViewAccessibility();
}

// Delegates first, so the private part and the theme connection exist when the arguments are
// stored.
OvItemsViewWidget::OvItemsViewWidget(SourceArgs args, QWidget *parent)
    : OvItemsViewWidget(parent)
{
    setSourceArgs(std::move(args));
}

void OvItemsViewWidget::setSourceArgs(SourceArgs args)
{
    Q_ASSERT_X(args.source && args.columns, "OvItemsViewWidget", "source and columns are required");
    if (d->grid || d->ownFront || !args.source || !args.columns)
        return;
    setDebugName(args.debugName);
    d->ownFront = std::make_unique<OvSourceViewFront>(args.source, args.columns, args.settings);
    setSourceAndFront(args.source, d->ownFront.get());
}

bool OvItemsViewWidget::setSource(SourceArgs args)
{
    if (d->source || !args.source || !args.columns)
        return false;
    setSourceArgs(std::move(args));
    // Shown before it had rows: the show event has passed, so build now.
    if (isVisible())
        d->ensureBuilt();
    return true;
}

void OvItemsViewWidget::replaceSource(OvRowSource *source)
{
    auto *own = dynamic_cast<OvSourceViewFront *>(d->ownFront.get());
    if (!source || !own)
        return;
    // An export and an open edit read rows of the old source.
    d->csvExport.reset();
    if (d->grid)
        d->grid->cancelEdit();
    own->setSource(source);
    setSourceAndFront(source, own);
    sourceReplaced();
}

// Both pointers are borrowed. ensureBuilt() does nothing until both are set.
void OvItemsViewWidget::setSourceAndFront(OvRowSource *source, OvItemsViewFront *front)
{
    d->source = source;
    d->front = front;
}

void OvItemsViewWidget::sourceReplaced()
{
    ++d->sourceGeneration; // steps made on the rows of the old source no longer apply
    if (d->core)
        d->core->setSource(*d->source);
}

// The grid and the header hold a pointer to the private part. QWidget's destructor would delete
// them only after `d` is gone, so they are removed here while it still exists.
OvItemsViewWidget::~OvItemsViewWidget()
{
    teardown();
}

void OvItemsViewWidget::refreshFilter()
{
    if (!d->ensureCore())
        return;
    d->state->pipeline.refreshFilter();
}

void OvItemsViewWidget::refreshSorting()
{
    if (!d->ensureCore())
        return;
    d->state->pipeline.sortItems();
}

void OvItemsViewWidget::clearSortDefinitions()
{
    if (!d->ensureCore())
        return;
    d->state->pipeline.clearSortDefinitions();
    refreshSorting();
}

void OvItemsViewWidget::addSortDefinition(const std::shared_ptr<OvItemsViewSortDefBase> &sortDef)
{
    if (!d->ensureCore())
        return;
    d->state->pipeline.addSortDefinition(sortDef);
    refreshSorting();
}

bool OvItemsViewWidget::sortByColumn(const QString &columnId, OvItemsViewSortDirections direction, bool add)
{
    if (!d->ensureCore())
        return false;
    OvItemsViewCore &s = *d->state;
    const int col = s.columns.columnIndexOf(columnId);
    if (col < 0 || !s.columns.columnAt(col).sortDef)
        return false;
    s.setColumnSort(col, direction, add);
    refreshSorting();
    return true;
}

void OvItemsViewWidget::refreshSourceRows(const std::vector<int> &sourceRows)
{
    if (!d->ensureCore())
        return;
    d->state->pipeline.refreshSourceRows(sourceRows);
}

void OvItemsViewWidget::refreshKey(OvRowKey key, const std::function<std::vector<int>()> &sourceRows)
{
    if (!d->ensureCore())
        return;
    ++d->listGeneration; // the application changed an item: drop steps no longer apply
    // With per-row heights the rows below move when the item's height changed with it.
    if (d->state->pipeline.rowsFollowValues() || d->state->pipeline.hasRowHeightFunction())
        d->state->pipeline.refreshSourceRows(sourceRows());
    else
        d->state->changes.markKeyValues(key); // no row comes, goes or moves
}

QString OvItemsViewWidget::getColumnLayoutJson() const
{
    return d->ensureCore() ? ovColumnLayoutJson(*d->state) : QString();
}

OvColumnLayoutResult OvItemsViewWidget::setColumnLayoutFromJson(const QString &jsonStr, OvChangeOrigin origin)
{
    if (!d->ensureCore())
        return {QCoreApplication::translate("OvColumnLayoutJson", "the view has no source")};
    if (origin == OvChangeOrigin::user)
        return ovApplyColumnLayoutStep(*d, jsonStr);
    return ovApplyColumnLayoutJson(*d->state, jsonStr);
}

bool OvItemsViewWidget::setColumnPinned(const QString &columnId, OvColumnPin pin)
{
    if (!d->ensureCore())
        return false;
    return d->pinColumn(d->state->columns.columnIndexOf(columnId), pin);
}

OvColumnPin OvItemsViewWidget::columnPinned(const QString &columnId) const
{
    const int col = d->ensureCore() ? d->state->columns.columnIndexOf(columnId) : -1;
    return col >= 0 ? d->state->columns.pin(col) : OvColumnPin::none;
}

bool OvItemsViewWidget::fitColumnToContents(const QString &columnId)
{
    if (!d->ensureCore())
        return false;
    const int col = d->state->columns.columnIndexOf(columnId);
    return col >= 0 && ovFitColumnsToContents(*d, {col});
}

void OvItemsViewWidget::fitAllColumnsToContents()
{
    if (!d->ensureCore())
        return;
    std::vector<int> cols(std::size_t(d->state->columns.columnCount()));
    std::iota(cols.begin(), cols.end(), 0);
    ovFitColumnsToContents(*d, cols);
}

bool OvItemsViewWidget::setColumnHidden(const QString &columnId, bool hidden)
{
    if (!d->ensureCore())
        return false;
    d->executePostedLayout(); // the columns as the view shows them now
    if (!d->state->columns.setHidden(d->state->columns.columnIndexOf(columnId), hidden))
        return false;
    ovRecordColumnVisibility(*d, columnId, hidden);
    return true;
}

bool OvItemsViewWidget::isColumnHidden(const QString &columnId) const
{
    if (!d->ensureCore())
        return false;
    const int col = d->state->columns.columnIndexOf(columnId);
    return col >= 0 && d->state->columns.isHidden(col);
}

void OvItemsViewWidget::setUndoStack(QUndoStack *stack)
{
    d->undoStack = stack;
}

QUndoStack *OvItemsViewWidget::undoStack() const
{
    // Asks ovUndoStackOf() and does not simply return the field that setUndoStack() fills.
    return ovUndoStackOf(*d);
}

bool OvItemsViewWidget::exportCsv(const QString &fileName, bool selectedOnly)
{
    return d->ensureCore() && d->csvExporter().start(fileName, selectedOnly);
}

bool OvItemsViewWidget::isExportingCsv() const
{
    // Looks at the exporter directly; going through csvExporter() would create one just to answer
    // no.
    return d->csvExport && d->csvExport->isRunning();
}

void OvItemsViewWidget::setCsvFileChooser(CsvFileChooser chooser)
{
    d->csvFileChooser = std::move(chooser);
}

int OvItemsViewWidget::displayedCount() const
{
    if (!d->ensureCore())
        return 0;
    d->state->pipeline.applySourceChanges();
    return d->state->pipeline.displayedCount();
}

int OvItemsViewWidget::sourceRowAt(int row) const
{
    if (!d->ensureCore())
        return -1;
    d->state->pipeline.applySourceChanges();
    return d->state->pipeline.validRow(row) ? d->state->pipeline.sourceRow(row) : -1;
}

int OvItemsViewWidget::rowOfSourceRow(int sourceRow) const
{
    if (!d->ensureCore())
        return -1;
    d->state->pipeline.applySourceChanges(); // rows the source changed just now are where they belong
    return d->state->pipeline.displayRowOfSourceRow(sourceRow);
}

int OvItemsViewWidget::selectedCount() const
{
    return d->ensureCore() ? d->state->selection.count() : 0;
}

bool OvItemsViewWidget::isRowSelected(int row) const
{
    if (!d->ensureCore())
        return false;
    d->state->pipeline.applySourceChanges();
    return d->state->selection.isRowSelected(row);
}

void OvItemsViewWidget::selectAll(bool select)
{
    if (!d->ensureCore())
        return;
    d->state->selection.selectAll(select);
}

void OvItemsViewWidget::clearSelection()
{
    if (!d->ensureCore())
        return;
    d->state->selection.clear();
}

std::vector<int> OvItemsViewWidget::selectedSourceRows() const
{
    return d->ensureCore() ? d->state->selection.selectedSourceRows() : std::vector<int>();
}

void OvItemsViewWidget::setSourceRowSelected(int sourceRow, bool selected, bool add)
{
    if (!d->ensureCore() || sourceRow < 0 || sourceRow >= d->source->rowCount())
        return;
    OvItemsViewCore &s = *d->state;
    const OvRowKey key = d->source->rowKey(sourceRow);
    if (!selected) {
        s.selection.remove(key);
    } else {
        if (!add)
            s.selection.clear();
        s.selection.add(key);
    }
}

void OvItemsViewWidget::setSourceRowExpanded(int sourceRow, bool expanded)
{
    if (!d->ensureCore())
        return;
    const OvChanges before = d->state->changes.pending();
    d->state->pipeline.setExpandedSourceRow(sourceRow, expanded);
    const int row = d->state->pipeline.displayRowOfSourceRow(sourceRow);
    if (d->state->changes.pending() == before && row >= 0)
        d->state->changes.markRowValues(row); // the chevron turns
}

bool OvItemsViewWidget::jumpToSourceRow(int sourceRow, OvJumpToArgs args)
{
    if (!d->ensureCore())
        return false;
    const int row = d->state->pipeline.displayRowOfSourceRow(sourceRow);
    if (row < 0)
        return false;
    if (!d->grid || !d->laidOutOnce) {
        // Not laid out yet: the row is brought into sight by the first layout.
        d->pendingJump = OvItemsViewWidgetPrivate::PendingJump{d->state->pipeline.keyAt(row), args};
        return true;
    }
    d->executePostedLayout(); // the row geometry and the range in sight as the view shows them
    d->jumpToRow(row, args);
    return true;
}

void OvItemsViewWidget::setThemeOverrides(const OvItemsViewTheme &light, const OvItemsViewTheme &dark)
{
    d->themeLight = light;
    d->themeDark = dark;
    if (d->state)
        d->state->setThemeOverrides(light, dark);
}

OvItemsViewTheme OvItemsViewWidget::themeOverrides(bool dark) const
{
    return dark ? d->themeDark : d->themeLight;
}

OvItemsViewTheme OvItemsViewWidget::resolvedTheme() const
{
    d->executePostedLayout();
    return d->state ? d->state->theme : OvItemsViewTheme();
}

void OvItemsViewWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Without a scheme of the application the colours are the palette's; a new style may
    // change metrics (check boxes, scroll bars) and so the layout.
    if ((event->type() == QEvent::PaletteChange && !OvTheme::instance()->isSchemeSet())
        || event->type() == QEvent::StyleChange)
        d->relayout(OvChanges(OvChange::look));
}

void OvItemsViewWidget::refresh()
{
    d->relayout(OvChanges(OvChange::all)); // before the first show: the first show does it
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

// The earlier view is only taken out of the layout: it is neither hidden nor deleted here, and
// syncStatusBar() does both itself for its own bar. Before the build the new view is just stored
// and given a parent; buildFrame() puts it into the layout later.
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

void OvItemsViewWidget::jumpToRow(int row, OvJumpToArgs args)
{
    d->jumpToRow(row, args);
}

void OvItemsViewWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The first show with a source and a front builds the view; on later shows this returns at
    // once because the state is set.
    d->ensureBuilt();
}

bool OvItemsViewWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The recorded area is in window coordinates, so a move of the content matters as much as a
    // resize. The event is passed on, not consumed.
    if (watched == d->content && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        d->scheduleRecordContentArea();
    return QWidget::eventFilter(watched, event);
}

// ---- internals ----------------------------------------------------------------------------------------

OvInputScope::OvInputScope(OvItemsViewWidgetPrivate *view, const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::FocusOut:
    case QEvent::Enter:
    case QEvent::Leave:
        break;
    default:
        return;
    }
    m_view = view;
    if (m_view)
        ++m_view->m_inputDepth;
}

OvInputScope::~OvInputScope()
{
    if (m_view && --m_view->m_inputDepth == 0)
        m_view->executePostedLayout();
}

OvItemsViewWidgetPrivate::OvItemsViewWidgetPrivate(OvItemsViewWidget *q_)
    : q(q_)
{
}

OvItemsViewWidgetPrivate::~OvItemsViewWidgetPrivate()
{
    // The widget's own destruction moves the focus: nothing of this object may hear of it.
    QObject::disconnect(focusConnection);
}

// Only marks the change and does not flush, so the caller is not thrown into a relayout in the
// middle of its own work.
void OvItemsViewWidgetPrivate::markValuesChanged(OvItemsViewWidget *view)
{
    if (view && view->d->state)
        view->d->state->markCellWidgetChanged();
}

OvBuildContext OvItemsViewWidgetPrivate::buildContext(QWidget *parent) const
{
    return OvBuildContext{parent, &scheme, state ? &state->theme : nullptr};
}

// Created on first use and then kept until teardown().
OvViewCsvExport &OvItemsViewWidgetPrivate::csvExporter()
{
    if (!csvExport)
        csvExport = std::make_unique<OvViewCsvExport>(*this);
    return *csvExport;
}

// Takes things down from user to used: what reads the core, the source or the grid goes before
// them. Pointers are set to null so that later calls find no state and return. The content area
// and the layouts stay with their Qt parents.
void OvItemsViewWidgetPrivate::teardown()
{
    // A running export reads rows through the core and the source: it goes first.
    csvExport.reset();
    // The auto scroll holds the grid as its controller, so it is stopped and the pointer cleared
    // before the grid is deleted.
    autoScroll.onLeave();
    autoScroll.verticalController = nullptr;
    if (grid)
        grid->cancelEdit();
    delete header;
    header = nullptr;
    delete grid;
    grid = nullptr;
    // The bar reads the front, which goes next.
    delete statusBar;
    statusBar = nullptr;
    // The model was built on the core, so it goes after the bar that shows it and before the core.
    statusModel.reset();
    typedState.reset();
    state = nullptr;
    core.reset();
}

OvItemsViewCore *OvItemsViewWidgetPrivate::ensureCore()
{
    if (state || !source || !front)
        return state;
    core = std::make_unique<OvItemsViewCore>(*source, *front);
    state = core.get();
    state->themeLight = themeLight;
    state->themeDark = themeDark;
    state->changes.setListener(this);
    return state;
}

void OvItemsViewWidgetPrivate::ensureBuilt()
{
    if (grid || !source || !front)
        return;
    if (state) {
        // Calls before the first show made the state early: the application may have filled its
        // list or changed its columns since. The rows are read again as the first show reads
        // them; what the calls chose (filters, sort keys, selection, columns) stays.
        state->refreshTreeColumn();
        const bool sorted = state->pipeline.isSorted();
        state->pipeline.refreshFilter();
        if (sorted)
            state->pipeline.sortItems();
    }
    ensureCore();
    buildFrame();
    relayout(OvChanges(OvChange::all));
    syncNotice(); // a source may have had something to say before the view was built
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

    noticeBar = new OvSourceNoticeBar(q);
    stack->addWidget(noticeBar);
    QObject::connect(noticeBar, &OvSourceNoticeBar::actionTriggered, q,
        [this](OvSourceNotice::Action action) { noticeAction(action); });
    QObject::connect(q, &OvItemsViewWidget::sourceNoticeChanged, noticeBar, [this] { syncNotice(); });
    focusConnection = QObject::connect(
        qApp, &QApplication::focusChanged, q, [this](QWidget *old, QWidget *now) { focusChanged(old, now); });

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
    // The frame is made at the first show, after widgets the application created beside the
    // view: the grid's place in the Tab chain is the view's own, as it is on the screen.
    // (setTabOrder wants a widget that takes the focus in front: the last one before the view.)
    for (QWidget *w = q->previousInFocusChain(); w && w != q; w = w->previousInFocusChain()) {
        if (w->focusPolicy() != Qt::NoFocus && !q->isAncestorOf(w) && w->window() == q->window()) {
            QWidget::setTabOrder(w, grid);
            break;
        }
    }
    // Two-way link: the header strip follows the grid and the grid follows the header strip.
    QObject::connect(
        grid, &OvItemsGridView::horizontalOffsetChanged, header, &OvColumnHeader::setHorizontalOffset);
    QObject::connect(
        header, &OvColumnHeader::horizontalOffsetChanged, grid, &OvItemsGridView::setHorizontalOffset);
    QObject::connect(grid, &OvItemsGridView::laidOut, header, &OvColumnHeader::syncBands);
    if (!m_undoKeys)
        m_undoKeys = ovInstallUndoKeys(*this);
    // Every refused edit says why where it was: a tooltip-like note on the cell.
    QObject::connect(q, &OvItemsViewWidget::editFailed, q,
        [this](int sourceRow, const QString &columnId, const QString &message) {
            showEditNote(sourceRow, columnId, message);
        });
    QObject::connect(grid, &OvItemsGridView::laidOut, q, [this] {
        if (editNote)
            editNote->follow();
    });
}

void OvItemsViewWidgetPrivate::focusGrid()
{
    if (grid && grid->isVisible() && !grid->editField())
        grid->setFocus(Qt::OtherFocusReason);
}

void OvItemsViewWidgetPrivate::showEditNote(int sourceRow, const QString &columnId, const QString &message)
{
    if (!state || !grid || message.isEmpty() || !q->isVisible())
        return;
    if (!editNote)
        editNote = new OvEditNote(q);
    // The cell in the view's coordinates, where it is in sight; found by row and column again
    // whenever the rows move.
    const quint64 generation = sourceGeneration;
    const OvRowKey key = sourceRow >= 0 && sourceRow < source->rowCount() ? source->rowKey(sourceRow) : 0;
    int hint = state->pipeline.displayRowOfSourceRow(sourceRow);
    editNote->showNote(message, [this, key, columnId, generation, hint]() mutable -> OvEditNote::Anchor {
        if (!state || sourceGeneration != generation)
            return {};
        const int row = hint = state->pipeline.displayRowOfKey(key, hint);
        const int col = state->columns.columnIndexOf(columnId);
        if (row < 0 || col < 0 || !grid->isRowLaidOut(row))
            return {};
        const QRect cell = grid->cellRect(row, col).intersected(grid->viewport()->rect());
        if (cell.isEmpty())
            return {};
        OvEditNote::Anchor anchor{QRect(grid->viewport()->mapTo(q, cell.topLeft()), cell.size())};
        if (const QLineEdit *field = grid->editField(); field && field->isVisible())
            anchor.keepClear = QRect(field->mapTo(q, QPoint(0, 0)), field->size());
        return anchor;
    });
}

void OvItemsViewWidgetPrivate::stateChanged(OvChanges what)
{
    if (ovHas(what, OvChange::items))
        ++rowsGeneration;
    m_pending |= what;
    if (m_flushQueued || m_relayouting)
        return;
    m_flushQueued = true;
    QMetaObject::invokeMethod(
        q,
        [this] {
            m_flushQueued = false;
            executePostedLayout();
        },
        Qt::QueuedConnection);
}

void OvItemsViewWidgetPrivate::appendHeldKeys(std::vector<OvRowKey> &keys) const
{
    // Without a grid no keys are held and the list stays as it was.
    if (grid)
        grid->appendHeldKeys(keys);
}

void OvItemsViewWidgetPrivate::rowTapped(int sourceRow, const QString &columnId)
{
    emit q->rowTapped(sourceRow, columnId);
}

void OvItemsViewWidgetPrivate::valueEdited(int sourceRow, const QString &columnId, const QString &text)
{
    emit q->valueEdited(sourceRow, columnId, text);
}

void OvItemsViewWidgetPrivate::editFailed(int sourceRow, const QString &columnId, const QString &message)
{
    emit q->editFailed(sourceRow, columnId, message);
}

void OvItemsViewWidgetPrivate::sourceNoticeChanged()
{
    emit q->sourceNoticeChanged();
}

void OvItemsViewWidgetPrivate::executePostedLayout()
{
    if (state && grid && m_pending && !m_relayouting)
        relayout(0);
}

void OvItemsViewWidgetPrivate::relayout(OvChanges what)
{
    if (!state || !grid) {
        m_pending |= what; // not shown yet: the first show applies it
        return;
    }
    if (m_relayouting) {
        m_pending |= what;
        return;
    }
    m_relayouting = true;
    OvItemsViewCore &s = *state;
    // The rows the source changed this turn, placed together before anything reads the rows.
    s.pipeline.applySourceChanges();
    what |= std::exchange(m_pending, 0u);
    const std::optional<OvRowSplice> splice = s.changes.pendingSplice();

    // The frame re-applies what the application may have changed in its settings record; a row
    // height that is not positive is replaced in the record itself, as documented for settings.
    double &rowHeight = s.settingsRef().rowHeight;
    if (!(rowHeight > 0)) {
        rowHeight = OvRowGeometry::kDefaultRowHeight;
        s.pipeline.rowHeightChanged();
    }
    if (ovHas(what, OvChange::look)) {
        scheme = OvTheme::schemeFor(q);
        ovApplyItemsViewTheme(s, scheme);
    }
    s.checkSelectionState(); // the columns and the selection as the settings say now
    // A lone column defined without a width fills the viewport.
    s.columns.setViewportWidth(grid->viewport()->width());
    what |= std::exchange(m_pending, 0u);

    commitEditMovedUnder(what, splice);
    what |= std::exchange(m_pending, 0u);
    if (s.changes.hasNamedRows())
        s.resolveNamedRows(grid->cachedRows());
    const std::optional<std::vector<int>> valueRows = s.changes.pendingValueRows();
    s.changes.take();

    // Keyboard navigation asked for another cell: bring its row into sight by the least movement.
    if (ovHas(what, OvChange::edit) && s.requestEditRow) {
        jumpToRow(*s.requestEditRow, {.blink = false, .centerItem = false});
        if (s.requestEditCol)
            grid->ensureColumnVisible(*s.requestEditCol);
    }

    syncHeader(what);
    syncNoData();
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

void OvItemsViewWidgetPrivate::commitEditMovedUnder(OvChanges what, const std::optional<OvRowSplice> &splice)
{
    // An edit field belongs to its item and column: whatever moves rows or columns under it
    // writes the typed text there first. Rows that only arrive or go below it (a source's count
    // growing as it reads) leave it open.
    const bool columnsMoved = ovHas(what, OvChange::columns) || ovHas(what, OvChange::columnOrder);
    if (!grid->editField() || !(ovHas(what, OvChange::items) || ovHas(what, OvChange::order) || columnsMoved))
        return;
    const std::optional<OvGridVicinity> edit = state->editCell();
    // The edit stays open only if the change starts strictly below it: with the field in row 5, a
    // splice at 6 leaves it, one at 5 commits it. Without a splice the place is unknown, and the
    // text is committed too.
    const bool onlyBelow
        = splice && edit && splice->at > edit->row && !ovHas(what, OvChange::order) && !columnsMoved;
    if (!onlyBelow)
        grid->commitEdit();
}

void OvItemsViewWidgetPrivate::syncHeader(OvChanges what)
{
    const bool shown = state->settingsRef().displayHeader;
    header->setVisible(shown);
    if (!shown)
        return;
    if (ovHas(what, OvChange::columns) || ovHas(what, OvChange::columnOrder) || ovHas(what, OvChange::look)
        || ovHas(what, OvChange::order)) {
        state->clearInactiveSortDirections(); // the header shows no arrow for them
        header->rebuild();
        return;
    }
    if (ovHas(what, OvChange::columnWidths)) {
        header->layoutCells(); // the cells move and resize; none is built
        header->syncHover();
    }
    if (ovHas(what, OvChange::selection) || ovHas(what, OvChange::items) || ovHas(what, OvChange::values))
        header->refreshSelectAll();
}

void OvItemsViewWidgetPrivate::syncNoData()
{
    if (state->pipeline.displayedCount() != 0) {
        contentStack->setCurrentWidget(grid);
        return;
    }
    noData->setText(OvItemsViewTextSettings::translated(state->settingsRef().textSettings.noDataToDisplay));
    QPalette pal = noData->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(ovThemeColor(state->theme.textColor)));
    noData->setPalette(pal);
    contentStack->setCurrentWidget(noData);
}

void OvItemsViewWidgetPrivate::syncNotice()
{
    if (noticeBar && source)
        noticeBar->show(source->notice());
}

void OvItemsViewWidgetPrivate::noticeAction(OvSourceNotice::Action action)
{
    if (!source)
        return;
    if (action == OvSourceNotice::cancelSort && state) {
        // The view's sort definitions go (the header shows no order); the source is told to
        // sort by none, which is the way out of the order it could not read.
        q->clearSortDefinitions();
    }
    source->noticeAction(action);
}

void OvItemsViewWidgetPrivate::focusChanged(QWidget *old, QWidget *now)
{
    if (!state || !now || (now != q && !q->isAncestorOf(now)))
        return;
    if (old && (old == q || q->isAncestorOf(old)))
        return; // focus moved within the view (an edit field closed, a header button)
    if (old && old->window()->windowType() == Qt::Popup)
        return; // a menu of the view closed
    source->refresh();
}

void OvItemsViewWidgetPrivate::syncStatusBar(OvChanges what)
{
    OvStatusViewModel *model = nullptr;
    if (front->statusFront()) {
        if (!statusModel)
            statusModel = std::make_unique<OvCoreStatusModel>(*state);
        model = statusModel.get();
    }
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

// Only clears the way: the new state is entered by the caller. A refused request returns before
// the commit, so an open edit field is left untouched.
bool OvItemsViewWidgetPrivate::beginGesture(OvInteractionState next)
{
    if (!interaction.canStart(next))
        return false;
    if (interaction.is(OvInteractionState::editing) && grid)
        grid->commitEdit(); // the field's text goes to its cell before anything else starts
    return true;
}

bool OvItemsViewWidgetPrivate::cancelGesture()
{
    switch (interaction.state()) {
    case OvInteractionState::idle:
        return false;
    case OvInteractionState::pressingRow:
        interaction.end(); // the release that follows is no tap
        return true;
    case OvInteractionState::editing:
        grid->cancelEdit();
        break;
    case OvInteractionState::resizingColumn:
    case OvInteractionState::movingColumn:
        header->cancelGesture();
        break;
    case OvInteractionState::draggingRows:
        if (OvDragController *drag = grid->runningDrag())
            drag->cancel();
        break;
    }
    return true;
}

void OvItemsViewWidgetPrivate::scheduleRecordContentArea()
{
    if (m_recordPending)
        return;
    m_recordPending = true;
    // Requests made before the timer fires share this one call, which runs from the event loop and
    // not in the middle of a layout pass. The timer is tied to `q` and does not fire after the
    // view is gone.
    QTimer::singleShot(0, q, [this] { recordContentArea(); });
}

void OvItemsViewWidgetPrivate::recordContentArea()
{
    m_recordPending = false;
    if (!content || !grid)
        return;
    const QPointF topLeft = content->mapTo(q->window(), QPoint(0, 0));
    autoScroll.setState(topLeft, grid, content->height());
    takePendingJump();
}

void OvItemsViewWidgetPrivate::takePendingJump()
{
    // After the first show the layout gives the grid its size; the jump waits for it.
    if (laidOutOnce || !q->isVisible() || grid->viewport()->height() <= 0)
        return;
    laidOutOnce = true;
    if (const std::optional<PendingJump> jump = std::exchange(pendingJump, std::nullopt)) {
        executePostedLayout();
        const int row = state->pipeline.displayRowOfKey(jump->key);
        if (row >= 0)
            jumpToRow(row, jump->args);
    }
}

void OvItemsViewWidgetPrivate::reorderColumn(int oldIndex, int newIndex, std::optional<OvColumnPin> pin)
{
    if (!state)
        return;
    const int n = state->columns.columnCount();
    if (oldIndex < newIndex)
        newIndex -= 1;
    if (oldIndex < 0 || oldIndex >= n || newIndex < 0 || newIndex >= n)
        return;
    const OvColumnPin before = state->columns.pin(oldIndex);
    const OvColumnPin after = pin.value_or(state->columns.pinForMove(oldIndex, newIndex));
    if (oldIndex != newIndex || before != after) {
        const QString id = state->columns.columnAt(oldIndex).id;
        newIndex = state->columns.placeColumn(oldIndex, newIndex, after); // marks the change itself
        ovRecordColumnMove(*this, id, oldIndex, newIndex, before, after);
    } else if (header) {
        header->rebuild(); // the dragged caption back in its place
    }
}

bool OvItemsViewWidgetPrivate::pinColumn(int col, OvColumnPin pin)
{
    if (!state || !state->columns.validColumn(col) || state->columns.pin(col) == pin)
        return false;
    const OvColumnPin before = state->columns.pin(col);
    const QString id = state->columns.columnAt(col).id;
    const int to = state->columns.setPinned(col, pin);
    ovRecordColumnMove(*this, id, col, to, before, pin);
    return true;
}

void OvItemsViewWidgetPrivate::jumpToRow(int row, OvJumpToArgs args)
{
    if (!state || !grid || row < 0 || row >= state->pipeline.displayedCount())
        return;
    executePostedLayout(); // the row tops and the range in sight as the view shows them
    OvItemsViewCore &s = *state;
    if (args.onlyIfNotVisible && grid->shownRange().firstRow < row && row < grid->shownRange().lastRow)
        return;
    const double top = s.pipeline.geometry.top(row);
    const double h = s.pipeline.geometry.height(row);
    // The rows' visible height: Qt's scroll bar takes its own strip below the rows.
    const double H = grid->viewport()->height();
    double target;
    if (args.centerItem) {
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
    if (args.blink) {
        // The mark follows the row's key. Not cancelled by relayouts; they end with the view.
        const OvRowKey key = s.pipeline.keyAt(row);
        QTimer::singleShot(100, q, [this, key] {
            if (!state)
                return;
            state->selection.setMarked(key);
            QTimer::singleShot(500, q, [this, key] {
                if (!state)
                    return;
                if (state->selection.marked() == key)
                    state->selection.setMarked(std::nullopt);
            });
        });
    }
}

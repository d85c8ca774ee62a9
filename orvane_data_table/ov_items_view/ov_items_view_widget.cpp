// The items view widget. Sections, in order: the frame's private parts; the front's defaults;
// the public widget (its untyped operations); internals (the relayout, the change path).
#include "ov_items_view/ov_items_view_widget.h"

#include "ov_items_view/ov_source_view_settings.h"
#include "ov_items_view/private/accessibility/ov_items_view_accessible.h"
#include "ov_items_view/private/columns/ov_column_fit.h"
#include "ov_items_view/private/columns/ov_column_visibility.h"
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
        return index < rows.size() ? source->rowText(rows[index]) : QString();
    }

    const OvRowSource *const source;
    const std::vector<int> rows; // ascending
};

// The front of a view over an application's row source: its untyped columns and settings.
// Its rows move by drag and drop within the view where the source moves them (canMoveRows).
class OvSourceViewFront final : public OvColumnListFront<OvItemsViewColumnDefBase>
{
public:
    OvSourceViewFront(OvRowSource *source, OvColumns *columns, OvSourceViewSettings *settings)
        : OvColumnListFront(columns)
        , m_source(source)
        , m_settings(settings ? settings : &m_own)
    {
    }
    void setSource(OvRowSource *source) { m_source = source; }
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
std::shared_ptr<const OvDragItems> OvItemsViewFront::dragItems(const std::vector<int> &)
{
    return nullptr;
}
bool OvItemsViewFront::dropAllowed(const OvDragItems *, int, bool) const
{
    return false;
}
OvDropResult OvItemsViewFront::drop(OvDragState &, const OvDragItems &, const OvDropRequest &)
{
    return OvDropResult::refused;
}
void OvItemsViewFront::dropFinished()
{
}
void OvItemsViewFront::removeMovedItems(const OvDragItems &, bool)
{
}
std::shared_ptr<OvListEdit> OvItemsViewFront::endListEdit()
{
    return nullptr;
}

// ---- the public widget ----------------------------------------------------------------------------

OvItemsViewWidget::OvItemsViewWidget(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<OvItemsViewWidgetPrivate>(this))
{
    connect(OvTheme::instance(), &OvTheme::changed, this, &OvItemsViewWidget::refresh);
    ovInstallItemsViewAccessibility();
}

OvItemsViewWidget::OvItemsViewWidget(SourceArgs args, QWidget *parent)
    : OvItemsViewWidget(parent)
{
    setSourceArgs(std::move(args));
}

void OvItemsViewWidget::setSourceArgs(SourceArgs args)
{
    Q_ASSERT_X(args.source && args.columns, "OvItemsViewWidget", "source and columns are required");
    if (d->state || !args.source || !args.columns)
        return;
    setDebugName(args.debugName);
    d->ownFront = std::make_unique<OvSourceViewFront>(args.source, args.columns, args.settings);
    setSourceAndFront(args.source, d->ownFront.get());
}

bool OvItemsViewWidget::setSource(SourceArgs args)
{
    if (d->source || d->state || !args.source || !args.columns)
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

void OvItemsViewWidget::setSourceAndFront(OvRowSource *source, OvItemsViewFront *front)
{
    d->source = source;
    d->front = front;
}

void OvItemsViewWidget::sourceReplaced()
{
    ++d->sourceGeneration; // steps made on the rows of the old source no longer apply
    if (!d->core)
        return;
    d->core->setSource(*d->source);
    d->flushChanges();
}

OvItemsViewWidget::~OvItemsViewWidget()
{
    teardown();
}

bool OvItemsViewWidget::isBuilt() const
{
    return d->state != nullptr;
}

void OvItemsViewWidget::refreshFilter()
{
    if (!d->state)
        return;
    d->state->refreshFilter();
    d->flushChanges();
}

void OvItemsViewWidget::refreshSorting()
{
    if (!d->state)
        return;
    d->state->sortItems();
    d->flushChanges();
}

void OvItemsViewWidget::clearSortDefinitions()
{
    if (!d->state)
        return;
    d->state->clearSortDefinitions();
    refreshSorting();
}

void OvItemsViewWidget::addSortDefinition(const std::shared_ptr<OvItemsViewSortDefBase> &sortDef)
{
    if (!d->state)
        return;
    d->state->addSortDefinition(sortDef);
    refreshSorting();
}

bool OvItemsViewWidget::sortByColumn(const QString &columnId, OvItemsViewSortDirections direction, bool add)
{
    if (!d->state)
        return false;
    OvItemsViewCore &s = *d->state;
    const int col = s.columnIndexOf(columnId);
    if (col < 0 || !s.columnAt(col).sortDef)
        return false;
    s.setColumnSort(col, direction, add);
    refreshSorting();
    return true;
}

void OvItemsViewWidget::refreshSourceRows(const std::vector<int> &sourceRows)
{
    if (!d->state)
        return;
    d->state->refreshSourceRows(sourceRows);
    d->flushChanges();
}

void OvItemsViewWidget::refreshKey(OvRowKey key, const std::function<std::vector<int>()> &sourceRows)
{
    if (!d->state)
        return;
    ++d->listGeneration; // the application changed an item: drop steps no longer apply
    if (d->state->rowsFollowValues())
        d->state->refreshSourceRows(sourceRows());
    else
        d->state->markKeyValuesChanged(key); // no row comes, goes or moves
    d->flushChanges();
}

QString OvItemsViewWidget::getColumnLayoutJson() const
{
    return d->state ? ovColumnLayoutJson(*d->state) : QString();
}

OvColumnLayoutResult OvItemsViewWidget::setColumnLayoutFromJson(const QString &jsonStr, OvChangeOrigin origin)
{
    if (!d->state)
        return {QCoreApplication::translate("OvColumnLayoutJson", "the view has not been built yet")};
    if (origin == OvChangeOrigin::user)
        return ovApplyColumnLayoutStep(*d, jsonStr);
    OvColumnLayoutResult result = ovApplyColumnLayoutJson(*d->state, jsonStr);
    if (result)
        d->flushChanges();
    return result;
}

bool OvItemsViewWidget::setColumnPinned(const QString &columnId, OvColumnPin pin)
{
    if (!d->state)
        return false;
    return d->pinColumn(d->state->columnIndexOf(columnId), pin);
}

OvColumnPin OvItemsViewWidget::columnPinned(const QString &columnId) const
{
    const int col = d->state ? d->state->columnIndexOf(columnId) : -1;
    return col >= 0 ? d->state->columnAt(col).pinned : OvColumnPin::none;
}

bool OvItemsViewWidget::fitColumnToContents(const QString &columnId)
{
    if (!d->state)
        return false;
    const int col = d->state->columnIndexOf(columnId);
    return col >= 0 && ovFitColumnsToContents(*d, {col});
}

void OvItemsViewWidget::fitAllColumnsToContents()
{
    if (!d->state)
        return;
    std::vector<int> cols(std::size_t(d->state->columnCount()));
    std::iota(cols.begin(), cols.end(), 0);
    ovFitColumnsToContents(*d, cols);
}

bool OvItemsViewWidget::setColumnHidden(const QString &columnId, bool hidden)
{
    if (!d->state)
        return false;
    d->flushChanges(); // the columns as the view shows them now
    if (!ovSetColumnHidden(*d->state, d->state->columnIndexOf(columnId), hidden))
        return false;
    ovRecordColumnVisibility(*d, columnId, hidden);
    d->flushChanges();
    return true;
}

bool OvItemsViewWidget::isColumnHidden(const QString &columnId) const
{
    if (!d->front)
        return false;
    for (int c = 0; c < d->front->columnCount(); ++c) {
        if (const OvItemsViewColumnDefBase *column = d->front->columnAt(c); column && column->id == columnId)
            return column->hidden;
    }
    return false;
}

void OvItemsViewWidget::setUndoStack(QUndoStack *stack)
{
    d->undoStack = stack;
}

QUndoStack *OvItemsViewWidget::undoStack() const
{
    return ovUndoStackOf(*d);
}

bool OvItemsViewWidget::exportCsv(const QString &fileName, bool selectedOnly)
{
    return d->state && d->csvExporter().start(fileName, selectedOnly);
}

bool OvItemsViewWidget::isExportingCsv() const
{
    return d->csvExport && d->csvExport->isRunning();
}

void OvItemsViewWidget::setCsvFileChooser(CsvFileChooser chooser)
{
    d->csvFileChooser = std::move(chooser);
}

int OvItemsViewWidget::displayedCount() const
{
    if (!d->state)
        return 0;
    d->state->applySourceChanges();
    return d->state->displayedCount();
}

int OvItemsViewWidget::sourceRowAt(int row) const
{
    if (!d->state)
        return -1;
    d->state->applySourceChanges();
    return d->state->validRow(row) ? d->state->sourceRow(row) : -1;
}

int OvItemsViewWidget::rowOfSourceRow(int sourceRow) const
{
    if (!d->state)
        return -1;
    d->state->applySourceChanges(); // rows the source changed just now are where they belong
    return d->state->displayRowOfSourceRow(sourceRow);
}

int OvItemsViewWidget::selectedCount() const
{
    return d->state ? d->state->selectedCount() : 0;
}

bool OvItemsViewWidget::isRowSelected(int row) const
{
    if (!d->state)
        return false;
    d->state->applySourceChanges();
    return d->state->isRowSelected(row);
}

void OvItemsViewWidget::selectAll(bool select)
{
    if (!d->state)
        return;
    d->state->selectAll(select);
    d->flushChanges();
}

void OvItemsViewWidget::clearSelection()
{
    if (!d->state)
        return;
    d->state->clearSelectedItems();
    d->flushChanges();
}

std::vector<int> OvItemsViewWidget::selectedSourceRows() const
{
    return d->state ? d->state->selectedSourceRows() : std::vector<int>();
}

void OvItemsViewWidget::setSourceRowSelected(int sourceRow, bool selected, bool add)
{
    if (!d->state || sourceRow < 0 || sourceRow >= d->source->rowCount())
        return;
    OvItemsViewCore &s = *d->state;
    const OvRowKey key = d->source->rowKey(sourceRow);
    if (!selected) {
        s.removeSelectedKey(key);
    } else {
        if (!add)
            s.clearSelectedItems();
        s.addSelectedKey(key);
    }
    d->flushChanges();
}

void OvItemsViewWidget::setSourceRowExpanded(int sourceRow, bool expanded)
{
    if (!d->state)
        return;
    const OvChanges before = d->state->pendingChanges();
    d->state->setExpandedSourceRow(sourceRow, expanded);
    const int row = d->state->displayRowOfSourceRow(sourceRow);
    if (d->state->pendingChanges() == before && row >= 0)
        d->state->markRowValuesChanged(row); // the chevron turns
    d->flushChanges();
}

bool OvItemsViewWidget::jumpToSourceRow(int sourceRow, bool blink, bool centerItem, bool onlyIfNotVisible)
{
    if (!d->state)
        return false;
    d->flushChanges();
    const int row = d->state->displayRowOfSourceRow(sourceRow);
    if (row < 0)
        return false;
    d->jumpToRow(row, blink, centerItem, onlyIfNotVisible);
    return true;
}

void OvItemsViewWidget::setThemeOverrides(const OvItemsViewTheme &light, const OvItemsViewTheme &dark)
{
    d->themeLight = light;
    d->themeDark = dark;
    if (d->state) {
        d->state->setThemeOverrides(light, dark);
        d->flushChanges();
    }
}

OvItemsViewTheme OvItemsViewWidget::themeOverrides(bool dark) const
{
    return dark ? d->themeDark : d->themeLight;
}

OvItemsViewTheme OvItemsViewWidget::resolvedTheme() const
{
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

void OvItemsViewWidget::jumpToRow(int row, bool blink, bool centerItem, bool onlyIfNotVisible)
{
    d->jumpToRow(row, blink, centerItem, onlyIfNotVisible);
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

OvItemsViewWidgetPrivate::~OvItemsViewWidgetPrivate()
{
    // The widget's own destruction moves the focus: nothing of this object may hear of it.
    QObject::disconnect(focusConnection);
}

void OvItemsViewWidgetPrivate::markValuesChanged(OvItemsViewWidget *view)
{
    if (view && view->d->state)
        view->d->state->markCellWidgetChanged();
}

int OvItemsViewWidgetPrivate::cellPaddingOf(const OvItemsViewWidget *view)
{
    if (!view || !view->d->state)
        return 0;
    const double pad = view->d->state->settingsRef().cellPadding;
    return pad > 0 ? int(std::lround(std::min(pad, 1000.0))) : 0;
}

OvBuildContext OvItemsViewWidgetPrivate::buildContext(QWidget *parent) const
{
    return OvBuildContext{parent, &scheme, state ? &state->theme : nullptr};
}

OvViewCsvExport &OvItemsViewWidgetPrivate::csvExporter()
{
    if (!csvExport)
        csvExport = std::make_unique<OvViewCsvExport>(*this);
    return *csvExport;
}

void OvItemsViewWidgetPrivate::teardown()
{
    // A running export reads rows through the core and the source: it goes first.
    csvExport.reset();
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
    statusModel.reset();
    typedState.reset();
    state = nullptr;
    core.reset();
}

void OvItemsViewWidgetPrivate::ensureBuilt()
{
    if (state || !source || !front)
        return;
    core = std::make_unique<OvItemsViewCore>(*source, *front);
    state = core.get();
    state->view = q;
    state->themeLight = themeLight;
    state->themeDark = themeDark;
    state->setChangeListener(this);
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
    int hint = state->displayRowOfSourceRow(sourceRow);
    editNote->showNote(message, [this, key, columnId, generation, hint]() mutable -> OvEditNote::Anchor {
        if (!state || sourceGeneration != generation)
            return {};
        const int row = hint = state->displayRowOfKey(key, hint);
        const int col = state->columnIndexOf(columnId);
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
            flushChanges();
        },
        Qt::QueuedConnection);
}

void OvItemsViewWidgetPrivate::appendHeldKeys(std::vector<OvRowKey> &keys) const
{
    if (grid)
        grid->appendHeldKeys(keys);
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
    OvItemsViewCore &s = *state;
    // The rows the source changed this turn, placed together before anything reads the rows.
    s.applySourceChanges();
    what |= std::exchange(m_pending, 0u);
    const std::optional<OvRowSplice> splice = s.pendingSplice();

    // The frame re-applies what the application may have changed in its settings record; a row
    // height that is not positive is replaced in the record itself, as documented for settings.
    double &rowHeight = s.settingsRef().rowHeight;
    if (!(rowHeight > 0)) {
        rowHeight = OvRowGeometry::kDefaultRowHeight;
        s.rowGeometry.invalidate();
    }
    s.checkColWidth();
    if (ovHas(what, OvChange::look)) {
        scheme = OvTheme::schemeFor(q);
        ovApplyItemsViewTheme(s, scheme);
    }
    s.checkSelectionState();
    ovKeepOneColumnShown(s); // an application that hid every data column sees the first one
    what |= std::exchange(m_pending, 0u);

    commitEditMovedUnder(what, splice);
    what |= std::exchange(m_pending, 0u);
    if (s.hasNamedItems())
        s.resolveChangedItems(grid->cachedRows());
    const std::optional<std::vector<int>> valueRows = s.pendingValueRows();
    s.takeChanges();

    if (ovHas(what, OvChange::columns) || ovHas(what, OvChange::columnWidths)
        || ovHas(what, OvChange::columnOrder))
        s.columnGeometry.invalidate();
    // Keyboard navigation asked for another cell: bring its row into sight by the least movement.
    if (ovHas(what, OvChange::edit) && s.requestEditRow) {
        jumpToRow(*s.requestEditRow, false, false, false);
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
        header->rebuild();
        return;
    }
    if (ovHas(what, OvChange::columnWidths))
        header->layoutCells(); // the cells move and resize; none is built
    if (ovHas(what, OvChange::selection) || ovHas(what, OvChange::items) || ovHas(what, OvChange::values))
        header->refreshSelectAll();
}

void OvItemsViewWidgetPrivate::syncNoData()
{
    if (state->displayedCount() != 0) {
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
    if (front->hasStatusBar()) {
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
    flushChanges();
    return true;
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

void OvItemsViewWidgetPrivate::reorderColumn(int oldIndex, int newIndex, std::optional<OvColumnPin> pin)
{
    if (!state)
        return;
    const int n = state->columnCount();
    if (oldIndex < newIndex)
        newIndex -= 1;
    if (oldIndex < 0 || oldIndex >= n || newIndex < 0 || newIndex >= n)
        return;
    const OvColumnPin before = state->columnAt(oldIndex).pinned;
    const OvColumnPin after = pin.value_or(state->pinForMove(oldIndex, newIndex));
    if (oldIndex != newIndex || before != after) {
        const QString id = state->columnAt(oldIndex).id;
        newIndex = state->placeColumn(oldIndex, newIndex, after); // marks the change itself
        ovRecordColumnMove(*this, id, oldIndex, newIndex, before, after);
    } else if (header) {
        header->rebuild(); // the dragged caption back in its place
    }
    flushChanges();
}

bool OvItemsViewWidgetPrivate::pinColumn(int col, OvColumnPin pin)
{
    if (!state || !state->validColumn(col) || state->columnAt(col).pinned == pin)
        return false;
    const OvColumnPin before = state->columnAt(col).pinned;
    const QString id = state->columnAt(col).id;
    const int to = state->setColumnPinned(col, pin);
    ovRecordColumnMove(*this, id, col, to, before, pin);
    flushChanges();
    return true;
}

void OvItemsViewWidgetPrivate::jumpToRow(int row, bool blink, bool centerItem, bool onlyIfNotVisible)
{
    if (!state || !grid || row < 0 || row >= state->displayedCount())
        return;
    OvItemsViewCore &s = *state;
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
    if (blink) {
        // The mark follows the row's key. Not cancelled by relayouts; they end with the view.
        const OvRowKey key = s.keyAt(row);
        QTimer::singleShot(100, q, [this, key] {
            if (!state)
                return;
            state->setMarkedKey(key);
            flushChanges();
            QTimer::singleShot(500, q, [this, key] {
                if (!state)
                    return;
                if (state->markedKey == key)
                    state->setMarkedKey(std::nullopt);
                flushChanges();
            });
        });
    }
}

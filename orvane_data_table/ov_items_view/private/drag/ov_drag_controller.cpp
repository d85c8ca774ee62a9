/*
 * Carries a row drag from its source grid across the widgets of the same window and shows it in a
 * floating box. start() gets the items from the source's core and stores them in the shared
 * OvDragState; move() then finds the target, undoes the marks on the old one and updates
 * indicators, text and permission. drop() repeats the move, applies the drop through the target's
 * core and ends in finish(), as cancel() does. The feedback box listens to the drag state and
 * resizes and repaints itself from it. move(), drop() and cancel() do nothing unless a started
 * drag still runs.
 */
#include "ov_items_view/private/drag/ov_drag_controller.h"

#include "ov_drag_utils/ov_drag_drop_provider.h"
#include "ov_drag_utils/ov_drag_state.h"
#include "ov_items_view/private/core/ov_items_view_core.h"
#include "ov_items_view/private/frame/ov_items_view_widget_p.h"
#include "ov_items_view/private/grid/ov_items_grid_view.h"
#include "ov_items_view/private/theme/ov_items_view_theme_resolver.h"
#include "ov_items_view/private/undo/ov_undo_commands.h"
#include "ov_theme/ov_type_scale.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kMargin = 8; // around the box
constexpr int kBorder = 2;
constexpr int kPadding = 4; // inside the border
constexpr int kIcon = 24;
constexpr int kGap = 10;
constexpr double kRadius = 10;

// Used both to measure the text in stateChanged() and to draw it in paintEvent(); with two
// different fonts the box would not fit its text.
QFont feedbackFont()
{
    QFont f = OvTypeScale::font(OvTextStyle::bodyMedium);
    f.setPixelSize(12);
    return f;
}

} // namespace

// With h = 40, a tree row gives above for y = 9, inside for 10 to 29 and below from 30; a flat row
// gives above for 19 and below from 20. A y outside the row is not refused: negative values give
// above, values past h give below.
OvDropPosition ovDropPositionFor(double y, double h, bool treeView)
{
    if (treeView) {
        if (y < h / 4)
            return OvDropPosition::above;
        if (y < 3 * h / 4)
            return OvDropPosition::inside;
        return OvDropPosition::below;
    }
    return y < h / 2 ? OvDropPosition::above : OvDropPosition::below;
}

// The final texts go in through one arg() call with several arguments, which fills the places in a
// single pass, so a "%1" inside an item's or row's own text stays as it is. Chained arg() calls
// would replace it.
QString ovDragDisplayText(const OvItemsViewTextSettings &texts, OvDropMode mode, const OvDragItems &items,
    std::optional<OvDropPosition> position, const QString &targetText)
{
    const auto shown = [](const QString &text) { return OvItemsViewTextSettings::translated(text); };
    const QString itemWords = items.size() == 1
        ? items.itemText(0)
        : QStringLiteral("%1 %2").arg(items.size()).arg(shown(texts.selectedItemsText));
    // Anything but copy reads as move, so the callers replace notAllowed with lastDropMode before
    // they ask for the text.
    const QString modeWord = shown(mode == OvDropMode::copy ? texts.copyText : texts.moveText);
    // The word order is the translation's: %1 the mode, %2 the items, %3 the position, %4 the
    // target row.
    if (!position) {
        //: Drag feedback over the free area: %1 Copy or Move, %2 the items
        return QCoreApplication::translate("OvItemsView", "%1 %2 here").arg(modeWord, itemWords);
    }
    const QString positionWord = shown(*position == OvDropPosition::above ? texts.aboveText
            : *position == OvDropPosition::below                          ? texts.belowText
                                                                          : texts.insideText);
    //: Drag feedback over a row: %1 Copy or Move, %2 the items, %3 above, below or inside, %4 the row
    return QCoreApplication::translate("OvItemsView", "%1 %2 %3 %4")
        .arg(modeWord, itemWords, positionWord, targetText);
}

// ---- feedback ----------------------------------------------------------------------------------------

OvDragFeedback::OvDragFeedback(OvDragState &state, const OvItemsViewTheme &theme, QWidget *window)
    : QWidget(window)
    , m_state(state)
    , m_theme(theme)
{
    // childAt() passes over widgets with this attribute. The box has its corner at the pointer, so
    // without it targetAt() would find the box instead of the view below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // paintEvent() fills only the rounded box; the margin and the corners must keep showing what
    // lies below.
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // The callback holds `this`, so the destructor has to take it out again, and the drag state
    // must outlive the box.
    m_listener = m_state.addListener([this] { stateChanged(); });
    stateChanged();
    raise();
    show();
}

OvDragFeedback::~OvDragFeedback()
{
    m_state.removeListener(m_listener);
}

QString OvDragFeedback::shownText() const
{
    return m_state.dropMode == OvDropMode::notAllowed ? QString() : m_state.displayText;
}

QString OvDragFeedback::iconName() const
{
    switch (m_state.dropMode) {
    case OvDropMode::move:
        return QStringLiteral("arrow_forward");
    case OvDropMode::copy:
        return QStringLiteral("add");
    case OvDropMode::notAllowed:
        break;
    }
    return QStringLiteral("block");
}

void OvDragFeedback::follow(QPoint windowPos)
{
    if (pos() != windowPos)
        move(windowPos);
}

void OvDragFeedback::stateChanged()
{
    const QString text = shownText();
    // One gap separates the icon from the text, the other keeps the text off the right padding.
    const int gaps = text.isEmpty() ? 0 : 2 * kGap;
    const int textWidth = text.isEmpty() ? 0 : QFontMetrics(feedbackFont()).horizontalAdvance(text);
    const int inner = kBorder + kPadding;
    // Without text the box is 2 * (8 + 6) + 24 = 52 pixels square; a text 100 pixels wide makes it
    // 52 + 20 + 100 = 172 wide and leaves the height at 52.
    const QSize size(2 * (kMargin + inner) + kIcon + gaps + textWidth, 2 * (kMargin + inner) + kIcon);
    if (size != this->size())
        resize(size);
    // Needed even when the size stays the same, since the icon or a text of equal width may have
    // changed.
    update();
}

void OvDragFeedback::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    QPainterPath path;
    // The pen is centred on the path, so the path lies half a border, 1 pixel, inside the box; the
    // 2-pixel line then ends at the box edge.
    path.addRoundedRect(
        box.adjusted(kBorder / 2.0, kBorder / 2.0, -kBorder / 2.0, -kBorder / 2.0), kRadius, kRadius);
    p.fillPath(path, QColor::fromRgba(ovThemeColor(m_theme.selectedBackgroundColor)));
    p.setPen(QPen(QColor::fromRgba(ovThemeColor(m_theme.dragBorderColor)), kBorder));
    p.drawPath(path);
    const QColor fg = QColor::fromRgba(ovThemeColor(m_theme.selectedTextColor));
    const double x = box.left() + kBorder + kPadding;
    const double y = box.top() + kBorder + kPadding;
    OvIcons::paint(&p, QRectF(x, y, kIcon, kIcon), iconName(), fg);
    const QString text = shownText();
    if (!text.isEmpty()) {
        p.setFont(feedbackFont());
        p.setPen(fg);
        p.drawText(QRectF(x + kIcon + kGap, y, box.width(), kIcon), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}

// ---- the drag --------------------------------------------------------------------------------------

OvDragController::OvDragController(OvItemsViewWidgetPrivate *source, OvDragState &state)
    : m_source(source)
    , m_sourceView(source->q)
    , m_state(state)
{
}

OvDragController::~OvDragController()
{
    // The source view is going away with the drag still running: leave the target as it was
    // before the drag, touch nothing of the source. A page going away takes its lists first, so
    // the target's rows are not read either: its indicators go, the next paint reads the rows.
    if (m_running) {
        qApp->removeEventFilter(this);
        if (m_target.view && m_target.row >= 0 && m_target.view->d->grid) {
            m_target.view->d->grid->clearDropIndicators(m_target.row);
            m_target.view->d->autoScroll.onLeave();
        }
        m_state.setDragging(false);
    }
    // The box is a child of the window, which may have deleted it already; the QPointer is then
    // null and the delete does nothing.
    delete m_feedback;
}

bool OvDragController::start(int row, QPoint globalPos, Qt::KeyboardModifiers modifiers)
{
    OvItemsViewCore *s = m_source->state;
    // A second drag on the same drag state is refused here, before beginRowDrag() is called on the
    // source's core.
    if (!s || m_state.isDragging())
        return false;
    std::shared_ptr<const OvDragItems> items = s->beginRowDrag(row, modifiers);
    if (!items)
        return false;
    m_state.dragItems = std::move(items);
    m_state.dragSource = s;
    m_state.setDropMode(s->settingsRef().dragDropSettings.initialDropMode);
    m_state.setDragging(true);
    // Must be set before the move() below, which returns at once while no drag is running.
    m_running = true;
    m_source->interaction.start(OvRowDrag{this});
    // Installed on the application, so Escape is seen whichever widget has the keyboard focus.
    qApp->installEventFilter(this);
    m_feedback = new OvDragFeedback(m_state, s->theme, m_source->q->window());
    move(globalPos);
    return true;
}

OvDragController::Target OvDragController::targetAt(QPoint globalPos, QPoint *viewportPos) const
{
    Target t;
    if (!m_sourceView)
        return t;
    QWidget *window = m_sourceView->window();
    QWidget *w = window->childAt(window->mapFromGlobal(globalPos));
    // childAt() also gives null for a point inside the window that no child covers; the search
    // then starts at the window, which may itself be the view.
    if (!w && window->rect().contains(window->mapFromGlobal(globalPos)))
        w = window;
    // Climbs from the innermost widget to the nearest items view; that view decides, and views
    // further out are not asked.
    for (; w; w = w->parentWidget()) {
        auto *view = qobject_cast<OvItemsViewWidget *>(w);
        if (!view)
            continue;
        OvItemsViewWidgetPrivate &d = *view->d;
        if (!d.state || !d.content || !d.content->isVisible())
            return t;
        const QPoint inContent = d.content->mapFromGlobal(globalPos);
        if (!d.content->rect().contains(inContent))
            return t; // the header strip or the status side bar
        // From here on the view is a target; row stays -1 when the grid is hidden or the pointer
        // is outside its viewport.
        t.view = view;
        if (d.grid->isVisible()) {
            const QPoint vp = d.grid->viewport()->mapFromGlobal(globalPos);
            if (d.grid->viewport()->rect().contains(vp)) {
                // A row is found only where viewportPos is written too, so rowMove() gets a valid
                // position.
                t.row = d.grid->dropRowAt(vp);
                *viewportPos = vp;
            }
        }
        return t;
    }
    return t;
}

void OvDragController::leave()
{
    Target old = m_target;
    m_target = Target{};
    if (!old.view)
        return;
    m_state.onDragLeave();
    if (old.row >= 0) {
        OvItemsViewWidgetPrivate &d = *old.view->d;
        d.autoScroll.onLeave();
        if (d.grid)
            d.grid->setDropIndicators(old.row, 0, 0, false);
    }
}

void OvDragController::move(QPoint globalPos)
{
    if (!m_running)
        return;
    if (m_feedback && m_sourceView)
        m_feedback->follow(m_sourceView->window()->mapFromGlobal(globalPos));
    QPoint vp;
    const Target t = targetAt(globalPos, &vp);
    // Going from row 3 to row 4 of one view is a new target: row 3's indicators go before row 4
    // gets its own. Within row 3 they stay, and rowMove() updates them.
    if (!(t == m_target) || !m_target.view)
        leave();
    m_target = t;
    if (!t.view)
        return;
    if (t.row >= 0)
        rowMove(*t.view->d, t.row, vp, globalPos);
    else
        freeAreaMove(*t.view->d);
}

void OvDragController::rowMove(OvItemsViewWidgetPrivate &view, int row, QPoint viewportPos, QPoint globalPos)
{
    OvItemsViewCore &s = *view.state;
    OvItemsGridView &grid = *view.grid;
    const double y = viewportPos.y() - grid.rowRect(row).top();
    // Auto-scroll measures from where the content area is now (the page may have moved).
    view.recordContentArea();
    view.autoScroll.onMove(view.q->window()->mapFromGlobal(globalPos).y());
    if (m_state.dragItems) {
        const OvItemsViewSettingsRef settings = s.settingsRef();
        m_state.setDragMode();
        const OvDropPosition position
            = ovDropPositionFor(y, s.pipeline.geometry.height(row), s.pipeline.hasTreeColumn);
        const double T = settings.dragDropSettings.dropIndicatorWidth;
        // Above gives the widths (T, 0), below (0, T), and inside (T, T) with the flag set.
        grid.setDropIndicators(row, position == OvDropPosition::below ? 0 : T,
            position == OvDropPosition::above ? 0 : T, position == OvDropPosition::inside);
        // The mode in force: while the last position was refused it waits in lastDropMode.
        const OvDropMode mode
            = m_state.dropMode == OvDropMode::notAllowed ? m_state.lastDropMode : m_state.dropMode;
        m_state.setDisplayText(ovDragDisplayText(
            settings.textSettings, mode, *m_state.dragItems, position, s.pipeline.displayedItemText(row)));
        m_state.dropPosition = position;
    }
    // The check is given the items and the row but not the position within the row.
    m_state._setIsDropAllowed(s.dropAllowedAt(m_state.dragItems.get(), row));
}

void OvDragController::freeAreaMove(OvItemsViewWidgetPrivate &view)
{
    OvItemsViewCore &s = *view.state;
    if (!s.dropAllowedAt(m_state.dragItems.get(), -1))
        return; // the leave of the previous target already shows the refusal
    const OvDropMode mode
        = m_state.dropMode == OvDropMode::notAllowed ? m_state.lastDropMode : m_state.dropMode;
    m_state.setDisplayText(
        ovDragDisplayText(s.settingsRef().textSettings, mode, *m_state.dragItems, std::nullopt, QString()));
    m_state._setIsDropAllowed(true);
}

void OvDragController::drop(QPoint globalPos)
{
    if (!m_running)
        return;
    // Brings the target and drop position up to the release point, which may differ from the last
    // reported move.
    move(globalPos);
    const Target t = m_target;
    m_target = Target{};
    if (!t.view) {
        finish(false);
        return;
    }
    OvItemsViewWidgetPrivate &d = *t.view->d;
    if (t.row >= 0) {
        d.autoScroll.onLeave();
        d.grid->setDropIndicators(t.row, 0, 0, false);
    }
    if (!m_state.dragItems || !d.state) {
        finish(true);
        return;
    }
    // One undo step for the drop, however many views it changed; recorded once the drag has
    // ended, so the step's "after" is the views as the user sees them.
    OvDropRecording recording(d, m_sourceView ? m_source : nullptr);
    // Read before the drop and before finish(), so record() gets the values the drop started with,
    // whatever those calls do to the drag state.
    const OvDropMode mode = m_state.dropMode;
    const int count = int(m_state.dragItems->size());
    d.state->dropAt(m_state, t.row);
    finish(true);
    recording.record(mode, count);
}

void OvDragController::cancel()
{
    if (!m_running)
        return;
    // The target's marks are undone first, since finish() clears only the source's side and the
    // drag state.
    leave();
    finish(false);
}

void OvDragController::finish(bool)
{
    // Completed and cancelled end the same way here: the completed drag's rebuild is the flush
    // below, after the drop was applied.
    m_running = false;
    // m_running is already false, so a move(), drop() or cancel() caused by this call returns at
    // once.
    m_state.setDragging(false);
    qApp->removeEventFilter(this);
    delete m_feedback;
    // m_source is a plain pointer and cannot tell whether the view still exists, so the QPointer
    // is asked before it is used.
    if (!m_sourceView)
        return;
    m_source->autoScroll.onLeave();
    if (m_source->grid)
        m_source->grid->viewport()->unsetCursor();
    if (OvItemsViewCore *s = m_source->state)
        s->endRowDrag();
    // Ended only while it is still the row drag, so that a different interaction is not cut off.
    if (m_source->interaction.is(OvInteractionState::draggingRows))
        m_source->interaction.end();
}

bool OvDragController::eventFilter(QObject *watched, QEvent *event)
{
    const OvInputScope input(m_source, event);
    if (m_running && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        cancel();
        // Returning true keeps this Escape press from the widget it was meant for.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

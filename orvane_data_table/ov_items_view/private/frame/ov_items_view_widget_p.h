#pragma once
// Internal to the items view, not part of the API.
//
// The internals of OvItemsViewWidget: the frame (header strip, content area with the grid or
// the no-data text, status side bar slot), the change path and the interaction state.
//
// The data state exists from the first call that needs it (a view takes every call before it is
// shown); the frame (header, grid, side bar) is built when the view is first shown.
//
// Change path: the data state reports what changed (stateChanged); the changes of one
// event-loop turn are merged and applied by one relayout, as Qt's views do with their delayed
// layout. A query that needs the layout (the grid's and the header's geometry, a paint, a jump)
// runs the pending relayout first (executePostedLayout), so no handler flushes by hand and a
// query made right after a change answers with the change. The changes an input event makes
// are applied when the widget that took the event has handled it (OvInputScope at the widgets'
// event entry points), so the user sees each event's result at once.

#include "ov_items_view/ov_items_view_widget.h"
#include "ov_items_view/private/core/ov_items_view_core.h"
#include "ov_items_view/private/grid/ov_items_view_scroll_controller.h"
#include "ov_items_view/private/interaction/ov_interaction_state.h"
#include "ov_theme/ov_color_scheme.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class OvColumnHeader;
class OvEditNote;
class OvViewCsvExport;
class OvItemsGridView;
class OvItemsViewWidget;
class OvCoreStatusModel;
class OvStatusView;
class OvSourceNoticeBar;
class QHBoxLayout;
class QLabel;
class QStackedLayout;
class QUndoStack;
class QVBoxLayout;
class QWidget;

class OvItemsViewWidgetPrivate;

// Held while one of the view's widgets handles an input event; the outermost one applies what
// the event changed when the handling ends.
class OvInputScope
{
public:
    OvInputScope(OvItemsViewWidgetPrivate *view, const QEvent *event);
    ~OvInputScope();
    OvInputScope(const OvInputScope &) = delete;
    OvInputScope &operator=(const OvInputScope &) = delete;

private:
    OvItemsViewWidgetPrivate *m_view = nullptr; // null: not an input event
};

class OvItemsViewWidgetPrivate final : public OvItemsViewChangeListener
{
public:
    explicit OvItemsViewWidgetPrivate(OvItemsViewWidget *q);

    ~OvItemsViewWidgetPrivate();

    // A cell widget changed something the view shows (a tick): its cells and selection repaint.
    static void markValuesChanged(OvItemsViewWidget *view);
    static OvItemsViewWidgetPrivate *of(OvItemsViewWidget *view) { return view ? view->d.get() : nullptr; }

    OvItemsViewWidget *const q;
    OvRowSource *source = nullptr; // set by the constructor
    OvItemsViewFront *front = nullptr;
    std::unique_ptr<OvItemsViewFront> ownFront; // a view over an application's row source
    std::unique_ptr<OvItemsViewCore> core; // made by the first call that needs it
    OvItemsViewCore *state = nullptr; // core.get(), the name the widgets read
    // A jump asked for before the first layout: made when the grid has its size.
    struct PendingJump
    {
        OvRowKey key = 0;
        OvJumpToArgs args;
    };
    std::optional<PendingJump> pendingJump;
    bool laidOutOnce = false; // the grid was laid out at its size since the first show
    OvItemsViewTheme themeLight; // application overrides, kept until the core exists
    OvItemsViewTheme themeDark;
    // The scheme the view's colours were resolved from at the last look change: the
    // application's (OvTheme) or, while it set none, the view's palette's.
    OvColorScheme scheme;
    std::unique_ptr<OvCoreStatusModel> statusModel;
    std::shared_ptr<void> typedState; // the typed view of the core tests ask for, while it lives
    QString debugName = QStringLiteral("noName");
    OvItemsViewScrollController autoScroll;

    QHBoxLayout *outer = nullptr;
    QVBoxLayout *stack = nullptr;
    OvColumnHeader *header = nullptr;
    QWidget *content = nullptr;
    QStackedLayout *contentStack = nullptr;
    OvItemsGridView *grid = nullptr;
    QLabel *noData = nullptr;
    OvSourceNoticeBar *noticeBar = nullptr; // the source's notice, above the header
    QMetaObject::Connection focusConnection; // QApplication::focusChanged
    QPointer<QWidget> statusView;
    QPointer<OvStatusView> statusBar; // the bar the frame made from the settings, when shown
    OvItemsViewWidget::CsvFileChooser csvFileChooser; // empty: QFileDialog::getSaveFileName
    std::unique_ptr<OvViewCsvExport> csvExport; // made at the first export, gone with the core
    QPointer<QUndoStack> undoStack; // the view's own; null: the application's (ovDefaultUndoStack)
    QPointer<OvEditNote> editNote; // why the last edit was refused; made at the first refusal
    // Counts source replacements: an undo step made on an earlier source no longer applies.
    quint64 sourceGeneration = 0;
    // Counts the application's own changes of items (refreshItem): a drop step made before one
    // no longer applies. Changes of the list itself are seen by the step's fingerprint.
    quint64 listGeneration = 0;
    // Counts rebuilds of the displayed rows from the source (a filter, rows inserted, removed or
    // moved, a reset, the application's list refreshed); a sort alone does not count. A source
    // row taken before one may stand for another row after it.
    quint64 rowsGeneration = 0;
    OvViewCsvExport &csvExporter();

    // Context for cell and header builders: the given parent and the current colour scheme.
    OvBuildContext buildContext(QWidget *parent) const;

    // The data state, made now when the view has a source and none yet; null without a source.
    OvItemsViewCore *ensureCore();
    void ensureBuilt();
    void buildFrame();
    void teardown();

    // ---- change path ---------------------------------------------------------------------
    void stateChanged(OvChanges what) override;
    void appendHeldKeys(std::vector<OvRowKey> &keys) const override;
    // The application hears of taps and edits through the view's signals.
    void rowTapped(int sourceRow, const QString &columnId) override;
    void valueEdited(int sourceRow, const QString &columnId, const QString &text) override;
    void editFailed(int sourceRow, const QString &columnId, const QString &message) override;
    void sourceNoticeChanged() override;
    // Applies the changes recorded so far in one relayout, once the frame is built (nothing when
    // none is pending): what every query that needs the layout calls first.
    void executePostedLayout();
    bool hasPostedLayout() const { return m_pending && grid && !m_relayouting; }
    // Applies `what` now, whatever was recorded.
    void relayout(OvChanges what);
    int relayoutCount() const { return m_relayouts; }

    // ---- interaction state ---------------------------------------------------------------
    // The one gesture the view is in (the grid, the header and the drag code read it).
    OvInteraction interaction;
    // Whether `next` may start now; an open edit field is committed first when it may.
    bool beginGesture(OvInteractionState next);
    // Escape: ends whatever gesture runs, as if it had not started where it can be undone.
    bool cancelGesture();

    // ---- operations of the frame ---------------------------------------------------------
    // Column moved by the header: reorder and relayout.
    // The end of a column move (`newIndex` counted before the column is taken out), with the
    // pin it gets (none given: as the core's pinForMove decides). One undo step.
    void reorderColumn(int oldIndex, int newIndex, std::optional<OvColumnPin> pin = std::nullopt);
    // Pins or unpins a column as setColumnPinned does; one undo step. False when nothing changed.
    bool pinColumn(int col, OvColumnPin pin);
    // Scrolls so that displayed row `row` comes into sight (centred, or with the least
    // movement), optionally after checking it is not already visible; with `blink`, the row
    // is marked 100 ms later and unmarked another 500 ms later.
    void jumpToRow(int row, OvJumpToArgs args);

    // Shows, replaces or removes the status side bar as the settings say, and tells it what
    // changed in the rows.
    void commitEditMovedUnder(OvChanges what, const std::optional<OvRowSplice> &splice);
    void syncHeader(OvChanges what);
    void syncNoData();
    void syncStatusBar(OvChanges what);
    // Shows the source's notice (or hides the bar) and carries out its buttons.
    void syncNotice();
    void noticeAction(OvSourceNotice::Action action);
    // Focus came into the view from outside it (another widget, another window, another
    // application): the source reads what others may have changed.
    void focusChanged(QWidget *old, QWidget *now);

    // The keyboard goes to the rows, as Qt's views keep it: after a header drag, a resize, a
    // fit, a sort click or an entry of the header menu (not while an edit field is open).
    void focusGrid();
    // Shows why an edit of this source row and column was refused, at its cell (editFailed).
    void showEditNote(int sourceRow, const QString &columnId, const QString &message);

    void scheduleRecordContentArea();
    void recordContentArea();
    // The jump asked for before the first layout, once the grid has its size.
    void takePendingJump();

private:
    friend class OvInputScope;
    int m_inputDepth = 0;
    OvChanges m_pending = 0;
    bool m_flushQueued = false;
    bool m_relayouting = false;
    bool m_recordPending = false;
    // Ctrl+Z and Ctrl+Y anywhere inside the view (ovInstallUndoKeys); last, so it goes first.
    std::unique_ptr<QObject> m_undoKeys;
    int m_relayouts = 0;
};

#pragma once
// OvItemsViewWidget: the widget side of an items view (header strip, grid or the no-data text,
// the status side bar slot) and its untyped operations. OvItemsView<T> (ov_items_view.h)
// derives from it for a list of items; a view over an application's OvRowSource is one directly:
//
//   OvColumns columns{OvItemsViewColumnDefBase::create({.id = "n", .header = "n",
//       .columnWidth = 100, .allowSorting = true})};
//   OvSourceViewSettings settings;
//   auto *view = new OvItemsViewWidget({.source = &source, .columns = &columns,
//       .settings = &settings}, parent);
//   QObject::connect(view, &OvItemsViewWidget::rowTapped, [](int sourceRow, const QString &col) {});
//   view->fitColumnToContents("n");           // as a double click on the column's resize handle
//   view->setColumnPinned("n", OvColumnPin::left); // stays in sight while the others scroll
//   view->exportCsv("/tmp/squares.csv");      // as "Export as CSV…" of the header menu
//   view->setColumnHidden("n", true);         // as "Hide column" of the header menu
//
// Every operation acts on the view also before it is first shown (the widgets are made at the first
// show, which reads the rows again); a jump asked for before the first layout waits for it.
// When the focus comes into the view from outside it (another widget, window or application),
// the view asks its source to read again what others may have changed (OvRowSource::refresh:
// a database table reads the rows in sight again). A source's notice (a read that failed)
// shows in a bar above the header with the ways out the source offers.
// Rows are displayed rows (what the grid shows, after filtering and sorting) unless a name
// says source row.

#include "ov_data_table_export.h"
#include "ov_items_view/ov_csv_export.h"
#include "ov_items_view/ov_items_view_front.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class OvItemsViewWidgetPrivate;
struct OvSourceViewSettings;
class QUndoStack;

// Who asks for a change: the application itself (a layout restored at start-up: no undo step) or
// its user through a control of the application's (one undo step, as the view's own gestures).
enum class OvChangeOrigin { application, user };

// An items view: the widget and its untyped operations, over any OvRowSource (see
// ov_items_view_widget.h). Rows are displayed rows unless a name says source row.
class OV_DATA_TABLE_EXPORT OvItemsViewWidget : public QWidget
{
    Q_OBJECT
public:
    // A view over an application's row source.
    struct SourceArgs
    {
        OvRowSource *source = nullptr; // required; must outlive the view
        OvColumns *columns = nullptr; // required; the view inserts and reorders columns in it
        OvSourceViewSettings *settings = nullptr; // null: defaults (ov_source_view_settings.h)
        QString debugName = QStringLiteral("noName"); // see debugName()
    };
    // A view over args.source with args.columns and args.settings. Source and columns are
    // required: a debug build asserts; otherwise the view stays empty, as made with its parent
    // only, until setSource().
    explicit OvItemsViewWidget(SourceArgs args, QWidget *parent = nullptr);
    // A view without rows until setSource(), as a .ui file or Qt Designer makes it.
    explicit OvItemsViewWidget(QWidget *parent = nullptr);
    ~OvItemsViewWidget() override;

    // Gives a view made without one its source, columns and settings, as the SourceArgs
    // constructor does; a view already shown builds at once. False, with nothing changed,
    // without a source or columns and for a view that already has a source.
    bool setSource(SourceArgs args);

    // Re-reads the settings record and the columns and lays the view out again: call it after
    // changing either in place. The rows stay as the last pass made them: a list that gained or
    // lost rows needs refreshFilter(). Before the first show, the first show does it.
    void refresh();
    // Recomputes the rows from the source after the application changed rows (all filters run
    // again; rows return to source order until the next sort).
    void refreshFilter();
    // Sorts by the active sort definitions (source order when none is active).
    void refreshSorting();
    // Drops every sort definition and shows the rows in source order.
    void clearSortDefinitions();
    // Sorts by the column with this id (Shift-click adds: `add`); direction none takes it out.
    // False when no column has the id or it does not sort.
    bool sortByColumn(const QString &columnId, OvItemsViewSortDirections direction, bool add = false);

    // Column order and widths as a JSON text ("" for a view without a source).
    QString getColumnLayoutJson() const;
    // Applies a layout text; a refused text changes nothing and says why. With OvChangeOrigin::user
    // an accepted text that changed the order or a width is one undo step, "Apply column layout".
    OvColumnLayoutResult setColumnLayoutFromJson(
        const QString &jsonStr, OvChangeOrigin origin = OvChangeOrigin::application);

    // ---- pinned columns (also offered by a right click on a header cell) ---------------------------
    // Pins a column to the left or right edge (or unpins it): it stays in sight while the others
    // scroll sideways between the pinned groups. It joins its group next to the scrolling
    // columns; unpinned, it becomes the scrolling column next to the group it left. A header
    // drag across a group's edge pins or unpins too. The pin lands in the column layout JSON and
    // is one undo step. False when no column has the id or nothing changed. A viewport too
    // narrow for the pinned groups (less than 48 px left between them) scrolls every column.
    bool setColumnPinned(const QString &columnId, OvColumnPin pin);
    // The edge the column with this id is pinned to; none for an unpinned column or an unknown id.
    OvColumnPin columnPinned(const QString &columnId) const;

    // ---- fit to contents and CSV export (also offered by a right click on a header cell) -------
    // Sets the column's width to its widest content: the caption and the cells of the rows in
    // sight and of a sample of at most 1000 rows spread over the others (every k-th displayed
    // row), each text in its cell font, plus the cell's padding, within the column limits. As
    // the end of a resize drag, the width lands in the column layout JSON. Check-box, select and
    // reorder columns keep their width. False when no column has the id or nothing changed.
    bool fitColumnToContents(const QString &columnId);
    // fitColumnToContents() for every column at once (one undo step).
    void fitAllColumnsToContents();
    // Writes what the view shows to a CSV file (RFC 4180, UTF-8, a header line of captions): the
    // displayed rows in display order, or only the selected ones; the visible columns in display
    // order without the select and reorder columns; the text each cell shows ("true" / "false"
    // for a check box, "" while it is undetermined). The rows are taken now,
    // the file is written without blocking the window (a progress dialog with Cancel shows for
    // exports that last) and replaced only when complete. csvExportFinished follows exactly
    // once; a failure also shows a message box. False, with nothing started, for a view without a
    // source and while another export runs.
    bool exportCsv(const QString &fileName, bool selectedOnly = false);
    // An export runs (from exportCsv() or the header menu) until csvExportFinished.
    bool isExportingCsv() const;
    // Asks for the file "Export as CSV…" writes: (parent, caption, filter) -> file name, "" when
    // the user declines. Empty (the default): QFileDialog::getSaveFileName.
    using CsvFileChooser
        = std::function<QString(QWidget *parent, const QString &caption, const QString &filter)>;
    // Sets the chooser the header menu's "Export as CSV…" asks (tests and kiosk applications
    // give their own; an empty one restores the file dialog).
    void setCsvFileChooser(CsvFileChooser chooser);

    // ---- hidden columns (also offered by a right click on a header cell) ------------------------
    // Hides or shows the column with this id. A hidden column takes no room, has no header
    // section, opens no edit field, is stepped over by the keyboard and left out of copies, CSV
    // exports and assistive technology; it keeps its width and place for when it shows again,
    // and the column layout JSON says "hidden". One undo step ("Hide column <header>", "Show
    // column <header>"). False, with nothing changed, for an unknown id,
    // for the select and reorder columns (the settings decide those), when the column already is
    // so, and when it is the last shown data column: one always stays shown.
    bool setColumnHidden(const QString &columnId, bool hidden);
    // Whether the column with this id is hidden (false for an unknown id).
    bool isColumnHidden(const QString &columnId) const;

    // ---- undo ------------------------------------------------------------------------------------
    // Committed edits (one step for a write to every selected row), ticks of bool cells and
    // style boxes, column moves, resizes, fits, pins and hiding or showing a column, row drops
    // (one step for a drop between two views, on the target view's stack) and layouts applied
    // for the user become steps on this stack; Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y undo and redo
    // them while the focus is anywhere inside the view and no edit field is open (header
    // gestures and the header menu leave the focus with the rows). Null (the default): the
    // application's stack, ovDefaultUndoStack() (ov_undo_stack.h). The view does not take the
    // stack.
    void setUndoStack(QUndoStack *stack);
    // The stack the view's steps go to: the one set, else the application's default stack; null
    // without an application object.
    QUndoStack *undoStack() const;

    // ---- displayed rows and selection -----------------------------------------------------------
    int displayedCount() const; // 0 for a view without a source
    int sourceRowAt(int row) const; // the source row a displayed row shows; -1 out of range
    int rowOfSourceRow(int sourceRow) const; // -1 when not displayed
    int selectedCount() const; // the number of selected rows; 0 for a view without a source
    // The displayed row is selected; false out of range.
    bool isRowSelected(int row) const;
    // true: selects every displayed row (whatever the selection mode); false: clears the
    // selection.
    void selectAll(bool select);
    // Unselects every row.
    void clearSelection();
    // The selected source rows in source order.
    std::vector<int> selectedSourceRows() const;
    // Selects (alone, or added with `add`) or unselects a source row.
    void setSourceRowSelected(int sourceRow, bool selected, bool add = true);
    // Expands or collapses a tree node (by source row) and shows or hides its descendants.
    void setSourceRowExpanded(int sourceRow, bool expanded);
    // Scrolls a source row into sight (see OvItemsView::jumpTo); false when it is not displayed.
    bool jumpToSourceRow(int sourceRow, OvJumpToArgs args = {});

    // ---- theme ---------------------------------------------------------------------------------
    // The application's colours for light and dark brightness (unset fields follow the colour
    // scheme). Applied at the next relayout (the first show, for a view not shown yet).
    void setThemeOverrides(const OvItemsViewTheme &light, const OvItemsViewTheme &dark);
    // The overrides set for dark (true) or light brightness; empty fields where none were set.
    OvItemsViewTheme themeOverrides(bool dark) const;
    // The colours resolved at the last relayout.
    OvItemsViewTheme resolvedTheme() const;

    // A name that tells views apart in logs and tests (SourceArgs::debugName); the view shows
    // it nowhere.
    QString debugName() const;
    // Sets debugName().
    void setDebugName(const QString &name);

    // The status side bar slot on the right (hidden while empty). The view takes the widget.
    void setStatusView(QWidget *statusView);
    // The widget in the status side bar slot; null while the slot is empty.
    QWidget *statusView() const;

signals:
    // After every relayout.
    void refreshed();
    // A tap on a data cell, once the view has reacted (selection or edit request).
    void rowTapped(int sourceRow, const QString &columnId);
    // An edit was written (to every selected row with multi-row editing).
    void valueEdited(int sourceRow, const QString &columnId, const QString &text);
    // An edit or a tick was refused, or failed where the source wrote it; the cell shows its old
    // value. `message` says why ("“abc” is not a number", the database's message), for the user;
    // the view also shows it in a note at the cell until the next key or for a few seconds.
    void editFailed(int sourceRow, const QString &columnId, const QString &message);
    // The end of an export started by exportCsv or the header menu; errorText is empty unless
    // it failed. A cancelled or failed export leaves no file (an older one stays as it was).
    void csvExportFinished(const QString &fileName, OvCsvExporter::Outcome outcome, const QString &errorText);
    // The source's notice (OvRowSource::notice: a read that failed, a lost connection) came,
    // changed or went. The view shows it in a bar above its header with a button per way out
    // the source offers; "Cancel sort" also drops the view's sort definitions.
    void sourceNoticeChanged();

protected:
    // For a view class that owns its source, columns and settings (members made after this
    // base, the base made with the parent-only constructor; OvItemsView<T> sets its own source
    // and front): what the SourceArgs constructor does, once, before the first show. Such a
    // class calls teardown() in its destructor, before its members go.
    void setSourceArgs(SourceArgs args);
    // For a view class with a front of its own (OvItemsView<T>): the source and the front the
    // view reads, set before the first show; both must outlive the view's teardown().
    void setSourceAndFront(OvRowSource *source, OvItemsViewFront *front);
    // Another source for the rows (after setItemsSource).
    void sourceReplaced();
    // For such a class: another source object for the rows of a view made with setSourceArgs,
    // with the same column list (whose contents may have changed) and settings. The caller
    // keeps the old source alive until this returns.
    void replaceSource(OvRowSource *source);
    // Deletes everything built on the data state; the typed front calls it before it goes.
    void teardown();
    // Scrolls to a displayed row; see OvItemsView::jumpTo. `setMarked` runs for the blink.
    void jumpToRow(int row, OvJumpToArgs args);
    // Re-evaluates source rows changed in place (refreshItem).
    void refreshSourceRows(const std::vector<int> &sourceRows);
    // The same for the rows of one key: while no row's place depends on its values only the
    // rows in sight are looked at, else `sourceRows` names them all.
    void refreshKey(OvRowKey key, const std::function<std::vector<int>()> &sourceRows);
    // Adds a sort definition at the lowest priority and sorts.
    void addSortDefinition(const std::shared_ptr<OvItemsViewSortDefBase> &sortDef);

    // The first show builds the view's widgets and reads the rows.
    void showEvent(QShowEvent *event) override;
    // A new palette (while the application set no scheme of the library) or style: the view
    // resolves its colours again.
    void changeEvent(QEvent *event) override;
    // Follows the content area's moves and resizes (the viewport the grid lays out in).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class OvItemsViewWidgetPrivate;
    struct OvSourceViewSettings;
    friend class OvItemsViewTestAccess;
    friend class OvDragController;
    std::unique_ptr<OvItemsViewWidgetPrivate> const d;
};

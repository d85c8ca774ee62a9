#pragma once
// Internal to the items view, not part of the API.
//
// OvItemsViewCore: the data state of one items view, compiled once for every item type, as the
// owners of its parts side by side (Qt splits the same job into the model, its proxies,
// QHeaderView's sections and QItemSelectionModel):
//   - `changes`, the change log: every owner says what it changed; the view merges the changes
//     of one event-loop turn into one relayout;
//   - `columns`, the column state (widths, order, pins, hidden columns, sort directions);
//   - `pipeline`, the row pipeline (which source rows show, in which order, their row tops);
//   - `selection`, the selected and the marked rows, by key;
//   - and here: the open edit (a row key and a column, so it follows its row through sorts and
//     filters), what a cell shows, drag and drop, and the source's notices, handed to the owner
//     they concern.
// It reads rows through the view's OvRowSource and everything else (columns, settings, events,
// status categories, drag and drop) through its OvItemsViewFront.
//
//   OvItemsViewCore core(source, front);
//   core.pipeline.refreshFilter();         // rows in source order
//   core.setColumnSort(2, OvItemsViewSortDirections::asc, false);
//   core.pipeline.sortItems();             // rows sorted
//   core.selection.select(0, {});          // the first row, as a tap selects it
//
// Sections: this header; ov_items_view_core.cpp (the owners, columns and sorting, the source's
// notices), ov_items_view_core_rows.cpp (cells, editing, drag and drop).

#include "ov_drag_utils/ov_drag_state.h"
#include "ov_items_view/ov_items_view_column_def.h"
#include "ov_items_view/ov_items_view_front.h"
#include "ov_items_view/ov_items_view_settings.h"
#include "ov_items_view/ov_row_source.h"
#include "ov_items_view/private/changes/ov_change_log.h"
#include "ov_items_view/private/columns/ov_column_state.h"
#include "ov_items_view/private/geometry/ov_row_geometry.h"
#include "ov_items_view/private/pipeline/ov_row_pipeline.h"
#include "ov_items_view/private/selection/ov_selection.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPainter;
class QRectF;
class QWidget;

// What a painted default cell shows.
class OvCellRecorder;
class OvCellRecording;

struct OvCellData
{
    QString text; // text cells: the display value's text form
    std::optional<bool> check; // bool and select cells; none = undetermined
    bool checkable = false; // a tap on the box changes something
    bool loaded = true; // false: the row is not at hand yet (a placeholder is painted)
    int level = 0; // tree cells: indentation depth
    bool hasChildren = false;
    int childCount = 0; // tree cells: number of child nodes
    bool expanded = false;
};

// What one committed edit wrote, for undo: the column, the value written and, per row written,
// its key and its edit text before the write (what an untouched edit field would write back).
struct OvEditRecord
{
    QString columnId;
    OvValue value;
    struct Row
    {
        OvRowKey key = 0;
        OvValue before;
    };
    std::vector<Row> rows; // the edited row first, then the others in source order
};

// What a tick wrote, for undo: the row, the column, and the box before and after. Only ticks that
// wrote data (a bool cell's value, a text cell's style check) from a definite state are kept.
struct OvCheckRecord
{
    OvRowKey key = 0;
    QString columnId;
    bool styleCheck = false; // written through setCellChecked, not setCellValue
    bool before = false;
    bool after = false;
    bool written = false;
};

class OV_DATA_TABLE_EXPORT OvItemsViewCore final : public OvDragSource,
                                                   private OvRowSourceListener,
                                                   private OvRowPipelineListener
{
    // First: the owners below are made over them.
    OvRowSource *m_source;
    OvItemsViewFront *m_front;

public:
    OvItemsViewCore(OvRowSource &source, OvItemsViewFront &front);
    ~OvItemsViewCore();
    OvItemsViewCore(const OvItemsViewCore &) = delete;
    OvItemsViewCore &operator=(const OvItemsViewCore &) = delete;

    OvRowSource &source() const { return *m_source; }
    OvItemsViewFront &front() const { return *m_front; }
    OvItemsViewSettingsRef settingsRef() const { return m_front->settings(); }
    // Another source (the application handed the view another list): the rows are recomputed;
    // selection and marks stay with the keys that still exist.
    void setSource(OvRowSource &source);

    // ---- the owners of the view's state ---------------------------------------------------
    OvChangeLog changes; // the change path: every owner marks what it changed here
    OvColumnState columns{*m_front, changes}; // widths, order, pins, hidden, sort directions
    OvRowPipeline pipeline{*m_source, changes, m_front->settings().rowHeight}; // the rows shown
    OvSelection selection{pipeline, changes, m_front->settings().selectionSettings};

    // ---- markers kept for the presentation layer ------------------------------------------
    std::optional<int> editingCol; // column of the cell in edit mode
    std::optional<int> requestEditRow; // cell asked to enter edit mode
    std::optional<int> requestEditCol;
    std::optional<OvGridVicinity> dragSourceVicinity; // row a running drag started from

    OvItemsViewTheme theme; // resolved at every build of the frame
    OvItemsViewTheme themeLight; // application overrides for light brightness
    OvItemsViewTheme themeDark; // application overrides for dark brightness

    // ---- change path (the log is `changes`) -------------------------------------------------
    // Of `rows` (the displayed rows the view holds cells for), those that show a source row or a
    // key whose values were said to have changed since the last take join the changed value rows.
    void resolveNamedRows(const std::vector<int> &rows);
    // A cell widget of the application's changed what the view shows (a tick).
    void markCellWidgetChanged() { changes.markChanged(OvChange::values | OvChange::selection); }
    void setThemeOverrides(const OvItemsViewTheme &light, const OvItemsViewTheme &dark);
    // Whether some column is a tree column, as the column list holds them now (the first show of
    // a view whose state was made earlier asks again); the rows follow at the next full pass.
    void refreshTreeColumn();
    // At the start of every relayout: the column state takes the application's list, definitions
    // and settings as they are now (special columns in and out, widths, pins, hidden columns);
    // the selection follows the mode.
    void checkSelectionState();

    // ---- columns and sorting ---------------------------------------------------------------
    // The column's sort direction, and whether its definition joins the sort keys (`add`) or
    // becomes the only key.
    void setColumnSort(int col, OvItemsViewSortDirections direction, bool add);
    bool isColumnSortActive(int col) const;
    void addColumnSortDefinition(int col);
    // Columns whose sort definition is not among the sort keys show (and have) no direction.
    void clearInactiveSortDirections();

    // ---- cells -----------------------------------------------------------------------------
    QWidget *buildColumnHeader(const OvBuildContext &context, int col);
    // What the select-all box shows: ticked, unticked, or none for partly ticked.
    std::optional<bool> selectAllBoxState() const;
    // A buildDisplay column whose cells are live widgets: its builder made a widget of its own.
    bool hasCustomCell(int col) const
    {
        return validColumn(col) && columnAt(col).hasCustomCell() && columns.hasLiveCells(col);
    }
    // A buildDisplay column painted from recordings: so far its builder returned only library
    // cells (see OvBuildContext::recording).
    bool recordsCustomCell(int col) const
    {
        return validColumn(col) && columnAt(col).hasCustomCell() && !columns.hasLiveCells(col);
    }
    // Asks the column's builder for the cell through `recorder`; false when the builder made a
    // widget of its own: the caller turns the column's cells live (columns.setLiveCells).
    bool recordCustomCell(OvCellRecorder &recorder, const OvBuildContext &context, int row, int col,
        const OvItemsViewDisplayInfo &info, OvCellRecording &out);
    QWidget *buildCustomCell(
        const OvBuildContext &context, int row, int col, const OvItemsViewDisplayInfo &info);
    bool canRebindCustomCell(int col) const { return hasCustomCell(col) && columnAt(col).canRebindCells(); }
    bool rebindCustomCell(QWidget *widget, int row, int col, const OvItemsViewDisplayInfo &info);
    bool hasPaintedCell(int col) const { return validColumn(col) && columnAt(col).hasPaintedCell(); }
    void paintCustomCell(
        QPainter &painter, const QRectF &rect, int row, int col, const OvItemsViewDisplayInfo &info);
    // What a default cell of this row and column shows.
    OvCellData cellData(int row, int col) const;
    // The text form of what a cell shows, for the clipboard, CSV exports and assistive
    // technology: the display value's text (also behind a custom or painted cell); for a check
    // box (a bool cell, or a text cell whose only content is its style's box) "true" or "false",
    // "" while undetermined; "" for the select and reorder columns. One value call, no widget.
    QString cellText(int row, int col) const;
    // The same by source row, for readers that hold source rows (an export).
    static QString sourceCellText(
        const OvRowSource &source, int sourceRow, const OvItemsViewColumnDefBase &column);
    // A text cell's own look, when the source has cell styles (OvRowSource::cellStyle).
    bool hasCellStyles() const { return m_source->hasCellStyles(); }
    bool cellStyle(int row, int col, OvCellStyle *style) const;
    QString cellToolTip(int row, int col) const;

    std::optional<QRgb> rowBackgroundColor(int row) const;

    // ---- cell actions ----------------------------------------------------------------------
    // The check box of a bool cell (written through the one edit path), of a select cell, or of
    // a text cell's style (written through the source's setCellChecked). `written`, when given,
    // receives what a data write changed (a select cell's box changes only the selection). The
    // select cell's box selects by the rules of the selection step, with the keys the tap held.
    void setCellChecked(int row, int col, bool checked, OvCheckRecord *written = nullptr,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // ---- editing ---------------------------------------------------------------------------
    // The edit field belongs to a row key and a column, not to a row slot: beginEdit records
    // both, commitEdit writes there whatever happened to rows and columns since, exactly once.
    bool canEditCell(int row, int col) const;
    QString editTextAt(int row, int col) const; // "" when the edit value is null
    void beginEdit(int row, int col);
    // The displayed row and the column index of the open edit, or nullopt when the row is not
    // displayed or the column is gone.
    std::optional<OvGridVicinity> editCell() const;
    // Writes `text` to the recorded row (and, with multiLineEdit, to every selected row) and
    // raises valueWasEdited; ends the edit. No-op without an open edit. `written`, when given,
    // receives what was written.
    void commitEdit(const QString &text, OvEditRecord *written = nullptr);
    void cancelEdit();
    // Writes `value` through the column to `row`'s source row, and to every selected row when
    // multiLineEdit and the row is selected (source order, skipping rows whose allowEdit
    // refuses), then raises valueWasEdited once. Nothing happens for a column that cannot be
    // edited. The one write path of edits and check boxes. `written`, when given, receives the
    // rows written with their values before.
    void writeEditedValue(int col, int sourceRow, const OvValue &value, const QString &text, int rowHint = -1,
        OvEditRecord *written = nullptr);
    // Finds the next editable cell from (row, col) in `direction`, records it as the edit
    // request, selects its row (with the keys the event held) and marks an edit change. False
    // when there is none.
    bool requestEditModeFor(int row, int col, OvItemsViewMoveFocusDirections direction,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void clearRequestEditMode()
    {
        requestEditRow.reset();
        requestEditCol.reset();
        editingCol.reset();
    }

    // ---- events ----------------------------------------------------------------------------
    void raiseRowTapped(int row, int col);

    // ---- drag and drop ---------------------------------------------------------------------
    // A drag starts on displayed row `row`: the row joins the selection as a drag-initiated
    // selection when it is not selected, dragSourceVicinity notes the row, and the result is
    // the selected rows' items in source order. Null for an invalid row.
    std::shared_ptr<const OvDragItems> beginRowDrag(
        int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A row drag from this view ended (dropped or cancelled).
    void endRowDrag();
    // The drop rules for the dragged items on displayed row `row` (-1: the free area).
    bool dropAllowedAt(const OvDragItems *dragItems, int row) const;
    // A drop of the drag state's items on displayed row `row` (-1: the free area).
    void dropAt(OvDragState &dragState, int row);
    // The same on a source row, displayed or not (-1: the free area).
    void dropOnSourceRow(OvDragState &dragState, int targetSourceRow);
    void dragAcceptedFromTarget(
        OvDragState &dragState, const OvDragItems &droppedItems, bool accepted) override;

    // ---- the source's notices, for the owner they concern (OvRowSourceListener) -------------
    void appendHeldKeys(std::vector<OvRowKey> &keys) const override;

private:
    void sourceRowsChanged(int first, int last) override;
    void sourceRowsInserted(int first, int count) override;
    void sourceRowsRemoved(int first, int count) override;
    void sourceRowsMoved(int first, int count, int to) override;
    void sourceReset() override;
    void sourceRowsLoaded(int first, int last) override;
    void sourceHeadersChanged() override;
    void sourceEditFailed(int row, const QString &columnId, const QString &message) override;
    void sourceNoticeChanged() override;
    // A tick the source refused: editFailed with the source's reason.
    void reportRefusedTick(int sourceRow, const OvItemsViewColumnDefBase &column);
    // OvRowPipelineListener
    void passingRowsChanged() override { selection.passingRowsChanged(); }
    void sourceRowsGone() override { selection.pruneMissingKeys(); }

    int columnCount() const { return columns.columnCount(); }
    OvItemsViewColumnDefBase &columnAt(int col) const { return columns.columnAt(col); }
    bool validColumn(int col) const { return columns.validColumn(col); }
    bool validRow(int row) const { return pipeline.validRow(row); }
    int sourceRow(int row) const { return pipeline.sourceRow(row); }
    OvRowKey keyAt(int row) const { return pipeline.keyAt(row); }
    void markChanged(OvChanges what) { changes.markChanged(what); }
    void markChanged(OvChange what) { changes.markChanged(what); }

    std::optional<OvRowKey> m_editKey;
    std::shared_ptr<OvItemsViewColumnDefBase> m_editColumn;
    mutable int m_editRowHint = -1;
};

// The column-layout JSON of a view's columns (rules in ov_column_layout_json.h).
OV_DATA_TABLE_EXPORT QString ovColumnLayoutJson(const OvItemsViewCore &core);
// Applies a layout text to the columns; a refused text changes nothing and says why.
OV_DATA_TABLE_EXPORT OvColumnLayoutResult ovApplyColumnLayoutJson(OvItemsViewCore &core, const QString &json);

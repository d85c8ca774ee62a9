#pragma once
// Internal to the items view, not part of the API.
//
// The scrolling body of an items view: a QAbstractScrollArea that paints the rows meeting the
// viewport (plus the overscan band below it) and, within them, only the columns meeting the
// viewport (plus the band at its right). Default cells are painted through the per-type cell
// painters; live child widgets exist only for custom (buildDisplay) cells of visible columns
// in laid-out rows, and for the one edit field.
//
// Each laid-out row has a slot: its cut text lines, its custom cell widgets and its background
// animation. A slot lives while its row stays in range, so scrolling builds nothing for rows
// that stay; a vertical or horizontal scroll blits the viewport and paints only the strip that
// came into view.
//
// Sections of the .cpp: offsets and scrolling, relayout and slots, painting, mouse, editing.

#include "ov_items_view/private/cells/ov_cell_painters.h"
#include "ov_items_view/private/cells/ov_cell_recording.h"
#include "ov_items_view/private/cells/ov_cell_text.h"
#include "ov_items_view/private/grid/ov_grid_layout.h"
#include "ov_items_view/private/grid/ov_vertical_scroller.h"
#include "ov_items_view/private/interaction/ov_interaction_state.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QPointer>

#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// Whole-pixel content coordinates: every row and column edge is rounded the same way, so
// neighbours never overlap or leave a gap, and a scroll by whole pixels can blit.
inline int ovGridPixel(double x)
{
    if (!(x > INT_MIN / 2))
        return INT_MIN / 2;
    if (!(x < INT_MAX / 2))
        return INT_MAX / 2;
    return static_cast<int>(std::lround(x));
}

class OvDragController;
class OvItemsViewWidgetPrivate;
class QLineEdit;
class QVariantAnimation;

// A cell's check box: its state (nullopt: undetermined) and whether a tap changes it.
struct OvGridCheckBox
{
    std::optional<bool> state;
    bool checkable = false;
};

class OvItemsGridView : public QAbstractScrollArea, public OvVerticalScroller, public OvCellHost
{
    Q_OBJECT
public:
    OvItemsGridView(OvItemsViewWidgetPrivate *view, OvItemsViewCore *state, QWidget *parent = nullptr);
    ~OvItemsGridView() override;

    // Content offsets. Setting one lays the grid out at once.
    double verticalOffset() const { return m_v; }
    double horizontalOffset() const { return m_h; }
    void setHorizontalOffset(double h);
    // Keeps the given value even outside the scroll range (jump-to may ask for that); an
    // out-of-range value is brought back into range after the current event.
    void setVerticalOffset(double v);
    double maxVerticalOffset() const { return m_maxV; }

    // Applies what changed in the data state (drops stale slots, texts and custom cells) and
    // lays the grid out.
    // A splice (rows replaced in place, nothing else of the rows changed) keeps the slots
    // around it and repaints from there down.
    // valueRows: when the value changes came with their rows, those rows (the rest stays as painted).
    void relayout(OvChanges changes, std::optional<OvRowSplice> splice = std::nullopt,
        const std::optional<std::vector<int>> &valueRows = std::nullopt);
    // One layout pass now (rows and columns in range, scroll bars, custom cells, edit field).
    void layoutChildSequence();

    OvItemsViewCore *state() const { return m_state; }

    // ---- what is laid out and shown (a pending relayout of the view runs first) ---------------
    // Rows with a slot (in range, or kept for an edit request or a drag), ascending.
    std::vector<int> laidOutRows() const;
    // The rows that hold cached lines or cell widgets: laid out, or parked out of range.
    std::vector<int> cachedRows() const;
    bool isRowLaidOut(int row) const
    {
        syncLayout();
        return m_slots.count(row) != 0;
    }
    // The pinned and the scrolling columns in range, left to right as shown (no hidden column).
    const std::vector<int> &shownColumns() const { return m_shownCols; }
    bool isColumnShown(int col) const
    {
        return ((col >= m_firstCol && col <= m_lastCol)
                   || (m_bands.isPinned(col) && col < m_state->columns.columnCount()))
            && !m_state->columns.isHidden(col);
    }
    // Where pinned and scrolling columns sit, as of the last layout pass.
    const OvColumnBands &columnBands() const { return m_bands; }
    // The range the last layout pass that showed rows laid out (jump-to and fits ask it).
    const OvShownRange &shownRange() const
    {
        syncLayout();
        return m_shown;
    }
    // Scrolls sideways by the least movement so a scrolling column is whole in sight between
    // the pinned groups (or its left edge, when it is wider); pinned columns are always in sight.
    void ensureColumnVisible(int col);
    // Viewport rectangles of a laid-out row and of one of its cells' content box (column
    // width - 2 by row height - 1); empty when not laid out.
    QRect rowRect(int row) const;
    QRect cellRect(int row, int col) const;
    QWidget *customCellWidget(int row, int col) const;
    QColor rowTargetBackground(int row) const;
    QColor rowCurrentBackground(int row) const;
    // The texts a text cell shows, as cut for its width.
    QStringList cellLines(int row, int col);
    // Rows painted by the last paint event.
    int lastPaintedRowCount() const { return m_lastPaintedRows; }
    // Of those, rows painted as placeholders (their values had not arrived).
    int lastPaintedPlaceholderCount() const { return m_lastPaintedPlaceholders; }

    // ---- editing ---------------------------------------------------------------------------
    // The open edit field (the view's interaction holds it), or null.
    QLineEdit *editField() const;
    // Opens the edit field on a displayed cell (an open one commits first).
    void openEditor(int row, int col);
    // Writes the field's text to the item and column it was opened for and closes it; the one
    // path every commit takes. Exactly once per opened field.
    void commitEdit();
    // Closes the field without writing.
    void cancelEdit();

    // ---- keyboard ---------------------------------------------------------------------------
    // The row (and column) keyboard moves start from; -1 when none. A tap sets it too.
    int currentRow() const { return m_currentRow; }
    // The keyboard's current column; it stays with its column when columns move.
    int currentColumn() const;
    // The check box a cell shows, if any: a bool or select column's, a library box of the
    // column's builder, a styled cell's.
    std::optional<OvGridCheckBox> checkBoxAt(int row, int col);
    // Ticks a cell's check box as a click on it does; false where the cell has no box to tick.
    bool tickCheckBox(int row, int col);
    // The focus frame shows on the current cell while the grid has the focus, once a key, a Tab
    // into the view or a click made a cell current.
    bool isFocusRingVisible() const { return m_focusRing && hasFocus(); }
    // Adds the current row's key (a source that reorders its rows wholesale keeps it).
    void appendHeldKeys(std::vector<OvRowKey> &keys) const;

    // ---- drag-and-drop feedback on rows -----------------------------------------------------
    // Takes the indicators off without reading the row (its list may be gone already).
    void clearDropIndicators(int row);
    void setDropIndicators(int row, double topLineWidth, double bottomLineWidth, bool dropInside);
    // The row that takes a drag at a viewport point: its height less the one-pixel strip at
    // its bottom, its columns' width; -1 elsewhere (the view's free area).
    int dropRowAt(QPoint viewportPos) const;
    // The row drag that started here, while it runs; null otherwise.
    OvDragController *runningDrag() const;

    // The cell under a viewport point, and the part of it.
    struct Hit
    {
        int row = -1;
        int col = -1;
        OvCellPart part = OvCellPart::none;
    };
    Hit hitTest(QPoint viewportPos);

signals:
    void horizontalOffsetChanged(double h);
    void verticalOffsetChanged(double v);
    void laidOut();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // OvVerticalScroller (the scroll bar and the jump animations reach the grid through it)
    double scrollOffset() const override { return m_v; }
    double minScrollExtent() const override { return 0; }
    double maxScrollExtent() const override { return m_maxV; }
    void jumpTo(double offset) override { setVerticalOffset(offset); }

    // The view's pending relayout, when one waits: every question about the layout runs it first.
    void syncLayout() const;
    struct RowSlot
    {
        std::vector<OvCellTextBlock> texts; // per column, when cached
        std::vector<char> linesValid;
        std::vector<QPointer<QWidget>> custom; // per column, null where none is built
        bool selectedAtBuild = false;
        bool backgroundSet = false;
        QColor current;
        QColor target;
        QVariantAnimation *animation = nullptr;
        double topLine = 0;
        double bottomLine = 0;
        bool dropInside = false;
        bool paintedSelected = false; // as the last paint showed the row
        bool paintedMarked = false;
    };
    // The cut lines of a cell, cached in its slot; with a painter also shaped for drawing.
    // `cell`: the cell's box when the caller has it (a paint), else it is asked for.
    const OvCellTextBlock &cellText(
        RowSlot &slot, int row, int col, const QPainter *painter, const QRect *cell = nullptr);
    // The slot's text cache sized for the columns; the index of `col`'s entry.
    std::size_t textEntry(RowSlot &slot, int col) const;
    // A buildDisplay column's cell from what its library builder recorded (see OvCellRecorder):
    // false when the builder made a widget of its own instead.
    bool recordCell(int row, int col, bool rowSelected, OvCellRecording &out);
    // Columns a paint found turning live, by logical index, made so in the next event-loop turn.
    void turnColumnsLive();
    std::vector<int> m_liveLater;
    bool m_painting = false;
    // OvCellHost: a library cell widget of a live column ticked its box.
    void cellValuesChanged() override;
    // The view's cell padding in whole pixels (the settings' cellPadding, 0 when not a number).
    int cellPadding() const override;
    // Records a library cell of a shown row during layout (a text cell's lines go to the slot);
    // false when the column has just turned to live widgets.
    bool recordForPaint(int row, int col, RowSlot &slot);
    // The slot's linesValid mark of lines recorded from a builder, per selection state (the
    // builder may read it); 1 marks the lines of a default text cell.
    static char recordedMark(bool rowSelected) { return rowSelected ? 3 : 2; }
    OvCellPart recordedCellPart(int row, int col, QPoint pos);
    // The default painter a recorded check box or reorder cell paints and hit-tests with, its
    // data and drag-handle look set from the recording; none for a recorded text cell.
    static std::optional<CdItemsViewColumnTypes> recordedPainterType(
        const OvCellRecording &cell, OvCellData &data, OvCellPaintContext &ctx);
    void paintRecordedCell(
        QPainter &p, int row, int col, RowSlot &slot, const QRect &clip, OvCellPaintContext &ctx);

    void moveTo(double v, double h, bool holdVertical);
    void settleIntoRange();
    void updateScrollBars(double contentWidth, double contentHeight);
    int rowY(int row) const;
    int rowPixelHeight(int row) const;
    int colX(int col) const;
    int colPixelWidth(int col) const;
    static bool fitsIcon(const QRect &box);
    // The view's background colour (the theme's, else the palette's Base).
    QColor viewBackground() const;
    // Where a text cell's lines go: its content box (after a tree cell's indent) less the padding.
    QRect textBox(int col, const QRect &cell, int level) const;
    OvCellPaintContext cellContext(int col, const OvCellData &data, QRect box, bool rowSelected) const;
    // What a custom cell of this row and column is built or painted with.
    OvItemsViewDisplayInfo displayInfo(int row, int col, bool rowSelected) const;
    bool isDragHandleColumn(int col) const;

    // `reuse`: widgets of columns that can rebind go to the column's spare cells.
    void dropSlot(RowSlot &slot, bool reuse = true);
    void dropAllSlots();
    void shiftSlots(const OvRowSplice &splice);
    void parkSlot(int row, RowSlot &&slot);
    void dropCustomCells(RowSlot &slot, bool reuse = true);
    void releaseCustomCell(int col, QPointer<QWidget> &widget, bool reuse);
    // A spare widget of the column made to show the row, or null.
    QWidget *takeSpareCell(int row, int col, const OvItemsViewDisplayInfo &info);
    void hideSpareCells(); // those no row took back in this layout pass
    void dropSpareCells();
    // What a change made stale in the slots: cut texts and custom cells of the rows whose values
    // changed (`valueRows`, or all), of every row for other columns or another look, texts only
    // for other widths.
    void dropStaleCells(OvChanges changes, const std::vector<int> *valueRows);
    // Repaints what the change shows differently: from a splice down, the rows of `valueRows`
    // and the rows whose selection or mark changed, or everything.
    void repaintChanged(
        OvChanges changes, const std::optional<OvRowSplice> &splice, const std::vector<int> *valueRows);
    void placeCustomCells(int row, RowSlot &slot);
    void updateBackground(RowSlot &slot, int row, bool animate);
    QColor backgroundFor(int row, const RowSlot &slot) const;
    void placeEditField();
    void takeEditRequest();
    // A row whose values have not arrived: a quiet bar per visible cell.
    void paintPlaceholderRow(QPainter &p, int row, const QRect &clip);
    void paintRow(QPainter &p, int row, RowSlot &slot, const QRect &clip);
    // The cells of a row when some columns are pinned.
    struct RowPaint;
    void paintPinnedRow(QPainter &p, int row, RowSlot &slot, const QRect &clip, const RowPaint &rowPaint);
    // The row's background, grid lines and drop indicator lines.
    void paintRowFrame(QPainter &p, const QRect &rowBox, const RowSlot &slot);
    QRect opaqueRowsBox(const QRect &clip) const;
    struct RowPaint // what every cell of a row paints with
    {
        bool selected = false;
        std::optional<QRgb> background;
        QRgb editBackground = 0;
        bool styles = false;
    };
    void paintCell(QPainter &p, int row, int col, const QRect &box, RowSlot &slot, const QRect &clip,
        const RowPaint &rowPaint);
    void onTap(const Hit &hit, Qt::KeyboardModifiers mods);
    void closeEditField();
    void finishEdit(bool commit); // the field's text is written, or dropped
    void commitAndRequest(OvItemsViewMoveFocusDirections direction, Qt::KeyboardModifiers mods);
    void setHoverRow(int row);
    // The keys' modifiers go to the selection step; with `controlOnlyMoves`, Control moves the
    // current row without selecting.
    void moveCurrent(int row, Qt::KeyboardModifiers mods, bool controlOnlyMoves = true);
    // Left / Right: the next column, or in a tree open, close, child or parent.
    void stepSideways(int from, bool right, Qt::KeyboardModifiers mods);
    // F2 / Enter: edits the current cell or the row's first editable one; false when none is.
    bool editFromKeyboard(int from, bool firstEditable, Qt::KeyboardModifiers mods);
    int pageStep(int row, int direction) const;
    int parentRow(int row) const;

    OvItemsViewWidgetPrivate *m_view;
    OvItemsViewCore *m_state;
    static constexpr std::size_t kParkedRows = 96;
    std::map<int, RowSlot> m_slots;
    std::map<int, RowSlot> m_parked; // rows out of range that keep their custom cells, hidden
    // Per column: hidden widgets of columns with rebindDisplay, ready to show another row.
    static constexpr std::size_t kSpareCells = 128;
    std::vector<std::vector<QPointer<QWidget>>> m_spare;
    double m_v = 0;
    double m_h = 0;
    double m_maxV = 0;
    double m_maxH = 0;
    int m_firstCol = 0;
    int m_lastCol = -1;
    OvColumnBands m_bands;
    OvShownRange m_shown;
    std::vector<int> m_shownCols;
    void setShownColumns(const OvGridPass &pass);
    // The viewport span of the scrolling columns when some are pinned, else the whole width.
    QRect scrollBand() const;
    // A live widget of a scrolling column shows only its part inside the scroll band.
    void clipToScrollBand(QWidget *widget, int col);
    int m_lastPaintedRows = 0;
    int m_lastPaintedPlaceholders = 0;
    OvCellRecorder m_recorder{this}; // asks buildDisplay columns for library cells to paint
    bool m_columnTurnedLive = false; // a layout pass found a builder making its own widgets
    int m_hoverRow = -1;
    int m_currentRow = -1;
    int m_currentLogicalCol = 0;
    void setCurrentCol(int col);
    // The current row's key, taken whenever the current row is set or the rows were laid out:
    // when the rows change other than by one splice, the current row follows its key.
    std::optional<OvRowKey> m_currentKey;
    void noteCurrentRow();
    bool m_focusRing = false;
    bool m_syncingBars = false;
    bool m_inLayout = false;
    bool m_settlePending = false;
    bool m_holdOffset = false; // keep an out-of-range offset until the settle runs

    // The controller of the last row drag started here; the interaction names it while it runs.
    std::unique_ptr<OvDragController> m_drag;
    void startDrag(const OvRowPress &press, QPoint globalPos, Qt::KeyboardModifiers mods);

    bool m_closingEdit = false;
};

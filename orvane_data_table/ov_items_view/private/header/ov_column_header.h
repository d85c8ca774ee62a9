#pragma once
// Internal to the items view, not part of the API.
//
// The column header strip above the grid: one header cell per column, exactly as wide as its
// column. A cell shows the column's header content, a sort button while the pointer is over
// its caption (for sortable columns), and a resize handle at its right edge. Pressing and
// dragging a caption moves the column (the other captions make room where it will land);
// dragging a handle resizes the column, never to 10 pixels or less. A double click on a handle
// fits the column to its contents; a right click on a cell opens the header menu
// (ov_header_menu.h) unless the settings turn it off.
//
// The strip scrolls horizontally in step with the grid (the view links both offsets); pinned
// cells stay at their edge over the scrolling ones (ov_column_bands.h), and a caption dropped
// over a pinned group joins it.

#include "ov_items_view/private/geometry/ov_column_bands.h"

#include <QWidget>

#include <optional>
#include <vector>

class OvItemsViewWidgetPrivate;
class OvItemsViewCore;
class OvItemsViewColumnDefBase;
class OvHeaderCell;
class QLabel;

class OvColumnHeader : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kStripHeight = 57;
    static constexpr int kCellHeight = 56;
    static constexpr int kHandleWidth = 5;
    static constexpr int kSortButtonSize = 25;
    // A column is always wider than this (the resize drag stops above it, a fit too).
    static constexpr int kMinColumnWidth = 10;

    explicit OvColumnHeader(OvItemsViewWidgetPrivate *view);
    ~OvColumnHeader() override;

    // Re-reads the columns: new cells when columns were added, removed or reordered, fresh
    // content otherwise (a running resize drag keeps its handle).
    void rebuild();
    // Rebuilds only the select-all box (the selection or the rows changed).
    void refreshSelectAll();
    // Places the cells at the columns' lefts and widths (after a width change); builds nothing.
    void layoutCells();
    // Each sortable column's hover as the pointer stands now (after cells came, moved or went).
    void syncHover();

    double horizontalOffset() const { return m_offset; }
    void setHorizontalOffset(double h);
    // After a layout of the grid: the cells move when the pinned groups moved (the viewport
    // was resized, a pin changed).
    void syncBands();

    // The cells as the view shows them (a pending relayout of the view runs first).
    int cellCount() const;
    OvHeaderCell *headerCell(int col) const;
    bool isReordering() const { return movingColumn() >= 0; }
    // Escape during a column resize or move: the width or the order stays as it was.
    void cancelGesture();

    // The double click on a column's resize handle: a resize its second press started ends
    // where it began, and the column fits its contents.
    void fitClicked(int col);
    // The column whose header cell lies under a header position, or -1.
    int columnAt(QPoint pos) const;
    // Where a column's header cell lies in the strip now; empty while it is out of sight.
    QRect sectionRect(int col) const;
    // The tick the select-all box shows: true, false, or none for partly ticked.
    std::optional<bool> selectAllState() const;

    // The sort click of a column's sort button (or caption, when the settings say so): advance
    // the direction, drop the other sort keys unless Shift is held (or in `modifiers`), make
    // the column the last key, sort and rebuild.
    void sortClicked(int col, Qt::KeyboardModifiers modifiers = {});

    OvItemsViewWidgetPrivate *view() const { return m_view; }
    OvItemsViewCore &state() const;

signals:
    void horizontalOffsetChanged(double h);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    // A right click (or the menu key) over a header cell: the header menu for its column.
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class OvHeaderCaption;
    friend class OvResizeHandle;

    double cellLeft(int col) const;
    double maxOffset() const;
    // Where pinned and scrolling cells sit now (the grid's viewport width, this strip's offset).
    OvColumnBands bands() const;
    OvColumnBands m_bandsSeen; // as the last layoutCells placed the cells
    // Viewport lefts of the cells other than the moving one, ranks closed, with a gap at place
    // `gapAt` (-1: none) of the group `gapZone`.
    std::vector<double> closedLefts(const OvColumnBands &b, OvColumnPin gapZone, int gapAt) const;
    struct ReorderTarget
    {
        OvColumnPin zone = OvColumnPin::none; // the group the moving column lands in
        int place = 0; // among that group's other columns
        int index = 0; // among all other columns
    };
    ReorderTarget reorderTarget() const;

    // Column reorder drag, in header coordinates.
    void startReorder(int col, QPoint pos);
    void moveReorder(QPoint pos);
    void endReorder();
    // The column the view's interaction moves or resizes here, or -1.
    int movingColumn() const;
    int resizingColumn() const;
    void hideFloating();

    // Resize drag of a column's handle.
    void startResize(int col, QPoint globalPos, QPoint grabInHandle);
    void moveResize(QPoint globalPos);
    void endResize();

    OvItemsViewWidgetPrivate *m_view;
    std::vector<OvHeaderCell *> m_cells;
    std::vector<const OvItemsViewColumnDefBase *> m_cellColumns;
    double m_offset = 0;

    QWidget *m_floating = nullptr; // the moved caption, while a column moves
    QWidget *m_resizeFeedback = nullptr; // the line under the pointer, while a column is resized
};

// One header cell: caption area (content and sort button) and resize handle.
class OvHeaderCell : public QWidget
{
    Q_OBJECT
public:
    OvHeaderCell(OvColumnHeader *header, int col);

    int column() const { return m_col; }
    // Rebuilds the caption content from the column definition.
    void build();
    QWidget *caption() const { return m_caption; }
    QWidget *content() const { return m_content; }
    QWidget *sortButton() const { return m_sortButton; }
    QWidget *resizeHandle() const { return m_handle; }
    void layoutParts();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    OvColumnHeader *m_header;
    int m_col;
    QWidget *m_caption = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_sortButton = nullptr;
    QWidget *m_handle = nullptr;
};

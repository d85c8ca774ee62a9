#pragma once
// A plain two-dimensional grid of fixed 200-px cells that scrolls in both directions, built
// like the items view's grid: only the cells meeting the viewport, plus a 250-px band to the
// right and below, exist as widgets.
//
//   auto *grid = new TwoDimensionalGridView({.maxXIndex = 9, .maxYIndex = 9,
//       .builder = [](int column, int row, QWidget *parent) { return new QLabel("…", parent); }});
//   grid->setDiagonalDragScrolling(true);   // a mouse drag may scroll both axes at once
//
// The scroll bars are always shown and mirror the offsets; the horizontal one scrolls right,
// the vertical one down. Cells are laid out by RenderTwoDimensionalGridViewport, a plain
// class the view asks once per layout pass.

#include <QAbstractScrollArea>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <map>
#include <utility>
#include <vector>

// What the grid shows: the largest column and row indices and the cell widget at a position.
struct TwoDimensionalChildBuilderDelegate
{
    int maxXIndex = -1; // largest column index; -1: no columns
    int maxYIndex = -1; // largest row index; -1: no rows
    std::function<QWidget *(int column, int row, QWidget *parent)> builder;
};

// One layout pass of the grid: which cells to build and where, and the scroll ranges.
class RenderTwoDimensionalGridViewport
{
public:
    static constexpr double kCellSize = 200; // logical pixels, both directions
    static constexpr double kDefaultCacheExtent = 250; // the overscan band

    struct ChildPlacement
    {
        int column = 0;
        int row = 0;
        QPointF position; // top-left in viewport coordinates
    };
    struct Pass
    {
        int firstColumn = 0;
        int lastColumn = -1; // inclusive; below firstColumn when nothing is built
        int firstRow = 0;
        int lastRow = -1;
        double maxHorizontalScroll = 0;
        double maxVerticalScroll = 0;
        std::vector<ChildPlacement> children; // column by column, rows within
    };

    double horizontalOffset = 0;
    double verticalOffset = 0;
    QSizeF viewportSize;
    double cacheExtent = kDefaultCacheExtent;
    int maxColumn = -1;
    int maxRow = -1;

    Pass layoutChildSequence() const;
};

// The viewport widget: holds the cell widgets of the last pass, keyed by (column, row).
class TwoDimensionalGridViewport : public QWidget
{
    Q_OBJECT
public:
    explicit TwoDimensionalGridViewport(QWidget *parent = nullptr);
    ~TwoDimensionalGridViewport() override;

    void setDelegate(TwoDimensionalChildBuilderDelegate delegate);
    const TwoDimensionalChildBuilderDelegate &delegate() const { return m_delegate; }

    // Lays out the cells for the offsets; returns the pass (for the scroll ranges).
    RenderTwoDimensionalGridViewport::Pass layoutCells(double horizontalOffset, double verticalOffset);

    // The cell widget at a grid position, or nullptr when that cell is not built.
    QWidget *cellAt(int column, int row) const;
    int builtCellCount() const { return int(m_cells.size()); }
    const RenderTwoDimensionalGridViewport::Pass &lastPass() const { return m_lastPass; }

private:
    void clearCells();

    TwoDimensionalChildBuilderDelegate m_delegate;
    std::map<std::pair<int, int>, QWidget *> m_cells;
    RenderTwoDimensionalGridViewport::Pass m_lastPass;
};

class TwoDimensionalGridView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit TwoDimensionalGridView(TwoDimensionalChildBuilderDelegate delegate, QWidget *parent = nullptr);

    TwoDimensionalGridViewport *gridViewport() const { return m_viewport; }
    void setDiagonalDragScrolling(bool on) { m_diagonalDrag = on; }
    bool diagonalDragScrolling() const { return m_diagonalDrag; }

    // Lays the cells out again for the current offsets and size.
    void relayout();

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    QSize sizeHint() const override { return {600, 400}; }

private:
    TwoDimensionalGridViewport *m_viewport;
    bool m_diagonalDrag = false;
    bool m_dragging = false;
    QPoint m_lastDragPos;
};

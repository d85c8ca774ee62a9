#pragma once
// The scrolling body of an items view: a QAbstractScrollArea whose viewport holds one row widget
// per displayed row that meets the viewport plus the overscan band below it.
//
// Scroll offsets are doubles in content coordinates; the Qt scroll bars mirror them. Row widgets
// live in a map by row index, are reused while their row stays in range and are discarded when
// a layout pass does not obtain them. The geometry is OvGridLayout's.

#include "ov_items_view/grid_views/ov_grid_layout.h"
#include "ov_items_view/utils/ov_vertical_scroller.h"

#include <QAbstractScrollArea>

#include <functional>
#include <map>
#include <vector>

class OvItemsViewRow;

class OvItemsGridView : public QAbstractScrollArea, public OvVerticalScroller
{
    Q_OBJECT
public:
    // Builds the row widget of a displayed row under the given parent (the viewport).
    using RowBuilder = std::function<OvItemsViewRow *(int row, QWidget *parent)>;

    OvItemsGridView(OvItemsViewStateBase *state, RowBuilder rowBuilder, QWidget *parent = nullptr);
    ~OvItemsGridView() override;

    // Content offsets. Setting one lays the grid out at once.
    double verticalOffset() const { return m_v; }
    double horizontalOffset() const { return m_h; }
    void setHorizontalOffset(double h);
    // Keeps the given value even outside the scroll range (jump-to may ask for that); an
    // out-of-range value is brought back into range after the current event.
    void setVerticalOffset(double v);

    double maxVerticalOffset() const { return m_maxV; }
    double maxHorizontalOffset() const { return m_maxH; }

    // OvVerticalScroller
    double scrollOffset() const override { return m_v; }
    double minScrollExtent() const override { return 0; }
    double maxScrollExtent() const override { return m_maxV; }
    void jumpTo(double offset) override { setVerticalOffset(offset); }

    // Marks every live row out of date (the view rebuilt) and lays the grid out again.
    void rebuild();
    // One layout pass now.
    void layoutChildSequence();

    // The live row widgets (for tests and for the view's own hit-testing).
    const std::map<int, OvItemsViewRow *> &rows() const { return m_rows; }
    OvItemsViewRow *rowWidget(int row) const;
    int generation() const { return m_generation; }

signals:
    void horizontalOffsetChanged(double h);
    void verticalOffsetChanged(double v);
    void laidOut();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateScrollBars(double contentWidth, double contentHeight);
    void settleIntoRange();
    void discardAllRows();
    OvItemsViewRow *acquireRow(int row);
    void releaseRow(OvItemsViewRow *row);

    static constexpr size_t kRowPoolSize = 64;

    OvItemsViewStateBase *m_state;
    RowBuilder m_rowBuilder;
    std::map<int, OvItemsViewRow *> m_rows;
    std::vector<OvItemsViewRow *> m_pool; // hidden rows ready for reuse
    double m_v = 0;
    double m_h = 0;
    double m_maxV = 0;
    double m_maxH = 0;
    int m_generation = 0;
    bool m_syncingBars = false;
    bool m_inLayout = false;
    bool m_settlePending = false;
    bool m_holdOffset = false; // keep an out-of-range offset until the settle runs
};

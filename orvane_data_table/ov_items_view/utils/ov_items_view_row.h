#pragma once
// One displayed row of the grid: background by state (marked, selected or taking an inside
// drop, plain) animating over 500 ms, drop-indicator lines, right and bottom grid lines, an
// optional hover tint, and one cell per column.

#include <QColor>
#include <QWidget>

#include <vector>

class OvItemsViewWidget;
class OvItemsViewStateBase;
class OvItemsViewCell;
class OvItemsViewColumnDefBase;
class QVariantAnimation;

class OvItemsViewRow : public QWidget
{
    Q_OBJECT
public:
    OvItemsViewRow(OvItemsViewWidget *view, int row, QWidget *parent);
    ~OvItemsViewRow() override;

    int rowIndex() const { return m_row; }
    double rowHeight() const { return m_rowHeight; }
    OvItemsViewWidget *view() const { return m_view; }
    OvItemsViewStateBase &state() const;

    // Places the row and rebuilds it when the view rebuilt since (or its height changed).
    void layoutRow(int generation, double rowHeight, const QRect &geometry);
    void rebuild();
    // The row leaves the grid (an open edit commits); later it may take over another row.
    void release();
    // Takes the row over for another displayed row: state of the old row is dropped.
    void reuse(int row);

    const std::vector<OvItemsViewCell *> &cells() const { return m_cells; }
    OvItemsViewCell *cell(int col) const;

    // Drop indicators and the inside-drop mark (set while a drag moves over the row).
    void setDropIndicators(double topLineWidth, double bottomLineWidth, bool dropInside);
    double topLineWidth() const { return m_topLineWidth; }
    double bottomLineWidth() const { return m_bottomLineWidth; }
    bool dropInside() const { return m_dropInside; }

    bool isHovered() const { return m_hovered; }
    // The colour the background is animating to (or shows).
    QColor targetBackground() const { return m_target; }
    QColor currentBackground() const { return m_current; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void updateBackground(bool animate);
    QColor backgroundFor() const;
    void rebuildCells();

    OvItemsViewWidget *m_view;
    int m_row;
    int m_generation = -1;
    double m_rowHeight = 0;
    std::vector<OvItemsViewCell *> m_cells;
    std::vector<const OvItemsViewColumnDefBase *> m_cellColumns; // identity of each cell's column
    QWidget *m_hoverOverlay = nullptr;
    QVariantAnimation *m_animation = nullptr;
    QColor m_current;
    QColor m_target;
    double m_topLineWidth = 0;
    double m_bottomLineWidth = 0;
    bool m_dropInside = false;
    bool m_hovered = false;
    bool m_built = false;
};

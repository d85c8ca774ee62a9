#pragma once
// Internal to the items view, not part of the API.
//
// Assistive technology (Orca through AT-SPI, and the other platform bridges) sees the grid as
// a table, or as a tree when a column is a tree column: header cells first, then the cells row
// by row, child index = (row + 1) * columns + column. Cells are virtual: no QObject stands
// behind them, they are made when asked for and cached by (row, column), so reading a cell a
// million rows down costs one value call and nothing is walked. The cache is dropped whenever
// the rows or the columns change (sort, filter, expand, column move): an interface always
// stands for what is at its position now, as Qt's own views do after a model reset.
//
// The grid calls the two notify functions; the factory is installed once by the first view.

#include "ov_items_view/private/core/ov_items_view_core.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

#include <functional>

class OvItemsGridView;

// Installs the factory that gives every OvItemsGridView its table interface (once).
void ovInstallItemsViewAccessibility();

// After a relayout: drops cached cells when rows or columns changed and, when an assistive
// technology listens, announces a model reset or a selection change.
void ovNotifyAccessibleChanges(OvItemsGridView *grid, OvChanges changes);
// After input that may have moved the current cell: announces it as the focused child while
// the grid has the focus (once per change).
// `force` announces the cell again even when it was the last one announced (the grid took the
// focus back, and with it the table's own focus event came last).
void ovNotifyAccessibleCurrentCell(OvItemsGridView *grid, bool force = false);
// Announces `note` (a note of the view, such as why an edit was refused) as an alert; its text
// is its accessible name.
void ovAnnounceAlert(QWidget *note);
// Sees every event the grids announce, also where no platform bridge listens (tests run
// offscreen, where QAccessible is never active). Empty: none.
void ovSetAccessibleEventSpy(std::function<void(QAccessibleEvent *)> spy);

class OvGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit OvGridAccessible(OvItemsGridView *grid);
    ~OvGridAccessible() override;

    // The interface of `grid` when one was made, else null (nothing is made here).
    static OvGridAccessible *existing(const OvItemsGridView *grid);

    OvItemsGridView *grid() const;
    OvItemsViewCore *dataState() const;
    bool isTree() const;
    // The table's columns are the shown ones; `col` here is a display column (the core's index),
    // the interface's column indices count shown columns only.
    int childIndex(int row, int col) const; // row -1: header cell; -1 when outside or hidden
    // The header cell (row -1) or a cell, made when first asked for; null when outside or hidden.
    QAccessibleInterface *cell(int row, int col) const;
    // Forgets every cell made so far (their ids become invalid).
    void dropCells();
    int cachedCellCount() const { return int(m_cells.size()); }

    // QAccessibleInterface
    void *interface_cast(QAccessible::InterfaceType t) override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

    // QAccessibleTableInterface
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override; // column among the shown
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

    // The cell last announced as focused (row, column); -1 when none.
    std::pair<int, int> announced;

private:
    // A cell list handed out whole (selectedCells) is capped: a select-all of a million rows
    // would otherwise make millions of interfaces.
    static constexpr int kMaxListedCells = 4096;
    // Cells cached at most; past it the cache starts over (assistive technologies ask again).
    static constexpr int kMaxCachedCells = 65536;

    mutable QHash<qint64, QAccessible::Id> m_cells; // (row + 1) << 32 | column
};

// One cell, or one header cell (row -1), of a grid.
class OvGridCellAccessible : public QAccessibleInterface,
                             public QAccessibleTableCellInterface,
                             public QAccessibleActionInterface
{
public:
    OvGridCellAccessible(OvItemsGridView *grid, int row, int col);

    bool isHeader() const { return m_row < 0; }
    // Tree cells: depth, whether the node has children and is open, and how many it has.
    int treeLevel() const;
    bool isExpandable() const;
    bool isExpanded() const;
    int treeChildCount() const;

    // QAccessibleInterface
    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTableCellInterface
    bool isSelected() const override;
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override; // among the shown columns
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    // QAccessibleActionInterface: toggle (open / close a tree node), set focus (make it the
    // current cell).
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    OvItemsViewCore *dataState() const;
    OvCellData treeData() const;

    QPointer<OvItemsGridView> m_grid;
    int m_row;
    int m_col;
};

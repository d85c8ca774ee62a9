#pragma once
// OvModelRowSource: an items view over any Qt item model (QAbstractItemModel): a
// QStandardItemModel, a QFileSystemModel, a QSqlTableModel, a QSortFilterProxyModel or the
// application's own. The view reads the model where it stands; nothing is copied.
//
//   QStandardItemModel model(100, 3);
//   auto *view = new OvModelItemsView(&model, parent);         // ov_model_items_view.h
//
//   // The same, with columns of the application's: pick and order the model's columns, add a
//   // computed one, and hand the source to a plain view.
//   OvModelRowSource source(&model);
//   OvColumns columns{OvModelColumnDef::create({.id = "name", .modelColumn = 1}),
//       OvModelColumnDef::create({.id = "total", .header = "Total",
//           .value = [](const QModelIndex &row) -> OvValue {
//               return row.siblingAtColumn(2).data().toDouble() * 1.2; }})};
//   source.useColumns(columns);                                 // captions follow the model
//   auto *plain = new OvItemsViewWidget({.source = &source, .columns = &columns}, parent);
//
// What the view shows of a cell: the text of Qt::DisplayRole (formatted as Qt's own views
// format it), and, where the model sets them, the check state, decoration (an icon or a colour),
// font, text alignment, foreground and background roles; a tooltip comes from Qt::ToolTipRole,
// per-row heights from Qt::SizeHintRole (Args::rowHeightsFromSizeHints). Edits go through
// setData(Qt::EditRole), starting from the edit role's text; a text that is no value of the cell's
// type ("“abc” is not a number") and the model's refusal ("The model did not accept the value")
// leave the cell as it was and come back as the view's editFailed signal with that message.
//
// Trees: the first column shows the tree. The source's rows are the visible tree rows (the
// children of expanded nodes); expanding a node inserts its children's rows, fetching them
// first where the model loads lazily (canFetchMore / fetchMore, e.g. QFileSystemModel).
// Flat models that fetch in pieces (QSqlQueryModel, the application's own) are fetched as
// the view nears their end, never all at once.
//
// Rows keep their identity (selection, current row, open edit) through every change signal of
// the model: inserted, removed and moved rows are spliced; a layout change re-maps, through
// persistent indexes, the rows the view holds on to; a model reset starts over. Keys of a flat
// model cost nothing until its rows change, then a few runs per change (not a key per row); a
// tree keeps a QPersistentModelIndex per visible row.
//
// Sorting by the header: a model that sorts itself (QSortFilterProxyModel, QStandardItemModel,
// QSqlTableModel, QFileSystemModel, QStringListModel) sorts (by the definition of the highest
// priority), otherwise the view sorts by the model's values (Args::sortMode). Filtering:
// setRowFilter() runs a predicate in the view; or the application puts a QSortFilterProxyModel
// between its model and the source.
//
// Reordering rows by drag and drop (settings.dragDropSettings.allowReorder) moves them through
// moveRows() where the model has it (Args::rowMoves); elsewhere the drop is refused.
//
// The model must outlive the source; the source belongs to the UI thread.

#include "ov_data_table_export.h"
#include "ov_items_view/ov_items_view_column_def.h"
#include "ov_items_view/ov_row_source.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QPersistentModelIndex>

#include <functional>
#include <memory>
#include <optional>

// A column of a view over a Qt item model: one of the model's columns, or a value computed
// from the row. Designated initializers follow the declaration order of the arguments.
class OV_DATA_TABLE_EXPORT OvModelColumnDef final : public OvItemsViewColumnDefBase
{
public:
    // The constructor's named arguments; every field has its default.
    struct Args
    {
        QString id{}; // required; unique within a view
        int modelColumn = -1; // the model's column; -1 for a computed column (`value`)
        std::optional<QString> header{}; // none: the model's caption, kept up to date
        // A computed column's value, from the index of the row's first column.
        std::function<OvValue(const QModelIndex &row)> value{};
        std::optional<double> columnWidth{}; // none: 100 and autoWidth
        bool allowSorting = true; // the header offers the sort button
        bool editable = true; // cells the model flags editable open an edit field
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter; // unless the model says
        std::optional<CdItemsViewColumnTypes> columnType{}; // none: string (bool_: a check box)
        bool treeColumn = false; // shows the tree: indentation and expander (trees' first column)
    };
    // A column from its arguments; a computed column (modelColumn -1) is never editable.
    explicit OvModelColumnDef(Args args);
    // A new column held by shared_ptr, for OvColumns.
    static std::shared_ptr<OvModelColumnDef> create(Args args)
    {
        return std::make_shared<OvModelColumnDef>(std::move(args));
    }

    int modelColumn = -1; // follows the model's column insertions and removals
    // A computed column's value, from the index of the row's first column; empty for a column
    // that shows the model's own.
    std::function<OvValue(const QModelIndex &row)> value;
    bool captionFromModel = false; // defined without a header: the model's caption is shown
    bool treeColumn = false; // the column shows the tree: indentation and expander

    // treeColumn.
    bool isTreeColumn() const override { return treeColumn; }
};

// The rows of a Qt item model for an OvItemsViewWidget: what it shows, trees, sorting
// and row moves are told in ov_model_row_source.h. OvModelItemsView wraps it
// with columns made from the model.
class OV_DATA_TABLE_EXPORT OvModelRowSource : public QObject, public OvRowSource, private OvRowFilter
{
    Q_OBJECT
public:
    // Who orders the rows when the header sorts (Args::sortMode).
    enum class SortMode {
        automatic, // the model's sort for the models Qt ships that sort themselves, else the view's
        model, // QAbstractItemModel::sort (the model resets or changes its layout)
        view, // the view orders the rows by the model's values (Args::sortRole)
    };
    // Whether a reorder drop moves the model's rows through moveRows() (Args::rowMoves).
    enum class RowMoves {
        automatic, // moveRows() for the models Qt ships that have it (QStringListModel)
        enabled, // the model implements moveRows()
        disabled, // reorder drops are refused
    };
    // The source's named arguments; every field has its default.
    struct Args
    {
        QModelIndex rootIndex{}; // rows are the children of this index; none: the model's top
        std::optional<bool> tree{}; // none: a tree when one of the first 64 rows has children
        SortMode sortMode = SortMode::automatic; // who orders the rows when the header sorts
        int sortRole = Qt::DisplayRole; // the role the view's own sort reads
        RowMoves rowMoves = RowMoves::automatic; // whether reorder drops move the model's rows
        // Per-row heights from Qt::SizeHintRole (the tallest of a row's cells); none: when the
        // first row has one.
        std::optional<bool> rowHeightsFromSizeHints{};
    };

    // The rows of `model`'s top level, with the default arguments. A null model gives a source
    // without rows; so does a model destroyed while the source lives.
    explicit OvModelRowSource(QAbstractItemModel *model, QObject *parent = nullptr);
    // The rows of `model` as `args` choose them (root, tree, sorting, row moves, heights).
    OvModelRowSource(QAbstractItemModel *model, Args args, QObject *parent = nullptr);
    ~OvModelRowSource() override;

    // The model the rows come from; null once it was destroyed.
    QAbstractItemModel *model() const;
    // The rows are tree rows (Args::tree, or children found below the first rows).
    bool isTree() const;
    // A header sort is handed to the model's sort() rather than done by the view (Args::sortMode).
    bool sortsByModel() const;

    // ---- rows and model indexes ----------------------------------------------------------------
    // The model index of a source row's cell; invalid out of range.
    QModelIndex index(int row, int modelColumn = 0) const;
    // The source row showing this index's row; -1 when it is not shown (outside the root, or
    // below a collapsed node).
    int rowOfIndex(const QModelIndex &index) const;

    // ---- columns -------------------------------------------------------------------------------
    // One column per model column, captions from headerData, the first the tree column of a
    // tree, a check box column where the first row holds a bool. The source keeps the
    // captions up to date (useColumns).
    OvColumns makeColumns();
    // The columns of the view: the source keeps the captions of model columns defined without
    // a header in step with headerDataChanged, and their model columns in step with the
    // model's column insertions and removals. Kept as weak references.
    void useColumns(const OvColumns &columns);

    // ---- filtering in the view -----------------------------------------------------------------
    // Shows only the rows whose first-column index the predicate accepts; an empty function
    // shows all. The view runs it again after every change of a row.
    using RowFilter = std::function<bool(const QModelIndex &row)>;
    // Installs the predicate (replacing the one before) and has the view filter again.
    void setRowFilter(RowFilter filter);

    // The text Qt's views show for a value (QStyledItemDelegate's formatting, current locale).
    static QString displayText(const QVariant &value);
    // A model value as the view's value: numbers, bools, date-times and texts keep their kind.
    static OvValue toValue(const QVariant &value);

    // ---- OvRowSource ---------------------------------------------------------------------------
    // The rows under the root (a tree: the visible tree rows); 0 without a model. A model that
    // fetches in pieces grows as the view nears its end.
    int rowCount() const override;
    // A key that stays with the model's row through inserts, removes, moves and layout changes;
    // 0 for a row out of range.
    OvRowKey rowKey(int row) const override;
    OvValue cellValue(int row, const OvItemsViewColumnDefBase &column) const override;
    QString cellText(int row, const OvItemsViewColumnDefBase &column) const override;
    OvValue sortValue(int row, const OvItemsViewSortDefBase &sortDef) const override;
    bool hasRowHeights() const override;
    // The tallest Qt::SizeHintRole height among the row's cells; NaN (the view's row height)
    // when none of them has one.
    double rowHeight(int row) const override;
    QString rowText(int row) const override;
    void fetchRows(int first, int last) override;
    // False while a flat model can fetch more rows (canFetchMore on the root).
    bool isRowCountExact() const override;
    // The node's child count in the model; 1 for a node whose children are not fetched yet, so
    // that it shows its expander. 0 for a flat model or a row out of range.
    int childCount(int row) const override;
    // The tree row's node is expanded; false for a flat model or a row out of range.
    bool isExpanded(int row) const override;
    void setExpanded(int row, bool expanded) override;
    int treeLevel(int row, const OvItemsViewColumnDefBase &column) const override;
    // sortsRows while the model sorts (sortsByModel()), showsOpenNodesOnly for a tree.
    unsigned capabilities() const override;
    void sort(const std::vector<const OvItemsViewSortDefBase *> &sortDefs) override;
    const OvRowFilter *rowFilter() const override { return this; }
    // The column shows a model column, is editable, is no check box column (its box edits it),
    // and the model flags the cell Qt::ItemIsEditable.
    bool canEdit(int row, const OvItemsViewColumnDefBase &column) const override;
    // The cell's Qt::EditRole data as text; "" for a computed column.
    QString editText(int row, const OvItemsViewColumnDefBase &column) const override;
    bool setCellValue(int row, const OvItemsViewColumnDefBase &column, const OvValue &value) override;
    bool hasCellStyles() const override { return true; }
    // The cell's decoration, check state, font, alignment, foreground and background roles, read
    // in one multiData() call; false when the model sets none of them (or for a computed column).
    bool cellStyle(int row, const OvItemsViewColumnDefBase &column, OvCellStyle *style) const override;
    QString cellToolTip(int row, const OvItemsViewColumnDefBase &column) const override;
    // setData(Qt::CheckStateRole) on a Qt::ItemIsUserCheckable cell. A row gone from the model,
    // a cell that is not checkable or a refusal of the model answers false with editFailed
    // ("The model does not let this box be ticked", "The model did not accept the value").
    bool setCellChecked(int row, const OvItemsViewColumnDefBase &column, bool checked) override;
    bool canMoveRows(const std::vector<int> &rows, int target) const override;
    bool moveRows(const std::vector<int> &rows, int target, OvDropPosition position) override;

private:
    // OvRowFilter: the predicate of setRowFilter.
    bool isActive() const override;
    bool accepts(int row) const override;

    class Private;
    std::unique_ptr<Private> const d;
};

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
    explicit OvModelColumnDef(Args args);
    static std::shared_ptr<OvModelColumnDef> create(Args args)
    {
        return std::make_shared<OvModelColumnDef>(std::move(args));
    }

    int modelColumn = -1; // follows the model's column insertions and removals
    std::function<OvValue(const QModelIndex &row)> value;
    bool captionFromModel = false; // defined without a header: the model's caption is shown
    bool treeColumn = false;

    bool isTreeColumn() const override { return treeColumn; }
};

class OV_DATA_TABLE_EXPORT OvModelRowSource : public QObject, public OvRowSource, private OvRowFilter
{
    Q_OBJECT
public:
    enum class SortMode {
        automatic, // the model's sort for the models Qt ships that sort themselves, else the view's
        model, // QAbstractItemModel::sort (the model resets or changes its layout)
        view, // the view orders the rows by the model's values (Args::sortRole)
    };
    enum class RowMoves {
        automatic, // moveRows() for the models Qt ships that have it (QStringListModel)
        enabled, // the model implements moveRows()
        disabled,
    };
    struct Args
    {
        QModelIndex rootIndex{}; // rows are the children of this index; none: the model's top
        std::optional<bool> tree{}; // none: a tree when one of the first 64 rows has children
        SortMode sortMode = SortMode::automatic;
        int sortRole = Qt::DisplayRole; // the role the view's own sort reads
        RowMoves rowMoves = RowMoves::automatic;
        // Per-row heights from Qt::SizeHintRole (the tallest of a row's cells); none: when the
        // first row has one.
        std::optional<bool> rowHeightsFromSizeHints{};
    };

    explicit OvModelRowSource(QAbstractItemModel *model, QObject *parent = nullptr);
    OvModelRowSource(QAbstractItemModel *model, Args args, QObject *parent = nullptr);
    ~OvModelRowSource() override;

    QAbstractItemModel *model() const;
    bool isTree() const;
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
    void setRowFilter(RowFilter filter);

    // The text Qt's views show for a value (QStyledItemDelegate's formatting, current locale).
    static QString displayText(const QVariant &value);
    // A model value as the view's value: numbers, bools, date-times and texts keep their kind.
    static OvValue toValue(const QVariant &value);

    // ---- OvRowSource ---------------------------------------------------------------------------
    int rowCount() const override;
    OvRowKey rowKey(int row) const override;
    OvValue cellValue(int row, const OvItemsViewColumnDefBase &column) const override;
    QString cellText(int row, const OvItemsViewColumnDefBase &column) const override;
    OvValue sortValue(int row, const OvItemsViewSortDefBase &sortDef) const override;
    bool hasRowHeights() const override;
    double rowHeight(int row) const override;
    QString rowText(int row) const override;
    void fetchRows(int first, int last) override;
    bool isRowCountExact() const override;
    int childCount(int row) const override;
    bool isExpanded(int row) const override;
    void setExpanded(int row, bool expanded) override;
    int treeLevel(int row, const OvItemsViewColumnDefBase &column) const override;
    unsigned capabilities() const override;
    void sort(const std::vector<const OvItemsViewSortDefBase *> &sortDefs) override;
    const OvRowFilter *rowFilter() const override { return this; }
    bool canEdit(int row, const OvItemsViewColumnDefBase &column) const override;
    QString editText(int row, const OvItemsViewColumnDefBase &column) const override;
    bool setCellValue(int row, const OvItemsViewColumnDefBase &column, const OvValue &value) override;
    bool hasCellStyles() const override { return true; }
    bool cellStyle(int row, const OvItemsViewColumnDefBase &column, OvCellStyle *style) const override;
    QString cellToolTip(int row, const OvItemsViewColumnDefBase &column) const override;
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

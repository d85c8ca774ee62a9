#pragma once
// OvModelItemsView: the one-line way to show a Qt item model in an items view. It owns its row
// source (OvModelRowSource), its columns (one per model column unless given) and its settings.
//
//   auto *view = new OvModelItemsView(&model, parent);
//
//   OvModelItemsView::Args args{.model = fileSystemModel};
//   args.sourceArgs.rootIndex = fileSystemModel->index(folder);
//   args.sourceArgs.tree = true;                           // folders open below their row
//   args.settings.rowHeight = 32;
//   auto *files = new OvModelItemsView(std::move(args), parent);
//   files->source().setRowFilter([](const QModelIndex &row) { return !row.data().toString().startsWith(u'.');
//   });
//
// In a .ui file (promoted from QWidget, header "ov_items_view/ov_model_items_view.h", or from
// the Qt Designer plugin's "Orvane Data Table" group) the view is made with its parent only and
// gets its model afterwards, as a QTableView does:
//
//   ui.setupUi(this);
//   ui.peopleView->setModel(&model);
//
// Everything of OvItemsViewWidget applies: sorting by the header, selection, editing, the
// signals rowTapped / valueEdited / editFailed (rows are source rows: indexOf() gives the
// model index), column layout JSON, jump-to.

#include "ov_data_table_export.h"
#include "ov_items_view/ov_items_view_widget.h"
#include "ov_items_view/ov_model_row_source.h"
#include "ov_items_view/ov_source_view_settings.h"

#include <optional>

// An items view over a Qt item model that owns its source, columns and settings
// (ov_model_items_view.h shows how to make one, also in a .ui file).
class OV_DATA_TABLE_EXPORT OvModelItemsView : public OvItemsViewWidget
{
    Q_OBJECT
    // The settings Qt Designer offers (each changes settings() and refreshes the view).

    Q_PROPERTY(double rowHeight READ rowHeight WRITE setRowHeight)
    Q_PROPERTY(bool headerVisible READ isHeaderVisible WRITE setHeaderVisible)
    Q_PROPERTY(bool headerContextMenu READ hasHeaderContextMenu WRITE setHeaderContextMenu)
    Q_PROPERTY(SelectionMode selectionMode READ selectionMode WRITE setSelectionMode)
    Q_PROPERTY(bool selectColumnVisible READ isSelectColumnVisible WRITE setSelectColumnVisible)
    Q_PROPERTY(bool hoverHighlight READ hasHoverHighlight WRITE setHoverHighlight)
    Q_PROPERTY(bool multiRowEdit READ isMultiRowEdit WRITE setMultiRowEdit)
    Q_PROPERTY(bool rowReorder READ isRowReorder WRITE setRowReorder)
    Q_PROPERTY(QString noDataText READ noDataText WRITE setNoDataText)
public:
    // The constructor's named arguments; every field has its default.
    struct Args
    {
        QAbstractItemModel *model = nullptr; // must outlive the view; null: no rows until setModel
        OvModelRowSource::Args sourceArgs{}; // how the source reads the model
        std::optional<OvColumns> columns{}; // none: one per model column (makeColumns)
        // (the base class declares a private name of its own). The header starts as Qt's views
        // have it: sort state always shown, a caption click sorts, captions aligned as their cells.
        ::OvSourceViewSettings settings{.headerSettings = OvItemsViewHeaderSettings::qtLike()};
    };
    // OvItemsViewSelectionModes for Qt Designer's property editor.
    enum SelectionMode { NoSelection, SingleSelection, MultiSelection };
    Q_ENUM(SelectionMode)

    // A view without a model (no rows until setModel), as a .ui file makes it.
    explicit OvModelItemsView(QWidget *parent = nullptr);
    // A view over `model` (null: no rows), one column per model column, default settings.
    explicit OvModelItemsView(QAbstractItemModel *model, QWidget *parent = nullptr);
    // A view over args.model with the given source arguments, columns and settings.
    explicit OvModelItemsView(Args args, QWidget *parent = nullptr);
    ~OvModelItemsView() override;

    // Shows another model (null: no rows). The view makes a new source over it, with the
    // source arguments it was made with, and new columns, one per model column (columns given
    // in Args stay and are read from the new model). Sorting, selection and an open edit end.
    Q_INVOKABLE void setModel(QAbstractItemModel *model);
    // The model shown; null before setModel or once the model was destroyed.
    QAbstractItemModel *model() const;

    // The source over the current model: setModel replaces it.
    OvModelRowSource &source() const;
    // The view's columns; the view inserts and reorders columns in this list.
    OvColumns &columns() const;
    // Changed in place, then refresh().
    ::OvSourceViewSettings &settings() const;

    // ---- the properties above -------------------------------------------------------------
    // Each setter writes its field of settings() and refreshes the view.

    // The height of every row in logical pixels (settings().rowHeight, default 52) unless the
    // model gives per-row heights; a height that is not positive is replaced when the view builds.
    double rowHeight() const;
    // Sets rowHeight().
    void setRowHeight(double height);
    // The column header is shown above the rows (settings().displayHeader, default true).
    bool isHeaderVisible() const;
    // Shows or hides the column header.
    void setHeaderVisible(bool visible);
    // A right click on a header cell opens the header menu (settings().headerContextMenu,
    // default true); false leaves the click to the application.
    bool hasHeaderContextMenu() const;
    // Turns the header menu on or off.
    void setHeaderContextMenu(bool enabled);
    // How many rows the user may select (settings().selectionSettings.selectionMode; default
    // NoSelection).
    SelectionMode selectionMode() const;
    // Sets selectionMode(); NoSelection clears the selection, SingleSelection clears one of more
    // than one row.
    void setSelectionMode(SelectionMode mode);
    // The view shows its select column of check boxes (selectionSettings.showSelectColumn).
    bool isSelectColumnVisible() const;
    // Adds or removes the select column "select__col_".
    void setSelectColumnVisible(bool visible);
    // Rows show a tint under the pointer (selectionSettings.showHoverBackground, default false).
    bool hasHoverHighlight() const;
    // Turns the hover tint on or off.
    void setHoverHighlight(bool enabled);
    // An edited value is written to every selected row, not only the edited one
    // (settings().multiLineEdit, default true).
    bool isMultiRowEdit() const;
    // Turns writing an edit to every selected row on or off.
    void setMultiRowEdit(bool enabled);
    bool isRowReorder() const; // rows move by drag and drop through the model's moveRows()
    // Turns reordering rows by drag and drop on or off (dragDropSettings.allowReorder); a model
    // without moveRows() refuses the drops (OvModelRowSource::Args::rowMoves).
    void setRowReorder(bool enabled);
    // The text shown while no row is displayed (textSettings.noDataToDisplay, default
    // "No data to display..." in the installed translation).
    QString noDataText() const;
    // Sets noDataText(); translate an application text with tr() before setting it.
    void setNoDataText(const QString &text);

    // The model index a displayed row shows in a model column; invalid out of range.
    QModelIndex indexAt(int row, int modelColumn = 0) const;
    // The model index of a source row (as the signals name rows).
    QModelIndex indexOf(int sourceRow, int modelColumn = 0) const;
    // The displayed row showing a model index's row, -1 when none does.
    int rowOf(const QModelIndex &index) const;
    // The model indexes (first column) of the selected rows, in source order.
    QModelIndexList selectedIndexes() const;

private:
    struct Parts;
    std::unique_ptr<Parts> const m_parts;
};

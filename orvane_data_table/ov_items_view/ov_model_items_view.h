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

    explicit OvModelItemsView(QWidget *parent = nullptr);
    explicit OvModelItemsView(QAbstractItemModel *model, QWidget *parent = nullptr);
    explicit OvModelItemsView(Args args, QWidget *parent = nullptr);
    ~OvModelItemsView() override;

    // Shows another model (null: no rows). The view makes a new source over it, with the
    // source arguments it was made with, and new columns, one per model column (columns given
    // in Args stay and are read from the new model). Sorting, selection and an open edit end.
    Q_INVOKABLE void setModel(QAbstractItemModel *model);
    QAbstractItemModel *model() const;

    // The source over the current model: setModel replaces it.
    OvModelRowSource &source() const;
    // The view's columns; the view inserts and reorders columns in this list.
    OvColumns &columns() const;
    // Changed in place, then refresh().
    ::OvSourceViewSettings &settings() const;

    // ---- the properties above -------------------------------------------------------------
    double rowHeight() const;
    void setRowHeight(double height);
    bool isHeaderVisible() const;
    void setHeaderVisible(bool visible);
    bool hasHeaderContextMenu() const;
    void setHeaderContextMenu(bool enabled);
    SelectionMode selectionMode() const;
    void setSelectionMode(SelectionMode mode);
    bool isSelectColumnVisible() const;
    void setSelectColumnVisible(bool visible);
    bool hasHoverHighlight() const;
    void setHoverHighlight(bool enabled);
    bool isMultiRowEdit() const;
    void setMultiRowEdit(bool enabled);
    bool isRowReorder() const; // rows move by drag and drop through the model's moveRows()
    void setRowReorder(bool enabled);
    QString noDataText() const;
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

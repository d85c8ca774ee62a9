#pragma once
// OvModelItemsView: the one-line way to show a Qt item model in an items view. It owns its row
// source (OvModelRowSource), its columns (one per model column unless given) and its settings.
//
//   auto *view = new OvModelItemsView(&model, parent);
//
//   OvModelItemsView::Args args{.model = fileSystemModel};
//   args.args.rootIndex = fileSystemModel->index(folder);
//   args.args.tree = true;                                 // folders open below their row
//   args.settings.rowHeight = 32;
//   auto *files = new OvModelItemsView(std::move(args), parent);
//   files->source().setRowFilter([](const QModelIndex &row) { return !row.data().toString().startsWith(u'.');
//   });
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
public:
    struct Args
    {
        QAbstractItemModel *model = nullptr; // required; must outlive the view
        OvModelRowSource::Args sourceArgs{}; // how the source reads the model
        std::optional<OvColumns> columns{}; // none: one per model column (makeColumns)
        ::OvSourceViewSettings settings{}; // (the base class declares a private name of its own)
    };
    explicit OvModelItemsView(QAbstractItemModel *model, QWidget *parent = nullptr);
    explicit OvModelItemsView(Args args, QWidget *parent = nullptr);
    ~OvModelItemsView() override;

    OvModelRowSource &source() const;
    // The view's columns; the view inserts and reorders columns in this list.
    OvColumns &columns() const;
    // Changed in place, then refresh().
    ::OvSourceViewSettings &settings() const;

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

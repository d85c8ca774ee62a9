#pragma once
// The untyped part of a column definition: what the header, the grid and the layout JSON read
// and write. OvItemsViewColumnDef<T> (ov_items_view_column_def.h) derives from it.

#include "ov_data_table_export.h"
#include "ov_items_view/ov_items_view_types.h"

#include <QString>
#include <Qt>

#include <optional>

// The widest a column can be, in logical pixels: far beyond any screen, yet small enough that
// column offsets and the total width stay finite for any number of columns. The constructor
// and the header's resize drag clamp to it; the column-layout JSON refuses a wider column.
inline constexpr double kOvMaxColumnWidth = 100000;

struct OvItemsViewSortDefBase
{
    virtual ~OvItemsViewSortDefBase() = default;
    OvItemsViewSortDirections direction = OvItemsViewSortDirections::none;
};

class OV_DATA_TABLE_EXPORT OvItemsViewColumnDefBase
{
public:
    virtual ~OvItemsViewColumnDefBase() = default;

    QString id; // unique within a view; the layout JSON matches by it
    QString _header; // caption ("" for select / reorder columns)
    CdItemsViewColumnTypes columnType = CdItemsViewColumnTypes::string;
    Qt::Alignment alignment = Qt::AlignCenter; // of the default text cell and the edit field
    std::optional<QMarginsF> padding; // edit field padding; none = derived from row height
    bool sortIconHovered = false; // pointer is over the caption area
    bool allowSorting = false; // the header offers the sort button
    bool autoWidth = false; // defined without a width
    double columnWidth = 100; // current width, logical pixels
    double resizeWidth = 100; // width carried by a running header resize

    virtual bool isTreeColumn() const { return false; }
    virtual OvItemsViewSortDefBase &sortDefBase() = 0;

    // {"id":"…","columnWidth":…} exactly as the column-layout JSON writes it.
    QString toJson() const;
};

#pragma once
// Small shared types of the items view: enumerations, grid positions, the per-cell display
// record, the build context handed to cell and header builders, and the theme record.

#include "ov_data_table_export.h"
#include "ov_drag_utils/ov_drop_types.h"

#include <QMarginsF>
#include <QRgb>
#include <QString>

#include <optional>

class QWidget;
class OvItemsViewWidget;
struct OvItemsViewTheme;
struct OvColorScheme;

// Kind of a column: which default header and data cell it gets. (`bool_` because `bool` is a
// keyword.)
enum class CdItemsViewColumnTypes { select, reorder, string, bool_ };

enum class OvItemsViewSelectionModes { none, single, multiple };
enum class OvItemsViewSelectionTypes { fullRow, selectionColumnOnly };
enum class OvItemsViewDragDropModes { fullRow, reorderColumnOnly };
enum class OvItemsViewSortDirections { none, asc, desc };
enum class OvItemsViewMoveFocusDirections { up, down, left, right };
// The edge a column is pinned to. Pinned columns stay in sight while the others scroll
// sideways between them; the view keeps the left-pinned columns first and the right-pinned
// ones last, each group in its own order.
enum class OvColumnPin { none, left, right };

// "OvItemsViewMoveFocusDirections.up" and so on.
OV_DATA_TABLE_EXPORT QString toString(OvItemsViewMoveFocusDirections direction);

// The answer of applying a column-layout text.
struct OvColumnLayoutResult
{
    QString error{}; // empty when the layout was applied
    bool ok() const { return error.isEmpty(); }
    explicit operator bool() const { return ok(); }
};

// How a jump brings a row into sight (OvItemsView::jumpTo, OvItemsViewWidget::jumpToSourceRow).
struct OvJumpToArgs
{
    bool blink = true; // the row shows the marked colour once, 100 ms after the jump
    bool centerItem = true; // centre the row; otherwise scroll as little as possible
    bool onlyIfNotVisible = false; // leave the view alone when the row is well inside it
};

// Position of a child in the grid. The items view uses one child per row, always column 0.
struct OvGridVicinity
{
    int column = 0;
    int row = 0;
    bool operator==(const OvGridVicinity &) const = default;
};

// What a cell widget may tell the view it belongs to (OvItemsViewDisplayInfo::host).
class OvCellHost
{
public:
    // The widget changed a value the view shows (a box was ticked): its cells and the selection
    // show what the rows say now.
    virtual void cellValuesChanged() = 0;
    // The view's cell padding in whole pixels (the settings' cellPadding).
    virtual int cellPadding() const = 0;

protected:
    ~OvCellHost() = default;
};

// Handed to every data cell builder for every build of its content.
struct OvItemsViewDisplayInfo
{
    double cellHeight = 0; // row height - 1
    double cellWidth = 0; // columnWidth - 2
    OvGridVicinity vicinity{}; // column 0, row = position in displayedItems
    bool rowIsSelected = false;
    const OvItemsViewTheme *theme = nullptr; // the view's resolved colours
    OvItemsViewWidget *view = nullptr; // the view the cell belongs to (its public API)
    OvCellHost *host = nullptr; // tells the view of a change the cell made; null outside a view
};

// What a builder needs to make a widget: the parent to create it under and the resolved
// colours. The widget returned belongs to `parent`.
//
// `recording` is set while the view asks a column's buildDisplay for a cell it can paint
// itself. The library's cell builders (ovBuildTextCell, ovBuildBoolCell, ovBuildSelectCell,
// ovBuildReorderCell) then note what they would show and hand back a stand-in instead of a
// new widget, so a column whose builder returns one of them directly costs no widget per
// row. A builder of the application's own ignores the field and builds as always; the view
// then keeps that column's cells as live widgets. A builder that changes the widget a library
// builder returned (a tool tip, a style sheet, a new parent) gets live widgets as well.
struct OvItemsViewTheme;
class OvCellRecording;
struct OvBuildContext
{
    QWidget *parent = nullptr;
    const OvColorScheme *scheme = nullptr; // the application theme's colour scheme
    const OvItemsViewTheme *theme = nullptr; // the view's resolved colours (null outside a view)
    OvCellRecording *recording = nullptr; // see above; null when a widget is wanted
};

// Fifteen nullable colours. The view's light and dark overrides (setThemeOverrides) carry the
// application's colours; the resolved theme carries the colours of the last build.
struct OvItemsViewTheme
{
    std::optional<QRgb> backgroundColor{};
    std::optional<QRgb> textColor{};
    std::optional<QRgb> headerBackgroundColor{};
    std::optional<QRgb> headerTextColor{};
    std::optional<QRgb> gridLineColor{};
    std::optional<QRgb> hoverBackgroundColor{};
    std::optional<QRgb> dragBorderColor{};
    std::optional<QRgb> markedBackgroundColor{};
    std::optional<QRgb> markedTextColor{};
    std::optional<QRgb> selectedBackgroundColor{};
    std::optional<QRgb> selectedTextColor{};
    std::optional<QRgb> editBackgroundColor{};
    std::optional<QRgb> editTextColor{};
    std::optional<QRgb> secondaryBackgroundColor{};
    std::optional<QRgb> secondaryTextColor{};
};

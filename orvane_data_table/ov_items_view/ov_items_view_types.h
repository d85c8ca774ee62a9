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

// How many items a view lets the user select: none, one at a time, or any number.
enum class OvItemsViewSelectionModes { none, single, multiple };
// Where a tap selects: anywhere on the row, or only on the select column's check box.
enum class OvItemsViewSelectionTypes { fullRow, selectionColumnOnly };
// Where a row drag may start: anywhere on the row, or only on the reorder column's handle.
enum class OvItemsViewDragDropModes { fullRow, reorderColumnOnly };
// The direction of a sort definition; none leaves the rows in source order.
enum class OvItemsViewSortDirections { none, asc, desc };
// Where a key in the edit field moves the edit once it is written: Tab right, Shift+Tab left,
// Enter down, Shift+Enter up, each to the next editable cell that way.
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
    // The layout was applied: no error.
    bool ok() const { return error.isEmpty(); }
    // ok(), for `if (view->applyColumnLayoutJson(text))`.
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
    int column = 0; // the grid column of the child; 0 in an items view
    int row = 0; // the displayed row (after filter and sort), from 0
    // Same column and row.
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
    bool rowIsSelected = false; // the row is selected: draw text in theme->selectedTextColor
    const OvItemsViewTheme *theme = nullptr; // the view's resolved colours
    OvItemsViewWidget *view = nullptr; // the view the cell belongs to (its public API)
    OvCellHost *host = nullptr; // tells the view of a change the cell made; null outside a view
};

struct OvItemsViewTheme;
class OvCellRecording;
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
struct OvBuildContext
{
    QWidget *parent = nullptr; // create the widget under it; the widget belongs to it
    const OvColorScheme *scheme = nullptr; // the application theme's colour scheme
    const OvItemsViewTheme *theme = nullptr; // the view's resolved colours (null outside a view)
    OvCellRecording *recording = nullptr; // see the notes above the struct; null: build a widget
};

// Fifteen nullable colours. The view's light and dark overrides (setThemeOverrides) carry the
// application's colours; the resolved theme carries the colours of the last build.
// Each colour is ARGB; an override left empty takes the colour scheme's role named after it.
struct OvItemsViewTheme
{
    std::optional<QRgb> backgroundColor{}; // plain rows and the free area (scheme: surface)
    std::optional<QRgb> textColor{}; // default cells of unselected rows (onSurface)
    std::optional<QRgb> headerBackgroundColor{}; // the header strip (surfaceContainerLow)
    std::optional<QRgb> headerTextColor{}; // column captions (onSurface)
    std::optional<QRgb> gridLineColor{}; // cell and header lines, resize handles (surfaceContainerHighest)
    // Kept for applications' own cells (surfaceContainerHigh); the view's hover tint is the
    // primary colour at the selection settings' hoverAlpha.
    std::optional<QRgb> hoverBackgroundColor{};
    std::optional<QRgb> dragBorderColor{}; // the border of the drag feedback (surfaceContainerHigh)
    std::optional<QRgb> markedBackgroundColor{}; // the row a jump marks with its blink (tertiaryContainer)
    std::optional<QRgb> markedTextColor{}; // kept for applications (onTertiaryContainer); not painted
    // Selected rows, a row taking an inside drop, the drop lines and the drag feedback
    // (primaryContainer).
    std::optional<QRgb> selectedBackgroundColor{};
    // Default cells of selected rows and the drag feedback's text (onPrimaryContainer).
    std::optional<QRgb> selectedTextColor{};
    // The edit field and the edited column's cells in selected rows. Always derived from the
    // scheme's primaryContainer (15 darker in light schemes, 15 lighter in dark ones): an
    // override is not read.
    std::optional<QRgb> editBackgroundColor{};
    std::optional<QRgb> editTextColor{}; // the edit field's text (onPrimaryContainer)
    std::optional<QRgb> secondaryBackgroundColor{}; // kept for applications (secondaryContainer); not painted
    std::optional<QRgb> secondaryTextColor{}; // kept for applications (onSecondaryContainer); not painted
};

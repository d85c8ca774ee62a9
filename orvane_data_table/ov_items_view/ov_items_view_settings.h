#pragma once
// Settings of an items view: row heights, header, selection, drag and drop, texts, events.
//
//   OvItemsViewSettings<Item> settings{
//       .rowHeight = 35,
//       .getRowHeight = [](const Item &i) { return i->rowHeight.value_or(52); },
//       .events = {.rowTapped = [](const Item &i, OvItemsViewColumnDef<Item> &col) { ... }},
//       .selectionSettings = {.selectionMode = OvItemsViewSelectionModes::multiple},
//       .dragDropSettings = {.allowReorder = true},
//   };
//   settings.selectionSettings.showSelectColumn = true;   // records change in place; the view
//   settings.textSettings.noDataToDisplay = "Drag items here...";   // applies them next build
//
// The records are plain aggregates: designated initializers follow the declaration order
// below. The view holds the record by reference: keep it alive as long as the view.

#include "ov_drag_utils/ov_accept_drop_result.h"
#include "ov_items_view/ov_items_view_types.h"

#include <QPointer>

#include <QRgb>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

template <class T> class OvItemsViewColumnDef;
template <class T> class OvItemsView;

// How rows of a view are selected. Every field may be changed at any time; the view applies it
// at its next build: switching selectionMode to none clears the selection, switching to single
// with more than one item selected clears it too, and the select column comes or goes.
struct OvItemsViewSelectionSettings
{
    // fullRow: a tap on any cell selects the row; selectionColumnOnly: only the select column's
    // check box does (a tap elsewhere still unselects a selected row, opens an editable cell's
    // edit field and raises rowTapped).
    OvItemsViewSelectionTypes selectionType = OvItemsViewSelectionTypes::fullRow;
    // How many items may be selected at once: none (the default), one, or any number.
    OvItemsViewSelectionModes selectionMode = OvItemsViewSelectionModes::none;
    bool showSelectColumn = false; // the view adds the select column "select__col_"
    bool showHoverBackground = false; // rows show a primary-colour tint under the pointer
    int hoverAlpha = 20; // alpha 0..255 of that tint
};

// How the column header shows and takes sorting, and how it lines its captions and the
// select-all box up with the cells below. Each field off keeps the header's classic behaviour:
// sort symbols only while the pointer is over a caption, only the 25-px sort button sorts,
// centred captions, the select-all box 5 px from the left edge and ticked over an empty list.
// qtLike() turns all of them on, as users of Qt's views expect; OvModelItemsView starts with it.
//
//   settings.headerSettings = OvItemsViewHeaderSettings::qtLike();
//   settings.headerSettings.sortOnCaptionClick = false;   // or only some of them
struct OvItemsViewHeaderSettings
{
    // Every sorted column shows its direction arrow whether or not the pointer is over it and,
    // while several columns sort, the key's rank (1 for the first key). The caption keeps room
    // beside the sort button, so its first letters stay visible.
    bool showSortState = false;
    // A click on a caption sorts by its column as a click on the sort button does: the next
    // direction, the only key, or with Shift the last key kept beside the others.
    bool sortOnCaptionClick = false;
    // Captions take their column's horizontal alignment (with the cells' padding) instead of
    // being centred.
    bool alignCaptions = false;
    // The select-all box stands centred over the row boxes below it, and an empty list shows
    // it unticked (there is nothing to select).
    bool selectAllOverRowBoxes = false;

    // Every field on.
    static constexpr OvItemsViewHeaderSettings qtLike() { return {true, true, true, true}; }
};

// The texts a view shows. The defaults are the source texts of the library's translation
// (context "OvItemsViewTextSettings"): the view shows each field through translated(), so a
// default appears in the language of the translator the application installed, and a text of
// the application's own appears as it is (translate it with tr() before setting it).
struct OvItemsViewTextSettings
{
    // Shown centred in the grid area while no row is displayed (an empty list, or a filter that
    // lets nothing through); "Drag items here..." suits a drop target.
    QString noDataToDisplay
        = QStringLiteral(QT_TRANSLATE_NOOP("OvItemsViewTextSettings", "No data to display..."));
    //: Drag feedback: "3 selected items"
    QString selectedItemsText
        = QStringLiteral(QT_TRANSLATE_NOOP("OvItemsViewTextSettings", "selected items"));
    //: Drag feedback, the mode of a drag that copies
    QString copyText = QStringLiteral(QT_TRANSLATE_NOOP("OvItemsViewTextSettings", "Copy"));
    //: Drag feedback, the mode of a drag that moves
    QString moveText = QStringLiteral(QT_TRANSLATE_NOOP("OvItemsViewTextSettings", "Move"));
    //: Drag feedback, the drop position below the target row
    QString belowText = QStringLiteral(QT_TRANSLATE_NOOP("OvItemsViewTextSettings", "below"));
    //: Drag feedback, the drop position above the target row
    QString aboveText = QStringLiteral(QT_TRANSLATE_NOOP("OvItemsViewTextSettings", "above"));
    //: Drag feedback, the drop position inside the target node
    QString insideText = QStringLiteral(QT_TRANSLATE_NOOP("OvItemsViewTextSettings", "inside"));

    // A field's text as the view shows it: through the installed translators, in this record's
    // context; a text no translator knows is returned as it is.
    OV_DATA_TABLE_EXPORT static QString translated(const QString &text);
};

// The untyped fields of an application's OvItemsViewSettings<T>, by reference, as the widgets
// read them without knowing the item type. Made on demand by the view's state; never stored.
struct OvItemsViewDragDropSettingsRef
{
    bool &allowReorder; // OvItemsViewDragDropSettings::allowReorder
    bool &showReorderColumn; // OvItemsViewDragDropSettings::showReorderColumn
    OvItemsViewDragDropModes &dragDropMode; // OvItemsViewDragDropSettings::dragDropMode
    bool &allowDrag; // OvItemsViewDragDropSettings::allowDrag
    bool &allowDrop; // OvItemsViewDragDropSettings::allowDrop
    OvDropMode &initialDropMode; // OvItemsViewDragDropSettings::initialDropMode
    double &dropIndicatorWidth; // OvItemsViewDragDropSettings::dropIndicatorWidth

    // Rows can be dragged out of the view: allowReorder or allowDrag, either suffices.
    bool rowsDraggable() const { return allowReorder || allowDrag; }
};

// The untyped fields of an OvItemsViewSettings<T> (or an OvSourceViewSettings), by reference:
// see ovSettingsRef(). Made on demand; never stored.
struct OvItemsViewSettingsRef
{
    double &rowHeight; // OvItemsViewSettings::rowHeight
    bool &displayHeader; // OvItemsViewSettings::displayHeader
    double &headerHeight; // OvItemsViewSettings::headerHeight
    bool &headerContextMenu; // OvItemsViewSettings::headerContextMenu
    bool &multiLineEdit; // OvItemsViewSettings::multiLineEdit
    bool &escapeCancelsEdit; // Escape in the edit field drops the typed text
    OvItemsViewSelectionSettings &selectionSettings; // OvItemsViewSettings::selectionSettings
    OvItemsViewTextSettings &textSettings; // OvItemsViewSettings::textSettings
    OvItemsViewDragDropSettingsRef dragDropSettings; // OvItemsViewSettings::dragDropSettings
    double &cellPadding; // logical pixels between a default cell's edges and its content
    OvItemsViewHeaderSettings &headerSettings; // sort state, caption clicks and alignment, select-all box
};

// ---- status side bar ----------------------------------------------------------------------
// The status side bar of an items view: a 30-px strip at the view's right edge that draws, per
// status category, a short coloured tick at the height of every matching displayed item.
// Hovering a tick shows a tooltip in the category's colour, tapping it jumps the view to the
// item; the settings button at the top opens a popup that chooses which categories are drawn.
//
//   settings.statusViewSettings = std::make_shared<OvStatusViewSettings<Item>>(OvStatusViewSettings<Item>{
//       .itemsDef = {{.text = "Wrong address", .color = 0xFFF44336,
//                     .showItem = [](const Item &i) { return i->status == Status::addressWrong; },
//                     .tooltipText = [](const Item &i) { return i->name; }}}});
//
// The bar follows the view's displayed rows (filter and sort), not the source. It only chooses
// which ticks are drawn; it never filters the view. After changing items or categories in
// place, refresh the view.

// One status category of the side bar: the items it marks, its name and its colour.
template <class T> struct OvStatusViewItemsDef
{
    QString text{}; // category name, shown in the filter popup
    QRgb color = 0xFF000000; // ticks and their tooltips (ARGB)
    std::function<bool(const T &)> showItem{}; // the item belongs to the category
    bool displayItems = true; // the ticks are drawn; the filter popup toggles it
    // The text of the tooltip shown while the pointer is over the item's tick; unset, the
    // tooltip is an empty box in the category's colour.
    std::function<QString(const T &)> tooltipText{};
};

// The status side bar of a view: a 30-px strip at its right edge with, per category, a coloured
// tick at the height of every matching displayed item. Hovering a tick shows its tooltip,
// tapping it jumps the view to the item, and the bar's settings button chooses the categories
// drawn. It follows the displayed rows and never filters them. Give it to the view through
// OvItemsViewSettings::statusViewSettings; refresh the view after changing it in place.
template <class T> struct OvStatusViewSettings
{
    std::vector<OvStatusViewItemsDef<T>> itemsDef{}; // the categories, in drawing order
    // Set by the view that shows the bar (tapping a tick jumps it); null while none does.
    QPointer<OvItemsView<T>> itemsView{};
};

// The callbacks a view raises. Each is optional (empty by default) and is called on the GUI
// thread, after the view has applied what the event stands for.
template <class T> struct OvItemsViewEvents
{
    // After every tap on a data cell, once the view has reacted (selection or edit request).
    std::function<void(const T &item, OvItemsViewColumnDef<T> &column)> rowTapped{};
    // Once per committed edit, after the text was written to the items.
    std::function<void(const T &item, OvItemsViewColumnDef<T> &column, const QString &newValueText)>
        valueWasEdited{};
    // After a drop on this view was applied, within the view or from another one, once the
    // lists are refreshed (and, for a move from another view, the items left their source).
    // Not called for a drop the rules refused. `target` is empty for a drop on the free area.
    std::function<void(const std::vector<T> &droppedItems, const std::optional<T> &target)> itemsDropped{};
};

// Drag and drop of rows: within the view (reorder) and between views. A drag starts when
// allowReorder or allowDrag is set; which drops a view takes is decided by onAcceptDrop and the
// target's rules, not by allowDrop.
template <class T> struct OvItemsViewDragDropSettings
{
    bool allowReorder = false; // rows can be dragged (same effect as allowDrag)
    bool showReorderColumn = false; // the view adds the reorder column "reorder__col_"
    // Where a drag may start: anywhere on the row, or only on the reorder column's handle.
    OvItemsViewDragDropModes dragDropMode = OvItemsViewDragDropModes::fullRow;
    bool allowDrag = false; // rows can be dragged out of this view
    bool allowDrop = false; // accepted and kept; drops are governed by the targets
    OvDropMode initialDropMode = OvDropMode::move; // the mode a drag from this view starts in
    double dropIndicatorWidth = 5; // logical pixels of the above / below lines
    // Asked before items dragged from another view are inserted; target is empty for a drop
    // on the free area of the view.
    std::function<OvAcceptDropResult<T>(
        OvDragState &dragState, const std::vector<T> &droppedItems, const std::optional<T> &target)>
        onAcceptDrop{};
};

// Everything about an items view that is not a column: row heights, the header, selection,
// drag and drop, texts, events and the optional status side bar. The view reads it at every
// build; change a field and refresh the view to apply it.
template <class T> struct OvItemsViewSettings
{
    double rowHeight = 52; // every row's height without getRowHeight; <= 0 is replaced at build
    std::function<double(const T &)> getRowHeight{}; // per-item heights, when set
    std::function<QRgb(const T &)> getRowBackgroundColor{}; // ARGB under the item's cells, when set
    bool displayHeader = true; // the column header above the rows
    double headerHeight = 56; // always 56
    // A right click on a column's header cell opens the header menu (fit to contents, export
    // as CSV); false leaves the click to the application.
    bool headerContextMenu = true;
    bool multiLineEdit = true; // an edited value is written to every selected item
    // Escape in the edit field closes it without writing, as in Qt's views. Off, no key cancels
    // an edit: Escape closes the field and commits what it holds, like every other way out.
    bool escapeCancelsEdit = false;
    OvItemsViewEvents<T> events{}; // callbacks the view raises (none by default)
    OvItemsViewSelectionSettings selectionSettings{}; // selection mode, type and select column
    OvItemsViewTextSettings textSettings{}; // texts the view shows; change them in place
    OvItemsViewDragDropSettings<T> dragDropSettings{}; // drag and drop of rows (off by default)
    // When set, the status side bar is shown at the right (ov_status_view_settings.h).
    std::shared_ptr<OvStatusViewSettings<T>> statusViewSettings{};
    // Logical pixels between a default cell's edge and its text, check box or icon, left and
    // right (a tree cell's indent takes the left one's place). The edit field lines its text up
    // with it and a fit to contents makes room for it. 0 puts text against the cell edges.
    double cellPadding = 4;
    // Sort state shown, caption clicks, caption alignment, the select-all box (see the record).
    OvItemsViewHeaderSettings headerSettings{};
};

// The untyped fields of a settings record, for the widgets.
template <class T> OvItemsViewSettingsRef ovSettingsRef(OvItemsViewSettings<T> &s)
{
    auto &dd = s.dragDropSettings;
    return {s.rowHeight, s.displayHeader, s.headerHeight, s.headerContextMenu, s.multiLineEdit,
        s.escapeCancelsEdit, s.selectionSettings, s.textSettings,
        {dd.allowReorder, dd.showReorderColumn, dd.dragDropMode, dd.allowDrag, dd.allowDrop,
            dd.initialDropMode, dd.dropIndicatorWidth},
        s.cellPadding, s.headerSettings};
}

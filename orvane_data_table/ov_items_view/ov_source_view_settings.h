#pragma once
// The settings of a view over an application's OvRowSource (OvItemsViewWidget's SourceArgs):
// the untyped fields of OvItemsViewSettings<T>. Its events are the view's signals.
//
//   OvSourceViewSettings settings{.rowHeight = 30};
//   settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
//   auto *view = new OvItemsViewWidget({.source = &source, .columns = &columns, .settings = &settings});

#include "ov_items_view/ov_items_view_settings.h"

// The drag-and-drop switches without an item type.
// The fields mean what they mean in OvItemsViewDragDropSettings<T>.
struct OvItemsViewDragDropFlags
{
    bool allowReorder = false; // rows can be dragged (same effect as allowDrag)
    bool showReorderColumn = false; // the view adds the reorder column "reorder__col_"
    // Where a drag may start: anywhere on the row, or only on the reorder column's handle.
    OvItemsViewDragDropModes dragDropMode = OvItemsViewDragDropModes::fullRow;
    bool allowDrag = false; // rows can be dragged out of this view
    bool allowDrop = false; // accepted and kept; drops are governed by the source
    OvDropMode initialDropMode = OvDropMode::move; // the mode a drag from this view starts in
    double dropIndicatorWidth = 5; // logical pixels of the above / below lines
};

// A plain record like OvItemsViewSettings<T>; the view reads it at every build and holds it by
// pointer: keep it alive as long as the view.
struct OvSourceViewSettings
{
    double rowHeight = 52; // every row's height unless the source has per-row heights
    bool displayHeader = true; // the column header above the rows
    double headerHeight = 56; // logical pixels of the header strip
    bool headerContextMenu = true; // a right click on a header cell opens the header menu
    bool multiLineEdit = true; // an edited value is written to every selected row
    // Escape in the edit field closes it without writing (Qt's views do so); false makes
    // Escape commit like every other way out of the field (OvItemsViewSettings' default).
    bool escapeCancelsEdit = true;
    OvItemsViewSelectionSettings selectionSettings{}; // selection mode, type and select column
    OvItemsViewTextSettings textSettings{}; // texts the view shows; change them in place
    // Rows move within the view where the source moves them (OvRowSource::canMoveRows).
    OvItemsViewDragDropFlags dragDropSettings{};
    // Space between a default cell's edge and its content, left and right (as in
    // OvItemsViewSettings).
    double cellPadding = 4;
    // Sort state shown, caption clicks, caption alignment, the select-all box
    // (OvItemsViewHeaderSettings; OvModelItemsView starts with qtLike()).
    OvItemsViewHeaderSettings headerSettings{};
};

// The fields of `s` by reference, as the widgets read them.
inline OvItemsViewSettingsRef ovSettingsRef(OvSourceViewSettings &s)
{
    auto &dd = s.dragDropSettings;
    return {s.rowHeight, s.displayHeader, s.headerHeight, s.headerContextMenu, s.multiLineEdit,
        s.escapeCancelsEdit, s.selectionSettings, s.textSettings,
        {dd.allowReorder, dd.showReorderColumn, dd.dragDropMode, dd.allowDrag, dd.allowDrop,
            dd.initialDropMode, dd.dropIndicatorWidth},
        s.cellPadding, s.headerSettings};
}

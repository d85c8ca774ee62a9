#pragma once
// The settings of a view over an application's OvRowSource (OvItemsViewWidget's SourceArgs):
// the untyped fields of OvItemsViewSettings<T>. Its events are the view's signals.
//
//   OvSourceViewSettings settings{.rowHeight = 30};
//   settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
//   auto *view = new OvItemsViewWidget({.source = &source, .columns = &columns, .settings = &settings});

#include "ov_items_view/ov_items_view_settings.h"

// The drag-and-drop switches without an item type.
struct OvItemsViewDragDropFlags
{
    bool allowReorder = false;
    bool showReorderColumn = false;
    OvItemsViewDragDropModes dragDropMode = OvItemsViewDragDropModes::fullRow;
    bool allowDrag = false;
    bool allowDrop = false;
    OvDropMode initialDropMode = OvDropMode::move;
    double dropIndicatorWidth = 5;
};

struct OvSourceViewSettings
{
    double rowHeight = 52; // every row's height unless the source has per-row heights
    bool displayHeader = true;
    double headerHeight = 56;
    bool headerContextMenu = true; // a right click on a header cell opens the header menu
    bool multiLineEdit = true; // an edited value is written to every selected row
    // Escape in the edit field closes it without writing (Qt's views do so); false makes
    // Escape commit like every other way out of the field (OvItemsViewSettings' default).
    bool escapeCancelsEdit = true;
    OvItemsViewSelectionSettings selectionSettings{};
    OvItemsViewTextSettings textSettings{};
    // Rows move within the view where the source moves them (OvRowSource::canMoveRows).
    OvItemsViewDragDropFlags dragDropSettings{};
    // Space between a default cell's edge and its content, left and right (as in
    // OvItemsViewSettings).
    double cellPadding = 4;
    // Sort state shown, caption clicks, caption alignment, the select-all box
    // (OvItemsViewHeaderSettings; OvModelItemsView starts with qtLike()).
    OvItemsViewHeaderSettings headerSettings{};
};

inline OvItemsViewSettingsRef ovSettingsRef(OvSourceViewSettings &s)
{
    auto &dd = s.dragDropSettings;
    return {s.rowHeight, s.displayHeader, s.headerHeight, s.headerContextMenu, s.multiLineEdit,
        s.escapeCancelsEdit, s.selectionSettings, s.textSettings,
        {dd.allowReorder, dd.showReorderColumn, dd.dragDropMode, dd.allowDrag, dd.allowDrop,
            dd.initialDropMode, dd.dropIndicatorWidth},
        s.cellPadding, s.headerSettings};
}

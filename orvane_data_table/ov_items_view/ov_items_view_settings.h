#pragma once
// Settings of an items view: row heights, header, selection, drag and drop, texts, events.
//
//   OvItemsViewSettings<Item> settings({
//       .rowHeight = 35,
//       .getRowHeight = [](const Item &i) { return i->rowHeight.value_or(52); },
//       .events = {.rowTapped = [](const Item &i, OvItemsViewColumnDef<Item> &col) { ... }},
//       .selectionSettings = {.selectionMode = OvItemsViewSelectionModes::multiple},
//       .dragDropSettings = OvItemsViewDragDropSettings<Item>({.allowReorder = true}),
//   });
//   settings.selectionSettings.showSelectColumn = true;   // records change in place; the view
//   settings.textSettings.noDataToDisplay = "Drag items here...";   // applies them next build
//
// Designated initializers must follow the declaration order of the Args records below. The
// view holds the record by reference: keep it alive as long as the view.

#include "ov_drag_utils/ov_accept_drop_result.h"
#include "ov_items_view/ov_items_view_settings_base.h"

#include <QRgb>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

template <class T> class OvItemsViewColumnDef;

template <class T> struct OvItemsViewEvents
{
    // After every tap on a data cell, once the view has reacted (selection or edit request).
    std::function<void(const T &item, OvItemsViewColumnDef<T> &column)> rowTapped;
    // Once per committed edit, after the text was written to the items.
    std::function<void(const T &item, OvItemsViewColumnDef<T> &column, const QString &newValueText)>
        valueWasEdited;
};

template <class T> struct OvItemsViewDragDropSettingsArgs
{
    bool allowReorder = false;
    bool showReorderColumn = false;
    OvItemsViewDragDropModes dragDropMode = OvItemsViewDragDropModes::fullRow;
    bool allowDrag = false;
    bool allowDrop = false;
    // Asked before items dragged from another view are inserted; target is empty for a drop
    // on the free area of the view.
    std::function<OvAcceptDropResult<T>(
        OvDragState &dragState, const std::vector<T> &droppedItems, const std::optional<T> &target)>
        onAcceptDrop;
};

template <class T> struct OvItemsViewDragDropSettings : OvItemsViewDragDropSettingsBase
{
    using Args = OvItemsViewDragDropSettingsArgs<T>;

    OvItemsViewDragDropSettings() = default;
    explicit OvItemsViewDragDropSettings(Args args)
        : onAcceptDrop(std::move(args.onAcceptDrop))
    {
        allowReorder = args.allowReorder;
        showReorderColumn = args.showReorderColumn;
        dragDropMode = args.dragDropMode;
        allowDrag = args.allowDrag;
        allowDrop = args.allowDrop;
    }

    decltype(Args::onAcceptDrop) onAcceptDrop;
};

template <class T> struct OvItemsViewSettingsArgs
{
    double rowHeight = 52; // used when getRowHeight is empty
    std::function<double(const T &)> getRowHeight; // per-item heights
    std::function<QRgb(const T &)> getRowBackgroundColor; // ARGB under the item's cells
    bool displayHeader = true;
    OvItemsViewEvents<T> events;
    OvItemsViewSelectionSettings selectionSettings;
    OvItemsViewDragDropSettings<T> dragDropSettings;
};

template <class T> class OvItemsViewSettings : public OvItemsViewSettingsBase
{
public:
    using Args = OvItemsViewSettingsArgs<T>;

    OvItemsViewSettings() = default;
    explicit OvItemsViewSettings(Args args)
        : getRowHeight(std::move(args.getRowHeight))
        , getRowBackgroundColor(std::move(args.getRowBackgroundColor))
        , events(std::move(args.events))
        , dragDropSettings(std::move(args.dragDropSettings))
    {
        rowHeight = args.rowHeight;
        displayHeader = args.displayHeader;
        selectionSettings = args.selectionSettings;
    }

    std::function<double(const T &)> getRowHeight;
    std::function<QRgb(const T &)> getRowBackgroundColor;
    OvItemsViewEvents<T> events;
    OvItemsViewDragDropSettings<T> dragDropSettings;

    OvItemsViewDragDropSettingsBase &dragDropSettingsBase() override { return dragDropSettings; }
};

#pragma once
// The untyped part of an items view's settings: everything the widgets read without knowing
// the item type. OvItemsViewSettings<T> (ov_items_view_settings.h) derives from it and adds
// the callbacks that take items.

#include "ov_items_view/ov_items_view_types.h"

#include <QString>

struct OvItemsViewSelectionSettings
{
    OvItemsViewSelectionTypes selectionType = OvItemsViewSelectionTypes::fullRow;
    OvItemsViewSelectionModes selectionMode = OvItemsViewSelectionModes::none;
    bool showSelectColumn = false;     // the view adds the select column "select__col_"
    bool showHoverBackground = false;  // rows show a primary-colour tint under the pointer
    int hoverAlpha = 20;               // alpha 0..255 of that tint
};

struct OvItemsViewTextSettings
{
    QString noDataToDisplay = QStringLiteral("No data to display...");
    QString selectedItemsText = QStringLiteral("selected items");
    QString copyText = QStringLiteral("Copy");
    QString moveText = QStringLiteral("Move");
    QString belowText = QStringLiteral("below");
    QString aboveText = QStringLiteral("above");
    QString insideText = QStringLiteral("inside");
};

struct OvItemsViewDragDropSettingsBase
{
    bool allowReorder = false;       // rows can be dragged (same effect as allowDrag)
    bool showReorderColumn = false;  // the view adds the reorder column "reorder__col_"
    OvItemsViewDragDropModes dragDropMode = OvItemsViewDragDropModes::fullRow;
    bool allowDrag = false;
    bool allowDrop = false;          // accepted and kept; drops are governed by the targets
    OvDropMode initialDropMode = OvDropMode::move;
    double dropIndicatorWidth = 5;   // logical pixels

    bool rowsDraggable() const { return allowReorder || allowDrag; }
};

struct OvItemsViewSettingsBase
{
    virtual ~OvItemsViewSettingsBase() = default;

    double rowHeight = 52;       // height of every row without getRowHeight; <= 0 is replaced at build
    bool displayHeader = true;
    double headerHeight = 56;    // always 56
    bool multiLineEdit = true;   // an edited value is written to every selected item
    OvItemsViewSelectionSettings selectionSettings;
    OvItemsViewTextSettings textSettings;

    virtual OvItemsViewDragDropSettingsBase &dragDropSettingsBase() = 0;
    const OvItemsViewDragDropSettingsBase &dragDropSettingsBase() const
    {
        return const_cast<OvItemsViewSettingsBase *>(this)->dragDropSettingsBase();
    }
};

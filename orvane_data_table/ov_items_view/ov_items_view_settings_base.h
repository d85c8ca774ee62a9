#pragma once
// The untyped sub-records of an items view's settings (OvItemsViewSettings<T> in
// ov_items_view_settings.h holds them) and the by-reference access the widgets use.

#include "ov_items_view/ov_items_view_types.h"

#include <QString>

struct OvItemsViewSelectionSettings
{
    OvItemsViewSelectionTypes selectionType = OvItemsViewSelectionTypes::fullRow;
    OvItemsViewSelectionModes selectionMode = OvItemsViewSelectionModes::none;
    bool showSelectColumn = false; // the view adds the select column "select__col_"
    bool showHoverBackground = false; // rows show a primary-colour tint under the pointer
    int hoverAlpha = 20; // alpha 0..255 of that tint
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

// The untyped fields of an application's OvItemsViewSettings<T>, by reference, as the widgets
// read them without knowing the item type. Made on demand by the view's state; never stored.
struct OvItemsViewDragDropSettingsRef
{
    bool &allowReorder;
    bool &showReorderColumn;
    OvItemsViewDragDropModes &dragDropMode;
    bool &allowDrag;
    bool &allowDrop;
    OvDropMode &initialDropMode;
    double &dropIndicatorWidth;

    bool rowsDraggable() const { return allowReorder || allowDrag; }
};

struct OvItemsViewSettingsRef
{
    double &rowHeight;
    bool &displayHeader;
    double &headerHeight;
    bool &multiLineEdit;
    OvItemsViewSelectionSettings &selectionSettings;
    OvItemsViewTextSettings &textSettings;
    OvItemsViewDragDropSettingsRef dragDropSettings;
};

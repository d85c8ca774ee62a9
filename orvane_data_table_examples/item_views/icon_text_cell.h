#pragma once
// The cell of the two folder pages: a Material icon of 20 px and, when given, a text 12 px to
// its right that fills the rest of the cell (elided), both vertically centred at the left.
//
//   .buildDisplay = [](const OvBuildContext &c, const FolderItemPtr &f, const OvItemsViewDisplayInfo &i) {
//       return buildIconTextCell(c, f->iconData, f->name, i); }

#include "ov_items_view/ov_items_view_types.h"

#include <QString>

class QWidget;

QWidget *buildIconTextCell(const OvBuildContext &context, const QString &iconName, const QString &text,
    const OvItemsViewDisplayInfo &info);

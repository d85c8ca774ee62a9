#pragma once
// Pieces the sample pages share: the demo row handle, the position cell, the note about dates
// in the help texts, help texts from lines, and the toolbars above a sample's items view.

#include "item_views/demo-data/demo_item.h"
#include "ov_items_view/ov_items_view_types.h"
#include "ov_items_view/ov_value.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>

class QWidget;

using DemoItemPtr = std::shared_ptr<DemoItem>;
using DemoTreeItemPtr = std::shared_ptr<DemoTreeItem>;

// The "Pos" cell: red when the row is selected, otherwise yellow for an even index and light
// green for an odd one, with the item's pos centred.
QWidget *buildPositionCell(
    const OvBuildContext &context, const DemoItemPtr &item, const OvItemsViewDisplayInfo &info);
// Shows another item in a cell buildPositionCell made (the column's rebindDisplay), so
// scrolling reuses the cells instead of building new ones.
bool rebindPositionCell(QWidget *cell, const DemoItemPtr &item, const OvItemsViewDisplayInfo &info);
// The text the position cell shows ("pos 7"): what a copy of the row and a screen reader get.
OvValue positionText(const DemoItemPtr &item);

// "Right now there is a performance bug in C++ for windows creating DateTime instances, ..."
QString dateNote();

// A help text: the lines joined with line feeds, ending with a line of eight blanks.
QString helpText(std::initializer_list<QString> lines);

// A strip on surfaceContainerLow with 2-px lines in surfaceContainerHighest above and below,
// holding `children` left to right (fixed height when height > 0).
QWidget *buildSampleToolBar(std::initializer_list<QWidget *> children, int height = 0);
// A plain row of `children`, left to right.
QWidget *buildExampleToolbar(std::initializer_list<QWidget *> children);
// A plain text label with `space` pixels around it.
QWidget *toolbarLabel(const QString &text, int space = 8);
// The sample's column: the toolbar on top, the items view taking the remaining height.
QWidget *toolbarAbove(QWidget *toolbar, QWidget *view);
// Two views side by side in halves of equal width, with `between` (a divider) between them
// when given.
QWidget *sideBySide(QWidget *left, QWidget *right, QWidget *between = nullptr);

#pragma once
// What tests see of an items view: its grid and header (through the view's test door), the
// rows laid out, the text a cell shows, and real clicks on cells.
#include "ov_items_view/private/ov_items_view_test_access.h"

#include <QLineEdit>
#include <QTest>

namespace probe {

inline OvItemsGridView *grid(const OvItemsViewWidget *view)
{
    return OvItemsViewTestAccess::grid(view);
}
inline OvColumnHeader *header(const OvItemsViewWidget *view)
{
    return OvItemsViewTestAccess::header(view);
}
inline std::vector<int> rows(const OvItemsViewWidget *view)
{
    return grid(view)->laidOutRows();
}
// The lines a cell shows, joined by line feeds; "" for a row that is not laid out.
inline QString cellText(const OvItemsViewWidget *view, int row, int col)
{
    return grid(view)->cellLines(row, col).join(u'\n');
}
inline QPoint cellCenter(const OvItemsViewWidget *view, int row, int col)
{
    return grid(view)->cellRect(row, col).center();
}
inline void clickCell(const OvItemsViewWidget *view, int row, int col, Qt::KeyboardModifiers mods = {})
{
    QTest::mouseClick(grid(view)->viewport(), Qt::LeftButton, mods, cellCenter(view, row, col));
}
inline void clickAt(const OvItemsViewWidget *view, QPoint viewportPos, Qt::KeyboardModifiers mods = {})
{
    QTest::mouseClick(grid(view)->viewport(), Qt::LeftButton, mods, viewportPos);
}
// The open edit field, visible, or null.
inline QLineEdit *editField(const OvItemsViewWidget *view)
{
    QLineEdit *e = grid(view)->editField();
    return e && e->isVisible() ? e : nullptr;
}

} // namespace probe

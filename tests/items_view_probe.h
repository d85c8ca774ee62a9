#pragma once
// What tests see of an items view: its grid and header (through the view's test door), the
// rows laid out, the text a cell shows, real clicks and row drags on cells, the open header
// menu, and where two pictures differ.
#include "ov_items_view/ov_items_view_tree_item.h"
#include "ov_items_view/private/testing/ov_items_view_test_access.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

// Presses on `from` (viewport of the source grid), moves in steps to `to` (a point in the
// target widget) and releases there; every event goes to the source viewport, as the mouse
// grab delivers them.
inline void dragRow(QWidget *sourceViewport, QPoint from, QWidget *targetWidget, QPoint to)
{
    QTest::mousePress(sourceViewport, Qt::LeftButton, {}, from);
    const QPoint end = sourceViewport->mapFromGlobal(targetWidget->mapToGlobal(to));
    for (int i = 1; i <= 6; ++i) {
        const QPoint p = from + (end - from) * i / 6;
        QMouseEvent move(QEvent::MouseMove, p, sourceViewport->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
            Qt::NoModifier);
        QApplication::sendEvent(sourceViewport, &move);
    }
    QTest::mouseRelease(sourceViewport, Qt::LeftButton, {}, end);
}

// A small tree node for tree-view tests, linked to its parent on creation.
struct Node : OvItemsViewTreeItem<Node>
{
    QString text;
};
using NodePtr = std::shared_ptr<Node>;
inline NodePtr makeNode(const QString &text, int level, const NodePtr &parent)
{
    auto n = std::make_shared<Node>();
    n->text = text;
    n->level = level;
    if (parent) {
        n->parent = parent;
        parent->children.push_back(n);
    }
    return n;
}

// The open popup menu (a header menu), its entries ("--" for a separator), one entry by its text,
// and a real click on an entry.
inline QMenu *openMenu()
{
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}
inline QStringList menuEntries(const QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("--") : a->text());
    return out;
}
inline QAction *menuEntry(const QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}
inline void choose(QMenu *menu, const QString &text)
{
    ASSERT_TRUE(menu) << "no menu is open";
    QAction *a = menuEntry(menu, text);
    ASSERT_TRUE(a) << "no entry " << text.toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    QCoreApplication::processEvents(); // queued work of the entry (a dialog)
}

// Empty when both images are the same, pixel for pixel; otherwise where they first differ.
inline std::string firstDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return "sizes differ";
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return "first difference at " + std::to_string(x) + "," + std::to_string(y);
        }
    }
    return {};
}

} // namespace probe

#pragma once
// Internal to the items view, not part of the API.
//
// Assistive technology sees the column header strip as one row of header cells, one per shown
// column in display order: each named by its caption (the select column by what its box does),
// its sort state as its description, sortable ones with a press action that sorts as a click on
// the sort button does, the select-all box checkable with a toggle action. The widgets the strip
// is built of (cells, captions, handles, buttons) stay out of the tree: a reader meets no
// unnamed filler. Cells are virtual and stand for a column by its id, so a column move keeps
// each interface on its column.

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

class OvColumnHeader;
class OvItemsViewCore;

// What a screen reader says of a column's sort state: "" for a column that does not sort,
// "not sorted", "sorted ascending", and with several keys ", key 2 of 3" after it. The grid's
// own header cells say the same.
QString ovColumnSortStateText(const OvItemsViewCore &s, int col);

// Installs the factory that gives every OvColumnHeader its row interface (once).
void ovInstallColumnHeaderAccessibility();

class OvColumnHeaderAccessible : public QAccessibleWidget
{
public:
    explicit OvColumnHeaderAccessible(OvColumnHeader *header);
    ~OvColumnHeaderAccessible() override;

    OvColumnHeader *header() const;

    QAccessible::Role role() const override { return QAccessible::Row; }
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override { return nullptr; }

private:
    // Made when first asked for, by column id; deleted with the strip.
    mutable QHash<QString, QAccessible::Id> m_sections;
};

// One header cell: the column of `columnId` while it is shown.
class OvHeaderSectionAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    OvHeaderSectionAccessible(OvColumnHeader *header, QString columnId);

    // The column's index now, or -1 when it is gone or hidden.
    int column() const;

    // QAccessibleInterface
    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleActionInterface: press (sort, as the sort button) and toggle (the select-all box).
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    bool isSelectAll() const;

    QPointer<OvColumnHeader> m_header;
    QString m_id;
};

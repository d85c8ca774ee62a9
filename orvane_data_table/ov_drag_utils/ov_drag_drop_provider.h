#pragma once
// Hosts the application's content so that everything inside shares one drag state: a row
// dragged out of any items view inside can be dropped on any other.
//
//   auto *provider = new OvDragDropProvider(content, window);   // directly above the content
//   windowLayout->addWidget(provider);
//   OvDragState &drag = OvDragDropProvider::of(someWidgetInside)->dragState();
//
// It draws nothing itself and fills its own area with the child. Key presses and releases
// inside it (Control: copy, Shift: move) reach the drag state at once, also while the pointer
// rests.

#include "ov_drag_utils/ov_drag_state.h"

#include "ov_data_table_export.h"

#include <QPointer>
#include <QWidget>

// The host of one shared drag state (see the top of this header).
class OV_DATA_TABLE_EXPORT OvDragDropProvider : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of `child` (it is reparented into the provider); a null child gives an
    // empty provider. Needs the QApplication (it installs OvHeldKeys).
    explicit OvDragDropProvider(QWidget *child, QWidget *parent = nullptr);
    ~OvDragDropProvider() override;

    // The content given to the constructor; null once it was deleted.
    QWidget *child() const { return m_child; }

    // The same object for the provider's whole life.
    OvDragState &dragState() { return m_dragState; }

    // The nearest provider above `widget` (or `widget` itself); nullptr outside any provider.
    static OvDragDropProvider *of(const QWidget *widget);
    // The drag state of the nearest provider; outside any provider, one state shared by all
    // such views, so rows can still be reordered in a view used on its own.
    static OvDragState &dragStateOf(const QWidget *widget);

private:
    void keysChanged();

    QPointer<QWidget> m_child;
    OvDragState m_dragState;
};

#pragma once
// Hosts the application's content so that everything inside shares one drag-and-drop context.
//
//   auto *provider = new OvDragDropProvider(content, window);   // directly above the content
//   windowLayout->addWidget(provider);
//
// It draws nothing itself and fills its own area with the child.

#include "ov_data_table_export.h"

#include <QPointer>
#include <QWidget>

class OV_DATA_TABLE_EXPORT OvDragDropProvider : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of `child` (it is reparented into the provider).
    explicit OvDragDropProvider(QWidget *child, QWidget *parent = nullptr);
    ~OvDragDropProvider() override;

    QWidget *child() const { return m_child; }

    // The nearest provider above `widget` (or `widget` itself); nullptr outside any provider.
    static OvDragDropProvider *of(const QWidget *widget);

private:
    QPointer<QWidget> m_child;
};

#include "ov_drag_utils/ov_drag_drop_provider.h"

#include <QVBoxLayout>

OvDragDropProvider::OvDragDropProvider(QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
}

OvDragDropProvider::~OvDragDropProvider() = default;

OvDragDropProvider *OvDragDropProvider::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *provider = qobject_cast<OvDragDropProvider *>(const_cast<QWidget *>(w)))
            return provider;
    }
    return nullptr;
}

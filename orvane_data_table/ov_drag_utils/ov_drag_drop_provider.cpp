#include "ov_drag_utils/ov_drag_drop_provider.h"

#include "ov_drag_utils/ov_held_keys.h"

#include <QApplication>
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
    // The held-keys record is updated before it signals, so the mode read here is the new one.
    connect(OvHeldKeys::instance(), &OvHeldKeys::heldKeysChanged, this, &OvDragDropProvider::keysChanged);
}

OvDragDropProvider::~OvDragDropProvider() = default;

void OvDragDropProvider::keysChanged()
{
    // Only key events inside this provider count: the focus is in it, or its window is the
    // active one (a key typed while nothing inside has the focus), or a drag runs.
    const QWidget *focus = QApplication::focusWidget();
    const bool inside = (focus && isAncestorOf(focus)) || window() == QApplication::activeWindow()
        || m_dragState.isDragging();
    if (inside)
        m_dragState.onKeyEvent();
}

OvDragDropProvider *OvDragDropProvider::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *provider = qobject_cast<OvDragDropProvider *>(const_cast<QWidget *>(w)))
            return provider;
    }
    return nullptr;
}

OvDragState &OvDragDropProvider::dragStateOf(const QWidget *widget)
{
    if (OvDragDropProvider *provider = of(widget))
        return provider->dragState();
    static OvDragState *shared = [] {
        auto *state = new OvDragState;
        QObject::connect(OvHeldKeys::instance(), &OvHeldKeys::heldKeysChanged, [state] {
            if (state->isDragging())
                state->onKeyEvent();
        });
        return state;
    }();
    return *shared;
}

#pragma once
// The one drag-and-drop state of an application: what is dragged, from which view, in which
// mode, where it would land and what the floating feedback says. Every items view below an
// OvDragDropProvider shares it, so rows can be dragged between views of any page.
//
//   OvDragState &drag = OvDragDropProvider::of(widget)->dragState();
//   if (const auto *items = drag.dragItemsAs<std::shared_ptr<Person>>())
//       qDebug() << items->size() << "people dragged, mode" << int(drag.dropMode);
//   const int id = drag.addListener([&] { feedback->update(); });   // every notification
//   drag.removeListener(id);
//
// Modes are sticky: Control switches to copy, Shift back to move, releasing a key changes
// nothing. While the pointer is over a refused position dropMode reads notAllowed and the mode
// in force waits in lastDropMode. Everything runs on the UI thread; listeners are called
// synchronously inside the operation that notifies.

#include "ov_drag_utils/ov_accept_drop_result.h"
#include "ov_drag_utils/ov_drop_types.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

class OvDragState;

// What the view a drag started from offers the view it was dropped on. The items view's data
// state implements it. A source that is destroyed while named by a drag state is cleared from
// it, so dragSource never dangles.
class OV_DATA_TABLE_EXPORT OvDragSource
{
public:
    // The target applied a drop that came from this source; a move takes the items out here.
    virtual void dragAcceptedFromTarget(
        OvDragState &dragState, const OvDragItems &droppedItems, bool accepted)
        = 0;

protected:
    OvDragSource() = default;
    OvDragSource(const OvDragSource &) = delete;
    OvDragSource &operator=(const OvDragSource &) = delete;
    ~OvDragSource();
};

// The shared drag state described above. Not copyable; an OvDragDropProvider owns one, and
// OvDragDropProvider::dragStateOf() hands out the one for views outside any provider.
class OV_DATA_TABLE_EXPORT OvDragState
{
public:
    OvDragState();
    ~OvDragState();
    OvDragState(const OvDragState &) = delete;
    OvDragState &operator=(const OvDragState &) = delete;

    // ---- fields (not cleared when a drag ends; the next drag start overwrites them) --------
    QString displayText; // next to the icon in the feedback
    OvDropMode lastDropMode = OvDropMode::move; // mode to return to on an allowed position
    std::shared_ptr<const OvDragItems> dragItems; // null until the first drag starts
    OvDragSource *dragSource = nullptr; // the view the drag started from
    std::optional<OvDropPosition> dropPosition; // from the last move over a row
    OvDropMode dropMode = OvDropMode::move; // shown by the feedback, used by the drop
    OvDropModeAllowed dropModeAllowed = OvDropModeAllowed::copyAndMove; // both modes

    // The dragged items as a list of T; null when none are dragged or they are of another type.
    template <class T> const std::vector<T> *dragItemsAs() const
    {
        const auto *list = dynamic_cast<const OvDragItemList<T> *>(dragItems.get());
        return list ? &list->items : nullptr;
    }

    // ---- operations --------------------------------------------------------------------------
    // Sets dropMode and lastDropMode; no notification.
    void setDropMode(OvDropMode mode)
    {
        dropMode = mode;
        lastDropMode = mode;
    }
    // Control held: copy; else Shift held: move; else nothing. No notification.
    void setDragMode();
    // setDragMode(), then notify.
    void onKeyEvent();
    // Sets displayText, then notifies.
    void setDisplayText(const QString &text);
    // Allowed: dropMode returns to lastDropMode; refused: the mode in force is kept in
    // lastDropMode and dropMode reads notAllowed. Then notifies.
    void _setIsDropAllowed(bool allowed);
    // The pointer left every target: as _setIsDropAllowed(false).
    void onDragLeave() { _setIsDropAllowed(false); }

    // ---- listeners ---------------------------------------------------------------------------
    // Adds a callback for every notification; returns its id (from 1, never reused) for
    // removeListener(). Remove it before what it captures goes away.
    int addListener(std::function<void()> listener);
    // Removes the listener; an unknown id does nothing. Allowed inside a notification.
    void removeListener(int id);
    // Calls the listeners as they stood when the call began, in the order added: one removed
    // meanwhile is still called in this round, one added meanwhile is not.
    void notifyListeners();

    // A running drag (between its start and its drop or cancel), for code that must not start
    // a second one.
    bool isDragging() const { return m_dragging; }
    // Set by the view that starts the drag and cleared when it ends; no notification.
    void setDragging(bool dragging) { m_dragging = dragging; }

private:
    friend class OvDragSource;
    void forgetSource(const OvDragSource *source)
    {
        if (dragSource == source)
            dragSource = nullptr;
    }

    std::vector<std::pair<int, std::function<void()>>> m_listeners;
    int m_nextListener = 1;
    bool m_dragging = false;
};

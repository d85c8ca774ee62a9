/*
 * Keeps the drag state that views share and tells listeners when it changes. Each state enters
 * itself in a file-local list for its lifetime; a drag source being destroyed walks that list so
 * no state keeps pointing at it. Key events and drop permission update the mode first, then
 * notify.
 */
#include "ov_drag_utils/ov_drag_state.h"

#include "ov_drag_utils/ov_held_keys.h"

#include <algorithm>

namespace {

// Every drag state alive (UI thread only): a source that goes away clears itself from them.
std::vector<OvDragState *> &liveStates()
{
    // Built on first use, so even a state constructed during static initialisation can register.
    static std::vector<OvDragState *> states;
    return states;
}

} // namespace

OvDragSource::~OvDragSource()
{
    for (OvDragState *state : liveStates())
        state->forgetSource(this);
}

OvDragState::OvDragState()
{
    liveStates().push_back(this);
}

OvDragState::~OvDragState()
{
    std::erase(liveStates(), this);
}

void OvDragState::setDragMode()
{
    if (OvHeldKeys::isControlHeld())
        setDropMode(OvDropMode::copy);
    else if (OvHeldKeys::isShiftHeld())
        setDropMode(OvDropMode::move);
}

void OvDragState::onKeyEvent()
{
    setDragMode();
    notifyListeners();
}

void OvDragState::setDisplayText(const QString &text)
{
    displayText = text;
    notifyListeners();
}

void OvDragState::_setIsDropAllowed(bool allowed)
{
    if (allowed) {
        dropMode = lastDropMode;
    } else {
        // A second refusal in a row must not store notAllowed here: copy, refused, refused,
        // allowed still ends in copy.
        if (dropMode != OvDropMode::notAllowed)
            lastDropMode = dropMode;
        dropMode = OvDropMode::notAllowed;
    }
    notifyListeners();
}

int OvDragState::addListener(std::function<void()> listener)
{
    const int id = m_nextListener++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void OvDragState::removeListener(int id)
{
    std::erase_if(m_listeners, [id](const auto &entry) { return entry.first == id; });
}

void OvDragState::notifyListeners()
{
    // A listener may remove itself (or another) while being called: walk a copy.
    const auto listeners = m_listeners;
    for (const auto &[id, listener] : listeners) {
        // Calling an empty std::function would throw.
        if (listener)
            listener();
    }
}

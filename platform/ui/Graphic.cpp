/*
 * Runs the listeners of buttons and event triggers, a button's only while it is interactable,
 * active and enabled.
 */
#include "platform/ui/Graphic.h"

namespace engine {

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    onClick.invoke();
}

void EventTrigger::raise(EventType type, const PointerEvent& event) {
    const auto snapshot = triggers;  // a listener may add entries
    for (const auto& e : snapshot)
        if (e.eventID == type && e.callback) e.callback(event);
}

}  // namespace engine

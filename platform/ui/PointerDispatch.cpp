#include "platform/ui/PointerDispatch.h"

#include "platform/input/Input.h"
#include "platform/ui/InterfaceWalk.h"

namespace engine {
namespace {

bool takesPointer(const SceneObject& object) {
    for (const auto& c : object.components())
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && !g->isDestroyed() && g->enabled() && g->raycastTarget)
            return true;
    return false;
}

SceneObject* nearestHandler(SceneObject& object) {
    for (Transform* t = &object.transform(); t; t = t->parent()) {
        SceneObject& o = t->object();
        auto* button = o.get<Button>();
        auto* trigger = o.get<EventTrigger>();
        if ((button && button->enabled()) || (trigger && trigger->enabled())) return &o;
        if (o.get<Canvas>()) break;
    }
    return nullptr;
}

Button* buttonOn(SceneObject* object) {
    if (!object) return nullptr;
    auto* b = object->get<Button>();
    return b && b->isActiveAndEnabled() ? b : nullptr;
}

EventTrigger* triggerOn(SceneObject* object) {
    if (!object) return nullptr;
    auto* t = object->get<EventTrigger>();
    return t && t->isActiveAndEnabled() ? t : nullptr;
}

}  // namespace

SceneObject* PointerDispatch::topAt(Scene& scene, const Vec2& screen) {
    SceneObject* top = nullptr;
    // Later canvases and later elements are drawn on top: the last hit in drawing order wins.
    for (Canvas* canvas : canvasesInDrawOrder(scene))
        walkInterface(canvas->object(), 1.0f, [&](SceneObject& object, float) {
            auto* rect = object.get<RectTransform>();
            if (rect && takesPointer(object) && rect->containsScreenPoint(screen)) top = &object;
        });
    return top;
}

SceneObject* PointerDispatch::handlerAt(Scene& scene, const Vec2& screen) {
    SceneObject* top = topAt(scene, screen);
    return top ? nearestHandler(*top) : nullptr;
}

void PointerDispatch::pollEvents(Scene& scene) {
    const Vec2 at = Input::pointerPosition();
    const bool pressed = Input::pointerPressedThisFrame();
    const bool released = Input::pointerReleasedThisFrame();
    const bool held = Input::pointerHeld();
    // A press from an earlier frame that ended before this frame's new press.
    if (released && tracking_ && pressed && held) up(scene, at);
    // The press goes where it began, and a move in the same frame is its first drag.
    if (pressed) down(scene, Input::pointerPressPosition());
    if (held && tracking_ && !pressed) handOver(scene, at);
    if (held && tracking_) drag(at);
    if (released && !held && tracking_) up(scene, at);
    if (auto* b = buttonOn(pressed_.get()))
        b->pressed = held && b->interactable && handlerAt(scene, at) == pressed_.get();
}

void PointerDispatch::down(Scene& scene, const Vec2& at) {
    release();
    tracking_ = true;
    event_ = PointerEvent{at, at, Vec2{0.0f}, 0};
    SceneObject* top = topAt(scene, at);
    SceneObject* handler = top ? nearestHandler(*top) : nullptr;
    if (!handler) {
        swallowed_ = top != nullptr;
        if (top) swallowedBy_ = top->ref();
        return;
    }
    pressed_ = handler->ref();
    if (auto* b = buttonOn(handler); b && b->interactable) b->pressed = true;
    if (auto* t = triggerOn(handler)) t->raise(EventTrigger::EventType::pointerDown, event_);
}

void PointerDispatch::handOver(Scene& scene, const Vec2& at) {
    if (!swallowed_ || (swallowedBy_ && swallowedBy_->activeInHierarchy())) return;
    swallowed_ = false;
    swallowedBy_ = {};
    // The panel that took the press has closed (a pause resumed under a held finger): an element that follows a
    // drag under the pointer takes it as a press from here on. A button does not: a lift is not meant as a click.
    SceneObject* handler = handlerAt(scene, at);
    auto* trigger = handler && !buttonOn(handler) ? triggerOn(handler) : nullptr;
    if (!trigger) return;
    pressed_ = handler->ref();
    event_ = PointerEvent{at, at, Vec2{0.0f}, 0};
    trigger->raise(EventTrigger::EventType::pointerDown, event_);
}

void PointerDispatch::drag(const Vec2& at) {
    if (at == event_.position) return;
    event_.delta = at - event_.position;
    event_.position = at;
    if (auto* t = triggerOn(pressed_.get())) t->raise(EventTrigger::EventType::drag, event_);
}

void PointerDispatch::up(Scene& scene, const Vec2& at) {
    if (at != event_.position) drag(at);
    event_.delta = Vec2{0.0f};
    SceneObject* handler = pressed_.get();
    tracking_ = false;
    pressed_ = {};
    swallowedBy_ = {};
    swallowed_ = false;
    if (!handler) return;
    if (auto* t = triggerOn(handler)) t->raise(EventTrigger::EventType::pointerUp, event_);
    if (auto* b = handler->get<Button>()) {
        b->pressed = false;
        // The listeners may destroy or reload anything, so this comes last.
        if (handlerAt(scene, at) == handler) b->click();
    }
}

void PointerDispatch::release() {
    if (auto* b = pressed_ ? pressed_->get<Button>() : nullptr) b->pressed = false;
    pressed_ = {};
    swallowedBy_ = {};
    swallowed_ = false;
    tracking_ = false;
}

}  // namespace engine

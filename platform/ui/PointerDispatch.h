#pragma once
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/ui/Graphic.h"

namespace engine {

/// Hands the primary pointer to the interface, after the backend has read this frame's input: a press goes
/// to the topmost element under the pointer that takes pointer events (an enabled graphic with
/// `raycastTarget`), and from it to the nearest Button or EventTrigger on it or its ancestors; drags and
/// the release go to the element pressed; a release over a pressed, interactable button clicks it.
/// An element that takes pointer events but has no handler swallows the press (a panel over the game); if that
/// panel closes while the pointer is still held, an EventTrigger under the pointer (the wheel) takes the press.
class PointerDispatch : public FrameSystem {
public:
    void pollEvents(Scene& scene) override;
    void beforeReload(Scene&) override { release(); }

    /// The object that handles a pointer at this screen point, or nullptr (also for a swallowed press).
    static SceneObject* handlerAt(Scene& scene, const Vec2& screen);
    /// The topmost element at this screen point that takes pointer events, handler or not, or nullptr.
    static SceneObject* topAt(Scene& scene, const Vec2& screen);
    /// Whether a press is being followed.
    bool pressing() const { return static_cast<bool>(pressed_); }

private:
    void down(Scene& scene, const Vec2& at);
    void handOver(Scene& scene, const Vec2& at);
    void drag(const Vec2& at);
    void up(Scene& scene, const Vec2& at);
    void release();

    Ref<SceneObject> pressed_;
    Ref<SceneObject> swallowedBy_;  ///< the panel that took the press without a handler
    bool swallowed_ = false;        ///< a panel took the press (it may be gone since)
    PointerEvent event_;
    bool tracking_ = false;  ///< a press began (possibly over nothing) and has not been released
};

}  // namespace engine

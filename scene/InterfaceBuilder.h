#pragma once
#include <string>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"

class GUIElement;

/// The maker of the interface elements the scene builders share: laid-out rectangles, texts, pictures and the
/// pop-in every screen element comes in with.
struct InterfaceBuilder {
    engine::Scene& scene;

    /// A rectangle under `parent`, anchored at the point `anchor`, at `position` from it, `size` large.
    engine::SceneObject& rect(const std::string& name, engine::SceneObject& parent, engine::Vec2 anchor,
                              engine::Vec2 position, engine::Vec2 size);

    engine::Text& text(const std::string& name, engine::SceneObject& parent, engine::Vec2 anchor, engine::Vec2 position,
                       engine::Vec2 size, const std::string& label, float fontSize, engine::Rgba color,
                       bool bold = true);

    /// A picture; by default it lets the pointer through to whatever it decorates.
    engine::Image& image(const std::string& name, engine::SceneObject& parent, engine::Vec2 anchor,
                         engine::Vec2 position, engine::Vec2 size, const std::string& picture,
                         engine::Rgba color = engine::Rgba{1.0f}, bool raycastTarget = false);

    /// Animates `o` in: a pop after `delay` seconds, optionally a gentle pulse once it has settled.
    GUIElement& animate(engine::SceneObject& o, float delay, bool pulse = false);
};

/// Calls `operation` on `target` when the button is pressed, for as long as the target exists.
template <class T>
void onClick(engine::Button& button, T& target, void (T::*operation)()) {
    button.onClick.listeners.push_back([ref = engine::Ref<T>(target), operation] {
        if (T* t = ref.get()) (t->*operation)();
    });
}
template <class T>
void onClick(const engine::Ref<engine::Button>& button, T* target, void (T::*operation)()) {
    if (button && target) onClick(*button, *target, operation);
}

// Elements follow each other by this much, top to bottom, so a screen reads in order.
inline constexpr float kInterfaceStagger = 0.08f;

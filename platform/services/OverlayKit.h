#pragma once
#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine::overlay {

/// The game's look for the services' overlays: the screens' navy panel, orange buttons and white text.
inline const Rgba kNavy{0.078f, 0.188f, 0.310f, 0.97f};
inline const Rgba kDim{0.02f, 0.05f, 0.09f, 0.72f};
inline const Rgba kSky{0.310f, 0.765f, 0.969f, 1.0f};
inline const Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const Rgba kGold{0.953f, 0.612f, 0.169f, 1.0f};

/// Sorting orders above every screen of the game: ads under dialogs, dialogs on top.
inline constexpr int kAdsOrder = 900;
inline constexpr int kScreensOrder = 950;
inline constexpr int kDialogsOrder = 1000;

/// Breaks a line into lines of at most about `width` characters, at blanks.
std::string wrap(const std::string& line, std::size_t width);

/// A canvas of its own at the root, kept across reloads so that what it shows outlives a reload.
SceneObject& canvas(Scene& scene, const std::string& name, int sortingOrder);
/// An overlay on a canvas of its own in the current scene, made the `current` one; nullptr without a scene.
template <class Overlay>
Overlay* open(Ref<Overlay>& current, const std::string& name, int sortingOrder) {
    Scene* scene = Scene::current();
    if (!scene) return nullptr;
    Overlay& overlay = canvas(*scene, name, sortingOrder).template add<Overlay>();
    current = Ref<Overlay>(overlay);
    return &overlay;
}
/// An interface element; anchors, pivot, position and size in the canvas's reference units.
SceneObject& element(SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                     Vec2 size, Vec2 pivot = {0.5f, 0.5f});
/// An element filling its parent.
SceneObject& fill(SceneObject& parent, const std::string& name);
Image& image(SceneObject& object, const std::string& picture, Rgba color = kWhite, bool raycast = false);
Text& text(SceneObject& parent, const std::string& name, const std::string& line, float fontSize, Vec2 position,
           Vec2 size, Rgba color = kWhite, bool bold = false);
/// A modal card: a dim shade over the whole of `parent` that takes every press, so that nothing under it
/// can be pressed, and on it the game's panel. `onShadePress` (if any) runs for a press beside the card,
/// and also for one on the card that none of its buttons takes: a press goes to the nearest handler above
/// what it lands on.
struct Modal {
    SceneObject& shade;
    SceneObject& card;
};
Modal modalCard(SceneObject& parent, const std::string& shadeName, const std::string& cardName, Vec2 cardPosition,
                Vec2 cardSize, std::function<void()> onShadePress = {});
/// A button with the game's orange picture (or another) and a label; `onClick` runs when it is pressed.
Button& button(SceneObject& parent, const std::string& name, const std::string& label, Vec2 position, Vec2 size,
               std::function<void()> onClick, const std::string& picture = "button.svg");

}  // namespace engine::overlay

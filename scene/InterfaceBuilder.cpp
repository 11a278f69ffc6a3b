/*
 * Creates interface objects in the scene and gives them their entrance animation. text and image
 * build on rect, which makes the object with its RectTransform, and return the component they add,
 * so callers can set it up further or reach its object. animate takes an object that already
 * exists and attaches the effects that its GUIElement lists.
 */
#include "scene/InterfaceBuilder.h"

#include "platform/ui/RectTransform.h"
#include "screens/Enlarge.h"
#include "screens/GUIEffect.h"
#include "screens/GUIElement.h"
#include "screens/Pulsate.h"

using engine::SceneObject;
using engine::Vec2;

namespace {

// Pop-in of every element: up to 15 % over size in about 0.25 s, then settle.
constexpr float kPopVelocity = 6.0f;
constexpr float kPopOffset = 0.15f;

}  // namespace

SceneObject& InterfaceBuilder::rect(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position,
                                    Vec2 size) {
    SceneObject& o = scene.create(name, &parent);
    auto& rt = o.add<engine::RectTransform>();
    // Both anchors sit on one point, so the rectangle does not stretch with its parent and
    // sizeDelta is its whole size.
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return o;
}

engine::Text& InterfaceBuilder::text(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position,
                                     Vec2 size, const std::string& label, float fontSize, engine::Rgba color,
                                     bool bold) {
    auto& t = rect(name, parent, anchor, position, size).add<engine::Text>();
    t.text = label;
    t.fontSize = fontSize;
    t.color = color;
    t.bold = bold;
    return t;
}

engine::Image& InterfaceBuilder::image(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position,
                                       Vec2 size, const std::string& picture, engine::Rgba color, bool raycastTarget) {
    auto& img = rect(name, parent, anchor, position, size).add<engine::Image>();
    img.picture = picture;
    img.color = color;
    img.raycastTarget = raycastTarget;
    return img;
}

GUIElement& InterfaceBuilder::animate(SceneObject& o, float delay, bool pulse) {
    if (!o.get<engine::CanvasRenderer>()) o.add<engine::CanvasRenderer>();
    // The pulse goes on first: it takes its resting size at creation, before the pop collapses the scale.
    Pulsate* beat = nullptr;
    GUIEffect* settle = nullptr;
    if (pulse) {
        beat = &o.add<Pulsate>();
        beat->enlargmentVelocity = 0.22f;  // about two beats a second
        // At 0.22 a second, 0.05 takes about 0.23 s each way, so a beat lasts roughly 0.45 s.
        beat->maxDilatationOffset = 0.05f;
        settle = &o.add<GUIEffect>();
        settle->secondsToWaitToStart = 0.35f;  // the pop is over before the pulse takes the scale
    }
    auto& pop = o.add<Enlarge>();
    pop.enlargmentVelocity = kPopVelocity;
    pop.maxDilatationOffset = kPopOffset;
    auto& element = o.add<GUIElement>();
    element.secondsToWaitToStart = delay;
    element.spawnEffects.emplace_back(&pop);
    // The same flag guarded their creation, so neither pointer is null here. The list runs pop,
    // settle, beat, although the pulse was the first of them to be added to the object.
    if (pulse) {
        element.spawnEffects.emplace_back(settle);
        element.spawnEffects.emplace_back(beat);
    }
    return element;
}

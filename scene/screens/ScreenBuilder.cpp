/*
 * Builds the pieces the game's screens share: a root with its own canvas, a shade, three kinds of
 * button and a titled panel. Each piece is a new scene object under the parent it is given, and is
 * returned, except the shade, so that callers can bind, animate or fill it.
 */
#include "scene/screens/ScreenBuilder.h"

#include "platform/ui/RectTransform.h"

using engine::Rgba;
using engine::SceneObject;
using engine::Vec2;

namespace gamescreens {

SceneObject& ScreenBuilder::screen(const std::string& name, int sortingOrder, bool active) {
    SceneObject& o = scene.create(name);
    o.add<engine::RectTransform>();
    auto& canvas = o.add<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    o.add<engine::CanvasRenderer>();
    o.setActive(active);
    return o;
}

void ScreenBuilder::shade(SceneObject& screen, float alpha) {
    SceneObject& o = scene.create("Shade", &screen);
    auto& rt = o.add<engine::RectTransform>();
    // Anchors on opposite corners with no extra size stretch the shade to its parent, whatever the
    // window's shape.
    rt.anchorMin = {0.0f, 0.0f};
    rt.anchorMax = {1.0f, 1.0f};
    rt.sizeDelta = {0.0f, 0.0f};
    auto& img = o.add<engine::Image>();
    // Only the tint comes from the palette; the caller's alpha replaces the one in kDim, as the
    // main menu's lighter 0.3 does.
    img.color = Rgba{kDim.r, kDim.g, kDim.b, alpha};
}

engine::Button& ScreenBuilder::wideButton(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position,
                                          const std::string& caption, const std::string& icon) {
    SceneObject& o = rect(name, parent, anchor, position, {700.0f, 200.0f});
    auto& img = o.add<engine::Image>();
    img.picture = "button.svg";
    auto& button = o.add<engine::Button>();
    // In the 700-wide button the icon covers 52 to 148 from the left edge; shifted by 50, the
    // 500-wide caption box starts at 150, just clear of it.
    const float textShift = icon.empty() ? 0.0f : 50.0f;
    const float fontSize = caption.size() > 7 ? 54.0f : 64.0f;  // long captions keep clear of the icon
    text("Caption", o, {0.5f, 0.5f}, {textShift, 6.0f}, {500.0f, 120.0f}, caption, fontSize, kWhite);
    // The button table turns a null icon into an empty string, which leaves the caption centred
    // and adds no picture.
    if (!icon.empty()) image("Icon", o, {0.0f, 0.5f}, {100.0f, 6.0f}, {96.0f, 96.0f}, icon);
    return button;
}

engine::Button& ScreenBuilder::smallButton(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position,
                                           const std::string& caption, const std::string& icon) {
    SceneObject& o = rect(name, parent, anchor, position, {440.0f, 130.0f});
    o.add<engine::Image>().picture = "button_secondary.svg";
    auto& button = o.add<engine::Button>();
    text("Caption", o, {0.5f, 0.5f}, {34.0f, 4.0f}, {320.0f, 90.0f}, caption, 46.0f, kWhite);
    image("Icon", o, {0.0f, 0.5f}, {66.0f, 4.0f}, {64.0f, 64.0f}, icon);
    return button;
}

engine::Button& ScreenBuilder::roundButton(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position,
                                           const std::string& icon, float diameter) {
    SceneObject& o = rect(name, parent, anchor, position, {diameter, diameter});
    auto& img = o.add<engine::Image>();
    img.picture = "button_round.svg";
    auto& button = o.add<engine::Button>();
    // The icon and its small lift scale with the diameter: 150 gives an 84-unit icon raised by 6.
    image("Icon", o, {0.5f, 0.5f}, {0.0f, diameter * 0.04f}, {diameter * 0.56f, diameter * 0.56f}, icon);
    return button;
}

SceneObject& ScreenBuilder::panel(SceneObject& screen, Vec2 position, Vec2 size, const std::string& title) {
    // A height of 900 gives a head band of 126, with the title centred 63 below the top edge.
    engine::Image& p = image("Panel", screen, {0.5f, 0.5f}, position, size, "panel.svg");
    // The panel picture's darker head band is 14 % of its height.
    text("Title", p.object(), {0.5f, 1.0f}, {0.0f, -size.y * 0.07f}, {size.x - 80.0f, size.y * 0.12f}, title,
         size.y * 0.065f, kWhite);
    return p.object();
}

}  // namespace gamescreens

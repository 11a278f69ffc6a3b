/*
 * Builds the scene objects that the services' overlays are made of. A canvas sits at the root, and
 * below it the child objects go through `element`, which creates them in their parent's scene and
 * sets their rectangle; the other helpers choose anchors and add the picture, text or button. They
 * return references into the scene, so a caller can go on changing what it got. Line wrapping
 * stands apart and works on plain strings.
 */
#include "platform/services/OverlayKit.h"

namespace engine::overlay {

std::string wrap(const std::string& line, std::size_t width) {
    std::string out;
    std::size_t lineLength = 0;
    std::size_t start = 0;
    while (start < line.size()) {
        std::size_t end = line.find(' ', start);
        if (end == std::string::npos) end = line.size();
        const std::string word = line.substr(start, end - start);
        // With width 10, "open the door" gives "open the" (4 + 1 + 3 = 8) and then a new line for
        // "door", as 8 + 1 + 4 = 13 is over. A word longer than the width gets a line of its own
        // and is not cut. Sizes are in bytes.
        if (lineLength > 0 && lineLength + 1 + word.size() > width) {
            out += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            out += ' ';
            ++lineLength;
        }
        out += word;
        lineLength += word.size();
        start = end + 1;
    }
    return out;
}

SceneObject& canvas(Scene& scene, const std::string& name, int sortingOrder) {
    SceneObject& root = scene.create(name);
    root.add<RectTransform>();
    root.add<Canvas>().sortingOrder = sortingOrder;
    root.keepAcrossReloads();
    return root;
}

SceneObject& element(SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                     Vec2 size, Vec2 pivot) {
    SceneObject& o = parent.scene().create(name, &parent);
    auto& rt = o.add<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return o;
}

SceneObject& fill(SceneObject& parent, const std::string& name) {
    return element(parent, name, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
}

Image& image(SceneObject& object, const std::string& picture, Rgba color, bool raycast) {
    auto& img = object.add<Image>();
    img.picture = picture;
    img.color = color;
    img.raycastTarget = raycast;
    img.preserveAspect = !picture.empty();
    return img;
}

Text& text(SceneObject& parent, const std::string& name, const std::string& line, float fontSize, Vec2 position,
           Vec2 size, Rgba color, bool bold) {
    SceneObject& o = element(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto& t = o.add<Text>();
    t.text = line;
    t.fontSize = fontSize;
    t.color = color;
    t.bold = bold;
    return t;
}

Modal modalCard(SceneObject& parent, const std::string& shadeName, const std::string& cardName, Vec2 cardPosition,
                Vec2 cardSize, std::function<void()> onShadePress) {
    SceneObject& shade = fill(parent, shadeName);
    image(shade, "", kDim, true);
    if (onShadePress) {
        auto& beside = shade.add<Button>();
        beside.navigable = false;
        beside.onClick.listeners.push_back(std::move(onShadePress));
    }
    // The card hangs below the shade, which is how a press that none of its buttons takes climbs
    // to the shade's handler.
    SceneObject& card = element(shade, cardName, {0.5f, 0.5f}, {0.5f, 0.5f}, cardPosition, cardSize);
    image(card, "card.svg", kWhite, true).preserveAspect = false;  // opaque: the screen behind stays behind
    return {shade, card};
}

Button& button(SceneObject& parent, const std::string& name, const std::string& label, Vec2 position, Vec2 size,
               std::function<void()> onClick, const std::string& picture) {
    SceneObject& o = element(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto& img = image(o, picture, kWhite, true);
    // `image` has just switched this on for a named picture; here the picture has to take the
    // button's size instead.
    img.preserveAspect = false;
    auto& b = o.add<Button>();
    b.onClick.listeners.push_back(std::move(onClick));
    // The label scales with the button: a height of 130 gives a font size of 46.8.
    if (!label.empty()) text(o, name + "Label", label, size.y * 0.36f, {0.0f, 4.0f}, size, kWhite, true);
    return b;
}

}  // namespace engine::overlay

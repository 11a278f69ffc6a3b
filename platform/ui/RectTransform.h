#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Canvas;

/// Layout of an interface element inside its parent's rectangle: anchors, pivot, position and size, in the
/// canvas's reference units. Rotation and scale come from the object's Transform (local rotation about Z,
/// local scale). World space of an interface element is screen pixels, origin bottom-left.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};  ///< pivot's offset from the anchor box's reference point
    Vec2 sizeDelta{100.0f, 100.0f};     ///< size beyond the anchor box (the size itself when anchors meet)

    /// The element's own rectangle in its local units (origin at the pivot).
    Rect localRect() const;
    /// Local units to screen pixels, through every parent up to the canvas.
    glm::mat4 localToScreen() const;
    /// Screen-pixel corners: bottom-left, top-left, top-right, bottom-right.
    void getWorldCorners(Vec3 out[4]) const;
    /// Axis-aligned screen rectangle around the corners.
    Rect screenRect() const;
    bool containsScreenPoint(const Vec2& p) const;
    /// The canvas this element belongs to (nearest ancestor carrying one), or nullptr.
    Canvas* canvas() const;
};

/// The root of a screen-space interface: scales its elements from a reference resolution to the screen.
class Canvas : public Component {
public:
    Vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;  ///< 0 follows the width, 1 the height
    int sortingOrder = 0;             ///< higher canvases are drawn on top and hit first

    /// Screen pixels per reference unit for the current screen.
    float scaleFactor() const;
    /// The canvas's size in reference units (the screen divided by the scale factor).
    Vec2 size() const;
};

/// The toolkit's drawing state of an element: a render alpha that multiplies down the hierarchy.
class CanvasRenderer : public Component {
public:
    float alpha = 1.0f;
    float getAlpha() const { return alpha; }
    void setAlpha(float a) { alpha = a; }
    /// Product of the alphas of this object and its ancestors.
    float effectiveAlpha() const;
};

}  // namespace engine

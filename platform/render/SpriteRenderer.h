#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

/// Draws a picture on a quad in its object's local X–Y plane, centred on the object. A flat item lies in
/// the play plane when its object (or a parent) is turned 90° about X; the picture's top then points along +Z.
class SpriteRenderer : public Component {
public:
    std::string picture;    ///< asset file name, e.g. "missile.svg"; empty draws a plain quad in `color`
    Rgba color{1.0f};       ///< multiplies the picture; alpha 0 is invisible
    bool shown = true;      ///< drawn at all
    int sortingOrder = 0;   ///< higher is drawn later (on top)
    Vec2 size{1.0f, 1.0f};  ///< quad size in local units, before the object's scale

    /// World-space box around the quad in the play plane: `x`/`width` along world X, `y`/`height` along world Z.
    Rect bounds() const;
    /// World positions of the quad's corners: bottom-left, top-left, top-right, bottom-right.
    void worldCorners(Vec3 out[4]) const;
    /// Whether a camera drew it (shown and inside the view) in the last rendered frame.
    bool isVisible() const { return visible; }

    bool visible = false;  ///< written by the renderer each frame
};

}  // namespace engine

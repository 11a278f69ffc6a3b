#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SharedName.h"

namespace engine {

/// Draws a picture on a quad in its object's local X–Y plane, centred on the object. A flat item lies in
/// the play plane when its object (or a parent) is turned 90° about X; the picture's top then points along +Z.
class SpriteRenderer : public Component {
public:
    SpriteRenderer();
    SpriteRenderer(const SpriteRenderer& other);
    /// Leaves the registry if it goes without its hooks (a scene taken down as a whole).
    ~SpriteRenderer() override;

    SharedName picture;     ///< asset file name, e.g. "missile.svg"; empty draws a plain quad in `color`
    Rgba color{1.0f};       ///< multiplies the picture; alpha 0 is invisible
    bool shown = true;      ///< drawn at all
    int sortingOrder = 0;   ///< higher is drawn later (on top)
    Vec2 size{1.0f, 1.0f};  ///< quad size in local units, before the object's scale
    /// Stays where it is against its parent (a cloud of a field that moves only as a whole): the cameras
    /// find it through its parent's grid instead of looking at it every frame. Read when it is enabled; a
    /// static sprite that is moved against its parent is filed again only once a camera comes across it.
    bool isStatic = false;

    /// World-space box around the quad in the play plane: `x`/`width` along world X, `y`/`height` along world Z.
    Rect bounds() const;
    /// World positions of the quad's corners: bottom-left, top-left, top-right, bottom-right.
    void worldCorners(Vec3 out[4]) const;
    /// Whether a camera drew it (shown and inside the view) in the last rendered frame.
    bool isVisible() const { return visible; }
    /// Order of creation: sprites of one sorting order are drawn in it.
    std::uint64_t serial() const { return serial_; }

    bool visible = false;  ///< written by the renderer each frame

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class SpriteRegistry;
    friend class SpriteGrid;
    /// Where the registry keeps it while it is enabled.
    enum class Filed : std::uint8_t { no, moving, arriving, grid };
    Filed filed_ = Filed::no;
    std::uint32_t slot_ = 0;  ///< index in the registry's list, or in its grid cell (beside the flags: no gap)
    std::uint64_t serial_;
    std::uint64_t cell_ = 0;            ///< its grid cell's key
    class SpriteGrid* grid_ = nullptr;  ///< the grid it is filed in
};

}  // namespace engine

#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

/// Draws the layers in its culling mask. Looks along its object's local +Z; screen right is its local +X and
/// screen up its local +Y. Screen points are pixels from the bottom-left corner of the screen, with the
/// depth in world units in front of the camera as the third component.
class Camera : public Component {
public:
    bool orthographic = false;
    float fieldOfView = 60.0f;      ///< vertical, degrees (perspective)
    float orthographicSize = 5.0f;  ///< half the view's height in world units (orthographic)
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    std::uint32_t cullingMask = 0xFFFFFFFFu;  ///< bit n draws layer n
    int depth = 0;                            ///< cameras draw in ascending depth
    Rect viewport{0.0f, 0.0f, 1.0f, 1.0f};    ///< normalised part of the screen
    bool clearColor = true;                   ///< fill the viewport with `background` before drawing
    Rgba background{0.42f, 0.68f, 0.36f, 1.0f};

    Vec3 worldToScreenPoint(const Vec3& world) const;
    /// The world point at screen (x, y) and depth z in front of the camera.
    Vec3 screenToWorldPoint(const Vec3& screen) const;
    /// Pixel rectangle of the viewport.
    Rect pixelRect() const;
    bool drawsLayer(int layer) const { return (cullingMask >> layer) & 1u; }

    /// The first active, enabled camera tagged "MainCamera", or nullptr.
    static Camera* main();
};

}  // namespace engine

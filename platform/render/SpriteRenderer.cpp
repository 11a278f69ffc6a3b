#include "platform/render/SpriteRenderer.h"

#include "platform/core/SceneObject.h"

namespace engine {

void SpriteRenderer::worldCorners(Vec3 out[4]) const {
    const Transform& t = transform();
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    out[0] = t.transformPoint({-hx, -hy, 0.0f});
    out[1] = t.transformPoint({-hx, hy, 0.0f});
    out[2] = t.transformPoint({hx, hy, 0.0f});
    out[3] = t.transformPoint({hx, -hy, 0.0f});
}

Rect SpriteRenderer::bounds() const {
    Vec3 c[4];
    worldCorners(c);
    return Rect::around({{c[0].x, c[0].z}, {c[1].x, c[1].z}, {c[2].x, c[2].z}, {c[3].x, c[3].z}});
}

}  // namespace engine

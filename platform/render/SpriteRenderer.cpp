#include "platform/render/SpriteRenderer.h"

#include "platform/core/SceneObject.h"

#include <algorithm>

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
    float minX = c[0].x, maxX = c[0].x, minZ = c[0].z, maxZ = c[0].z;
    for (const Vec3& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    return Rect{minX, minZ, maxX - minX, maxZ - minZ};
}

}  // namespace engine

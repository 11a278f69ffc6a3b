/*
 * Maps points between world space and screen pixels, and finds the main camera. Both mappings work
 * through the viewport's pixel rectangle and the view's half height at the point's depth. They
 * must change together to stay inverses.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/render/Screen.h"

namespace engine {

Rect Camera::pixelRect() const {
    const Vec2 s = Screen::size();
    return Rect{viewport.x * s.x, viewport.y * s.y, viewport.width * s.x, viewport.height * s.y};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    const Transform& t = transform();
    const Vec3 v = glm::inverse(t.rotation()) * (world - t.position());
    const Rect px = pixelRect();
    const float aspect = px.height > 0.0f ? px.width / px.height : 1.0f;
    float halfH = orthographicSize;
    // The absolute depth keeps points behind the camera from being mirrored; the sign of the
    // returned z tells them apart. At 60° and depth 10, halfH is 10 * tan(30°), about 5.77.
    if (!orthographic) halfH = std::fabs(v.z) * std::tan(fieldOfView * 0.5f * kDeg2Rad);
    // A perspective point at depth 0 would otherwise divide by zero below.
    if (halfH <= 1e-12f) halfH = 1e-12f;
    const float ndcX = v.x / (halfH * aspect);
    const float ndcY = v.y / halfH;
    return Vec3{px.x + (ndcX * 0.5f + 0.5f) * px.width, px.y + (ndcY * 0.5f + 0.5f) * px.height, v.z};
}

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
    const Transform& t = transform();
    const Rect px = pixelRect();
    const float aspect = px.height > 0.0f ? px.width / px.height : 1.0f;
    // A viewport without width puts every x on the view's axis.
    const float ndcX = px.width > 0.0f ? ((screen.x - px.x) / px.width - 0.5f) * 2.0f : 0.0f;
    const float ndcY = px.height > 0.0f ? ((screen.y - px.y) / px.height - 0.5f) * 2.0f : 0.0f;
    float halfH = orthographicSize;
    if (!orthographic) halfH = std::fabs(screen.z) * std::tan(fieldOfView * 0.5f * kDeg2Rad);
    const Vec3 v{ndcX * halfH * aspect, ndcY * halfH, screen.z};
    return t.position() + t.rotation() * v;
}

Camera* Camera::main() {
    Scene* scene = Scene::current();
    if (!scene) return nullptr;
    for (Component* c : scene->all<Camera>())
        if (c->isActiveAndEnabled() && c->object().tag == "MainCamera") return static_cast<Camera*>(c);
    return nullptr;
}

}  // namespace engine

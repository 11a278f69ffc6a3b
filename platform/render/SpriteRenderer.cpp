/*
 * Ties a sprite to its context's registry and works out where its quad lies in the world.
 * Construction and copying each draw a fresh serial, while the enable and disable hooks file the
 * sprite and take it out again. The corners come from the transform at each call, so nothing here
 * goes stale when the object moves.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/Context.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRegistry.h"

namespace engine {

SpriteRenderer::SpriteRenderer() : serial_(SpriteRegistry::current().nextSerial()) {}

// A copy is a sprite of its own: a new place in the order, filed nowhere yet.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : Component(other),
      picture(other.picture),
      color(other.color),
      shown(other.shown),
      sortingOrder(other.sortingOrder),
      size(other.size),
      isStatic(other.isStatic),
      visible(other.visible),
      serial_(SpriteRegistry::current().nextSerial()) {}

SpriteRenderer::~SpriteRenderer() {
    // After onDisable the sprite is already unfiled and this does nothing. The registry lives in
    // the context, hence the check that one still exists.
    if (filed_ != Filed::no && Context::exists()) SpriteRegistry::current().disable(*this);
}

void SpriteRenderer::onEnable() { SpriteRegistry::current().enable(*this); }
void SpriteRenderer::onDisable() { SpriteRegistry::current().disable(*this); }

void SpriteRenderer::worldCorners(Vec3 out[4]) const {
    const Transform& t = transform();
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    out[0] = t.transformPoint({-hx, -hy, 0.0f});
    out[1] = t.transformPoint({-hx, hy, 0.0f});
    out[2] = t.transformPoint({hx, hy, 0.0f});
    out[3] = t.transformPoint({hx, -hy, 0.0f});
}

// Drops world Y: a 2 by 4 quad at the origin, turned 90° about X, spans x -1..1 and z -2..2.
Rect SpriteRenderer::bounds() const {
    Vec3 c[4];
    worldCorners(c);
    return Rect::around({{c[0].x, c[0].z}, {c[1].x, c[1].z}, {c[2].x, c[2].z}, {c[3].x, c[3].z}});
}

}  // namespace engine

#include "platform/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleField.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRegistry.h"
#include "platform/render/SpriteRenderer.h"

namespace engine {

/// One camera's view, prepared once per frame so that each sprite costs a handful of multiplies.
struct Renderer::View {
    Vec3 position;
    glm::mat3 toView;  ///< world direction to camera space (x right, y up, z forward)
    bool orthographic;
    float halfWidth, halfHeight;  ///< orthographic half extents
    float tanX, tanY;             ///< perspective half-angle tangents
    float secX, secY;             ///< 1/cos of the half angles, to widen the side planes by a radius
    float nearClip, farClip;
    std::uint32_t cullingMask;
    Rect pixels;             ///< the viewport in game pixels, origin bottom-left
    float originX, originY;  ///< renderer pixels of the game area's bottom-left corner

    bool drawsLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u); }

    /// Corners of the viewed volume in world space, its depth range widened by `margin` each way: the
    /// near rectangle, then the far one, in the same order.
    void corners(float margin, Vec3 (&out)[8]) const {
        const glm::mat3 toWorld = glm::transpose(toView);
        const float depths[2] = {orthographic ? nearClip - margin : std::max(0.0f, nearClip - margin),
                                 farClip + margin};
        for (int i = 0; i < 2; ++i) {
            const float d = depths[i];
            const float hw = orthographic ? halfWidth : d * tanX, hh = orthographic ? halfHeight : d * tanY;
            const Vec3 local[4] = {{-hw, -hh, d}, {-hw, hh, d}, {hw, hh, d}, {hw, -hh, d}};
            for (int k = 0; k < 4; ++k) out[i * 4 + k] = position + toWorld * local[k];
        }
    }

    /// Whether a sphere around `center` may reach into the view.
    bool mayShow(const Vec3& center, float radius) const {
        const Vec3 v = toView * (center - position);
        if (v.z < nearClip - radius || v.z > farClip + radius) return false;
        if (orthographic) return std::fabs(v.x) <= halfWidth + radius && std::fabs(v.y) <= halfHeight + radius;
        return std::fabs(v.x) <= v.z * tanX + radius * secX && std::fabs(v.y) <= v.z * tanY + radius * secY;
    }

    /// Renderer pixels of a world point, false when it lies behind the near plane.
    bool project(const Vec3& world, Vec2& out) const {
        const Vec3 v = toView * (world - position);
        float hw = halfWidth, hh = halfHeight;
        if (!orthographic) {
            if (v.z < nearClip) return false;
            hh = v.z * tanY;
            hw = v.z * tanX;
        }
        const float sx = pixels.x + (v.x / hw * 0.5f + 0.5f) * pixels.width;
        const float sy = pixels.y + (v.y / hh * 0.5f + 0.5f) * pixels.height;
        out = Vec2{originX + sx, originY - sy};
        return true;
    }

    /// Whether a projected quad's box overlaps the viewport (renderer pixels).
    bool overlaps(const Vec2 p[4]) const {
        float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
        for (int i = 1; i < 4; ++i) {
            minX = std::min(minX, p[i].x);
            maxX = std::max(maxX, p[i].x);
            minY = std::min(minY, p[i].y);
            maxY = std::max(maxY, p[i].y);
        }
        const float left = originX + pixels.x, right = left + pixels.width;
        const float bottom = originY - pixels.y, top = bottom - pixels.height;
        return maxX >= left && minX <= right && maxY >= top && minY <= bottom;
    }
};

namespace {

/// How much a frame can stretch what lies in it at most (its Frobenius norm, safe even when sheared).
float stretchOf(const glm::mat4& m) {
    const glm::mat3 axes(m);
    return std::sqrt(glm::dot(axes[0], axes[0]) + glm::dot(axes[1], axes[1]) + glm::dot(axes[2], axes[2]));
}

const glm::mat4 kIdentity(1.0f);

/// Shown, not invisible, enabled and on an active object: worth a look from a camera that draws its layer.
bool drawable(const SpriteRenderer& sprite) {
    return sprite.shown && sprite.color.a > 0.0f && sprite.isActiveAndEnabled();
}

/// Tiled quads and particles are drawn after the sprites of their sorting order, in the order found.
constexpr std::uint64_t kAfterSprites = 1ull << 62;

float longestEdge(const Vec2 p[4]) { return std::max(glm::length(p[1] - p[0]), glm::length(p[3] - p[0])); }

// Texture coordinates of a whole picture on a quad (bottom-left, top-left, top-right, bottom-right).
const Vec2 kFullUv[4] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer) : sdl_(renderer), textures_(renderer), batch_(renderer) {
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) batch_.setCopyAlignedQuads(true);
}

Renderer::~Renderer() = default;

void Renderer::setArea(int x, int y, int width, int height) {
    areaX_ = x;
    areaY_ = y;
    areaW_ = width;
    areaH_ = height;
}

std::vector<const Camera*> Renderer::activeCameras(Scene& scene) const {
    std::vector<const Camera*> cameras;
    for (Component* c : scene.all<Camera>())
        if (c->isActiveAndEnabled()) cameras.push_back(static_cast<const Camera*>(c));
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    if (cameras.empty())
        for (Component* c : scene.all<SpriteRenderer>()) static_cast<SpriteRenderer*>(c)->visible = false;
    return cameras;
}

void Renderer::seeAll(const std::vector<const Camera*>& cameras) {
    for (std::size_t i = 0; i < cameras.size(); ++i)
        collectSprites(makeView(*cameras[i]), false, i == 0, i + 1 < cameras.size());
}

void Renderer::render(Scene& scene) {
    stats_ = {};
    const std::vector<const Camera*> cameras = activeCameras(scene);
    if (!capturing_) seeAll(cameras);
    if (!rasterize_) {
        fileStrays();
        return;
    }
    batch_.resetCounters();
    // The whole output, as it is now: a window that went full screen may not have told the renderer yet.
    SDL_RenderSetViewport(sdl_, nullptr);
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);

    interpolator_.apply(Time::fixedStepFraction());
    for (const Camera* camera : cameras) drawCamera(scene, *camera);
    interpolator_.restore();
    fileStrays();

    SDL_RenderSetClipRect(sdl_, nullptr);
    if (overlay_) stats_.drawn += overlay_->draw(scene, areaX_, areaY_, areaH_);
    batch_.flush();
    stats_.drawCalls = batch_.drawCalls();
}

void Renderer::drawForCapture(Scene& scene) {
    // The game reads what was seen in the frame's own pass: a picture taken afterwards only draws.
    const bool was = rasterize_;
    rasterize_ = true;
    capturing_ = true;
    render(scene);
    capturing_ = false;
    rasterize_ = was;
}

Vec3 Renderer::drawnPosition(const Transform& transform) {
    interpolator_.apply(Time::fixedStepFraction());
    const Vec3 drawn = transform.position();
    interpolator_.restore();
    return drawn;
}

Renderer::View Renderer::makeView(const Camera& camera) const {
    const Transform& t = camera.transform();
    View view;
    view.position = t.position();
    view.toView = glm::mat3_cast(glm::inverse(t.rotation()));
    view.orthographic = camera.orthographic;
    view.cullingMask = camera.cullingMask;
    view.pixels = camera.pixelRect();
    const float aspect = view.pixels.height > 0.0f ? view.pixels.width / view.pixels.height : 1.0f;
    view.halfHeight = camera.orthographicSize;
    view.halfWidth = camera.orthographicSize * aspect;
    view.tanY = std::tan(camera.fieldOfView * 0.5f * kDeg2Rad);
    view.tanX = view.tanY * aspect;
    view.secY = std::sqrt(1.0f + view.tanY * view.tanY);
    view.secX = std::sqrt(1.0f + view.tanX * view.tanX);
    view.nearClip = camera.nearClip;
    view.farClip = camera.farClip;
    view.originX = static_cast<float>(areaX_);
    view.originY = static_cast<float>(areaY_ + areaH_);
    return view;
}

void Renderer::drawCamera(Scene& scene, const Camera& camera) {
    const View view = makeView(camera);
    SDL_Rect clip{areaX_ + static_cast<int>(std::lround(view.pixels.x)),
                  areaY_ + areaH_ - static_cast<int>(std::lround(view.pixels.y + view.pixels.height)),
                  static_cast<int>(std::lround(view.pixels.width)), static_cast<int>(std::lround(view.pixels.height))};
    if (camera.clearColor) {
        const Rgba& b = camera.background;
        SDL_SetRenderDrawColor(sdl_, static_cast<Uint8>(b.r * 255.0f), static_cast<Uint8>(b.g * 255.0f),
                               static_cast<Uint8>(b.b * 255.0f), 255);
        SDL_RenderFillRect(sdl_, &clip);
    }

    items_.clear();
    collectSprites(view, true, false, false);
    collectQuads(scene, view);
    collectParticles(scene, view);
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.sequence < b.sequence;
    });
    SDL_RenderSetClipRect(sdl_, &clip);
    for (const Item& item : items_) batch_.quad(item.texture, item.corners, item.uv, item.color);
    batch_.flush();
    stats_.drawn += static_cast<int>(items_.size());
}

bool Renderer::cullSprite(SpriteRenderer& sprite, const glm::mat4& parent, float parentScale, const View& view,
                          bool keepItems) {
    const Transform& t = sprite.object().transform();
    const Vec3 center(parent * Vec4(t.localPosition, 1.0f));
    // A sphere that holds the quad whatever its rotation: most sprites are rejected on this alone.
    const float hx = std::fabs(t.localScale.x * sprite.size.x) * 0.5f;
    const float hy = std::fabs(t.localScale.y * sprite.size.y) * 0.5f;
    if (!view.mayShow(center, parentScale * (hx + hy))) return false;
    const glm::mat3 axes = glm::mat3(parent) * glm::mat3_cast(t.localRotation);
    const Vec3 ax = axes[0] * (t.localScale.x * sprite.size.x * 0.5f);
    const Vec3 ay = axes[1] * (t.localScale.y * sprite.size.y * 0.5f);
    const Vec3 corners[4] = {center - ax - ay, center - ax + ay, center + ax + ay, center + ax - ay};
    if (keepItems)
        return addQuad(view, corners, sprite.picture, kFullUv, sprite.color, sprite.sortingOrder, sprite.serial());
    Vec2 p[4];
    bool inFront = true;
    for (int i = 0; i < 4; ++i) inFront = inFront && view.project(corners[i], p[i]);
    if (!inFront || !view.overlaps(p) || sprite.visible) return false;
    sprite.visible = true;
    return true;
}

bool Renderer::cullInItsFrame(SpriteRenderer& sprite, const View& view, bool keepItems) {
    const Transform* parent = sprite.transform().parent();
    const glm::mat4& world = parent ? parent->localToWorld() : kIdentity;
    return cullSprite(sprite, world, parent ? stretchOf(world) : 1.0f, view, keepItems);
}

int Renderer::collectSprites(const View& view, bool keepItems, bool firstCamera, bool moreCameras) {
    SpriteRegistry& registry = SpriteRegistry::current();
    int seen = 0;
    auto cullMoving = [&](SpriteRenderer* sprite) {
        if (cullInItsFrame(*sprite, view, keepItems)) ++seen;
    };
    if (keepItems) {
        for (SpriteRenderer* sprite : registry.moving())
            if (drawable(*sprite) && view.drawsLayer(sprite->object().layer)) cullMoving(sprite);
        return collectStaticSprites(view, true);
    }
    if (!firstCamera) {
        // Later cameras look only at the layers they draw, as sorted by the first one.
        for (int layer = 0; layer < 32; ++layer)
            if (view.drawsLayer(layer))
                for (SpriteRenderer* sprite : byLayer_[static_cast<std::size_t>(layer)]) cullMoving(sprite);
        return seen + collectStaticSprites(view, keepItems);
    }
    // What the last frame saw is forgotten: sprites that left since, and the static ones it marked.
    registry.fileArrivals();
    for (Handle h : registry.takeLeft())
        if (auto* s = static_cast<SpriteRenderer*>(Registry::find(h))) s->visible = false;
    for (Handle h : seenStatic_)
        if (auto* s = static_cast<SpriteRenderer*>(Registry::find(h))) s->visible = false;
    seenStatic_.clear();
    for (auto& layer : byLayer_) layer.clear();
    strays_.clear();
    for (SpriteRenderer* sprite : registry.moving()) {
        ++stats_.considered;
        sprite->visible = false;
        if (sprite->isStatic) strays_.push_back(sprite);  // made static since it was enabled: filed after this frame
        if (!drawable(*sprite)) continue;
        const int layer = sprite->object().layer;
        if (layer < 0 || layer >= 32) continue;
        if (moreCameras) byLayer_[static_cast<std::size_t>(layer)].push_back(sprite);
        if (view.drawsLayer(layer)) cullMoving(sprite);
    }
    return seen + collectStaticSprites(view, keepItems);
}

int Renderer::collectStaticSprites(const View& view, bool keepItems) {
    int seen = 0;
    for (const auto& [parent, grid] : SpriteRegistry::current().grids()) {
        const glm::mat4& world = parent ? parent->localToWorld() : kIdentity;
        const glm::mat4 toLocal = glm::inverse(world);
        const float stretch = parent ? stretchOf(world) : 1.0f;
        // The view's volume in the parent's frame, deep enough for the largest sprite in any frame.
        Vec3 corners[8];
        view.corners(grid->largest() * stretch, corners);
        for (Vec3& c : corners) c = Vec3(toLocal * Vec4(c, 1.0f));
        candidates_.clear();
        const std::size_t knownStrays = strays_.size();
        grid->query(corners, candidates_, strays_);
        for (SpriteRenderer* sprite : candidates_) {
            ++stats_.considered;
            if (!sprite->isStatic) strays_.push_back(sprite);  // may move from now on: filed after this frame
            if (!drawable(*sprite) || !view.drawsLayer(sprite->object().layer)) continue;
            if (!cullSprite(*sprite, world, stretch, view, keepItems) || keepItems) continue;
            seenStatic_.push_back(sprite->handle());
            ++seen;
        }
        // Moved against the parent since they were filed: looked at where they are now, filed after the frame.
        for (std::size_t i = knownStrays; i < strays_.size(); ++i) {
            SpriteRenderer& sprite = *strays_[i];
            if (!drawable(sprite) || !view.drawsLayer(sprite.object().layer)) continue;
            if (!cullInItsFrame(sprite, view, keepItems) || keepItems) continue;
            seenStatic_.push_back(sprite.handle());
            ++seen;
        }
    }
    return seen;
}

void Renderer::fileStrays() {
    SpriteRegistry& registry = SpriteRegistry::current();
    for (SpriteRenderer* sprite : strays_) {
        registry.refile(*sprite);
        if (sprite->visible && sprite->isStatic)
            seenStatic_.push_back(sprite->handle());  // cleared from the grid side now
    }
    strays_.clear();
}

bool Renderer::addQuad(const View& view, const Vec3 world[4], const std::string& picture, const Vec2 uv[4],
                       const Rgba& color, int sortingOrder, std::uint64_t sequence) {
    Item item;
    for (int i = 0; i < 4; ++i)
        if (!view.project(world[i], item.corners[i])) return false;  // crosses the camera's plane
    if (!view.overlaps(item.corners)) return false;
    item.sortingOrder = sortingOrder;
    item.sequence = sequence;
    const TextureCache::Texture* texture = textures_.get(picture, longestEdge(item.corners));
    item.texture = texture ? texture->texture : nullptr;
    for (int i = 0; i < 4; ++i) item.uv[i] = uv[i];
    item.color = color;
    items_.push_back(item);
    return true;
}

void Renderer::collectQuads(Scene& scene, const View& view) {
    for (Component* c : scene.all<QuadRenderer>()) {
        auto* quad = static_cast<QuadRenderer*>(c);
        if (!quad->shown || !quad->material || !quad->isActiveAndEnabled()) continue;
        if (!view.drawsLayer(quad->object().layer)) continue;
        const Material& m = *quad->material;
        const Transform& t = quad->transform();
        const glm::mat4& world = t.localToWorld();
        const Vec2 offset = m.getTextureOffset("_MainTex");
        const Vec2 scale = m.textureScale;
        // The quad is cut at every seam of the repeating texture, so each cell maps one copy of it.
        auto cuts = [](float from, float count) {
            std::vector<float> at{from};
            const float to = from + count;
            if (count > 0.0f && count <= 256.0f)
                for (float k = std::floor(from) + 1.0f; k < to; k += 1.0f) at.push_back(k);
            at.push_back(to);
            return at;
        };
        const std::vector<float> us = cuts(offset.x, scale.x), vs = cuts(offset.y, scale.y);
        auto local = [&](float u, float v) {
            const float x = scale.x != 0.0f ? ((u - offset.x) / scale.x - 0.5f) * quad->size.x : 0.0f;
            const float y = scale.y != 0.0f ? ((v - offset.y) / scale.y - 0.5f) * quad->size.y : 0.0f;
            return Vec3(world * Vec4(x, y, 0.0f, 1.0f));
        };
        for (std::size_t j = 0; j + 1 < vs.size(); ++j) {
            for (std::size_t i = 0; i + 1 < us.size(); ++i) {
                const float u0 = us[i], u1 = us[i + 1], v0 = vs[j], v1 = vs[j + 1];
                const float ku = std::floor(u0), kv = std::floor(v0);
                const Vec3 corners[4] = {local(u0, v0), local(u0, v1), local(u1, v1), local(u1, v0)};
                // Texture rows run top-down; the picture's top is at the quad's +Y.
                const Vec2 uv[4] = {{u0 - ku, 1.0f - (v0 - kv)},
                                    {u0 - ku, 1.0f - (v1 - kv)},
                                    {u1 - ku, 1.0f - (v1 - kv)},
                                    {u1 - ku, 1.0f - (v0 - kv)}};
                addQuad(view, corners, m.texture, uv, m.color, quad->sortingOrder, kAfterSprites + items_.size());
            }
        }
    }
}

void Renderer::collectParticles(Scene& scene, const View& view) {
    const auto draw = [&](const ParticleSystem& system, const Vec3& at, float age) {
        const float life = system.lifetime > 0.0f ? std::clamp(age / system.lifetime, 0.0f, 1.0f) : 1.0f;
        const float h = 0.5f * (system.startSize + (system.endSize - system.startSize) * life);
        const Rgba color = system.startColor + (system.endColor - system.startColor) * life;
        if (color.a <= 0.0f || !view.mayShow(at, h * 1.5f)) return;
        // Puffs lie flat in the play plane, the picture's top towards +Z.
        const Vec3 corners[4] = {at + Vec3{-h, 0.0f, -h}, at + Vec3{-h, 0.0f, h}, at + Vec3{h, 0.0f, h},
                                 at + Vec3{h, 0.0f, -h}};
        addQuad(view, corners, system.picture, kFullUv, color, system.sortingOrder, kAfterSprites + items_.size());
    };
    for (Component* c : scene.all<ParticleSystem>()) {
        auto* system = static_cast<ParticleSystem*>(c);
        if (system->particles.empty() || !system->isActiveAndEnabled()) continue;
        if (!view.drawsLayer(system->object().layer)) continue;
        for (const ParticleSystem::Particle& p : system->particles) draw(*system, p.position(), p.age);
    }
    // Effects sharing one store are drawn from it, each particle with its own system's looks.
    const ParticleField& field = ParticleField::current();
    std::vector<const ParticleSystem*> shown(field.emitterCount(), nullptr);
    for (std::size_t e = 0; e < field.emitterCount(); ++e) {
        const ParticleSystem* system = field.emitter(e).system;
        if (system && system->isActiveAndEnabled() && view.drawsLayer(system->object().layer)) shown[e] = system;
    }
    for (const ParticleField::Batch& b : field.batches())
        if (const ParticleSystem* system = shown[b.emitter])
            for (const ParticleField::Launch& launch : field.launches(b))
                draw(*system, field.at(b, launch), field.flight(b).age);
}

int Renderer::cullSprites(const Camera& camera) {
    const int seen = collectSprites(makeView(camera), false, true, false);
    fileStrays();
    return seen;
}

}  // namespace engine

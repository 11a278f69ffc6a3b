#include "platform/render/GeometryBatch.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>

namespace engine {

// The batch hands its vertices to SDL as they are.
static_assert(sizeof(SDL_Vertex) == 20 && offsetof(SDL_Vertex, color) == 8 && offsetof(SDL_Vertex, tex_coord) == 12,
              "GeometryBatch::Vertex mirrors SDL_Vertex");

namespace {
unsigned char channel(float v) { return static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

void GeometryBatch::quad(SDL_Texture* texture, const Vec2 corners[4], const Vec2 uv[4], const Rgba& color) {
    if (texture != texture_ && !vertices_.empty()) flush();
    texture_ = texture;
    const int base = static_cast<int>(vertices_.size());
    const unsigned char r = channel(color.r), g = channel(color.g), b = channel(color.b), a = channel(color.a);
    for (int i = 0; i < 4; ++i) vertices_.push_back(Vertex{corners[i].x, corners[i].y, r, g, b, a, uv[i].x, uv[i].y});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    ++quads_;
}

void GeometryBatch::flush() {
    if (vertices_.empty()) return;
    SDL_RenderGeometry(renderer_, texture_, reinterpret_cast<const SDL_Vertex*>(vertices_.data()),
                       static_cast<int>(vertices_.size()), indices_.data(), static_cast<int>(indices_.size()));
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine

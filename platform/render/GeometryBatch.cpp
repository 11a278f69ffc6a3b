/*
 * Quads reach SDL by two routes. With aligned copying on, an upright rectangle is drawn at once as
 * a fill or texture copy; other quads gather as triangles until the texture changes or `flush` is
 * called. Both routes keep the order of submission, since a copy first flushes what is pending.
 * The last quads stay undrawn until the caller flushes.
 */
#include "platform/render/GeometryBatch.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

// The batch hands its vertices to SDL as they are.
static_assert(sizeof(SDL_Vertex) == 20 && offsetof(SDL_Vertex, color) == 8 && offsetof(SDL_Vertex, tex_coord) == 12,
              "GeometryBatch::Vertex mirrors SDL_Vertex");

namespace {
// Clamped first, since a value outside 0..1 would not fit the byte; 0.5 gives 127.5, rounded to
// 128.
unsigned char channel(float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

bool GeometryBatch::copy(SDL_Texture* texture, const Vec2 c[4], const Vec2 uv[4], const Rgba& color) {
    constexpr float e = 0.01f;
    auto same = [](float a, float b) { return std::fabs(a - b) < e; };
    // Corners bottom-left, top-left, top-right, bottom-right of an upright rectangle, and its picture upright.
    if (!same(c[0].x, c[1].x) || !same(c[2].x, c[3].x) || !same(c[0].y, c[3].y) || !same(c[1].y, c[2].y)) return false;
    // Mirrored or half-turned quads pass the alignment test above, but a plain copy cannot flip
    // them, so they go on as triangles.
    if (!(c[0].x < c[3].x) || !(c[1].y < c[0].y)) return false;
    if (!same(uv[0].x, uv[1].x) || !same(uv[2].x, uv[3].x) || !same(uv[0].y, uv[3].y) || !same(uv[1].y, uv[2].y))
        return false;
    if (!(uv[0].x < uv[3].x) || !(uv[1].y < uv[0].y)) return false;
    // Reached only once the quad qualifies: earlier triangles must land beneath it.
    flush();
    // Edges rounded on their own, so that neighbouring quads (the ground's cells) meet without a seam.
    const int left = static_cast<int>(std::lround(c[1].x)), top = static_cast<int>(std::lround(c[1].y));
    // Edges at 10.4 and 20.6 give 10 and 21, so width 11; a neighbour starting at 20.6 begins at
    // 21.
    const SDL_Rect dst{left, top, static_cast<int>(std::lround(c[3].x)) - left,
                       static_cast<int>(std::lround(c[0].y)) - top};
    // Rounded away to nothing: handled, yet not counted.
    if (dst.w <= 0 || dst.h <= 0) return true;
    const Uint8 r = channel(color.r), g = channel(color.g), b = channel(color.b), a = channel(color.a);
    ++quads_;
    ++drawCalls_;
    if (!texture) {
        SDL_SetRenderDrawColor(renderer_, r, g, b, a);
        SDL_RenderFillRect(renderer_, &dst);
        return true;
    }
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    const float x0 = uv[1].x * static_cast<float>(w), y0 = uv[1].y * static_cast<float>(h);
    const float x1 = uv[3].x * static_cast<float>(w), y1 = uv[3].y * static_cast<float>(h);
    // At least one texel, even where the slice rounds to zero.
    const SDL_Rect src{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                       std::max(1, static_cast<int>(std::lround(x1 - x0))),
                       std::max(1, static_cast<int>(std::lround(y1 - y0)))};
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_RenderCopy(renderer_, texture, &src, &dst);
    // Modulation stays on the texture, so it returns to neutral for the next user.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return true;
}

void GeometryBatch::quad(SDL_Texture* texture, const Vec2 corners[4], const Vec2 uv[4], const Rgba& color) {
    if (copyAligned_ && copy(texture, corners, uv, color)) return;
    // One geometry call takes one texture, so pending quads go out before `texture_` changes.
    if (texture != texture_ && !vertices_.empty()) flush();
    texture_ = texture;
    const int base = static_cast<int>(vertices_.size());
    const unsigned char r = channel(color.r), g = channel(color.g), b = channel(color.b), a = channel(color.a);
    for (int i = 0; i < 4; ++i) vertices_.push_back(Vertex{corners[i].x, corners[i].y, r, g, b, a, uv[i].x, uv[i].y});
    // Two triangles share the diagonal 0–2; a second quad, with base 4, adds 4, 5, 6, 4, 6, 7.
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

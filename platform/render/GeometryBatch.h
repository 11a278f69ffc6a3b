#pragma once
#include <vector>

#include "platform/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

/// Collects textured quads and hands them to SDL_RenderGeometry in as few calls as the texture changes
/// allow. Positions are renderer pixels (origin top-left), as SDL draws them.
class GeometryBatch {
public:
    explicit GeometryBatch(SDL_Renderer* renderer) : renderer_(renderer) {}

    /// A quad with corners bottom-left, top-left, top-right, bottom-right and their texture coordinates;
    /// a null texture fills it with `color`.
    void quad(SDL_Texture* texture, const Vec2 corners[4], const Vec2 uv[4], const Rgba& color);
    /// Draws what is pending.
    void flush();

    /// Draws screen-aligned quads as plain copies: the software renderer fills those far faster than triangles.
    void setCopyAlignedQuads(bool copy) { copyAligned_ = copy; }

    int drawCalls() const { return drawCalls_; }
    int quads() const { return quads_; }
    void resetCounters() { drawCalls_ = quads_ = 0; }

private:
    bool copy(SDL_Texture* texture, const Vec2 corners[4], const Vec2 uv[4], const Rgba& color);

    struct Vertex {  // laid out as SDL_Vertex
        float x, y;
        unsigned char r, g, b, a;
        float u, v;
    };
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    int drawCalls_ = 0;
    int quads_ = 0;
    bool copyAligned_ = false;
};

}  // namespace engine

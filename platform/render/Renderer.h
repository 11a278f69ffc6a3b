#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/render/GeometryBatch.h"
#include "platform/render/MotionInterpolator.h"
#include "platform/render/TextureCache.h"

struct SDL_Renderer;

namespace engine {

class Camera;
class SpriteRenderer;
class Transform;

/// What is drawn over the cameras' pictures every frame, in the game area: the interface's canvases.
class ScreenOverlay {
public:
    virtual ~ScreenOverlay() = default;
    /// Draws into the game area (renderer pixels of its top-left corner and its height); returns the quads drawn.
    virtual int draw(Scene& scene, int areaX, int areaY, int areaHeight) = 0;
};

/// The drawing system: every enabled camera in depth order draws the sprites, tiled quads and particles of
/// its layers, culled against its view and sorted by sorting order; then the overlay is drawn on top.
/// Draws into the game area of an SDL renderer (the letterboxed part of a window, or a whole surface).
class Renderer : public FrameSystem {
public:
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer() override;

    /// The game area in renderer pixels (origin top-left); the backend keeps it in step with the window.
    void setArea(int x, int y, int width, int height);

    void render(Scene& scene) override;
    void fixedStepBegins(Scene& scene) override { interpolator_.stepBegins(scene); }
    void fixedStepEnded(Scene&) override { interpolator_.stepEnded(); }
    /// Draws what moves in fixed steps between its last two steps (on by default).
    MotionInterpolator& interpolator() { return interpolator_; }
    /// Where a transform is drawn in a picture taken now: its world position, interpolated.
    Vec3 drawnPosition(const Transform& transform);
    /// Off: each frame only marks what the cameras see (headless runs, where nobody looks at most
    /// frames); `drawForCapture` then draws one frame on demand.
    void setRasterize(bool on) { rasterize_ = on; }
    /// Draws the scene as it stands now, leaving what the cameras saw in the frame's own pass untouched.
    void drawForCapture(Scene& scene);

    struct Stats {
        int considered = 0;  ///< sprites looked at by all cameras
        int drawn = 0;       ///< quads handed to the batch (sprites, ground cells, particles, interface)
        int drawCalls = 0;
    };
    const Stats& stats() const { return stats_; }

    /// The culling pass of one camera alone: marks the sprites it sees and returns how many (benchmarks).
    int cullSprites(const Camera& camera);

    TextureCache& textures() { return textures_; }
    GeometryBatch& batch() { return batch_; }
    /// Drawn after the cameras, with the renderer's textures and batch.
    void setOverlay(std::unique_ptr<ScreenOverlay> overlay) { overlay_ = std::move(overlay); }
    ScreenOverlay* overlay() const { return overlay_.get(); }

private:
    struct Item {
        int sortingOrder;
        std::uint64_t sequence;  ///< sprites by their creation, then the tiled quads and particles
        SDL_Texture* texture;
        Vec2 corners[4];  ///< renderer pixels
        Vec2 uv[4];
        Rgba color;
    };
    struct View;

    View makeView(const Camera& camera) const;
    void drawCamera(Scene& scene, const Camera& camera);
    std::vector<const Camera*> activeCameras(Scene& scene) const;
    /// Culls the sprites against one view: marks what it sees (`see`), or draws it (`draw`, visibility
    /// untouched, since the drawing may stand between two steps); returns how many it newly sees.
    /// The first camera of a frame clears what was seen before and, when more cameras follow, sorts the
    /// moving sprites by layer so that those look only at the layers they draw.
    int collectSprites(const View& view, bool keepItems, bool firstCamera, bool moreCameras);
    /// Every camera's visibility pass, on the positions the game has.
    void seeAll(const std::vector<const Camera*>& cameras);
    /// The static sprites of every grid that the view reaches.
    int collectStaticSprites(const View& view, bool keepItems);
    /// Culls one sprite under a parent frame; true when it is newly seen this frame.
    bool cullSprite(SpriteRenderer& sprite, const glm::mat4& parent, float parentScale, const View& view,
                    bool keepItems);
    /// The same under the frame of the parent it has now.
    bool cullInItsFrame(SpriteRenderer& sprite, const View& view, bool keepItems);
    /// Files again the sprites found moved or changed during the frame's pass.
    void fileStrays();
    void collectQuads(Scene& scene, const View& view);
    void collectParticles(Scene& scene, const View& view);
    bool addQuad(const View& view, const Vec3 world[4], const std::string& picture, const Vec2 uv[4], const Rgba& color,
                 int sortingOrder, std::uint64_t sequence);

    SDL_Renderer* sdl_;
    TextureCache textures_;
    GeometryBatch batch_;
    std::unique_ptr<ScreenOverlay> overlay_;
    int areaX_ = 0, areaY_ = 0, areaW_ = 0, areaH_ = 0;
    std::vector<Item> items_;
    std::array<std::vector<SpriteRenderer*>, 32> byLayer_;
    std::vector<Handle> seenStatic_;  ///< static sprites marked visible this frame, to clear in the next
    std::vector<SpriteRenderer*> candidates_;
    std::vector<SpriteRenderer*> strays_;  ///< sprites to file again once the frame's pass is over
    MotionInterpolator interpolator_;
    Stats stats_;
    bool rasterize_ = true;
    bool capturing_ = false;  ///< drawing a picture on demand: what the cameras saw stays as it was
};

}  // namespace engine

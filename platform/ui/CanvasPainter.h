#pragma once
#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/ui/TextCache.h"

struct SDL_Renderer;

namespace engine {

class GeometryBatch;
class Image;
class Scene;
class SceneObject;
class Text;
class TextureCache;

/// Draws the screen-space interface over the cameras' pictures: canvases by sorting order, each element's
/// image and text in depth-first order, coloured by its graphic's colour, its button's tint and its
/// inherited render alpha.
class CanvasPainter : public ScreenOverlay {
public:
    CanvasPainter(SDL_Renderer* renderer, TextureCache& textures, GeometryBatch& batch);

    /// Draws every canvas into the game area (renderer pixels of its top-left corner and its height);
    /// returns the number of quads drawn.
    int draw(Scene& scene, int areaX, int areaY, int areaHeight) override;
    TextCache& texts() { return texts_; }

    /// A line of text as the last drawing laid it out, in its element's local units.
    struct DrawnText {
        const Text* source;  ///< the text component (valid until its object goes)
        std::string shown;   ///< the line as drawn, shortened or wrapped
        Rect box;            ///< the element's rectangle
        Rect line;           ///< where the line's picture went
        int pixelSize;
    };
    /// Every line of text of the last drawing, in drawing order: what a test of the layout looks at.
    const std::vector<DrawnText>& drawnTexts() const { return drawnTexts_; }

private:
    struct Placement;
    int drawElement(SceneObject& object, float alpha);
    int drawImage(const Image& image, const Placement& at);
    int drawText(const Text& text, const Placement& at);

    TextureCache& textures_;
    GeometryBatch& batch_;
    TextCache texts_;
    std::vector<DrawnText> drawnTexts_;
    float originX_ = 0.0f, originY_ = 0.0f;
};

}  // namespace engine

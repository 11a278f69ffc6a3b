#include "platform/ui/CanvasPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/GeometryBatch.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InterfaceWalk.h"
#include "platform/ui/TextFit.h"

namespace engine {
namespace {

const Vec2 kFullUv[4] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};

/// The part of `r` that shows the texture at its own shape, centred; all of `r` when either has no size.
Rect keptAspect(const Rect& r, const TextureCache::Texture* tex) {
    if (!(tex && tex->width > 0 && tex->height > 0 && r.width > 0 && r.height > 0)) return r;
    Rect q = r;
    const float aspect = static_cast<float>(tex->width) / static_cast<float>(tex->height);
    if (r.width / r.height > aspect) {
        q.width = r.height * aspect;
        q.x = r.x + (r.width - q.width) * 0.5f;
    } else {
        q.height = r.width / aspect;
        q.y = r.y + (r.height - q.height) * 0.5f;
    }
    return q;
}

/// The left edge of a line `w` wide in `r`, as the text is aligned.
float lineLeft(Text::Align align, const Rect& r, float w) {
    float x = r.x + (r.width - w) * 0.5f;
    if (align == Text::Align::left) x = r.x;
    if (align == Text::Align::right) x = r.x + r.width - w;
    return x;
}

}  // namespace

CanvasPainter::CanvasPainter(SDL_Renderer* renderer, TextureCache& textures, GeometryBatch& batch)
    : textures_(textures), batch_(batch), texts_(renderer) {}

int CanvasPainter::draw(Scene& scene, int areaX, int areaY, int areaHeight) {
    originX_ = static_cast<float>(areaX);
    originY_ = static_cast<float>(areaY + areaHeight);
    int drawn = 0;
    drawnTexts_.clear();
    for (Canvas* canvas : canvasesInDrawOrder(scene))
        walkInterface(canvas->object(), 1.0f,
                      [&](SceneObject& object, float alpha) { drawn += drawElement(object, alpha); });
    texts_.endFrame();
    return drawn;
}

/// Where an element lands in the renderer, and the colour its button and its inherited alpha lay over
/// everything it draws.
struct CanvasPainter::Placement {
    glm::mat4 toScreen;  ///< from the element's local units to screen pixels, origin bottom-left
    Vec2 origin;         ///< renderer pixels of the game area's bottom-left corner
    Rect rect;           ///< the element's rectangle in its local units
    float pixelScale;    ///< screen pixels per local unit
    Rgba tint;
    float alpha;

    Vec2 toRenderer(float x, float y) const {
        const Vec4 p = toScreen * Vec4(x, y, 0.0f, 1.0f);
        return Vec2{origin.x + p.x, origin.y - p.y};
    }
    void corners(const Rect& q, Vec2 out[4]) const {
        out[0] = toRenderer(q.x, q.y);
        out[1] = toRenderer(q.x, q.y + q.height);
        out[2] = toRenderer(q.x + q.width, q.y + q.height);
        out[3] = toRenderer(q.x + q.width, q.y);
    }
};

int CanvasPainter::drawElement(SceneObject& object, float alpha) {
    auto* rect = object.get<RectTransform>();
    if (!rect) return 0;
    auto* image = object.get<Image>();
    auto* text = object.get<Text>();
    const bool showImage = image && image->enabled();
    const bool showText = text && text->enabled() && !text->text.empty();
    if (!showImage && !showText) return 0;

    Rgba tint{1.0f};
    if (auto* button = object.get<Button>(); button && button->enabled()) tint = button->currentTint();
    const glm::mat4 toScreen = rect->localToScreen();
    // Screen pixels per local unit (the canvas's scale times the elements' own scales).
    const float pixelScale = std::sqrt(std::fabs(toScreen[0][0] * toScreen[1][1] - toScreen[0][1] * toScreen[1][0]));
    const Placement at{toScreen, {originX_, originY_}, rect->localRect(), pixelScale, tint, alpha};
    int drawn = 0;
    if (showImage) drawn += drawImage(*image, at);
    if (showText && pixelScale > 0.0f) drawn += drawText(*text, at);
    return drawn;
}

int CanvasPainter::drawImage(const Image& image, const Placement& at) {
    const Rgba color = image.color * at.tint * Rgba(1.0f, 1.0f, 1.0f, at.alpha);
    if (!(color.a > 0.0f)) return 0;
    const Rect& r = at.rect;
    const float pixels = std::max(r.width, r.height) * at.pixelScale;
    const TextureCache::Texture* tex = textures_.get(image.picture, pixels);
    Vec2 c[4];
    at.corners(image.preserveAspect ? keptAspect(r, tex) : r, c);
    batch_.quad(tex ? tex->texture : nullptr, c, kFullUv, color);
    return 1;
}

int CanvasPainter::drawText(const Text& text, const Placement& at) {
    const float pixelScale = at.pixelScale;
    const Rgba color = text.color * at.tint * Rgba(1.0f, 1.0f, 1.0f, at.alpha);
    if (!(color.a > 0.0f)) return 0;
    const Rect& r = at.rect;
    const FittedText fitted = fitText(text, r, pixelScale, texts_);
    const float skip = static_cast<float>(texts_.lineSkip(fitted.pixelSize, text.bold)) / pixelScale;
    float top = r.y + r.height * 0.5f + skip * static_cast<float>(fitted.lines.size()) * 0.5f;
    int drawn = 0;
    for (const std::string& line : fitted.lines) {
        if (const TextCache::Line* l = texts_.line(line, fitted.pixelSize, text.bold)) {
            const float w = static_cast<float>(l->width) / pixelScale;
            const float h = static_cast<float>(l->height) / pixelScale;
            const Rect drawnLine{lineLeft(text.align, r, w), top - h, w, h};
            Vec2 c[4];
            at.corners(drawnLine, c);
            batch_.quad(l->texture, c, kFullUv, color);
            drawnTexts_.push_back(DrawnText{&text, line, r, drawnLine, fitted.pixelSize});
            ++drawn;
        }
        top -= skip;
    }
    return drawn;
}

}  // namespace engine

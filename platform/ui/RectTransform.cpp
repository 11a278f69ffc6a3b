/*
 * Works out where interface elements lie on the screen. `localRect` gives an element's size in its
 * own units and `localToScreen` the matrix to pixels; both go through `parentFrame`, which calls
 * them on the parent, until a canvas or a parent without a RectTransform ends the climb. The
 * corners, the screen rectangle and the hit test build on these two. No result is stored, so a
 * changed anchor or screen size shows at the next call.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"
#include "platform/render/Screen.h"

namespace engine {

float Canvas::scaleFactor() const {
    const Vec2 s = Screen::size();
    // A size of zero or less would break the logarithms below, so the scale falls back to 1.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || s.x <= 0.0f || s.y <= 0.0f) return 1.0f;
    const float logW = std::log2(s.x / referenceResolution.x);
    const float logH = std::log2(s.y / referenceResolution.y);
    // Blending logarithms gives a geometric mean: ratios of 2 and 0.5 at a match of 0.5 have logs
    // 1 and -1, which meet at 0, a scale of 1 and not 1.25.
    return std::exp2(logW + (logH - logW) * matchWidthOrHeight);
}

Vec2 Canvas::size() const { return Screen::size() / scaleFactor(); }

float CanvasRenderer::effectiveAlpha() const {
    float a = alpha;
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (auto* r = p->object().get<CanvasRenderer>()) a *= r->alpha;
    return a;
}

Canvas* RectTransform::canvas() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->object().get<Canvas>()) return c;
    return nullptr;
}

namespace {
// The parent's rectangle in the parent's local units, and the matrix from those units to screen pixels.
struct ParentFrame {
    Rect rect;
    glm::mat4 toScreen{1.0f};
};

// With no parent, or one without a RectTransform, the whole screen in pixels stands in, and
// ancestors further up have no effect.
ParentFrame parentFrame(const RectTransform& rt) {
    const Transform* p = rt.transform().parent();
    if (!p) return {Rect{0.0f, 0.0f, Screen::size().x, Screen::size().y}, glm::mat4(1.0f)};
    if (auto* parentRect = p->object().get<RectTransform>())
        return {parentRect->localRect(), parentRect->localToScreen()};
    return {Rect{0.0f, 0.0f, Screen::size().x, Screen::size().y}, glm::mat4(1.0f)};
}
}  // namespace

Rect RectTransform::localRect() const {
    if (auto* c = object().get<Canvas>()) {
        const Vec2 s = c->size();
        return Rect{0.0f, 0.0f, s.x, s.y};  // a canvas spans the screen, its origin bottom-left
    }
    const ParentFrame pf = parentFrame(*this);
    const Vec2 parentSize{pf.rect.width, pf.rect.height};
    // Anchors from 0 to 1 in a parent 400 wide with a `sizeDelta` of -20 give a width of 380.
    const Vec2 size = (anchorMax - anchorMin) * parentSize + sizeDelta;
    return Rect{-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
}

glm::mat4 RectTransform::localToScreen() const {
    if (auto* c = object().get<Canvas>()) {
        const float k = c->scaleFactor();
        return glm::scale(glm::mat4(1.0f), Vec3{k, k, 1.0f});
    }
    const ParentFrame pf = parentFrame(*this);
    const Vec2 parentMin{pf.rect.x, pf.rect.y};
    const Vec2 parentSize{pf.rect.width, pf.rect.height};
    const Vec2 boxMin = parentMin + anchorMin * parentSize;
    const Vec2 boxMax = parentMin + anchorMax * parentSize;
    const Vec2 pivotPos = boxMin + (boxMax - boxMin) * pivot + anchoredPosition;
    const Transform& t = transform();
    // Applies right to left: scale and rotation come first, while the pivot is still the origin,
    // so the element turns and grows about its pivot.
    return pf.toScreen * glm::translate(glm::mat4(1.0f), Vec3{pivotPos, 0.0f}) * glm::mat4_cast(t.localRotation) *
           glm::scale(glm::mat4(1.0f), t.localScale);
}

void RectTransform::getWorldCorners(Vec3 out[4]) const {
    const Rect r = localRect();
    const glm::mat4 m = localToScreen();
    const Vec2 local[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) out[i] = Vec3(m * Vec4(local[i], 0.0f, 1.0f));
}

Rect RectTransform::screenRect() const {
    Vec3 c[4];
    getWorldCorners(c);
    return Rect::around({Vec2(c[0]), Vec2(c[1]), Vec2(c[2]), Vec2(c[3])});
}

bool RectTransform::containsScreenPoint(const Vec2& p) const {
    // Only the x–y part maps the element's plane to the screen: a z scale of 0 must not hide it from the pointer.
    const glm::mat4 m = localToScreen();
    const glm::mat2 xy{Vec2(m[0]), Vec2(m[1])};
    if (std::fabs(glm::determinant(xy)) < 1e-12f) return false;  // scaled to nothing
    // Takes off the translation before undoing scale and rotation, the reverse of how the matrix
    // maps a point.
    const Vec2 local = glm::inverse(xy) * (p - Vec2(m[3]));
    return localRect().contains(local);
}

}  // namespace engine

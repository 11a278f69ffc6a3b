/*
 * Finds the buttons that focus can rest on and picks the one a step leads to. `focusableButtons`
 * filters and sorts the scene's buttons, and `nextFocus` works on such a list: by its order for
 * next and previous, by the offsets between centres for the four ways. Nothing is kept between
 * calls, and the list holds plain pointers, good only while their buttons exist.
 */
#include "platform/ui/FocusWalk.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/ui/PointerDispatch.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

Vec2 centreOf(const Button& b) {
    const auto* rt = b.object().get<RectTransform>();
    return rt ? rt->screenRect().center() : Vec2{0.0f};
}

Vec2 unit(FocusDirection d) {
    switch (d) {
        case FocusDirection::up:
            return {0.0f, 1.0f};
        case FocusDirection::down:
            return {0.0f, -1.0f};
        case FocusDirection::left:
            return {-1.0f, 0.0f};
        case FocusDirection::right:
            return {1.0f, 0.0f};
        case FocusDirection::next:
        case FocusDirection::previous:
            break;
    }
    return {0.0f, 0.0f};
}

Button* inReadingOrder(const std::vector<Button*>& candidates, const Button& from, bool backwards) {
    if (candidates.empty()) return nullptr;
    const auto at = std::find(candidates.begin(), candidates.end(), &from);
    if (at == candidates.end()) return candidates.front();
    const auto n = static_cast<std::ptrdiff_t>(candidates.size());
    // Adding n - 1 steps back by one without a negative operand for %: with four candidates, back
    // from index 0 gives (0 + 3) % 4 = 3, the last.
    const std::ptrdiff_t i = (at - candidates.begin() + (backwards ? n - 1 : 1)) % n;
    Button* next = candidates[static_cast<std::size_t>(i)];
    // A lone candidate wraps round to itself, which counts as no move.
    return next == &from ? nullptr : next;
}

}  // namespace

std::vector<Button*> focusableButtons(Scene& scene) {
    std::vector<Button*> out;
    // Asked every frame: the buttons' own list, not a look at every component of the scene (the cloud
    // field alone has 35,000). Nothing derives from Button, so the list holds them all, in creation order.
    for (Component* c : scene.all<Button>()) {
        auto* b = static_cast<Button*>(c);
        if (!b->isActiveAndEnabled() || !b->interactable || !b->navigable) continue;
        const auto* rt = b->object().get<RectTransform>();
        if (!rt) continue;
        const Rect r = rt->screenRect();
        if (r.width < 1.0f || r.height < 1.0f) continue;  // popped down to nothing
        if (PointerDispatch::handlerAt(scene, r.center()) != &b->object()) continue;
        out.push_back(b);
    }
    std::stable_sort(out.begin(), out.end(), [](const Button* a, const Button* b) {
        const Vec2 ca = centreOf(*a), cb = centreOf(*b);
        if (std::fabs(ca.y - cb.y) > 1.0f) return ca.y > cb.y;  // screen y grows upwards
        return ca.x < cb.x;
    });
    return out;
}

Button* nextFocus(const std::vector<Button*>& candidates, const Button& from, FocusDirection direction) {
    if (direction == FocusDirection::next || direction == FocusDirection::previous)
        return inReadingOrder(candidates, from, direction == FocusDirection::previous);
    const Vec2 origin = centreOf(from);
    const Vec2 ahead = unit(direction);
    // `ahead` turned by a quarter, so that a dot product with it gives the sideways offset; the
    // sign is dropped below.
    const Vec2 side{ahead.y, -ahead.x};
    Button* best = nullptr;
    float bestScore = 0.0f;
    for (Button* c : candidates) {
        if (c == &from) continue;
        const Vec2 d = centreOf(*c) - origin;
        const float forward = glm::dot(d, ahead);
        // Less than a pixel ahead is not that way, which leaves out buttons level with `from`.
        if (forward < 1.0f) continue;
        // Sideways distance costs double: a button 100 ahead and 30 aside scores 160 and loses to
        // one 150 straight ahead.
        const float score = forward + 2.0f * std::fabs(glm::dot(d, side));
        if (!best || score < bestScore) {
            best = c;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace engine

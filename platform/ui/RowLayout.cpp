/*
 * Spaces the pivots of the active child elements evenly in a row about their parent's centre.
 */
#include "platform/ui/RowLayout.h"

#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void RowLayout::arrange() {
    std::vector<RectTransform*> shown;
    for (Transform* child : transform().children())
        if (auto* rt = child->object().get<RectTransform>(); rt && child->object().activeSelf()) shown.push_back(rt);
    if (shown.empty()) return;
    // Starts half the row's span to the left: three children at a spacing of 100 land at -100, 0
    // and 100.
    float x = -spacing * static_cast<float>(shown.size() - 1) * 0.5f;
    for (RectTransform* rt : shown) {
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        rt->anchoredPosition = {x, 0.0f};
        x += spacing;
    }
}

}  // namespace engine

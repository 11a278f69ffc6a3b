#pragma once
#include <algorithm>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

/// Active, enabled canvases that are not inside another canvas, in drawing order: ascending sorting
/// order, creation order among equals. Pointer hits go the other way round.
inline std::vector<Canvas*> canvasesInDrawOrder(const Scene& scene) {
    std::vector<Canvas*> out;
    for (Component* c : scene.all<Canvas>()) {
        if (!c->isActiveAndEnabled()) continue;
        const Transform* parent = c->transform().parent();
        bool nested = false;
        for (const Transform* p = parent; p && !nested; p = p->parent()) nested = p->object().get<Canvas>() != nullptr;
        if (!nested) out.push_back(static_cast<Canvas*>(c));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

/// Visits an active object and its active descendants depth first, in drawing order, with the render
/// alpha inherited down the hierarchy (the product of the CanvasRenderer alphas on the way).
template <class Visit>
void walkInterface(SceneObject& object, float alpha, Visit&& visit) {
    if (!object.activeInHierarchy()) return;
    if (auto* r = object.get<CanvasRenderer>()) alpha *= r->alpha;
    visit(object, alpha);
    for (Transform* child : object.transform().children()) walkInterface(child->object(), alpha, visit);
}

}  // namespace engine

/*
 * Builds an object with one sprite laid flat and hands back the sprite, not the object.
 */
#include "platform/render/FlatSprite.h"

namespace engine {

SpriteRenderer& flatSprite(Scene& scene, SceneObject* parent, const std::string& name, const std::string& picture,
                           Vec2 size, int sortingOrder, bool isTemplate) {
    SceneObject& o = isTemplate ? scene.createTemplate(name, parent) : scene.create(name, parent);
    // Relative to the parent, so a tilted parent tilts the picture too.
    o.transform().localRotation = eulerDegrees({90.0f, 0.0f, 0.0f});
    auto& s = o.add<SpriteRenderer>();
    s.picture = picture;
    s.size = size;
    s.sortingOrder = sortingOrder;
    return s;
}

}  // namespace engine

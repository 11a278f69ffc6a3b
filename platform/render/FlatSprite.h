#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"

namespace engine {

/// A picture lying flat in the play plane, its top along +Z, as the cameras looking down on the field see
/// it: a new object named `name` under `parent` (a template's part when `isTemplate`), turned 90° about X,
/// with a sprite of `picture`, `size` local units large, drawn at `sortingOrder`.
SpriteRenderer& flatSprite(Scene& scene, SceneObject* parent, const std::string& name, const std::string& picture,
                           Vec2 size, int sortingOrder, bool isTemplate = false);

}  // namespace engine

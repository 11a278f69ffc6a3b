#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {

class Scene;
class SceneObject;

/// Deep copies of a template (or of any object) with its hierarchy: every object and component is
/// cloned, and references inside the hierarchy are taken to the copies. Handles are reserved for the
/// whole copy before the first clone, so that a reference to a part cloned later is taken too.
class SceneCopier {
public:
    explicit SceneCopier(Scene& scene) : scene_(scene) {}
    SceneCopier(const SceneCopier&) = delete;
    SceneCopier& operator=(const SceneCopier&) = delete;

    /// The copy's root, placed at a world position and rotation under `parent` (or at the root).
    SceneObject& copy(SceneObject& source, const Vec3& position, const Quat& rotation, SceneObject* parent);

private:
    void reserveHandles(SceneObject& source);
    SceneObject& cloneObject(SceneObject& s, SceneObject* copyParent);
    SceneObject* copiedParent(const SceneObject& s) const;

    Scene& scene_;
    // Kept between copies: a cloud field makes tens of thousands of them.
    std::vector<SceneObject*> sources_;
    std::vector<Handle> reserved_;
    CopyRemap::Table remap_;
    std::vector<SceneObject*> stack_;
    std::vector<SceneObject*> copies_;
};

}  // namespace engine

#pragma once
#include <functional>
#include <span>
#include <utility>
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
    /// Where a copy stands in its new parent's frame.
    struct FlatPose {
        Vec3 localPosition{0.0f};
        Quat localRotation = identityRotation();
        Vec3 localScale{1.0f};
    };
    /// The pose of the copy at `index` of `source`, asked for in order, as that copy is made.
    using PoseOf = std::function<FlatPose(std::size_t index, const SceneObject& source)>;

    explicit SceneCopier(Scene& scene) : scene_(scene) {}
    SceneCopier(const SceneCopier&) = delete;
    SceneCopier& operator=(const SceneCopier&) = delete;

    /// The copy's root, placed at a world position and rotation under `parent` (or at the root).
    SceneObject& copy(SceneObject& source, const Vec3& position, const Quat& rotation, SceneObject* parent);
    /// Copies of flat templates (objects without children) under `parent` in the order given, each appended
    /// to `out`: room in the scene's lists is made once for all of them, and none is looked at again to be
    /// put in place.
    void copyFlat(std::span<SceneObject* const> sources, SceneObject& parent, const PoseOf& poseOf,
                  std::vector<Ref<SceneObject>>& out);

private:
    void reserveHandles(SceneObject& source);
    /// `inOneBlock`: its components go in the room of its own block (a copy without children).
    SceneObject& cloneObject(SceneObject& s, SceneObject* copyParent, bool inOneBlock = false);
    SceneObject* copiedParent(const SceneObject& s) const;
    SceneObject& copyOneFlat(SceneObject& source, SceneObject& parent);

    Scene& scene_;
    // Kept between copies: a cloud field makes tens of thousands of them.
    std::vector<SceneObject*> sources_;
    std::vector<Handle> reserved_;
    CopyRemap::Table remap_;
    std::vector<std::pair<SceneObject*, std::size_t>> stack_;
    std::vector<SceneObject*> copies_;
};

}  // namespace engine

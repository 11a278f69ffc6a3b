#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"

/// The ground under the plane: carried along with it, its texture scrolled against the plane's heading.
class GridManager : public engine::Component {
public:
    engine::Ref<engine::SceneObject> referenceTransform;  ///< the plane followed; absent until the first lock-on
    std::shared_ptr<engine::Material> gridMaterial;       ///< the ground's material, whose "_MainTex" scrolls
    engine::Vec3 offsetPosition{0.0f};  ///< ground position minus plane position, measured at the first lock-on
    float movementSpeedOffset = 0.2f;   ///< texture units per second (tunable)

protected:
    void onFixedStep() override;

private:
    bool lockedBefore_ = false;
};

#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

/// The game camera's follow: moves the camera after the plane with a smooth lag, keeping the displacement
/// it had at the first lock-on.
class TargetFollow : public engine::Component {
public:
    engine::Ref<engine::SceneObject> targetToFollow;  ///< absent until the camera locks on
    engine::Vec3 offset{0.0f};                        ///< target position minus the desired camera position

    static constexpr float kLag = 8.0f;  ///< share of the remaining distance covered per second

protected:
    void onFixedStep() override;

private:
    bool lockedBefore_ = false;
};

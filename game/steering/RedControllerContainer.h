#pragma once
#include "platform/core/Component.h"
#include "platform/render/Camera.h"

/// The touch indicator's ring: turns so that its local x axis points at the finger.
class RedControllerContainer : public engine::Component {
public:
    engine::Ref<engine::Camera> camera;  ///< the camera that draws the indicator
    static inline engine::Ref<RedControllerContainer> instance;

protected:
    void onCreate() override;
    void onUpdate() override;
};

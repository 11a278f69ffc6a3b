#pragma once
#include "platform/core/Component.h"
#include "platform/render/Camera.h"

/// The camera that draws the shop's row of planes; switched on only while the shop is open.
class ShopCamera : public engine::Component {
public:
    static inline engine::Ref<ShopCamera> instance;
    engine::Ref<engine::Camera> currentCamera;  ///< the camera on this object, found at creation

    void CameraActive(bool active);

protected:
    void onCreate() override;
};

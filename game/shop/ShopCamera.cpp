/*
 * Finds the camera on its own object at creation and switches it on request.
 */
#include "game/shop/ShopCamera.h"

#include "platform/core/SceneObject.h"

void ShopCamera::onCreate() {
    instance = this;
    currentCamera = object().getRef<engine::Camera>();
}

void ShopCamera::CameraActive(bool active) {
    if (currentCamera) currentCamera->setEnabled(active);
}

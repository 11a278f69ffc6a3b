#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/render/SpriteRenderer.h"

/// What a shop item gives the player's plane once chosen: its picture, speed and turning rate.
class ShopItemProperties : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> sprite;  ///< the item's renderer (set in the scene)
    float SpeedMultiplier = 1.0f;                ///< becomes the flight model's speed (tunable)
    float steeringPower = 1.0f;                  ///< becomes the flight model's steering sensitivity (tunable)
    std::string spriteImage;                     ///< the picture the plane takes on; taken from `sprite` at creation

protected:
    void onCreate() override;
};

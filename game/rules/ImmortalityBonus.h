#pragma once
#include "platform/core/Component.h"

/// The bonus lying on the field: taken by the plane, it makes the plane invulnerable for a while.
class ImmortalityBonus : public engine::Component {
public:
    void PickUp();
    void DeleteItem();

protected:
    void onTriggerBegin(engine::SceneObject& other) override;
};

#pragma once
#include "platform/core/Component.h"

/// The coin lying on the field: taken by the plane, it adds one coin and 10 score and asks for the next.
class Point : public engine::Component {
public:
    void PickUp();
    void DeleteItem();

protected:
    void onTriggerBegin(engine::SceneObject& other) override;
};

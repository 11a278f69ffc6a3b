#pragma once
#include "platform/core/Component.h"

/// Spins its object about its own Y axis at 90 degrees per second of game time.
class ConstantRotation : public engine::Component {
protected:
    void onUpdate() override;
};

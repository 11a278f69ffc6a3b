#pragma once
#include "platform/core/Component.h"

/// A steady spin: turns its object about its own Y axis at 90 degrees per second of game time.
class ConstantRotation : public engine::Component {
protected:
    void onUpdate() override;
};

#pragma once
#include "platform/core/Component.h"

/// A timed removal: removes its object a fixed time after it first becomes active.
class SelfDestroy : public engine::Component {
public:
    float destructionTime = 15.0f;  ///< seconds of game time (tunable)
    engine::Routine selfDestroyRoutine();

protected:
    void onCreate() override { startRoutine(selfDestroyRoutine()); }
};

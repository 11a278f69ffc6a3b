#pragma once
#include "platform/core/Component.h"

class TargetFollow;

/// Holds scene references that other components reach through its single instance.
class GameEventsCollection : public engine::Component {
public:
    engine::Ref<TargetFollow> cameraTargetFollow;  ///< enabled by the flight model when a plane starts flying
    static inline engine::Ref<GameEventsCollection> instance;

protected:
    void onCreate() override { instance = engine::Ref<GameEventsCollection>(this); }
};

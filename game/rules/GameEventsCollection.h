#pragma once
#include "platform/core/Component.h"

class TargetFollow;

/// The run's shared scene references, reached through its single instance: the camera's follow.
class GameEventsCollection : public engine::Component {
public:
    engine::Ref<TargetFollow> cameraTargetFollow;  ///< enabled by the flight model when a plane starts flying
    static inline engine::Ref<GameEventsCollection> instance;

protected:
    void onCreate() override { instance = engine::Ref<GameEventsCollection>(this); }
};

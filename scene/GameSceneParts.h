#pragma once
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

/// References that the scene's builders hand on to the builders that follow them.
struct GameSceneParts {
    engine::Ref<engine::SceneObject> managers;  ///< the object of the run's managers
};

#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

/// The touch indicator's switch: shows the indicator exactly while a run is in progress.
class Controller : public engine::Component {
public:
    engine::Ref<engine::SceneObject> MainController;  ///< the root of the touch indicator
    static inline engine::Ref<Controller> instance;

protected:
    void onCreate() override;
    void onUpdate() override;
};

#pragma once
#include "platform/core/Component.h"

/// The pause screen: freezes the game while it is open.
class PauseGUI : public engine::Component {
public:
    float timeScaleBeforePause = 0.0f;  ///< the time scale to give back when the pause closes

    void Activate();
    void Deactivate(float newTimeScale);
    void OnCloseButtonClick();
    void onHomeButtonClick();
};

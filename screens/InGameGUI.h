#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"

/// The in-game screen: the run's score and coins, and the pause and tutorial buttons.
class InGameGUI : public engine::Component {
public:
    static inline engine::Ref<InGameGUI> instance;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> specialPointsText;
    engine::Ref<engine::Button> pauseButton;     ///< pressable only while the run goes on
    engine::Ref<engine::Button> tutorialButton;  ///< likewise

    void OnPauseButtonClick();
    void OnTutorialButtonClick();

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    bool runGoesOn() const;
};

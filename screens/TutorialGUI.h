#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"

/// The tutorial screen: freezes the game, remembers in the store that it has been shown, and carries the
/// sound switch.
class TutorialGUI : public engine::Component {
public:
    std::string tutorialShownPrefsString = "TUTORIALSHOWN";
    engine::Ref<engine::Button> soundButton;
    std::string soundEnabledImage;   ///< picture of the switch while sound is on
    std::string soundDisabledImage;  ///< picture of the switch while sound is off

    void Activate();
    void Deactivate();
    bool tutorialShown() const;
    void ShowIfNeverAppeared();
    void OnCloseButtonClick();
    void onHomeButtonClick();
    void OnSoundButtonClick();

protected:
    void onEnable() override;

private:
    void showSoundState();
};

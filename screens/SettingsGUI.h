#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"

/// The settings screen, over the main menu or the pause screen: volumes, full screen, frame rate, reduced
/// motion, difficulty and the player's name, each applied and stored at once through GameSettings, and
/// the keys and buttons that play the game.
class SettingsGUI : public engine::Component {
public:
    static inline engine::Ref<SettingsGUI> instance;
    engine::Ref<engine::Text> musicText;
    engine::Ref<engine::Text> effectsText;
    engine::Ref<engine::Text> fullscreenText;
    engine::Ref<engine::Text> frameRateText;
    engine::Ref<engine::Text> reducedMotionText;
    engine::Ref<engine::Text> difficultyText;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Button> backButton;
    std::string loginName;  ///< shown while the player has given no name of their own

    static constexpr int kVolumeStep = 10;  ///< percent a press of - or + moves a volume

    void Open();
    void Close();
    bool isOpen() const;

    void OnMusicDownClick();
    void OnMusicUpClick();
    void OnEffectsDownClick();
    void OnEffectsUpClick();
    void OnFullscreenClick();
    void OnFrameRateClick();
    void OnReducedMotionClick();
    void OnDifficultyClick();
    /// Starts typing the name, or finishes it.
    void OnNameClick();
    void OnBackButtonClick();

    /// The name field takes the keyboard: shortcuts must not act on its letters.
    static bool typing();

protected:
    void onCreate() override;
    void onDisable() override;
    void onUpdate() override;

private:
    void refresh();
    void type();
    void finishName();
    bool editingName_ = false;
    std::uint64_t typedInFrame_ = 0;  ///< the frame in which typing last ended
    std::string draft_;
};

#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"

/// The keyboard and window on the desktop: Esc or P pauses and resumes a run (and closes the tutorial),
/// losing the focus pauses a run, Enter or Space presses the main button of the screen in front, M mutes.
/// Every key goes through the same button presses as the pointer.
class DesktopShortcuts : public engine::Component {
public:
    engine::Ref<engine::Button> playButton;           ///< the main menu's play
    engine::Ref<engine::Button> pauseButton;          ///< the in-game pause
    engine::Ref<engine::Button> resumeButton;         ///< the pause screen's close
    engine::Ref<engine::Button> tutorialClose;        ///< the tutorial's close
    engine::Ref<engine::Button> playAgainButton;      ///< the game-over screen's play
    engine::Ref<engine::Button> oneMoreChanceButton;  ///< the one-more-chance screen's video

    /// The button Enter and Space press now, if any.
    engine::Button* mainButton() const;

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    void togglePause();
    void toggleMute();
    std::uint64_t focusLosses_ = 0;
};

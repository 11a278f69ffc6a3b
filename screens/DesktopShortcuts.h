#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"

class PadNavigation;
class SettingsGUI;

/// The keyboard, the game controller and the window on the desktop: Esc or P pauses and resumes a run
/// (and closes the tutorial), losing the focus pauses a run, Enter or Space presses the main button of
/// the screen in front (or the focused one, once the arrows or Tab walked the focus; over a dialog or an
/// ad its primary button), M mutes, F1 or S opens the settings from the menu, F11 or Alt+Enter switches
/// full screen, Esc on the offer of one more chance declines it, Esc on the game over goes to the menu, and
/// Esc on the menu asks whether to quit. On a controller A presses the focused button, B goes back as Esc
/// does and Start pauses. Every key goes through the same button presses as the pointer.
class DesktopShortcuts : public engine::Component {
public:
    engine::Ref<engine::Button> playButton;            ///< the main menu's play
    engine::Ref<engine::Button> pauseButton;           ///< the in-game pause
    engine::Ref<engine::Button> resumeButton;          ///< the pause screen's close
    engine::Ref<engine::Button> tutorialClose;         ///< the tutorial's close
    engine::Ref<engine::Button> playAgainButton;       ///< the game-over screen's play
    engine::Ref<engine::Button> oneMoreChanceButton;   ///< the one-more-chance screen's video
    engine::Ref<engine::Button> oneMoreChanceDecline;  ///< the one-more-chance screen's NO THANKS
    engine::Ref<SettingsGUI> settings;                 ///< the settings screen
    engine::Ref<PadNavigation> navigation;             ///< the controller's focus

    /// The button Enter and Space press now, if any.
    engine::Button* mainButton() const;
    /// Asks the player, in a dialog, whether to end the game.
    static void askToQuit();

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    void togglePause();
    void toggleMute();
    void toggleFullscreen();
    /// What Enter and Space do over a dialog or an ad.
    void overlayEnter(engine::Button* focused);
    /// What Esc and B do: close the screen in front, or pause, or on the menu ask to quit.
    void back();
    bool settingsOpen() const;
    /// The main menu is the screen in front.
    bool onMenu() const;
    std::uint64_t focusLosses_ = 0;
};

#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Graphic.h"

/// The main menu: shows the high score and the number of games played, and starts a run.
class MainMenuGUI : public engine::Component {
public:
    static inline engine::Ref<MainMenuGUI> instance;
    engine::Ref<engine::Text> highscoreText;
    engine::Ref<engine::Text> gamesPlayedText;
    std::string originalHighScoreText;            ///< the label `highscoreText` holds in the scene
    std::string originalGamesPlayedText;          ///< the label `gamesPlayedText` holds in the scene
    engine::Ref<engine::Button> watchBestButton;  ///< shown while a best run is kept
    engine::Ref<engine::Button> playButton;       ///< the menu's play, pressed for the player by `PlayAtOnce`

    /// Set by the buttons that mean "fly again" (play again): the menu of the next scene load starts the
    /// run in its first frame instead of waiting for a second press. Starts over with every launch.
    static inline bool startRunOnNextLoad = false;

    void OnPlayButtonClick();
    /// Presses play for the player: the same listeners run as for a click (the run starts, the first run
    /// opens the tutorial).
    void PlayAtOnce();
    void OnShopButtonClick();
    void OnRateButtonClick();
    /// Asks the program to play the kept best run, after this frame.
    void OnWatchBestClick();

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    /// A click on play's place while play still pops in is kept, and play is pressed once it can be.
    void takeEarlyPress();
    engine::Rect playRestingRect_{};  ///< where play lies, full size, on screen
    bool earlyPress_ = false;         ///< the pointer went down on that place before play could take it
    bool earlyClick_ = false;         ///< ... and came up there: play is to be pressed
};

#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"
#include "platform/ui/Graphic.h"
#include "screens/ReplayOffer.h"

/// The game-over screen: the run's score, the high score and the coins; play starts afresh through a
/// scene reload.
class GameOverGUI : public engine::Component {
public:
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> highScoreText;
    engine::Ref<engine::Text> diamondText;
    engine::Ref<engine::Text> timeText;            ///< how long the run lasted ("TIME 1:05")
    engine::Ref<engine::SceneObject> newBestMark;  ///< shown when the run beat the best
    engine::Ref<engine::Button> GetCoinButton;
    engine::Ref<engine::Button> watchBestButton;       ///< shown while a best run is kept
    engine::Ref<engine::Button> watchLastButton;       ///< shown while the last run is kept
    engine::SceneEvent onGetCoinVideoEntirelyWatched;  ///< before the coins are added
    engine::SceneEvent onGetCoinVideoSkipped;
    engine::IntEvent onCoinsGranted;  ///< the coins a watched video granted, once added (the scene shows "+n")

    void OnGetCoinButtonClick();
    void OnLeaderboardButtonClick();
    void OnShareButtonClick();
    void OnPlayButtonClick();
    void OnBallShopClick();
    void OnWatchBestClick();
    void OnWatchLastClick();
    /// Back to the main menu (Esc or B on this screen): a reload that does not fly at once, as play does.
    void GoToMenu();
    void Deactivate();
    /// What a closed coin video does: with `watched` a grant of coins, otherwise nothing but the event.
    void coinReward(bool watched);

protected:
    void onEnable() override;
    void onUpdate() override;

private:
    /// Asks the program to play the kept run (after this frame), unless the screen is going.
    void watch(ReplayOffer::Run run);
};

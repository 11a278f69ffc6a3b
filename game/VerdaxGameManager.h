#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"

class Timer;

/// The hub of the game: holds the game state, starts a run, resets the field and ends the run.
class VerdaxGameManager : public engine::Component {
public:
    enum class GameState : std::int32_t { menu = 0, game = 1, gameover = 2, shop = 3 };

    engine::Ref<engine::SceneObject> gameWheelControl;  ///< the steering wheel's object; active only during a run
    std::int32_t minCoinsToAddOnReward = 1;             ///< lowest coin grant of a watched video (inclusive)
    std::int32_t maxCointsToAddOnReward = 10;           ///< bound of that grant (exclusive)
    engine::Ref<engine::Image> wheelImg;                ///< the wheel's picture, enabled when a run starts
    engine::Ref<Timer> timer;
    GameState gameState = GameState::menu;
    bool oneMoreChanceUsed = false;
    /// Raised as a run starts, where the in-game screen is to be shown (the scene binds the screens).
    engine::SceneEvent onShowInGameGUI;
    /// Raised once the game-over delay is over, where the game-over screen is to replace the in-game screen.
    engine::SceneEvent onShowGameOverGUI;

    static inline engine::Ref<VerdaxGameManager> instance;

    void StartGame();
    void ResetGame(bool resetScore, bool resetOneMoreChance);
    void GameOver(float delay);

protected:
    void onCreate() override;

private:
    engine::Routine gameOverRoutine(float delay);
    /// The end of a run is reported to the leaderboard and counted for interstitials once, however many
    /// times the game-over routine runs for it (declining one more chance runs it again).
    bool runEndReported_ = false;
    /// The interstitial's close action: one shared object, made on first use.
    std::shared_ptr<std::function<void()>> onInterstitialClosed_;
};

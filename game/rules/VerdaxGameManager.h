#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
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
    /// Raised instead of the game-over screen at a run's first loss, when a rewarded video is ready and ads
    /// are allowed: the scene shows the one-more-chance screen. Without listeners the run simply ends.
    engine::SceneEvent onOfferOneMoreChance;
    float oneMoreChanceShieldSeconds = 3.0f;  ///< protection of a plane given one more chance (tunable)
    float oneMoreChanceClearRadius = 6.0f;    ///< missiles this near its place go, without score (tunable)

    static inline engine::Ref<VerdaxGameManager> instance;

    void StartGame();
    void ResetGame(bool resetScore, bool resetOneMoreChance);
    void GameOver(float delay);
    /// The one more chance was earned: the plane is back where it was lost, shielded, and the run goes on.
    void ContinueAfterOneMoreChance();
    /// The one more chance was declined, not watched to the end, or not taken in time: the run ends.
    void EndRunWithoutOneMoreChance();
    /// The one-more-chance screen stands where the game-over screen would: the run may yet go on.
    bool oneMoreChanceOffered() const { return chanceOffered_; }
    /// The plane is lost and the game-over delay runs: the run's end is not yet reported or offered a chance.
    bool runEndPending() const { return gameState == GameState::gameover && !runEndReported_ && !chanceOffered_; }
    /// Reports the run's end (its log line, the short-run count and the leaderboard) if nothing has yet; a
    /// scene left during the game-over delay calls it, so no run goes unreported.
    void ReportRunEnd();

protected:
    void onCreate() override;

private:
    engine::Routine gameOverRoutine(float delay);
    bool offerOneMoreChance();
    /// The end of a run is reported to the leaderboard and counted for interstitials once, however many
    /// times the game-over routine runs for it (declining one more chance runs it again).
    bool runEndReported_ = false;
    /// The interstitial's close action: one shared object, made on first use.
    std::shared_ptr<std::function<void()>> onInterstitialClosed_;
    /// Where and how the run's plane was when it was lost, for a run that goes on.
    engine::Vec3 lostAt_{0.0f};
    engine::Quat lostHeading_ = engine::identityRotation();
    bool chanceOffered_ = false;  ///< the one-more-chance screen is up and waits for the player
};

#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"
#include "platform/ui/Graphic.h"

/// The one-more-chance screen: offers to go on with the run after a rewarded video, or to accept the end
/// of the run.
class OneMoreChanceGUI : public engine::Component {
public:
    engine::SceneEvent onRewardVideoSuccess;
    engine::SceneEvent onRewardVideoFail;
    /// Unscaled seconds to wait for the video's answer before the game-over screen is shown anyway (tunable).
    float rewardAnswerTimeout = 90.0f;
    /// Unscaled seconds the offer stands; then the run ends as if declined (tunable).
    float secondsToDecide = 5.0f;
    engine::Ref<engine::Text> countdownText;  ///< the whole seconds left, counting down

    void OnOneMoreChanceButtonClick();
    void OnGameOverButtonClick();
    void Activate();
    void Deactivate();
    /// What a closed one-more-chance video does.
    void oneMoreChanceReward(bool watched);
    /// Waits for the video's answer; with none in time the player lands on the game-over screen.
    void awaitRewardAnswer();
    bool awaitingAnswer() const { return awaiting_; }

protected:
    void onEnable() override;

private:
    engine::Routine answerWatch(std::uint64_t request);
    engine::Routine countdown();
    bool awaiting_ = false;
    std::uint64_t request_ = 0;
};

/*
 * Offers to continue a run for a rewarded video and ends the run if the offer is declined, times
 * out or gets no answer. Pressing the button hides the screen while the video plays, so the wait
 * for the answer runs on the screen manager. `awaiting_` lets either the answer or the timeout
 * act, whichever comes first, and `request_` tells a newer wait from an older one.
 */
#include "screens/OneMoreChanceGUI.h"

#include <cmath>
#include <string>

#include "ads/AdNetworksManager.h"
#include "game/rules/VerdaxGameManager.h"
#include "game/sound/SoundsManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "screens/GUIManager.h"

void OneMoreChanceGUI::OnOneMoreChanceButtonClick() {
    if (!object().activeInHierarchy()) return;
    if (SoundsManager::instance) SoundsManager::instance->PlayMenuButtonSound();
    if (auto ads = Verdax::Assets::VantoroAdnetworks::AdNetworksManager::instance) {
        // Must come before the video is requested: an answer given during the call itself would
        // otherwise find `awaiting_` false and be dropped.
        awaitRewardAnswer();
        const engine::Handle self = handle();
        ads->ShowRewardedVideo([self](bool watched) {
            if (auto* chance = engine::Ref<OneMoreChanceGUI>::fromHandle(self).get())
                chance->oneMoreChanceReward(watched);
        });
    }
    Deactivate();
}

void OneMoreChanceGUI::OnGameOverButtonClick() {
    if (!object().activeInHierarchy()) return;
    if (SoundsManager::instance) SoundsManager::instance->PlayMenuButtonSound();
    Deactivate();
    if (auto* gm = VerdaxGameManager::instance.get()) {
        // Set before `GameOver`, so that the chance already counts as spent when the run ends.
        gm->oneMoreChanceUsed = true;
        gm->GameOver(0.0f);
    }
}

void OneMoreChanceGUI::onEnable() { startRoutine(countdown()); }

engine::Routine OneMoreChanceGUI::countdown() {
    // Unscaled: the offer is a screen's, and its clock runs whatever the game's does.
    float left = secondsToDecide;
    while (left > 0.0f) {
        // Rounded up, so 4.2 seconds left reads 5 and 0.3 reads 1; the text never shows 0 while
        // the offer stands.
        if (auto* t = countdownText.get()) t->text = std::to_string(static_cast<int>(std::ceil(left)));
        co_await engine::NextFrame{};
        left -= engine::Time::unscaledDeltaTime();
    }
    engine::Log::info("One more chance not taken in time");
    Deactivate();
    if (auto* gm = VerdaxGameManager::instance.get()) gm->EndRunWithoutOneMoreChance();
}

void OneMoreChanceGUI::Activate() { showScreen(object()); }
void OneMoreChanceGUI::Deactivate() { object().setActive(false); }

void OneMoreChanceGUI::oneMoreChanceReward(bool watched) {
    if (!awaiting_) return;  // the answer came after the fallback: the player has moved on
    awaiting_ = false;
    if (watched)
        onRewardVideoSuccess.invoke();
    else
        onRewardVideoFail.invoke();
}

void OneMoreChanceGUI::awaitRewardAnswer() {
    awaiting_ = true;
    // The screen hides at the press, so the watch runs on the screen manager, which is always there.
    if (GUIManager* gm = GUIManager::instance.get()) gm->startRoutine(answerWatch(++request_));
}

engine::Routine OneMoreChanceGUI::answerWatch(std::uint64_t request) {
    // The routine belongs to the screen manager and can outlast this component, so `self` is
    // tested before any member is read.
    engine::Ref<OneMoreChanceGUI> self(this);
    co_await engine::WaitUnscaledSeconds{rewardAnswerTimeout};
    // The number stops an old watch from ending a newer wait. If request 1 is answered and request
    // 2 starts 60 seconds after it, watch 1 wakes at 90 seconds with `awaiting_` true again, but 1
    // is not 2 and it leaves; otherwise request 2 would get only 30 seconds.
    if (!self || !awaiting_ || request != request_) co_return;
    awaiting_ = false;
    engine::Log::warning("the one-more-chance video never answered; the run ends");
    if (auto* gm = VerdaxGameManager::instance.get()) gm->EndRunWithoutOneMoreChance();
}

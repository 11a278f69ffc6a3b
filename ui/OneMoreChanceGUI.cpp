/*
 * Offers a rewarded video and turns its answer into the success or fail event, or ends the run
 * when the player declines. A press raises awaiting_ and starts a timed watch; whichever comes
 * first, the answer or the timeout, clears the flag, so the other does nothing.
 */
#include "ui/OneMoreChanceGUI.h"

#include "game/SoundsManager.h"
#include "game/VerdaxGameManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "services/ads/AdNetworksManager.h"
#include "ui/GUIManager.h"

void OneMoreChanceGUI::OnOneMoreChanceButtonClick() {
    if (!object().activeInHierarchy()) return;
    if (SoundsManager::instance) SoundsManager::instance->PlayMenuButtonSound();
    if (auto ads = Verdax::Assets::VantoroAdnetworks::AdNetworksManager::instance) {
        // Must come before ShowRewardedVideo: an answer given inside that call would be dropped if
        // awaiting_ were still false.
        awaitRewardAnswer();
        // The callback holds a handle instead of this, so an answer that arrives after the
        // component is destroyed finds null and is ignored.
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
        gm->oneMoreChanceUsed = true;
        gm->GameOver(0.0f);
    }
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
    engine::Ref<OneMoreChanceGUI> self(this);
    co_await engine::WaitUnscaledSeconds{rewardAnswerTimeout};
    // The number ties a watch to its own press: if request 1 was answered and request 2 is
    // pending, watch 1 wakes with awaiting_ true, but 1 != 2 ends it.
    if (!self || !awaiting_ || request != request_) co_return;
    awaiting_ = false;
    engine::Log::warning("the one-more-chance video never answered; showing the game-over screen");
    if (GUIManager::instance) GUIManager::instance->ShowGameOverGUI();
}

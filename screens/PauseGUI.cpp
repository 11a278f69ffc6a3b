#include "screens/PauseGUI.h"

#include "game/rules/VerdaxGameManager.h"
#include "game/sound/BackgroundMusic.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "screens/GUIManager.h"
#include "screens/TutorialGUI.h"

namespace {
bool tutorialOpen() {
    const GUIManager* gm = GUIManager::instance.get();
    return gm && gm->tutorialGUI && gm->tutorialGUI->object().activeInHierarchy();
}
}  // namespace

void PauseGUI::Activate() {
    if (object().activeSelf()) return;  // a second press would take the frozen scale for the one to restore
    // Over the open tutorial the scale is 0 only for the tutorial, which gives back 1 when it closes.
    timeScaleBeforePause = tutorialOpen() ? 1.0f : engine::Time::timeScale();
    engine::Time::setTimeScale(0.0f);
    object().setActive(true);
}

void PauseGUI::Deactivate(float newTimeScale) {
    // Time runs again only when the last freezing screen closes; a reload closes them all.
    const bool stillFrozen = tutorialOpen() && !scene().reloadPending();
    engine::Time::setTimeScale(stillFrozen ? 0.0f : newTimeScale);
    object().setActive(false);
}

void PauseGUI::OnCloseButtonClick() {
    if (!object().activeInHierarchy()) return;
    Deactivate(timeScaleBeforePause);
}

void PauseGUI::onHomeButtonClick() {
    if (!object().activeInHierarchy() || scene().reloadPending()) return;
    // Home during the game-over delay leaves a run that is over: it is reported before the scene goes.
    if (auto gm = VerdaxGameManager::instance; gm && gm->runEndPending()) gm->ReportRunEnd();
    if (BackgroundMusic::instance) BackgroundMusic::instance->FadeMusic(false);
    scene().requestReload();
    Deactivate(1.0f);
}

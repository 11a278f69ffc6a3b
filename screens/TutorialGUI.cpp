#include "screens/TutorialGUI.h"

#include "game/rules/VerdaxGameManager.h"
#include "game/sound/SoundsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/prefs/PrefsStore.h"
#include "screens/GUIManager.h"
#include "screens/PauseGUI.h"
#include "screens/Toast.h"

namespace {
bool pauseOpen() {
    const GUIManager* gm = GUIManager::instance.get();
    return gm && gm->pauseGUI && gm->pauseGUI->object().activeInHierarchy();
}

void setMasterVolume(float volume) {
    if (SoundsManager::instance)
        SoundsManager::instance->SetMasterVolume(volume);
    else
        engine::AudioListener::setVolume(volume);
}
}  // namespace

void TutorialGUI::Activate() {
    engine::PrefsStore::setInt(tutorialShownPrefsString, 1);
    engine::Time::setTimeScale(0.0f);
    object().setActive(true);
}

void TutorialGUI::Deactivate() {
    // Time runs again only when the last freezing screen closes; a reload closes them all.
    const bool stillFrozen = pauseOpen() && !scene().reloadPending();
    engine::Time::setTimeScale(stillFrozen ? 0.0f : 1.0f);
    object().setActive(false);
}

bool TutorialGUI::tutorialShown() const { return engine::PrefsStore::getInt(tutorialShownPrefsString, 0) != 0; }

void TutorialGUI::ShowIfNeverAppeared() {
    if (!tutorialShown()) Activate();
}

void TutorialGUI::OnCloseButtonClick() {
    if (!object().activeInHierarchy()) return;
    if (SoundsManager::instance) SoundsManager::instance->PlayMenuButtonSound();
    Deactivate();
}

void TutorialGUI::onHomeButtonClick() {
    if (!object().activeInHierarchy() || scene().reloadPending()) return;
    // Home during the game-over delay leaves a run that is over: it is reported before the scene goes.
    if (auto gm = VerdaxGameManager::instance; gm && gm->runEndPending()) gm->ReportRunEnd();
    scene().requestReload();
    Deactivate();
}

void TutorialGUI::OnSoundButtonClick() {
    if (engine::AudioListener::volume() != 0.0f) {
        setMasterVolume(0.0f);
    } else {
        setMasterVolume(1.0f);
    }
    showSoundState();
    Toast::show(engine::AudioListener::volume() != 0.0f ? "Sound on" : "Sound off");
}

// Drawn from the volume itself, so that the switch is right after a reload or a mute from the keyboard.
void TutorialGUI::onEnable() { showSoundState(); }

void TutorialGUI::showSoundState() {
    engine::Button* button = soundButton.get();
    if (!button) return;
    engine::Image* image = nullptr;
    for (engine::Transform* child : button->transform().children())
        if ((image = child->object().get<engine::Image>())) break;
    if (!image) image = button->object().get<engine::Image>();
    if (image) image->picture = engine::AudioListener::volume() != 0.0f ? soundEnabledImage : soundDisabledImage;
}

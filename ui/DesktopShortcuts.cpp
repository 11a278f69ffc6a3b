#include "ui/DesktopShortcuts.h"

#include "game/SoundsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/services/ServiceOverlays.h"
#include "ui/GUIManager.h"
#include "ui/TutorialGUI.h"

namespace {
bool shown(const engine::Ref<engine::Button>& b) { return b && b->isActiveAndEnabled(); }
void press(engine::Button* b) {
    if (b) b->click();
}
}  // namespace

void DesktopShortcuts::onCreate() { focusLosses_ = engine::Application::focusLossCount(); }

engine::Button* DesktopShortcuts::mainButton() const {
    // The screen in front first: the frozen screens lie over the in-game screen.
    for (const auto* b : {&tutorialClose, &resumeButton, &oneMoreChanceButton, &playAgainButton, &playButton})
        if (shown(*b)) return b->get();
    return nullptr;
}

void DesktopShortcuts::togglePause() {
    if (shown(tutorialClose))
        press(tutorialClose.get());
    else if (shown(resumeButton))
        press(resumeButton.get());
    else if (shown(pauseButton))
        press(pauseButton.get());  // the button itself refuses once the run is over
}

void DesktopShortcuts::toggleMute() {
    GUIManager* gm = GUIManager::instance.get();
    if (gm && gm->tutorialGUI) {
        gm->tutorialGUI->OnSoundButtonClick();  // the sound switch's own operation, even while its screen is closed
    } else {
        const float volume = engine::AudioListener::volume() != 0.0f ? 0.0f : 1.0f;
        if (SoundsManager::instance)
            SoundsManager::instance->SetMasterVolume(volume);
        else
            engine::AudioListener::setVolume(volume);
    }
}

void DesktopShortcuts::onUpdate() {
    using engine::Input;
    using engine::Key;
    const std::uint64_t losses = engine::Application::focusLossCount();
    if (losses != focusLosses_) {
        focusLosses_ = losses;
        if (shown(pauseButton) && !shown(resumeButton) && !shown(tutorialClose)) press(pauseButton.get());
    }
    if (engine::ServiceOverlays::anyOpen()) {
        // A dialog or an ad is in front: Escape closes it, and nothing behind it is pressed.
        if (Input::keyPressedThisFrame(Key::escape)) engine::ServiceOverlays::closeTop();
        return;
    }
    if (Input::keyPressedThisFrame(Key::escape) || Input::keyPressedThisFrame(Key::p)) togglePause();
    if (Input::keyPressedThisFrame(Key::enter) || Input::keyPressedThisFrame(Key::space)) press(mainButton());
    if (Input::keyPressedThisFrame(Key::m)) toggleMute();
}

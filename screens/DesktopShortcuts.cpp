#include "screens/DesktopShortcuts.h"

#include "game/rules/VerdaxGameManager.h"
#include "game/settings/GameSettings.h"
#include "game/sound/SoundsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/services/NativeDialogs.h"
#include "platform/services/ServiceOverlays.h"
#include "screens/GUIManager.h"
#include "screens/GameOverGUI.h"
#include "screens/PadNavigation.h"
#include "screens/SettingsGUI.h"
#include "screens/Toast.h"
#include "screens/TutorialGUI.h"

using engine::Input;
using engine::Key;
using engine::PadButton;

namespace {
bool shown(const engine::Ref<engine::Button>& b) { return b && b->isActiveAndEnabled(); }
void press(engine::Button* b) {
    if (b) b->click();
}
}  // namespace

void DesktopShortcuts::onCreate() { focusLosses_ = engine::Application::focusLossCount(); }

bool DesktopShortcuts::onMenu() const {
    const auto* gm = VerdaxGameManager::instance.get();
    return shown(playButton) && gm && gm->gameState == VerdaxGameManager::GameState::menu;
}

bool DesktopShortcuts::settingsOpen() const { return settings && settings->isOpen(); }

engine::Button* DesktopShortcuts::mainButton() const {
    if (settingsOpen()) return settings->backButton.get();
    // The screen in front first: the frozen screens lie over the in-game screen.
    for (const auto* b : {&tutorialClose, &resumeButton, &oneMoreChanceButton, &playAgainButton, &playButton})
        if (shown(*b)) return b->get();
    return nullptr;
}

void DesktopShortcuts::askToQuit() {
    engine::NativeDialogs::Dialog d;
    d.title = "QUIT VERDAX SKIES?";
    d.message = "Your records and coins are kept.";
    // Staying comes first, where a controller's focus starts: one stray press must not end the game.
    d.buttons = {{"KEEP FLYING", {}}, {"QUIT", [] { engine::Application::requestQuit(); }}};
    engine::NativeDialogs::show(std::move(d));
}

void DesktopShortcuts::togglePause() {
    if (shown(tutorialClose))
        press(tutorialClose.get());
    else if (shown(resumeButton))
        press(resumeButton.get());
    else if (shown(pauseButton))
        press(pauseButton.get());  // the button itself refuses once the run is over
}

void DesktopShortcuts::back() {
    // A frozen screen over the menu's is closed first; on the menu itself back means leaving the game.
    const bool frozen = shown(tutorialClose) || shown(resumeButton);
    GameOverGUI* over = GUIManager::instance ? GUIManager::instance->gameOverGUI.get() : nullptr;
    if (settingsOpen())
        settings->OnBackButtonClick();
    else if (shown(oneMoreChanceDecline) && !frozen)
        press(oneMoreChanceDecline.get());  // the offer never stands between the player and the next run
    else if (onMenu() && !frozen)
        askToQuit();
    else if (over && over->object().activeInHierarchy() && !frozen)
        over->GoToMenu();  // a run that is over has nothing to pause: back is the way home
    else
        togglePause();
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
        Toast::show(volume != 0.0f ? "Sound on" : "Sound off");
    }
}

void DesktopShortcuts::toggleFullscreen() {
    if (auto* s = GameSettings::instance.get())
        s->SetFullscreen(!s->fullscreen);
    else
        engine::Application::requestFullscreen(!engine::Application::fullscreen());
}

void DesktopShortcuts::overlayEnter(engine::Button* focused) {
    // Once the player has walked the focus Enter presses where it is; otherwise the overlay's primary button.
    if (PadNavigation::walkedNow())
        press(focused);
    else
        engine::ServiceOverlays::pressPrimary();
}

void DesktopShortcuts::onUpdate() {
    const std::uint64_t losses = engine::Application::focusLossCount();
    if (losses != focusLosses_) {
        focusLosses_ = losses;
        if (shown(pauseButton) && !shown(resumeButton) && !shown(tutorialClose)) press(pauseButton.get());
    }
    if (engine::Application::takeFullscreenRefused()) Toast::show("Full screen is not available on this display");
    const bool alt = Input::keyHeld(Key::alt);
    if (Input::keyPressedThisFrame(Key::f11) || (alt && Input::keyPressedThisFrame(Key::enter))) toggleFullscreen();
    engine::Button* focused = navigation ? navigation->focused() : nullptr;
    if (engine::ServiceOverlays::anyOpen()) {
        // A dialog or an ad is in front: Escape closes it, and nothing behind it is pressed.
        if (Input::keyPressedThisFrame(Key::escape) || Input::padButtonPressedThisFrame(PadButton::b))
            engine::ServiceOverlays::closeTop();
        else if (Input::padButtonPressedThisFrame(PadButton::a))
            press(focused);
        else if (!alt && (Input::keyPressedThisFrame(Key::enter) || Input::keyPressedThisFrame(Key::space)))
            overlayEnter(focused);
        return;
    }
    if (SettingsGUI::typing()) return;  // the letters and Enter belong to the name being typed
    if (Input::keyPressedThisFrame(Key::escape) || Input::padButtonPressedThisFrame(PadButton::b)) back();
    const bool pauseKey = Input::keyPressedThisFrame(Key::p) || Input::padButtonPressedThisFrame(PadButton::start);
    if (pauseKey && !settingsOpen()) togglePause();  // the settings close first, then the pause
    if (onMenu() && !settingsOpen() && (Input::keyPressedThisFrame(Key::f1) || Input::keyPressedThisFrame(Key::s)) &&
        settings)
        settings->Open();
    // Once the player has walked the focus, Enter presses where it is, as A does.
    engine::Button* keyTarget = PadNavigation::walkedNow() ? focused : mainButton();
    if (!alt && (Input::keyPressedThisFrame(Key::enter) || Input::keyPressedThisFrame(Key::space))) press(keyTarget);
    if (Input::padButtonPressedThisFrame(PadButton::a)) press(focused ? focused : mainButton());
    if (Input::keyPressedThisFrame(Key::m)) toggleMute();
    if (navigation) navigation->setPreferred(mainButton());
}

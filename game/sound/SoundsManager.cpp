/*
 * Restores the stored master volume at creation and plays effects through two layers. The four
 * named sounds pass through `play()`, which drops them while `cannotExecuteSound` is set, whereas
 * a direct call to `PlayAudioSource()` ignores that flag.
 */
#include "game/sound/SoundsManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

void SoundsManager::onCreate() {
    instance = this;
    // With no stored key the engine's volume is left untouched. A stored 130 is logged and applied
    // as 1.0, but the stored number itself is not rewritten.
    if (engine::PrefsStore::hasKey(masterVolumePrefsName)) {
        const std::int32_t percent = engine::PrefsStore::getInt(masterVolumePrefsName, 100);
        if (percent < 0 || percent > 100) engine::Log::warning("stored master volume out of range, clamped to 0..100");
        engine::AudioListener::setVolume(static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f);
    }
}

void SoundsManager::play(const engine::Ref<engine::AudioSource>& source) {
    if (cannotExecuteSound) return;
    PlayAudioSource(source);
}

void SoundsManager::PlayMenuButtonSound() { play(MenuButtonAudioSource); }
void SoundsManager::PlayPickupSound() { play(Pickup); }
void SoundsManager::PlayPointSound() { play(Point); }
void SoundsManager::PlayGameOverSound() { play(GameOver); }

void SoundsManager::PlayAudioSource(const engine::Ref<engine::AudioSource>& audioSource) {
    if (audioSource) audioSource->play();
}

engine::Routine SoundsManager::CanExecuteCountDown() {
    cannotExecuteSound = true;
    co_await engine::WaitSeconds{timeToBePaused};
    cannotExecuteSound = false;
}

void SoundsManager::SetMasterVolume(float volume) {
    engine::AudioListener::setVolume(volume);
    // Reads the volume back from the engine and rounds it: 0.456 is stored as 46, where a plain
    // cast would give 45.
    engine::PrefsStore::setInt(masterVolumePrefsName,
                               static_cast<std::int32_t>(std::lround(engine::AudioListener::volume() * 100.0f)));
}

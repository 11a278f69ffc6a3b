#pragma once
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

/// The game's sound effects and master volume: plays the four effects, each from an audio source of its own set up in
/// the scene, and keeps the player's master volume.
class SoundsManager : public engine::Component {
public:
    engine::Ref<engine::AudioSource> MenuButtonAudioSource;
    engine::Ref<engine::AudioSource> Pickup;
    engine::Ref<engine::AudioSource> Point;
    engine::Ref<engine::AudioSource> GameOver;
    static inline engine::Ref<SoundsManager> instance;
    bool cannotExecuteSound = false;  ///< while true the four play operations do nothing
    float timeToBePaused = 0.1f;      ///< seconds of the suppression window (fixed)
    /// Key of the player's master volume in percent; absent means full volume.
    std::string masterVolumePrefsName = "MASTERVOLUME";

    void PlayMenuButtonSound();
    void PlayPickupSound();
    void PlayPointSound();
    void PlayGameOverSound();
    void PlayAudioSource(const engine::Ref<engine::AudioSource>& audioSource);
    /// Suppresses the four sounds for `timeToBePaused` seconds of game time.
    engine::Routine CanExecuteCountDown();

    /// Sets the engine's master volume and stores it, so that a mute lasts across launches.
    void SetMasterVolume(float volume);

protected:
    void onCreate() override;

private:
    void play(const engine::Ref<engine::AudioSource>& source);
};

#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

/// The looping music track. The first music object lives for the whole program; the copy that a scene
/// reload builds destroys itself at once, so the track plays on through reloads.
class BackgroundMusic : public engine::Component {
public:
    static inline engine::Ref<BackgroundMusic> instance;
    engine::Ref<engine::AudioSource> bgMusicAudiosource;  ///< the source on the same object
    float currentVolume = 1.0f;  ///< the source's volume at creation: the normal level every fade in ends at

    static constexpr float kFadeSeconds = 0.5f;

    /// Starts the track, silent, unless it is already playing (a fade in brings it up).
    void PlayMusic();
    /// true fades the music in to its normal level, false out to silence; a newer fade replaces a running one.
    void FadeMusic(bool inOut);
    engine::Routine fadeMusic(bool inout);
    bool fading() const { return fade_.running(); }

protected:
    void onCreate() override;

private:
    engine::RoutineHandle fade_;
};

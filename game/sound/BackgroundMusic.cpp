#include "game/sound/BackgroundMusic.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

void BackgroundMusic::onCreate() {
    bgMusicAudiosource = object().getRef<engine::AudioSource>();
    if (bgMusicAudiosource) {
        currentVolume = bgMusicAudiosource->getVolume();
        bgMusicAudiosource->loop = true;
    }
    if (instance && instance.get() != this) {
        scene().destroy(object());
        return;
    }
    instance = this;
    object().keepAcrossReloads();
}

void BackgroundMusic::PlayMusic() {
    if (!bgMusicAudiosource || bgMusicAudiosource->isPlaying()) return;
    // A stopped track comes in silent: the fade in that follows it at the start of a run brings it up.
    bgMusicAudiosource->setVolume(0.0f);
    bgMusicAudiosource->play();
}

void BackgroundMusic::FadeMusic(bool inOut) {
    // Two fades pulling the volume in opposite directions would make it jump every frame.
    if (fade_.running()) stopRoutine(fade_);
    fade_ = startRoutine(fadeMusic(inOut));
}

engine::Routine BackgroundMusic::fadeMusic(bool inout) {
    if (!bgMusicAudiosource) co_return;
    // From the level the music has now: fading out silent music must not first jump to full volume.
    const float from = bgMusicAudiosource->getVolume();
    const float to = inout ? currentVolume : 0.0f;
    float fraction = 0.0f;
    while (true) {
        fraction += engine::Time::deltaTime() / kFadeSeconds;
        co_await engine::EndOfFrame{};
        if (!bgMusicAudiosource) co_return;
        bgMusicAudiosource->setVolume(from + (to - from) * std::min(fraction, 1.0f));
        if (fraction > 1.0f) co_return;
    }
}

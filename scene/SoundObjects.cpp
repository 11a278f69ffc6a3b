#include "scene/SoundObjects.h"

#include "game/sound/BackgroundMusic.h"
#include "game/sound/SoundsManager.h"
#include "platform/audio/AudioSource.h"

using engine::SceneObject;

engine::SceneObject& buildSounds(engine::Scene& scene) {
    SceneObject& sounds = scene.create("Sounds");
    auto& manager = sounds.add<SoundsManager>();
    auto source = [&](const char* name, const char* clip, float volume) {
        SceneObject& o = scene.create(name, &sounds);
        auto& s = o.add<engine::AudioSource>();
        s.clip = clip;
        s.setVolume(volume);
        return engine::Ref<engine::AudioSource>(&s);
    };
    // Interface clicks sit under the effects of play, which carry the news.
    manager.MenuButtonAudioSource = source("ButtonSound", "button.wav", 0.6f);
    manager.Pickup = source("PickupSound", "pickup.wav", 0.9f);
    manager.Point = source("PointSound", "point.wav", 0.8f);
    manager.GameOver = source("GameOverSound", "gameover.wav", 1.0f);

    SceneObject& music = scene.create("Music");
    auto& track = music.add<engine::AudioSource>();
    track.clip = "music.wav";
    track.group = engine::AudioGroup::music;  // the player's music volume, not the effects'

    track.setVolume(0.55f);      // under the effects: the music is a bed, not the news
    track.playOnEnable = false;  // the music belongs to the runs: the first play starts it
    music.add<BackgroundMusic>();
    return sounds;
}

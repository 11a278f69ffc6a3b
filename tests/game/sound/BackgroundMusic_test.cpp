/*
 * Checks the music's fades, its survival when the scene is reloaded, the short window that
 * silences button sounds, and the stored master volume. The scene is built by a function that runs
 * again on each reload, so a second music object appears and has to give way to the first, while
 * the sounds are made anew. Fades advance with scaled frame time, so the tests step frames and
 * compare the source's volume with worked-out levels. A recording audio device counts how often
 * each clip was started.
 */
#include "game/sound/BackgroundMusic.h"

#include "game/sound/SoundsManager.h"
#include "platform/core/Time.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/support/AudioRecorder.h"
#include "tests/support/PrefsMemory.h"
#include "tests/support/SceneFixture.h"

namespace {
class MusicTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        scene = std::make_unique<engine::Scene>(*context, [this](engine::Scene& s) {
            engine::SceneObject& music = s.create("Music");
            auto& source = music.add<engine::AudioSource>();
            source.clip = "music.wav";
            // Set before BackgroundMusic is added; this is the full level that the fades in return
            // to.
            source.setVolume(0.6f);
            music.add<BackgroundMusic>();
            engine::SceneObject& sounds = s.create("Sounds");
            auto& manager = sounds.add<SoundsManager>();
            auto& button = sounds.add<engine::AudioSource>();
            button.clip = "button.wav";
            manager.MenuButtonAudioSource = &button;
            ++builds;
        });
        scene->load();
        frames(1);
        music = BackgroundMusic::instance.get();
        ASSERT_NE(music, nullptr);
    }
    float volume() { return music->bgMusicAudiosource->getVolume(); }
    test::PrefsMemory prefs;
    test::AudioRecording audio;
    // Kept across reloads, so a test can tell whether the surviving music is the same object.
    BackgroundMusic* music = nullptr;
    int builds = 0;
};
}  // namespace

TEST_F(MusicTest, FadesTakeHalfASecondAndEndExactlyOnTheirLevel) {
    EXPECT_EQ(music->currentVolume, 0.6f);
    EXPECT_TRUE(music->bgMusicAudiosource->loop);
    music->PlayMusic();
    EXPECT_EQ(volume(), 0.0f) << "a stopped track comes in through the fade that follows";
    music->PlayMusic();
    EXPECT_EQ(audio.device->plays("music.wav"), 1) << "a playing track is not restarted";
    music->FadeMusic(true);
    // The fraction grows by 0.04 a frame of 0.02 s: the level after frame n is 0.6 × 0.04 n.
    struct Point {
        int frame;
        float level;
    };
    int done = 0;
    for (const Point p : {Point{1, 0.024f}, Point{5, 0.12f}, Point{20, 0.48f}, Point{25, 0.6f}}) {
        // The points give frames since the fade began, so only the difference is run: 1, 4, 15 and
        // 5 frames.
        frames(p.frame - done);
        done = p.frame;
        EXPECT_NEAR(volume(), p.level, 1e-4f) << "frame " << p.frame;
    }
    // 25 float steps of 0.04 need not add up to exactly 1, so the exact level is checked one frame
    // later, when the fade has ended.
    frames(1);
    EXPECT_FALSE(music->fading());
    EXPECT_EQ(volume(), 0.6f);
}

// Fading out music that is already silent must not blare at full level first; a new fade replaces the old.
TEST_F(MusicTest, FadesStartFromTheLevelTheMusicHasNow) {
    music->PlayMusic();
    music->bgMusicAudiosource->setVolume(0.0f);
    music->FadeMusic(false);
    // 30 frames outlast the 25 of a fade, so its end is covered as well as its start.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        ASSERT_EQ(volume(), 0.0f);
    }
    music->FadeMusic(true);
    // Ten frames bring the level to 0.6 × 0.4 = 0.24, and the fade out has to go down from there,
    // not from 0.6.
    frames(10);
    const float halfway = volume();
    music->FadeMusic(false);  // the run ends before the fade in is over
    frames(1);
    EXPECT_LT(volume(), halfway);
    seconds(0.6f);
    EXPECT_EQ(volume(), 0.0f);
}

TEST_F(MusicTest, APausedGameHoldsTheFade) {
    music->PlayMusic();
    music->bgMusicAudiosource->setVolume(0.0f);
    music->FadeMusic(true);
    frames(5);
    engine::Time::setTimeScale(0.0f);
    frames(1);  // the step taken in the last running frame still lands
    const float held = volume();
    frames(20);
    EXPECT_EQ(volume(), held);
    engine::Time::setTimeScale(1.0f);
    // About five of the 25 frames are already done, so half a second is more than the rest of the
    // fade needs.
    seconds(0.5f);
    EXPECT_EQ(volume(), 0.6f);
}

TEST_F(MusicTest, TheFirstMusicObjectPlaysOnThroughReloads) {
    music->PlayMusic();
    music->bgMusicAudiosource->setVolume(0.6f);
    music->FadeMusic(false);
    // Five of 25 frames leave the level near 0.48, so the fade is still under way when the reload
    // comes.
    frames(5);
    const float during = volume();
    scene->requestReload();
    frames(2);  // the copy goes at the end of the first frame of the new scene
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(BackgroundMusic::instance.get(), music) << "the copy of the reloaded scene destroys itself";
    EXPECT_EQ(scene->all<BackgroundMusic>().size(), 1u);
    EXPECT_TRUE(music->bgMusicAudiosource->isPlaying());
    EXPECT_EQ(audio.device->plays("music.wav"), 1);
    EXPECT_LT(volume(), during) << "the running fade carries on";
    EXPECT_TRUE(SoundsManager::instance) << "the sounds live with the scene and come back with it";
}

TEST_F(MusicTest, SoundsRestartAndTheSuppressionWindowSilencesThem) {
    SoundsManager& sounds = *SoundsManager::instance;
    sounds.PlayMenuButtonSound();
    sounds.PlayMenuButtonSound();
    ASSERT_EQ(audio.device->voices.size(), 2u);
    EXPECT_FALSE(audio.device->voices[0].playing) << "a sound still playing restarts";
    EXPECT_TRUE(audio.device->voices[1].playing);
    // Opens the window during which PlayMenuButtonSound does nothing: the count stays at 2, the
    // direct play makes it 3, and after 0.12 seconds the button is heard again as the fourth.
    sounds.startRoutine(sounds.CanExecuteCountDown());
    sounds.PlayMenuButtonSound();
    EXPECT_EQ(audio.device->plays("button.wav"), 2);
    sounds.PlayAudioSource(sounds.MenuButtonAudioSource);
    EXPECT_EQ(audio.device->plays("button.wav"), 3) << "the direct play ignores the window";
    seconds(0.12f);
    sounds.PlayMenuButtonSound();
    EXPECT_EQ(audio.device->plays("button.wav"), 4);
    sounds.PlayPointSound();  // a sound the scene did not set up is silence, not a fault
}

TEST_F(MusicTest, TheMasterVolumeIsStoredAndComesBackWithTheNextScene) {
    SoundsManager::instance->SetMasterVolume(0.0f);
    // The default of −1 tells a stored 0 from a missing key.
    EXPECT_EQ(engine::PrefsStore::getInt("MASTERVOLUME", -1), 0);
    // Raised by hand, so the 0 found after the reload can only have come from the store.
    engine::AudioListener::setVolume(1.0f);  // as a fresh launch finds it
    scene->requestReload();
    frames(1);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_EQ(audio.device->master, 0.0f);
    // The store holds percent: 250 is clamped to 100, which the listener takes as 1.0. It stood at
    // 0 before, so the check sees a real change.
    engine::PrefsStore::setInt("MASTERVOLUME", 250);  // a damaged value
    scene->requestReload();
    frames(1);
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_TRUE(engine::Log::contains("warning: stored master volume out of range, clamped to 0..100"));
}

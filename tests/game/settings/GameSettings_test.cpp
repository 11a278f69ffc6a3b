#include "game/settings/GameSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/support/AudioRecorder.h"
#include "tests/support/PrefsMemory.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::PrefsStore;

class GameSettingsTest : public test::SceneFixture {
protected:
    test::PrefsMemory prefs;
    GameSettings& make() { return scene->create("Settings").add<GameSettings>(); }
};

// A store edited by hand or damaged: the game starts with values it can use and says which key was wrong.
TEST_F(GameSettingsTest, StoredValuesOutOfRangeAreClampedWithALogLine) {
    PrefsStore::setInt(GameSettings::musicVolumePrefsName, 250);
    PrefsStore::setInt(GameSettings::effectsVolumePrefsName, -5);
    PrefsStore::setInt(GameSettings::difficultyPrefsName, 7);
    PrefsStore::setString(GameSettings::frameRatePrefsName, "fast");  // a text where an int belongs
    const GameSettings& s = make();
    EXPECT_EQ(s.musicVolume, 100);
    EXPECT_EQ(s.effectsVolume, 0);
    EXPECT_EQ(s.difficulty, Difficulty::Level::Relaxed);
    EXPECT_EQ(s.frameRate, GameSettings::FrameRate::sixty);
    EXPECT_TRUE(engine::Log::contains("warning: stored settingMusicVolume 250 is outside 0..100; using 100"));
    EXPECT_FLOAT_EQ(engine::AudioListener::groupVolume(engine::AudioGroup::effects), 0.0f);
}

TEST_F(GameSettingsTest, ANameIsKeptTidy) {
    struct Case {
        std::string typed, kept;
    };
    const std::vector<Case> cases = {
        {"  Ada  ", "Ada"},
        {"Ada\tLove\nlace", "AdaLovelace"},
        {"An exceedingly long name indeed", "An exceedingly long"},  // 20 characters, the blank at the end trimmed
        {"Zoë Ødegård-Łukasz über alles", "Zoë Ødegård-Łukasz ü"},   // characters, not bytes; none cut in half
        {std::string("bad\xff\xfe") + "byte", "badbyte"},
        {"   ", ""},
    };
    GameSettings& s = make();
    for (const Case& c : cases) {
        s.SetPlayerName(c.typed);
        EXPECT_EQ(s.playerName, c.kept) << c.typed;
        EXPECT_EQ(PrefsStore::getString(GameSettings::playerNamePrefsName), c.kept);
    }
}

// The music's group follows its setting at once, also for the track already playing; effects keep theirs.
TEST_F(GameSettingsTest, VolumesApplyAtOnceToWhatIsPlaying) {
    test::AudioRecording audio;
    GameSettings& s = make();
    auto& music = scene->create("Music").add<engine::AudioSource>();
    music.clip = "music.wav";
    music.group = engine::AudioGroup::music;
    music.loop = true;
    music.setVolume(0.5f);
    music.play();
    auto& click = scene->create("Click").add<engine::AudioSource>();
    click.clip = "button.wav";
    click.loop = true;  // still playing when the volume changes
    click.play();
    s.SetMusicVolume(40);
    EXPECT_FLOAT_EQ(audio.device->voices[0].volume, 0.2f);
    EXPECT_FLOAT_EQ(audio.device->voices[1].volume, 1.0f);
    music.setVolume(1.0f);  // a fade moves the track's own level; the group's share stays on top
    EXPECT_FLOAT_EQ(audio.device->voices[0].volume, 0.4f);
    s.SetEffectsVolume(130);
    EXPECT_EQ(s.effectsVolume, 100);
    EXPECT_EQ(PrefsStore::getInt(GameSettings::musicVolumePrefsName), 40);
}

// The window tells where it is; the windowed size and place are kept, the screen's size never is.
TEST_F(GameSettingsTest, TheWindowsPlaceIsKeptAndAFailedFullScreenIsStoredAsOff) {
    GameSettings& s = make();
    engine::Application::notifyPlacement({30, 40, 600, 900, false});
    frames(1);
    EXPECT_EQ(PrefsStore::getInt(GameSettings::windowWidthPrefsName), 600);
    EXPECT_EQ(PrefsStore::getInt(GameSettings::windowXPrefsName), 30);
    s.SetFullscreen(true);
    EXPECT_EQ(engine::Application::takeFullscreenRequest(), std::optional<bool>(true));
    engine::Application::notifyPlacement({0, 0, 1920, 1080, true});
    frames(1);
    EXPECT_EQ(PrefsStore::getInt(GameSettings::windowWidthPrefsName), 600);
    EXPECT_EQ(PrefsStore::getInt(GameSettings::fullscreenPrefsName), 1);
    engine::Application::notifyPlacement({30, 40, 600, 900, false});  // the window gave up on full screen
    frames(1);
    EXPECT_FALSE(s.fullscreen);
    EXPECT_EQ(PrefsStore::getInt(GameSettings::fullscreenPrefsName), 0);
    PrefsStore::setInt(GameSettings::difficultyPrefsName, 1);  // the game offered Relaxed after short runs
    PrefsStore::setInt(GameSettings::fullscreenPrefsName, 1);
    s.Reload();
    EXPECT_EQ(s.difficulty, Difficulty::Level::Relaxed);
    EXPECT_FALSE(s.fullscreen) << "full screen follows the window, not the store";
    const GameSettings::Startup start = GameSettings::storedStartup();
    EXPECT_TRUE(start.hasSize && start.hasPosition);
    EXPECT_EQ(start.window, (engine::WindowPlacement{30, 40, 600, 900, true})) << "as stored last";
}

}  // namespace

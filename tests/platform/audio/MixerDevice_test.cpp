/*
 * Plays clips on a mixer device running on the dummy driver and checks the voice numbers it
 * returns and the lines it logs. The fixture opens the device with the log captured, so a test can
 * compare what a call returned with what was said about it. A number above 0 is a started voice,
 * and -1 is a clip that could not be played. The last test opens its own device, because its
 * environment variable must be set first.
 */
#include "platform/audio/MixerDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "tests/support/prefs_temp_dir.h"

namespace {

class MixerDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setQuiet(true);
        // Capture begins before the device opens, because the first test looks for a line logged
        // during opening.
        engine::Log::startCapture();
        device = engine::MixerDevice::open(true);
        ASSERT_TRUE(device);
    }
    void TearDown() override {
        device.reset();
        engine::Log::stopCapture();
        engine::Log::setQuiet(false);
    }
    std::shared_ptr<engine::MixerDevice> device;
};

TEST_F(MixerDeviceTest, VoicesPlayStopAndAreNotConfusedWhenChannelsAreReused) {
    EXPECT_EQ(device->driver(), "dummy");
    EXPECT_TRUE(engine::Log::contains("Audio runs on the dummy driver (headless)"));
    const int music = device->play("music.wav", true, 0.5f);
    const int click = device->play("button.wav", false, 1.0f);
    ASSERT_GT(music, 0);
    ASSERT_GT(click, 0);
    EXPECT_NE(music, click);
    EXPECT_TRUE(device->isPlaying(music));
    device->setVolume(music, 0.2f);
    device->setMasterVolume(0.0f);
    device->stop(music);
    EXPECT_FALSE(device->isPlaying(music));
    // The stopped voice's channel is free again; a new voice there does not revive the old one.
    const int again = device->play("music.wav", true, 1.0f);
    EXPECT_TRUE(device->isPlaying(again));
    EXPECT_FALSE(device->isPlaying(music));
}

TEST_F(MixerDeviceTest, AMissingClipIsNamedOnceAndPlaysNothing) {
    EXPECT_EQ(device->play("nothing.wav", false, 1.0f), -1);
    EXPECT_EQ(device->play("nothing.wav", false, 1.0f), -1);
    EXPECT_EQ(engine::Log::count("warning: sound not found: nothing.wav"), 1);
    // A caller may pass on the -1 of a failed play without checking it first.
    EXPECT_FALSE(device->isPlaying(-1));
    device->stop(-1);  // harmless
}

TEST_F(MixerDeviceTest, ADamagedSoundFileIsNamedWithItsPath) {
    test::PrefsTempDir dir;  // a folder of assets of our own
    std::filesystem::create_directories(dir.file("sounds"));
    // The file exists but holds no sound, so this is a failure to load and not the missing clip of
    // the test above.
    std::ofstream(dir.file("sounds/point.wav")) << "RIFF, but then nothing a mixer can read";
    engine::Assets::setDirectory(dir.path);
    EXPECT_EQ(device->play("point.wav", false, 1.0f), -1);
    engine::Assets::setDirectory("");
    int named = 0;
    // rfind with position 0 matches only at the start of a line, and each match adds 1.
    for (const std::string& line : engine::Log::captured())
        named +=
            line.rfind("warning: sound point.wav could not be loaded from " + dir.file("sounds/point.wav"), 0) == 0;
    EXPECT_EQ(named, 1);
}

// A driver asked for by name that this machine lacks gives one line that says what happened, and the game
// still gets a mixer.
TEST(MixerDeviceDriver, AnUnknownDriverIsOneClearLine) {
    engine::Log::setQuiet(true);
    engine::Log::startCapture();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto device = engine::MixerDevice::open(false);
    // Unset before the first check, since a failing ASSERT returns at once and would leave the
    // variable set for later tests.
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(device);
    EXPECT_EQ(device->driver(), "dummy");
    const auto lines = engine::Log::captured();
    // An ASSERT, because the checks below read lines[0].
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"no-such-driver\" set in SDL_AUDIODRIVER could not be opened"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find("audio runs on the dummy driver"), std::string::npos) << lines[0];
    device.reset();
    engine::Log::stopCapture();
    engine::Log::setQuiet(false);
}

}  // namespace

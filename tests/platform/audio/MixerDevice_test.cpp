#include "platform/audio/MixerDevice.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace {

class MixerDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setQuiet(true);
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
    EXPECT_FALSE(device->isPlaying(-1));
    device->stop(-1);  // harmless
}

}  // namespace

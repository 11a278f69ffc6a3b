/*
 * Checks that a point and a bonus each trigger their own clip exactly once when the plane takes
 * them. The fixture hangs two audio sources on a sounds manager, and the recorder counts the plays
 * by clip name.
 */
#include "game/sound/SoundsManager.h"
#include "tests/game/RunFixture.h"
#include "tests/support/AudioRecorder.h"

namespace {
class PickupSoundsTest : public test::RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        engine::SceneObject& o = scene->create("Sounds");
        auto& sounds = o.add<SoundsManager>();
        auto source = [&](const char* clip) {
            auto& s = scene->create(clip, &o).add<engine::AudioSource>();
            s.clip = clip;
            return engine::Ref<engine::AudioSource>(&s);
        };
        sounds.Point = source("point.wav");
        sounds.Pickup = source("pickup.wav");
        startRun();
    }
    test::AudioRecording audio;
};
}  // namespace

TEST_F(PickupSoundsTest, EachPickupPlaysItsOwnSoundOnce) {
    makePlane();
    frames(1);
    place(*pointTemplate, {0, 0, 0.5f});
    frames(2);
    EXPECT_EQ(audio.device->plays("point.wav"), 1);
    EXPECT_EQ(audio.device->plays("pickup.wav"), 0);
    place(*bonusTemplate, {0, 0, 0.5f});
    frames(2);
    EXPECT_EQ(audio.device->plays("pickup.wav"), 1);
    // Still 1 in total: taking the bonus must not replay the point's clip.
    EXPECT_EQ(audio.device->plays("point.wav"), 1);
}

#include "platform/render/ParticleSystem.h"

#include <vector>

#include "platform/render/ParticleField.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

class ParticleSystemTest : public test::SceneFixture {
protected:
    ParticleSystem& burst(const char* name, bool shared, float emissionRate = 0.0f) {
        scene->beginBuild();  // the burst goes off once its fields are set
        SceneObject& o = scene->create(name);
        o.transform().localPosition = {2.0f, 0.5f, -1.0f};
        auto& fx = o.add<ParticleSystem>();
        fx.burstCount = 6;
        fx.lifetime = 0.1f;  // five frames of 0.02 s
        fx.emissionRate = emissionRate;
        fx.sharedStore = shared;
        scene->endBuild();
        return fx;
    }
    /// Positions and ages of a burst (and of its stream, if it has one) over its frames, then whether it
    /// still plays.
    std::vector<float> history(bool shared, float emissionRate = 0.0f) {
        Random::seed(99);
        ParticleSystem& fx = burst("fx", shared, emissionRate);
        std::vector<float> seen;
        for (int frame = 0; frame < 7; ++frame) {
            for (const auto& p : fx.liveParticles()) seen.insert(seen.end(), {p.position().x, p.position().z, p.age});
            seen.push_back(fx.isPlaying() ? 1.0f : 0.0f);
            frames(1);
        }
        return seen;
    }
};

TEST_F(ParticleSystemTest, ABurstInTheSharedStoreFliesAndEndsExactlyLikeOneOfItsOwn) {
    const std::vector<float> own = history(false);
    scene->destroy(*scene->find("fx"));
    frames(1);
    EXPECT_EQ(history(true), own);
    EXPECT_EQ(own.back(), 0.0f) << "the burst is over within its lifetime";
}

TEST_F(ParticleSystemTest, AStreamInTheSharedStoreFlowsExactlyLikeOneOfItsOwn) {
    const std::vector<float> own = history(false, 150.0f);  // three particles a frame
    scene->destroy(*scene->find("fx"));
    frames(1);
    EXPECT_EQ(history(true, 150.0f), own);
    EXPECT_EQ(own.back(), 1.0f) << "a stream plays on";
}

// Bursts that start ageing together share one flight in the store: one of them with a shorter life, one
// switched off mid-flight and on again, one destroyed mid-flight must each still fly and fade as alone.
TEST_F(ParticleSystemTest, BurstsThatAgeTogetherInTheSharedStoreStillEachFlyAndFadeAsAlone) {
    auto story = [this](bool shared) {
        Random::seed(7);
        ParticleSystem& a = burst("a", shared);
        burst("brief", shared).lifetime = 0.06f;
        frames(1);
        ParticleSystem& waiting = burst("waiting", shared);  // switched off before it ever ran: newer ones pass it
        waiting.setEnabled(false);
        ParticleSystem& late = burst("late", shared);
        late.lifetime = 0.3f;
        const Ref<ParticleSystem> doomed(burst("doomed", shared));
        doomed->lifetime = 0.3f;
        std::vector<float> seen;
        for (int frame = 0; frame < 12; ++frame) {
            if (frame == 1) a.object().setActive(false);
            if (frame == 3) a.object().setActive(true);  // bursts again beside its frozen puffs
            if (frame == 4) scene->destroy(doomed->object());
            if (frame == 5) waiting.setEnabled(true);
            for (const ParticleSystem* fx : {&a, &waiting, &late, doomed.get()}) {
                if (!fx) continue;
                for (const auto& p : fx->liveParticles())
                    seen.insert(seen.end(), {p.position().x, p.position().z, p.age});
                seen.push_back(static_cast<float>(fx->liveParticles().size()));
            }
            frames(1);
        }
        for (ParticleSystem* fx : {&a, &waiting, &late}) scene->destroy(fx->object());
        frames(1);
        return seen;
    };
    const std::vector<float> own = story(false);
    EXPECT_EQ(story(true), own);
    EXPECT_EQ(ParticleField::current().size(), 0u);
}

TEST_F(ParticleSystemTest, AnEffectThatGoesWhenDoneGoesWithItsLastParticleAndNotBefore) {
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared store" : "own particles");
        ParticleSystem& fx = burst("fx", shared);
        fx.destroyWhenDone = true;
        const Ref<SceneObject> effect = fx.object().ref();
        int framesSeen = 0;
        while (effect && framesSeen < 20) {
            ASSERT_FALSE(effect->get<ParticleSystem>()->liveParticles().empty()) << "gone only once it is over";
            frames(1);
            ++framesSeen;
        }
        // Started the frame after its burst, it ages 0.1 s in five frames: the sixth sees the last one fade.
        EXPECT_EQ(framesSeen, 6);
        EXPECT_EQ(ParticleField::current().size(), 0u);
    }
    // A stream never finishes while it emits.
    ParticleSystem& stream = burst("stream", true, 150.0f);
    stream.destroyWhenDone = true;
    frames(10);
    EXPECT_TRUE(scene->find("stream"));
    stream.stop();
    frames(7);
    EXPECT_FALSE(scene->find("stream")) << "and goes once it stops and its particles fade";
}

TEST_F(ParticleSystemTest, TheSharedStoreAgesTheBurstsOfTheNextSceneOnItsContextToo) {
    burst("first", true);
    frames(1);
    scene.reset();  // the next scene may well take the same address
    scene = std::make_unique<Scene>(*context);
    ParticleSystem& fx = burst("second", true);
    fx.destroyWhenDone = true;
    frames(6);
    EXPECT_FALSE(scene->find("second")) << "its burst aged, ended and took it along";
    EXPECT_EQ(ParticleField::current().size(), 0u) << "the first scene's particles went with it";
}

TEST_F(ParticleSystemTest, SharedParticlesKeepTheirWayWhenTheStoreClosesUpBehindFadedOnes) {
    burst("short", true);
    burst("brief", true);
    ParticleSystem& lasting = burst("lasting", true);
    lasting.lifetime = 10.0f;
    frames(1);
    std::vector<Vec3> before;
    for (const auto& p : lasting.liveParticles()) before.push_back(p.direction);
    frames(6);  // the two others fade: two thirds of the store is left behind and closed up
    std::vector<Vec3> after;
    for (const auto& p : lasting.liveParticles()) after.push_back(p.direction);
    EXPECT_EQ(ParticleField::current().size(), 6u);
    EXPECT_EQ(after, before);
}

TEST_F(ParticleSystemTest, SharedParticlesFreezeWithTheirObjectAndGoWithIt) {
    ParticleSystem& kept = burst("kept", true);
    ParticleSystem& doomed = burst("doomed", true);
    kept.lifetime = doomed.lifetime = 10.0f;
    frames(2);
    kept.object().setActive(false);
    const std::vector<ParticleSystem::Particle> before = kept.liveParticles();
    frames(3);
    const std::vector<ParticleSystem::Particle> after = kept.liveParticles();
    ASSERT_EQ(after.size(), 6u);
    EXPECT_EQ(after[0].age, before[0].age);
    EXPECT_EQ(after[0].position(), before[0].position());

    scene->destroy(doomed.object());
    frames(2);
    EXPECT_EQ(kept.liveParticles().size(), 6u);
    // Active again, it bursts again, as one with its own particles does; a copy is an effect of its own.
    kept.object().setActive(true);
    auto copy = scene->copy(kept.object().ref(), {0.0f, 0.0f, 0.0f});
    frames(1);
    EXPECT_EQ(kept.liveParticles().size(), 12u);
    EXPECT_EQ(copy->get<ParticleSystem>()->liveParticles().size(), 6u);
    EXPECT_EQ(ParticleField::current().size(), 18u) << "the destroyed burst is gone from the store";
}

}  // namespace

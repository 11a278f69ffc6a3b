#include "platform/render/ParticleSystem.h"

#include <vector>

#include "platform/render/ParticleField.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

class ParticleSystemTest : public test::SceneFixture {
protected:
    ParticleSystem& burst(const char* name, bool shared) {
        scene->beginBuild();  // the burst goes off once its fields are set
        SceneObject& o = scene->create(name);
        o.transform().localPosition = {2.0f, 0.5f, -1.0f};
        auto& fx = o.add<ParticleSystem>();
        fx.burstCount = 6;
        fx.lifetime = 0.1f;  // five frames of 0.02 s
        fx.sharedStore = shared;
        scene->endBuild();
        return fx;
    }
    /// Positions and ages of a burst over its frames, then whether it still plays.
    std::vector<float> history(bool shared) {
        Random::seed(99);
        ParticleSystem& fx = burst("fx", shared);
        std::vector<float> seen;
        for (int frame = 0; frame < 7; ++frame) {
            for (const auto& p : fx.liveParticles()) seen.insert(seen.end(), {p.position.x, p.position.z, p.age});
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
    EXPECT_EQ(after[0].position, before[0].position);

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

#pragma once
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <memory>

namespace test {

/// A headless scene with a fresh clock, a fixed seed and a captured log; frames of 1/50 s by default,
/// so that every frame runs exactly one fixed step.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::reset();
        engine::Random::seed(1234);
        engine::Log::setQuiet(true);
        engine::Log::startCapture();
        scene = std::make_unique<engine::Scene>();
    }
    void TearDown() override {
        scene.reset();
        engine::Log::stopCapture();
        engine::Log::setQuiet(false);
        engine::Time::reset();
    }
    /// Runs `count` frames of `seconds` each.
    void frames(int count, float seconds = kFrame) {
        for (int i = 0; i < count; ++i) scene->runFrame(seconds);
    }
    /// Runs frames until `seconds` of unscaled time have passed.
    void seconds(float total, float frame = kFrame) { frames(static_cast<int>(total / frame + 0.5f), frame); }

    static constexpr float kFrame = 0.02f;
    std::unique_ptr<engine::Scene> scene;
};

}  // namespace test

#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Context.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace test {

/// A headless scene on a fresh engine context (clock, input, store and services all new), with a fixed
/// seed and a captured log; frames of 1/50 s by default, so that every frame runs exactly one fixed step.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Random::seed(1234);
        engine::Log::setQuiet(true);
        engine::Log::startCapture();
        scene = std::make_unique<engine::Scene>(*context);
    }
    void TearDown() override {
        scene.reset();
        engine::Log::stopCapture();
        engine::Log::setQuiet(false);
        // A test that sets up again starts from nothing too.
        context.reset();
        context = std::make_unique<engine::Context>();
    }
    /// Runs `count` frames of `seconds` each.
    void frames(int count, float seconds = kFrame) {
        for (int i = 0; i < count; ++i) scene->runFrame(seconds);
    }
    /// Runs frames until `seconds` of unscaled time have passed.
    void seconds(float total, float frame = kFrame) { frames(static_cast<int>(total / frame + 0.5f), frame); }

    static constexpr float kFrame = 0.02f;
    /// Made before any member of a derived fixture and gone after them all, so those may use the engine.
    std::unique_ptr<engine::Context> context = std::make_unique<engine::Context>();
    std::unique_ptr<engine::Scene> scene;
};

}  // namespace test

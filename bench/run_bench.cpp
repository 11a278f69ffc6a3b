// Costs of the run without drawing: a frame of a busy run, the scene load with its cloud field, a swarm.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "game/rules/CarMovementManager.h"
#include "game/rules/FollowIcons.h"
#include "game/rules/Missile.h"
#include "game/rules/Plane.h"
#include "game/rules/Point.h"
#include "game/rules/VerdaxGameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/PrefsStore.h"
#include "scene/GameScene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// The game's scene, loaded and in a run, with physics and no drawing.
struct Run {
    engine::Context context;
    engine::PhysicsSystem physics;
    std::unique_ptr<engine::Scene> scene;

    Run() {
        engine::Log::setQuiet(true);
        engine::PrefsStore::openInMemory();
        engine::Random::seed(7);
        scene = std::make_unique<engine::Scene>(context, buildGameScene);
        scene->addSystem(&physics);
        scene->load();
        scene->runFrame(kFrame);
        VerdaxGameManager::instance->StartGame();
        scene->runFrame(kFrame);
        Plane::instance->isInvulnerable = true;  // the swarm must not end the run mid-measurement
    }
    ~Run() { scene->removeSystem(&physics); }

    /// Items of a template from the scene's own spawner lists, scattered on a ring far from the plane so
    /// that they stay in play for the whole measurement.
    void scatter(engine::Ref<engine::SceneObject> tmpl, int count, float inner, float outer, bool missiles) {
        auto icons = FollowIcons::instance;
        for (int i = 0; i < count; ++i) {
            const float a = engine::Random::range(0.0f, 2.0f * engine::kPi);
            const float r = engine::Random::range(inner, outer);
            auto item = scene->copy(tmpl, {std::cos(a) * r, 0.0f, std::sin(a) * r}, engine::identityRotation());
            if (missiles)
                icons->AssignLastMissile(*item);
            else
                icons->AssignLastPoint(*item);
        }
    }
    engine::Ref<engine::SceneObject> templateOf(const char* name) const {
        for (engine::SceneObject* root : scene->roots())
            if (root->isTemplate() && root->name == name) return root->ref();
        return {};
    }
};

void runFrames(benchmark::State& state, int missiles) {
    Run run;
    run.scatter(run.templateOf("Missile"), missiles, 120.0f, 250.0f, true);
    run.scatter(run.templateOf("Point"), 50, 30.0f, 250.0f, false);
    run.scene->runFrame(kFrame);
    for (auto _ : state) run.scene->runFrame(kFrame);
    state.counters["missiles"] = static_cast<double>(FollowIcons::instance->SpawnedMissile.size());
    state.counters["objects"] = static_cast<double>(run.scene->objectCount());
}

// 35,000 clouds, 500 missiles, 50 points and the three spawners; goal under 1 ms.
void BM_RunFrame(benchmark::State& state) { runFrames(state, 500); }
BENCHMARK(BM_RunFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

// 5,000 missiles alive; goal under 8 ms.
void BM_RunFrame5000Missiles(benchmark::State& state) { runFrames(state, 5000); }
BENCHMARK(BM_RunFrame5000Missiles)->Unit(benchmark::kMillisecond)->Iterations(300);

// The whole scene load, the 35,000 clouds included; goal under 5 ms.
void BM_SceneLoad(benchmark::State& state) {
    engine::Log::setQuiet(true);
    engine::Context context;
    engine::PrefsStore::openInMemory();
    for (auto _ : state) {
        engine::Time::reset();
        auto scene = std::make_unique<engine::Scene>(context, buildGameScene);
        scene->load();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

// The reload of a run (PLAY AGAIN, home): the frame that destroys the scene and builds it again, and apart
// from it the first frame of the new scene, which files the cloud field and starts everything. Goal under 5 ms.
void BM_SceneReload(benchmark::State& state) {
    Run run;
    double firstFrames = 0.0;
    for (auto _ : state) {
        run.scene->requestReload();
        run.scene->runFrame(kFrame);
        state.PauseTiming();
        const auto begin = std::chrono::steady_clock::now();
        run.scene->runFrame(kFrame);
        firstFrames += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.ResumeTiming();
    }
    const auto passes = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["first_frame_ms"] = firstFrames / passes * 1e3;
}
BENCHMARK(BM_SceneReload)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();

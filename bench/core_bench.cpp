// Costs of the engine core: hook dispatch, template copies, scene reload.
#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace {

class Trivial : public engine::Component {
public:
    int ticks = 0;

protected:
    void onUpdate() override { ++ticks; }
};

class Holder : public engine::Component {
public:
    engine::Ref<engine::SceneObject> child;
};

void BM_HookDispatch35k(benchmark::State& state) {
    engine::Log::setQuiet(true);
    engine::Scene scene;
    scene.beginBuild();
    for (int i = 0; i < 35000; ++i) scene.create("o").add<Trivial>();
    scene.endBuild();
    scene.runFrame(0.016f);
    for (auto _ : state) scene.runFrame(0.016f);
    // Seconds per component per frame (printed with an SI prefix: "6n" is 6 ns).
    state.counters["per_component"] =
        benchmark::Counter(35000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HookDispatch35k)->Unit(benchmark::kMicrosecond);

void BM_CopyAndDestroy1000Templates(benchmark::State& state) {
    engine::Log::setQuiet(true);
    engine::Scene scene;
    engine::SceneObject& root = scene.createTemplate("item");
    engine::SceneObject& a = scene.createTemplate("a", &root);
    scene.createTemplate("b", &a);
    root.add<Holder>().child = a.ref();
    a.add<Trivial>();
    for (auto _ : state) {
        std::vector<engine::Ref<engine::SceneObject>> copies;
        copies.reserve(1000);
        for (int i = 0; i < 1000; ++i) copies.push_back(scene.copy(root.ref(), {1.0f, 0.0f, 2.0f}));
        for (auto& c : copies) scene.destroy(c);
        scene.runFrame(0.016f);
    }
    state.counters["per_copy"] =
        benchmark::Counter(1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CopyAndDestroy1000Templates)->Unit(benchmark::kMillisecond);

void BM_Reload35k(benchmark::State& state) {
    engine::Log::setQuiet(true);
    engine::Scene scene([](engine::Scene& s) {
        engine::SceneObject& parent = s.create("clouds");
        for (int i = 0; i < 35000; ++i) s.create("cloud", &parent).add<Trivial>();
    });
    scene.load();
    for (auto _ : state) {
        scene.requestReload();
        scene.runFrame(0.016f);
    }
}
BENCHMARK(BM_Reload35k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

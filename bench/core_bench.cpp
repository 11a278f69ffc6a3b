// Costs of the engine core: hook dispatch, template copies and what they allocate, scene reload.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/core/BlockPool.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/prefs/PrefsStore.h"
#include "scene/GameScene.h"

// Every allocation of the general heap in this program is counted, so that a bench can say what an
// operation costs in allocations beside its time. The library's own delete frees what malloc gave.
namespace {
std::atomic<std::size_t> heapAllocations{0};
}  // namespace

[[gnu::noinline]] void* operator new(std::size_t bytes) {
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(bytes ? bytes : 1)) return p;
    throw std::bad_alloc();
}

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

// An explosion as the game makes it, copied from the scene's own template and left to burn out; the
// allocations of one copy (general heap and pool blocks) and of its whole life are counted. Goal: one.
void BM_ExplosionCopy(benchmark::State& state) {
    engine::Log::setQuiet(true);
    engine::Context context;
    engine::PrefsStore::openInMemory();
    auto scene = std::make_unique<engine::Scene>(context, buildGameScene);
    scene->load();
    scene->runFrame(0.016f);
    engine::Ref<engine::SceneObject> explosion;
    for (engine::SceneObject* root : scene->roots())
        if (root->isTemplate() && root->name == "Explosion") explosion = root->ref();
    constexpr int kCopies = 100;
    constexpr int kFrames = 60;
    // What the scene's own frames allocate without any explosion, taken off their lives below.
    const std::size_t idle0 = heapAllocations.load();
    for (int f = 0; f < kFrames; ++f) scene->runFrame(0.016f);
    const auto idle = static_cast<double>(heapAllocations.load() - idle0);
    double copyHeap = 0, copyBlocks = 0, lifeHeap = 0;
    for (auto _ : state) {
        const std::size_t heap0 = heapAllocations.load(), blocks0 = engine::BlockPool::taken();
        for (int i = 0; i < kCopies; ++i) scene->copy(explosion, {static_cast<float>(i), 0.0f, 0.0f});
        copyHeap += static_cast<double>(heapAllocations.load() - heap0);
        copyBlocks += static_cast<double>(engine::BlockPool::taken() - blocks0);
        for (int f = 0; f < kFrames; ++f) scene->runFrame(0.016f);  // the bursts fade and their objects go
        lifeHeap += static_cast<double>(heapAllocations.load() - heap0) - idle;
    }
    const double copies = static_cast<double>(state.iterations()) * kCopies;
    state.counters["heap_per_copy"] = copyHeap / copies;
    state.counters["blocks_per_copy"] = copyBlocks / copies;
    state.counters["heap_per_life"] = lifeHeap / copies;
    state.counters["objects"] = static_cast<double>(scene->objectCount());
}
BENCHMARK(BM_ExplosionCopy)->Unit(benchmark::kMillisecond)->Iterations(20);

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

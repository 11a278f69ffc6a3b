// The cost of a run that churns: 500 missiles kept alive on a circle around an invulnerable plane, each one
// that explodes replaced at once, with the real frame loop and the headless display; beside it a plain-array
// program doing the same per-frame work with no engine, and the ratio between the two.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include "game/rules/CarMovementManager.h"
#include "game/rules/FollowIcons.h"
#include "game/rules/Plane.h"
#include "game/rules/VerdaxGameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/sdl/HeadlessBackend.h"
#include "scene/GameScene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFixedStep = 0.02f;
constexpr int kMissiles = 500;
constexpr float kPlaneSpeed = 10.0f;  // world units per second

using Clock = std::chrono::steady_clock;

/// Frame times of one measurement, in seconds.
struct FrameTimes {
    std::vector<double> seconds;

    void add(Clock::duration d) { seconds.push_back(std::chrono::duration<double>(d).count()); }
    double mean() const {
        double sum = 0.0;
        for (double s : seconds) sum += s;
        return seconds.empty() ? 0.0 : sum / static_cast<double>(seconds.size());
    }
    double percentile(double p) const {
        if (seconds.empty()) return 0.0;
        std::vector<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        const auto at = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1));
        return sorted[at];
    }
    double max() const { return seconds.empty() ? 0.0 : *std::max_element(seconds.begin(), seconds.end()); }
};

/// The same per-frame work as the game's swarm with no engine: each missile turns its nose towards the
/// plane, is pushed along it each fixed step under drag and a speed cap, and explodes on touching another
/// missile or the plane (pairs found on a uniform grid); every exploded missile is replaced at once.
class PlainSwarm {
public:
    explicit PlainSwarm(float radius) : radius_(radius) {
        for (int i = 0; i < kMissiles; ++i) place(static_cast<std::size_t>(i));
    }

    void frame() {
        accumulator_ += kFrame;
        while (accumulator_ + 1e-6f >= kFixedStep) {
            accumulator_ -= kFixedStep;
            fixedStep();
        }
        turn(kFrame);
        replace();
    }

private:
    static constexpr float kSteering = 3.0f;  // radians per second
    static constexpr float kThrust = 20.0f;
    static constexpr float kDrag = 0.5f;
    static constexpr float kMaxSpeed = 7.5f;
    static constexpr float kReach = 0.6f;       // centre distance at which two missiles touch
    static constexpr float kPlaneReach = 0.9f;  // a missile and the plane
    static constexpr float kCell = 1.0f;
    static constexpr std::size_t kBuckets = 4096;

    void place(std::size_t i) {
        const float a = angle_(rng_);
        x_[i] = planeX_ + std::cos(a) * radius_;
        z_[i] = planeZ_ + std::sin(a) * radius_;
        vx_[i] = vz_[i] = 0.0f;
        heading_[i] = 0.0f;
        exploded_[i] = 0;
    }

    void turn(float dt) {
        for (std::size_t i = 0; i < kMissiles; ++i) {
            const float speed = std::hypot(vx_[i], vz_[i]);
            if (speed > kMaxSpeed) {
                vx_[i] *= kMaxSpeed / speed;
                vz_[i] *= kMaxSpeed / speed;
            }
            const float want = std::atan2(planeX_ - x_[i], planeZ_ - z_[i]);
            float delta = std::remainder(want - heading_[i], 2.0f * 3.14159265f);
            delta = std::clamp(delta, -kSteering * dt, kSteering * dt);
            heading_[i] += delta;
        }
    }

    void fixedStep() {
        planeZ_ += kPlaneSpeed * kFixedStep;
        const float damping = 1.0f / (1.0f + kFixedStep * kDrag);
        for (std::size_t i = 0; i < kMissiles; ++i) {
            vx_[i] = (vx_[i] + std::sin(heading_[i]) * kThrust * kFixedStep) * damping;
            vz_[i] = (vz_[i] + std::cos(heading_[i]) * kThrust * kFixedStep) * damping;
            x_[i] += vx_[i] * kFixedStep;
            z_[i] += vz_[i] * kFixedStep;
        }
        contacts();
    }

    static std::size_t bucket(int cx, int cz) {
        const auto h = static_cast<std::uint32_t>(cx) * 73856093u ^ static_cast<std::uint32_t>(cz) * 19349663u;
        return h & (kBuckets - 1);
    }

    void contacts() {
        // A hashed grid of cells one missile long; a shared bucket only costs a few more distance tests.
        std::fill(std::begin(head_), std::end(head_), -1);
        for (std::size_t i = 0; i < kMissiles; ++i) {
            cellX_[i] = static_cast<int>(std::floor(x_[i] / kCell));
            cellZ_[i] = static_cast<int>(std::floor(z_[i] / kCell));
            const std::size_t b = bucket(cellX_[i], cellZ_[i]);
            next_[i] = head_[b];
            head_[b] = static_cast<int>(i);
        }
        for (std::size_t i = 0; i < kMissiles; ++i) {
            const float px = x_[i] - planeX_, pz = z_[i] - planeZ_;
            if (px * px + pz * pz < kPlaneReach * kPlaneReach) exploded_[i] = 1;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dz = -1; dz <= 1; ++dz)
                    for (int j = head_[bucket(cellX_[i] + dx, cellZ_[i] + dz)]; j >= 0; j = next_[j]) {
                        if (static_cast<std::size_t>(j) <= i) continue;
                        const float ex = x_[i] - x_[j], ez = z_[i] - z_[j];
                        if (ex * ex + ez * ez < kReach * kReach) exploded_[i] = exploded_[j] = 1;
                    }
        }
    }

    void replace() {
        for (std::size_t i = 0; i < kMissiles; ++i)
            if (exploded_[i]) place(i);
    }

    float radius_;
    float planeX_ = 0.0f, planeZ_ = 0.0f;
    float accumulator_ = 0.0f;
    float x_[kMissiles], z_[kMissiles], vx_[kMissiles], vz_[kMissiles], heading_[kMissiles];
    std::uint8_t exploded_[kMissiles];
    int cellX_[kMissiles], cellZ_[kMissiles], next_[kMissiles];
    int head_[kBuckets];
    std::mt19937 rng_{7};
    std::uniform_real_distribution<float> angle_{0.0f, 2.0f * 3.14159265f};
};

/// Mean seconds of a plain-array frame at this radius, measured over enough frames to be steady.
double plainFrameSeconds(float radius) {
    PlainSwarm swarm(radius);
    for (int i = 0; i < 60; ++i) swarm.frame();
    constexpr int kFrames = 3000;
    const auto begin = Clock::now();
    for (int i = 0; i < kFrames; ++i) swarm.frame();
    return std::chrono::duration<double>(Clock::now() - begin).count() / kFrames;
}

/// The game's scene in a run, with physics and the headless display, the plane invulnerable and flying
/// straight at 10 units a second.
struct ChurnRun {
    engine::Context context;
    engine::PhysicsSystem physics;
    std::unique_ptr<engine::HeadlessBackend> backend;
    std::unique_ptr<engine::Scene> scene;
    engine::Ref<engine::SceneObject> missileTemplate;
    float radius;

    explicit ChurnRun(float ringRadius) : radius(ringRadius) {
        engine::Log::setQuiet(true);
        engine::PrefsStore::openInMemory();
        engine::Random::seed(7);
        backend = std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Settings{});
        scene = std::make_unique<engine::Scene>(context, buildGameScene);
        scene->addSystem(&physics);
        backend->attach(*scene);
        scene->load();
        frame();
        VerdaxGameManager::instance->StartGame();
        frame();
        Plane::instance->isInvulnerable = true;
        CarMovementManager::instance->speed = kPlaneSpeed / CarMovementManager::kForwardFactor;
        for (engine::SceneObject* root : scene->roots())
            if (root->isTemplate() && root->name == "Missile") missileTemplate = root->ref();
        topUp();
    }
    ~ChurnRun() {
        backend->detach(*scene);
        scene->removeSystem(&physics);
        scene.reset();
    }

    void frame() {
        float seconds = kFrame;
        backend->beginFrame(seconds);
        scene->runFrame(seconds);
        backend->endFrame();
    }

    /// Brings the missiles in play back to 500, the new ones on the circle around the plane.
    void topUp() {
        auto icons = FollowIcons::instance;
        const auto craft = CarMovementManager::instance;
        if (!icons || !craft) return;
        const engine::Vec3 centre = craft->transform().position();
        while (icons->SpawnedMissile.size() < static_cast<std::size_t>(kMissiles)) {
            const float a = engine::Random::range(0.0f, 2.0f * engine::kPi);
            const engine::Vec3 at = centre + engine::Vec3{std::cos(a) * radius, 0.0f, std::sin(a) * radius};
            auto item = scene->copy(missileTemplate, at, engine::identityRotation());
            if (!item) return;
            icons->AssignLastMissile(*item);
        }
    }
};

void churn(benchmark::State& state, float radius, int warmUpFrames) {
    const double plain = plainFrameSeconds(radius);
    ChurnRun run(radius);
    // Explosions live 1.5 s: the field fills up with them before it is steady.
    for (int i = 0; i < warmUpFrames; ++i) {
        run.frame();
        run.topUp();
    }
    FrameTimes times;
    for (auto _ : state) {
        const auto begin = Clock::now();
        run.frame();
        run.topUp();
        times.add(Clock::now() - begin);
    }
    const double mean = times.mean();
    state.counters["mean_ms"] = mean * 1e3;
    state.counters["p99_ms"] = times.percentile(0.99) * 1e3;
    state.counters["max_ms"] = times.max() * 1e3;
    state.counters["plain_us"] = plain * 1e6;
    state.counters["ratio_to_plain"] = plain > 0.0 ? mean / plain : 0.0;
    state.counters["objects"] = static_cast<double>(run.scene->objectCount());
}

// Missiles touching each other as they appear: hundreds explode every frame. Goal: mean under 0.5 ms.
void BM_ChurnRadius15(benchmark::State& state) { churn(state, 15.0f, 100); }
BENCHMARK(BM_ChurnRadius15)->Unit(benchmark::kMillisecond)->Iterations(200);

// Missiles that live and home on the plane. Goal: mean under 0.2 ms.
void BM_ChurnRadius150(benchmark::State& state) { churn(state, 150.0f, 100); }
BENCHMARK(BM_ChurnRadius150)->Unit(benchmark::kMillisecond)->Iterations(1200);

void plain(benchmark::State& state, float radius) {
    PlainSwarm swarm(radius);
    for (int i = 0; i < 60; ++i) swarm.frame();
    for (auto _ : state) swarm.frame();
}

void BM_PlainSwarmRadius15(benchmark::State& state) { plain(state, 15.0f); }
BENCHMARK(BM_PlainSwarmRadius15)->Unit(benchmark::kMicrosecond);

void BM_PlainSwarmRadius150(benchmark::State& state) { plain(state, 150.0f); }
BENCHMARK(BM_PlainSwarmRadius150)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

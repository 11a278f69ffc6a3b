// The reference workload (peers/README.md in the team's shared folder) written against the engine: 500 homing
// missiles chasing a steered, invulnerable plane over 35,000 static clouds, exploding on contact and replaced at
// once on a circle around the plane. Scene, objects, Rigidbody, colliders and the physics system are the game's
// own; the store is opened in a folder of its own, as the game opens its data folder. It prints one line in the
// plain program's format so that the two can be read side by side (bench/workload-vs-flat runs both):
//   verdax mean_ms=… median_ms=… p99_ms=… max_ms=… explosions=… rss_mb=…
// and a line of counters on stderr. Frames are timed by the thread's CPU clock, so a busy machine shows less.
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec3;

constexpr int kWarmUpFrames = 120;
constexpr float kFrame = 1.0f / 60.0f;
constexpr std::uint32_t kSeed = 12345;

constexpr float kPlaneSpeed = 2.0f * 5.0f;  // the game's speed 2 times its forward factor 5
constexpr float kPlaneTurn = 90.0f;         // degrees per second, to the left
constexpr int kTurnSteps = 100;             // 2 s of physics steps turning, then as many straight
constexpr int kPeriodSteps = 200;

constexpr int kClouds = 35000;
constexpr float kCloudDisc = 800.0f;
constexpr float kRecentreDistance = 500.0f;

constexpr int kMissiles = 500;
constexpr float kMissileTurn = 3.0f;  // radians per second, once a frame
constexpr float kThrust = 20.0f;      // mass 1
constexpr float kMaxSpeed = 7.5f;
constexpr float kRadius = 0.5f;  // missiles and the plane: two touch closer than 1.0

/// What the run counts besides its frame times.
struct Counters {
    long long explosions = 0;  ///< missiles removed, either cause, warm-up included
    long long byMissile = 0;
    long long byPlane = 0;
    long long measured = 0;  ///< removed during the measured frames
    long long steps = 0;
    long long recentres = 0;
    float furthest = 0.0f;  ///< the plane's greatest distance from its start
    bool measuring = false;
};

/// The plane: flies at a constant speed, turning left for 2 s of every 4, in the physics step.
class WorkloadPlane : public engine::Component {
public:
    Counters* counters = nullptr;

protected:
    void onFixedStep() override {
        const long long step = counters->steps++;
        const float dt = engine::Time::deltaTime();
        if (step % kPeriodSteps < kTurnSteps) transform().rotate(engine::kUp, -kPlaneTurn * dt);
        transform().translate(transform().forward() * kPlaneSpeed * dt);
        counters->furthest = std::max(counters->furthest, glm::length(transform().position()));
    }
};

/// The cloud field, children of this object: moved as a whole by the plane's way since the last centring
/// whenever the plane is far enough from it. Made after the plane, so it sees this step's move.
class CloudField : public engine::Component {
public:
    engine::Ref<engine::SceneObject> plane;
    Counters* counters = nullptr;
    Vec3 centre{0.0f};

protected:
    void onFixedStep() override {
        const Vec3 now = plane->transform().position();
        const Vec3 way = now - centre;
        if (glm::dot(way, way) <= kRecentreDistance * kRecentreDistance) return;
        transform().translate(way);
        centre = now;
        ++counters->recentres;
    }
};

class MissileRing;

/// A homing missile: turns its nose towards the plane each frame and is pushed along it each physics step;
/// explodes on touching the plane or another missile, and the ring puts a new one in its place.
class HomingMissile : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> rigid;
    engine::Ref<MissileRing> ring;

protected:
    void onFixedStep() override;
    void onUpdate() override;
    void onTriggerBegin(engine::SceneObject& other) override;
};

/// Keeps 500 missiles in play: each new one on the spawn circle around the plane, at rest, facing it.
class MissileRing : public engine::Component {
public:
    engine::Ref<engine::SceneObject> plane;
    engine::Ref<engine::SceneObject> missile;    ///< template
    engine::Ref<engine::SceneObject> explosion;  ///< template
    float spawnRadius = 15.0f;
    Counters* counters = nullptr;

    void spawn() {
        const Vec3 centre = plane->transform().position();
        const float a = engine::Random::range(0.0f, 2.0f * engine::kPi);
        const Vec3 at = centre + Vec3{std::cos(a), 0.0f, std::sin(a)} * spawnRadius;
        scene().copy(missile, at, engine::lookRotation(centre - at));
    }

    void exploded(engine::SceneObject& what, bool byPlane) {
        ++counters->explosions;
        ++(byPlane ? counters->byPlane : counters->byMissile);
        if (counters->measuring) ++counters->measured;
        scene().copy(explosion, what.transform().position());
        scene().destroy(what);
        spawn();
    }
};

// The thrust is worked out here rather than through addForce: the speed cap sits between the push and the
// move, so the physics step only carries the missile along at the capped velocity.
void HomingMissile::onFixedStep() {
    engine::Rigidbody* body = rigid.get();
    Vec3 v = body->velocity + transform().forward() * (kThrust * engine::Time::deltaTime() / body->mass);
    const float speed = glm::length(v);
    if (speed > kMaxSpeed) v *= kMaxSpeed / speed;
    body->velocity = v;
}

void HomingMissile::onUpdate() {
    // A missile only ever yaws, so it turns by the engine's planar call rather than the general pair.
    const Vec3 toPlane = ring->plane->transform().position() - transform().position();
    engine::Transform& t = transform();
    t.setRotation(engine::yawTowards(t.rotation(), toPlane, kMissileTurn * engine::Time::deltaTime()));
}

void HomingMissile::onTriggerBegin(engine::SceneObject& other) {
    if (object().isDestroyed()) return;  // touching two things in one step removes it once
    const bool byPlane = other.compareTag("Player");
    if (byPlane || other.compareTag("Missile")) ring->exploded(object(), byPlane);
}

engine::SceneObject& makeMissileTemplate(engine::Scene& scene, MissileRing& ring) {
    engine::SceneObject& t = scene.createTemplate("Missile");
    t.tag = "Missile";
    auto& body = t.add<engine::Rigidbody>();
    body.mass = 1.0f;
    auto& missile = t.add<HomingMissile>();
    missile.rigid = engine::Ref<engine::Rigidbody>(body);
    missile.ring = engine::Ref<MissileRing>(ring);
    t.add<engine::CircleCollider>().radius = kRadius;
    auto& look = t.add<engine::SpriteRenderer>();
    look.picture = "missile.svg";
    look.size = {0.5f, 1.2f};
    return t;
}

/// The game's missile explosion: a burst of puffs that goes with its last one.
engine::SceneObject& makeExplosionTemplate(engine::Scene& scene) {
    engine::SceneObject& t = scene.createTemplate("Explosion");
    auto& fx = t.add<engine::ParticleSystem>();
    fx.burstCount = 28;
    fx.speed = 4.0f;
    fx.startSize = 0.6f;
    fx.endSize = 1.8f;
    fx.sharedStore = true;
    fx.destroyWhenDone = true;
    return t;
}

void scatterClouds(engine::Scene& scene, engine::SceneObject& field) {
    engine::SceneObject& cloud = scene.createTemplate("Cloud");
    auto& look = cloud.add<engine::SpriteRenderer>();
    look.picture = "cloud_0.svg";
    look.size = {3.6f, 2.25f};
    look.isStatic = true;  // moved only with the field
    for (int i = 0; i < kClouds; ++i) {
        const float r = kCloudDisc * std::sqrt(engine::Random::value());
        const float a = 2.0f * engine::kPi * engine::Random::value();
        scene.copy(cloud.ref(), Vec3{r * std::cos(a), 1.0f, r * std::sin(a)}, engine::identityRotation(), &field);
    }
}

/// Builds the workload's scene; the counters and the spawn radius come from the run.
engine::Scene::Builder workload(Counters& counters, float spawnRadius) {
    return [&counters, spawnRadius](engine::Scene& scene) {
        engine::SceneObject& plane = scene.create("Plane");
        plane.tag = "Player";
        plane.add<WorkloadPlane>().counters = &counters;
        plane.add<engine::CircleCollider>().radius = kRadius;

        engine::SceneObject& clouds = scene.create("Clouds");
        auto& field = clouds.add<CloudField>();
        field.plane = plane.ref();
        field.counters = &counters;
        scatterClouds(scene, clouds);

        auto& ring = scene.create("Missiles").add<MissileRing>();
        ring.plane = plane.ref();
        ring.spawnRadius = spawnRadius;
        ring.counters = &counters;
        ring.missile = makeMissileTemplate(scene, ring).ref();
        ring.explosion = makeExplosionTemplate(scene).ref();
        for (int i = 0; i < kMissiles; ++i) ring.spawn();
    };
}

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

/// A data folder of the run's own, removed with it.
struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string name = (fs::temp_directory_path() / "verdax-workload-XXXXXX").string();
        if (mkdtemp(name.data())) path = name;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

/// The figures of the measured frames: median the mean of the two middle ones, p99 by nearest rank.
void printFigures(std::vector<double> ms, long long explosions) {
    double sum = 0.0;
    for (double v : ms) sum += v;
    std::sort(ms.begin(), ms.end());
    const std::size_t n = ms.size();
    const double median = n % 2 ? ms[n / 2] : 0.5 * (ms[n / 2 - 1] + ms[n / 2]);
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("verdax mean_ms=%.4f median_ms=%.4f p99_ms=%.4f max_ms=%.4f explosions=%lld rss_mb=%.1f\n",
                sum / static_cast<double>(n), median, ms[rank - 1], ms.back(), explosions,
                static_cast<double>(usage.ru_maxrss) / 1024.0);
}

/// The frames of one run, in ms of thread CPU time; warm-up frames are run and not kept.
std::vector<double> runFrames(Counters& counters, float spawnRadius, int measuredFrames) {
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(measuredFrames));
    engine::PhysicsSystem physics;
    engine::Scene scene(engine::Context::current(), workload(counters, spawnRadius));
    scene.addSystem(&physics);
    scene.load();
    for (int frame = 0; frame < kWarmUpFrames + measuredFrames; ++frame) {
        counters.measuring = frame >= kWarmUpFrames;
        const double start = threadCpuMs();
        scene.runFrame(kFrame);
        const double took = threadCpuMs() - start;
        if (counters.measuring) ms.push_back(took);
        engine::PrefsStore::endFrame();  // as the game's loop does, outside the frame's time
    }
    scene.removeSystem(&physics);
    return ms;
}

int run(float spawnRadius, int measuredFrames) {
    engine::Context context;
    TempFolder folder;
    std::string why;
    if (folder.path.empty() || !engine::PrefsStore::open((folder.path / "prefs.sqlite").string(), &why)) {
        std::fprintf(stderr, "workload_bench: no store in a temporary folder: %s\n",
                     why.empty() ? "the folder could not be made" : why.c_str());
        return 1;
    }
    engine::Random::seed(kSeed);
    Counters counters;
    std::vector<double> ms = runFrames(counters, spawnRadius, measuredFrames);
    engine::PrefsStore::close();
    printFigures(std::move(ms), counters.explosions);
    std::fprintf(stderr,
                 "spawn_radius=%.1f frames=%d physics_steps=%lld explosions=%lld (missile-missile=%lld "
                 "missile-plane=%lld measured-frames=%lld) recentres=%lld max_plane_distance=%.2f\n",
                 static_cast<double>(spawnRadius), kWarmUpFrames + measuredFrames, counters.steps, counters.explosions,
                 counters.byMissile, counters.byPlane, counters.measured, counters.recentres,
                 static_cast<double>(counters.furthest));
    return 0;
}

/// Reads the flags and runs: 0 after a run, 2 for a bad flag.
int start(int argc, char** argv) {
    float spawnRadius = 15.0f;
    int measuredFrames = 3000;
    CLI::App app{"The reference workload on the engine: prints one line of frame figures (thread CPU time).",
                 "workload_bench"};
    app.add_option("--spawn-radius", spawnRadius, "radius of the circle new missiles appear on (default 15)")
        ->type_name("R")
        ->check(CLI::Range(0.01f, 100000.0f));
    app.add_option("--measured-frames", measuredFrames, "frames timed after the 120 of warm-up (default 3000)")
        ->type_name("N")
        ->check(CLI::Range(1, 10000000));
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "workload_bench: %s (see --help)\n", e.what());
        return 2;
    }
    return run(spawnRadius, measuredFrames);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return start(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "workload_bench: the run stopped: %s\n", e.what());
        return 1;
    }
}

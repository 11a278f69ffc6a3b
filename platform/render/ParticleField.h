#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {

class ParticleSystem;
class Scene;

/// How puffs fly: straight out from where they were emitted, slowing down as they go. Puffs emitted
/// together share one flight, and so do the batches of one frame whose effects age every frame.
struct ParticleFlight {
    float age = 0.0f;
    float travel = 0.0f;  ///< how far it has flown, in seconds at its first speed
    float pace = 1.0f;    ///< its speed now, as a share of its first

    void ageBy(float dt) {
        age += dt;
        travel += pace * dt;
        pace *= std::max(0.0f, 1.0f - 2.5f * dt);
    }
};

/// The particles of every effect that shares the store (`ParticleSystem::sharedStore`), in flat arrays of
/// one engine context, aged in one pass a frame run by the scene after the updates. Particles emitted
/// together share one batch: its origin and its speed, so a burst costs one batch, not one entry per
/// particle. Batches that start ageing in the same pass, of effects that age every frame, share one flight
/// (a cohort), aged once a pass: hundreds of explosions a frame cost a handful of steps. A batch whose effect
/// stops ageing (disabled, paused, gone) or changes its lifetime leaves its cohort and is aged on its own.
/// A particle keeps only the two numbers it was launched with; its direction is worked out when it is drawn,
/// so a burst that nobody sees costs no more than its random draws. A batch belongs to its system's emitter
/// and ages only while that system would (started, enabled and active); it goes with its system.
///
/// The store reads a system only when the system says its state changed (`touch`: it played, stopped,
/// started, was enabled, disabled or destroyed) and, every pass, while it streams; so a pass costs what
/// changed, not every effect in play.
class ParticleField {
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    struct Emitter {
        /// Its system while that lives (it may be marked destroyed); it tells the store when it goes, so
        /// a pass reads the system itself and nothing of its object or the handle table.
        ParticleSystem* system = nullptr;
        std::uint32_t live = 0;  ///< particles of this emitter in the store
        float lifetime = 0.0f;   ///< its system's, as last read
        bool ages = false;       ///< its system runs
        bool gone = false;       ///< its system was destroyed
        bool finished = false;   ///< its last particle faded in this pass
        bool streams = false;    ///< its system runs and emits
        bool touched = false;    ///< it waits to be read at the next pass
        bool detach = false;     ///< this pass: its batches leave their cohorts
    };
    /// How one particle was sent off: its bearing and its share of the batch's speed.
    struct Launch {
        float angle = 0.0f;  ///< radians from +X towards +Z
        float share = 1.0f;
    };
    /// Particles emitted by one emitter in one go, at one place. A batch with no particles is an empty
    /// place left by a dropped one.
    struct Batch {
        Vec3 origin{0.0f};  ///< world, where it was emitted
        std::uint32_t emitter = kNone;
        std::uint32_t first = 0, count = 0;  ///< its particles' launches
        std::uint32_t flight = 0;            ///< its flight in `flight()`: 0 until it first ages
        float speed = 0.0f;                  ///< world units per second at a share of 1
        bool loose = false;                  ///< its flight is its own, aged on its own

        /// A particle's velocity when it was emitted, in world units per second.
        Vec3 direction(const Launch& l) const {
            const float s = speed * l.share;
            return {std::cos(l.angle) * s, 0.0f, std::sin(l.angle) * s};
        }
    };

    /// The store of the current context.
    static ParticleField& current();

    /// A place for a system's particles; kept while the system lives.
    std::uint32_t join(ParticleSystem& system);
    /// Its system's memory goes: the place is freed at the next pass.
    void leave(std::uint32_t emitter) {
        emitters_[emitter].system = nullptr;
        touch(emitter);
    }
    /// Its system's state changed (played, stopped, started, enabled, disabled, destroyed): read it at the
    /// next pass.
    void touch(std::uint32_t emitter) {
        Emitter& e = emitters_[emitter];
        if (e.touched) return;
        e.touched = true;
        touched_.push_back(emitter);
    }
    /// `count` particles leaving `origin` at `speed` times their shares, whose launches the caller fills in;
    /// they join the batch its emitter started there, at that speed, and has not aged yet.
    std::span<Launch> add(std::uint32_t emitter, const Vec3& origin, float speed, std::uint32_t count);
    /// Ages every batch once per frame (later calls in the same frame do nothing).
    void update();

    std::size_t size() const { return live_; }  ///< live particles
    std::uint32_t liveOf(std::uint32_t emitter) const {
        return emitter < emitters_.size() ? emitters_[emitter].live : 0;
    }
    const Emitter& emitter(std::size_t i) const { return emitters_[i]; }
    std::size_t emitterCount() const { return emitters_.size(); }
    /// The batches, oldest first, with empty places (no particles) where dropped ones were.
    const std::vector<Batch>& batches() const { return batches_; }
    std::span<const Launch> launches(const Batch& b) const { return {launches_.data() + b.first, b.count}; }
    const ParticleFlight& flight(const Batch& b) const { return flights_[b.flight]; }
    /// Where a particle of `b` is now.
    Vec3 at(const Batch& b, const Launch& l) const { return b.origin + b.direction(l) * flights_[b.flight].travel; }

private:
    /// Batches that started ageing in one pass and share its flight: `begin` to `end` in the list of
    /// batches, those of them still on that flight (not dropped, not loose).
    struct Cohort {
        std::uint32_t flight = 0;
        std::uint32_t begin = 0, end = 0;
        float firstFade = 0.0f;  ///< the least lifetime among its batches: nothing fades before
    };

    void refreshEmitters();
    void refresh(std::uint32_t i);
    /// Makes sure the scene runs `update` every frame.
    void serve(Scene& scene);
    /// Ages the batches and drops those that have faded or lost their system.
    void ageBatches(float dt);
    void detachBatches();
    void ageLoose(float dt);
    void formCohorts();
    void ageCohorts(float dt);
    /// Drops the faded batches of a cohort; false once it has none left.
    bool fadeCohort(Cohort& c);
    void drop(std::uint32_t at);
    std::uint32_t newFlight(const ParticleFlight& f);
    /// Closes up the empty places of the list of batches once they are half of it.
    void compactBatches();
    /// The streams of the systems that run, for `dt` seconds.
    void stream(float dt);
    /// Hands finished systems their news and frees the places of gone ones, in the order of their places.
    void settleEmitters();
    /// Closes up the launches of dropped batches once they are most of the array.
    void compactLaunches();

    std::vector<Batch> batches_;
    std::vector<Launch> launches_;
    std::vector<ParticleFlight> flights_ = std::vector<ParticleFlight>(1);  // 0: not aged yet, never aged
    std::vector<std::uint32_t> freeFlights_;
    std::vector<Cohort> cohorts_;       ///< oldest first
    std::vector<std::uint32_t> loose_;  ///< batches aged on their own
    std::uint32_t pending_ = 0;         ///< batches from here on have not aged yet
    std::uint32_t lastLive_ = kNone;    ///< the newest batch with particles
    std::size_t emptyBatches_ = 0;
    std::vector<std::uint32_t> newPlace_;  ///< room for closing up the batches
    std::size_t live_ = 0;
    std::vector<Emitter> emitters_;
    std::vector<std::uint32_t> freeEmitters_;
    std::vector<std::uint32_t> touched_;    ///< emitters to read at the next pass
    std::vector<std::uint32_t> streaming_;  ///< this pass: emitters whose systems stream, in order
    std::vector<std::uint32_t> looking_;    ///< this pass: emitters being read
    std::vector<std::uint32_t> settling_;   ///< this pass: emitters finished or newly gone
    bool anyDetached_ = false;
    std::uint64_t lastFrame_ = ~std::uint64_t{0};
    double lastTime_ = -1.0;
    std::uint64_t servedScene_ = 0;  ///< the serial of the scene that runs `update`
};

}  // namespace engine

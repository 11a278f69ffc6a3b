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

/// How a puff flies: straight out from where it was emitted, slowing down as it goes. Puffs emitted
/// together share one flight.
struct ParticleFlight {
    Vec3 origin{0.0f};  ///< world, where it was emitted
    float age = 0.0f;
    float travel = 0.0f;  ///< how far it has flown, in seconds at its first speed
    float pace = 1.0f;    ///< its speed now, as a share of its first

    /// Where a puff emitted with `direction` (world units per second) is now.
    Vec3 at(const Vec3& direction) const { return origin + direction * travel; }
    void ageBy(float dt) {
        age += dt;
        travel += pace * dt;
        pace *= std::max(0.0f, 1.0f - 2.5f * dt);
    }
};

/// The particles of every effect that shares the store (`ParticleSystem::sharedStore`), in flat arrays of
/// one engine context, aged in one pass a frame run by the scene after the updates. Particles emitted
/// together share one batch: its origin, its age and how far its particles have flown along their own
/// directions, so a pass costs one step per batch, not per particle, and hundreds of explosions cost
/// one short loop. A particle keeps only the two numbers it was launched with; its direction is worked
/// out when it is drawn, so a burst that nobody sees costs no more than its random draws. A batch belongs to its
/// system's emitter and ages only while that system would (started, enabled and active); it goes with its system.
class ParticleField {
public:
    struct Emitter {
        /// Its system while that lives (it may be marked destroyed); it tells the store when it goes, so
        /// a pass reads the system itself and nothing of its object or the handle table.
        ParticleSystem* system = nullptr;
        std::uint32_t live = 0;  ///< particles of this emitter in the store
        bool ages = false;       ///< its system runs this frame
        bool gone = false;       ///< its system was destroyed
        bool finished = false;   ///< its last particle faded in this pass
        bool streams = false;    ///< its system runs and emits this frame
        float lifetime = 0.0f;
    };
    /// How one particle was sent off: its bearing and its share of the batch's speed.
    struct Launch {
        float angle = 0.0f;  ///< radians from +X towards +Z
        float share = 1.0f;
    };
    /// Particles emitted by one emitter in one go, at one place.
    struct Batch : ParticleFlight {
        std::uint32_t emitter = 0;
        std::uint32_t first = 0, count = 0;  ///< its particles' launches
        float speed = 0.0f;                  ///< world units per second at a share of 1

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
    void leave(std::uint32_t emitter) { emitters_[emitter].system = nullptr; }
    /// One particle leaving `origin` at `speed` times its share; it joins the batch its emitter started
    /// there, at that speed, this frame.
    void add(std::uint32_t emitter, const Vec3& origin, float speed, const Launch& launch);
    /// Ages every batch once per frame (later calls in the same frame do nothing).
    void update();

    std::size_t size() const { return live_; }  ///< live particles
    std::uint32_t liveOf(std::uint32_t emitter) const {
        return emitter < emitters_.size() ? emitters_[emitter].live : 0;
    }
    const Emitter& emitter(std::size_t i) const { return emitters_[i]; }
    std::size_t emitterCount() const { return emitters_.size(); }
    /// The live batches, oldest first.
    const std::vector<Batch>& batches() const { return batches_; }
    std::span<const Launch> launches(const Batch& b) const { return {launches_.data() + b.first, b.count}; }

private:
    void refreshEmitters();
    /// Makes sure the scene runs `update` every frame.
    void serve(Scene& scene);
    /// Ages the batches and drops those that have faded or lost their system.
    void ageBatches(float dt);
    /// The streams of the systems that run, for `dt` seconds.
    void stream(float dt);
    /// Hands finished systems their news and frees the places of gone ones, in the order of their places.
    void settleEmitters();
    /// Closes up the launches of dropped batches once they are most of the array.
    void compactLaunches();

    std::vector<Batch> batches_;
    std::vector<Launch> launches_;
    std::size_t live_ = 0;
    std::vector<Emitter> emitters_;
    std::vector<std::uint32_t> freeEmitters_;
    std::vector<std::uint32_t> streaming_;  ///< this pass: emitters whose systems stream, in order
    std::vector<std::uint32_t> settling_;   ///< this pass: emitters finished or newly gone
    std::uint64_t lastFrame_ = ~std::uint64_t{0};
    double lastTime_ = -1.0;
    std::uint64_t servedScene_ = 0;  ///< the serial of the scene that runs `update`
};

}  // namespace engine

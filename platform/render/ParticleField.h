#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {

class ParticleSystem;
class Scene;

/// The particles of every effect that shares the store (`ParticleSystem::sharedStore`), in flat arrays of
/// one engine context, aged in one pass a frame run by the scene after the updates: hundreds of
/// explosions cost one loop, not one update each. A particle belongs to its system's emitter and ages
/// only while that system would (started, enabled and active); it goes with its system.
class ParticleField {
public:
    struct Emitter {
        Ref<ParticleSystem> system;
        std::uint32_t live = 0;  ///< particles of this emitter in the store
        bool ages = false;       ///< its system runs this frame
        bool gone = false;       ///< its system was destroyed
        bool finished = false;   ///< its last particle faded in this pass
        float lifetime = 0.0f;
    };

    /// The store of the current context.
    static ParticleField& current();

    /// A place for a system's particles; kept while the system lives.
    std::uint32_t join(ParticleSystem& system);
    void add(std::uint32_t emitter, const Vec3& position, const Vec3& velocity);
    /// Ages every particle once per frame (later calls in the same frame do nothing).
    void update();

    std::size_t size() const { return age_.size(); }
    std::uint32_t liveOf(std::uint32_t emitter) const {
        return emitter < emitters_.size() ? emitters_[emitter].live : 0;
    }
    const Emitter& emitter(std::size_t i) const { return emitters_[i]; }
    std::size_t emitterCount() const { return emitters_.size(); }
    std::uint32_t emitterOf(std::size_t i) const { return emitterOf_[i]; }
    const Vec3& position(std::size_t i) const { return position_[i]; }
    const Vec3& velocity(std::size_t i) const { return velocity_[i]; }
    float age(std::size_t i) const { return age_[i]; }

private:
    void refreshEmitters();
    /// Makes sure the scene runs `update` every frame.
    void serve(Scene& scene);
    /// The streams of the systems that run, for `dt` seconds.
    void stream(float dt);

    std::vector<Vec3> position_;
    std::vector<Vec3> velocity_;
    std::vector<float> age_;
    std::vector<std::uint32_t> emitterOf_;
    std::vector<Emitter> emitters_;
    std::vector<std::uint32_t> freeEmitters_;
    std::uint64_t lastFrame_ = ~std::uint64_t{0};
    double lastTime_ = -1.0;
    std::uint64_t servedScene_ = 0;  ///< the serial of the scene that runs `update`
};

}  // namespace engine

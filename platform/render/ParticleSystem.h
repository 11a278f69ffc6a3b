#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

/// A small particle effect: a burst when it starts (and a steady stream while `emitting`), each particle
/// flying outwards in the play plane, growing and fading over its life. Runs on scaled game time.
class ParticleSystem : public Component {
public:
    std::string picture = "explosion_puff.svg";
    int burstCount = 16;
    float emissionRate = 0.0f;  ///< particles per second while emitting (0: burst only)
    float lifetime = 0.7f;
    float speed = 3.0f;
    float startSize = 0.5f;
    float endSize = 1.6f;
    Rgba startColor{1.0f, 0.85f, 0.35f, 1.0f};
    Rgba endColor{0.9f, 0.25f, 0.1f, 0.0f};
    bool playOnEnable = true;
    int sortingOrder = 20;

    struct Particle {
        Vec3 position;  ///< world
        Vec3 velocity;  ///< world units per second
        float age = 0.0f;
    };
    std::vector<Particle> particles;
    bool emitting = false;

    void play();
    void stop() { emitting = false; }
    bool isPlaying() const { return emitting || !particles.empty(); }

protected:
    void onEnable() override;
    void onUpdate() override;

private:
    void emit(int count);
    float emitDebt_ = 0.0f;
};

}  // namespace engine

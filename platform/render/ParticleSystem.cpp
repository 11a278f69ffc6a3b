#include "platform/render/ParticleSystem.h"

#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace engine {

void ParticleSystem::onEnable() {
    if (playOnEnable) play();
}

void ParticleSystem::play() {
    emitting = emissionRate > 0.0f;
    emit(burstCount);
}

void ParticleSystem::emit(int count) {
    const Vec3 origin = transform().position();
    for (int i = 0; i < count; ++i) {
        const float angle = Random::range(0.0f, 2.0f * kPi);
        const float s = speed * Random::range(0.4f, 1.0f);
        particles.push_back(Particle{origin, Vec3{std::cos(angle) * s, 0.0f, std::sin(angle) * s}, 0.0f});
    }
}

void ParticleSystem::onUpdate() {
    const float dt = Time::deltaTime();
    for (auto& p : particles) {
        p.age += dt;
        p.position += p.velocity * dt;
        p.velocity *= std::max(0.0f, 1.0f - 2.5f * dt);  // puffs slow down as they spread
    }
    std::erase_if(particles, [this](const Particle& p) { return p.age >= lifetime; });
    if (emitting) {
        emitDebt_ += emissionRate * dt;
        const int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        emit(n);
    }
}

}  // namespace engine

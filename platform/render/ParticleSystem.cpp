/*
 * Emits, ages and retires one effect's particles, kept in its own vector or in the shared
 * ParticleField. With `sharedStore` set, `play` takes a place in the field, `emit` then writes
 * there and the per-frame update leaves the work to the field. Otherwise `onUpdate` ages and
 * erases the particles, calls `finished` when the last one goes and lets `stream` add more.
 */
#include "platform/render/ParticleSystem.h"

#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleField.h"

namespace engine {

ParticleSystem::~ParticleSystem() {
    if (emitter_.index != Emitter::kNone) field_->leave(emitter_.index);
}

void ParticleSystem::onEnable() {
    emitter_.on = true;
    told();
    if (playOnEnable) play();
}

void ParticleSystem::play() {
    emitting = emissionRate > 0.0f;
    // Joins before the burst below, so that `emit` finds the index and writes to the store;
    // playing again keeps the same place.
    if (sharedStore && emitter_.index == Emitter::kNone) {
        field_ = &ParticleField::current();
        emitter_.index = field_->join(*this);
    }
    told();
    emit(burstCount);
}

namespace {

ParticleSystem::Particle own(const Vec3& origin, const Vec3& velocity) {
    ParticleSystem::Particle p;
    p.origin = origin;
    p.direction = velocity;
    return p;
}

}  // namespace

void ParticleSystem::emit(int count) {
    if (count <= 0) return;
    const Vec3 origin = transform().position();
    if (emitter_.index != Emitter::kNone) {
        // Drawn straight into the store, in the order a particle of its own draws them.
        for (ParticleField::Launch& launch :
             ParticleField::current().add(emitter_.index, origin, speed, static_cast<std::uint32_t>(count))) {
            launch.angle = Random::range(0.0f, 2.0f * kPi);
            launch.share = Random::range(0.4f, 1.0f);
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        ParticleField::Launch launch;
        launch.angle = Random::range(0.0f, 2.0f * kPi);
        launch.share = Random::range(0.4f, 1.0f);
        // The share spreads the burst into a disc: at speed 3 the particles leave at 1.2 to 3
        // units per second.
        const float s = speed * launch.share;
        particles.push_back(own(origin, Vec3{std::cos(launch.angle) * s, 0.0f, std::sin(launch.angle) * s}));
    }
}

void ParticleSystem::finished() {
    if (destroyWhenDone && !emitting && !isDestroyed()) scene().destroy(object());
}

bool ParticleSystem::isPlaying() const {
    if (emitting || !particles.empty()) return true;
    return emitter_.index != Emitter::kNone && ParticleField::current().liveOf(emitter_.index) > 0;
}

std::vector<ParticleSystem::Particle> ParticleSystem::liveParticles() const {
    std::vector<Particle> out = particles;
    if (emitter_.index == Emitter::kNone) return out;
    const ParticleField& field = ParticleField::current();
    for (const ParticleField::Batch& b : field.batches()) {
        if (b.emitter != emitter_.index) continue;
        for (const ParticleField::Launch& launch : field.launches(b)) {
            Particle p;
            // Assigns only the flight part of the particle, so origin and direction are filled in
            // separately.
            static_cast<ParticleFlight&>(p) = field.flight(b);
            p.origin = b.origin;
            p.direction = b.direction(launch);
            out.push_back(p);
        }
    }
    return out;
}

void ParticleSystem::onUpdate() {
    if (sharedStore) {
        Component::onUpdate();  // the shared store ages its particles and streams for it, once a frame
        return;
    }
    const float dt = Time::deltaTime();
    for (auto& p : particles) p.ageBy(dt);
    // Noted before the erase, so `finished` runs only in the frame the last particle goes, not in
    // every empty one.
    const bool hadParticles = !particles.empty();
    std::erase_if(particles, [this](const Particle& p) { return p.age >= lifetime; });
    if (hadParticles && particles.empty()) finished();
    stream(dt);
}

void ParticleSystem::stream(float dt) {
    if (!emitting) return;
    // Carries the fraction of a particle over between frames: at 10 per second and 0.03 s steps
    // the debt grows by 0.3, reaches 1.2 on the fourth, emits one and keeps 0.2.
    emitDebt_ += emissionRate * dt;
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    emit(n);
}

}  // namespace engine

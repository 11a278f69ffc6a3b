#include "platform/render/ParticleField.h"

#include <algorithm>

#include "platform/core/Context.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"

namespace engine {

ParticleField& ParticleField::current() { return Context::current().part<ParticleField>(); }

std::uint32_t ParticleField::join(ParticleSystem& system) {
    std::uint32_t index;
    if (!freeEmitters_.empty()) {
        index = freeEmitters_.back();
        freeEmitters_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(emitters_.size());
        emitters_.emplace_back();
    }
    emitters_[index] = Emitter{Ref<ParticleSystem>(system)};
    serve(system.scene());
    return index;
}

void ParticleField::serve(Scene& scene) {
    if (scene.serial() == servedScene_) return;
    servedScene_ = scene.serial();
    scene.addFrameService([this] { update(); });  // the context, and so this store, outlives its scenes
}

void ParticleField::add(std::uint32_t emitter, const Vec3& position, const Vec3& velocity) {
    position_.push_back(position);
    velocity_.push_back(velocity);
    age_.push_back(0.0f);
    emitterOf_.push_back(emitter);
    ++emitters_[emitter].live;
}

void ParticleField::refreshEmitters() {
    for (Emitter& e : emitters_) {
        if (e.gone) continue;
        ParticleSystem* s = e.system.get();
        e.gone = s == nullptr;
        e.ages = s && s->runs();
        e.lifetime = s ? s->lifetime : 0.0f;
    }
}

void ParticleField::stream(float dt) {
    // By index: a stream adds particles, not emitters, so the list stays put.
    for (std::size_t i = 0; i < emitters_.size(); ++i)
        if (emitters_[i].ages)
            if (ParticleSystem* s = emitters_[i].system.get()) s->stream(dt);
}

void ParticleField::update() {
    // One pass a frame, whichever system asks first.
    if (lastFrame_ == Time::frameCount() && lastTime_ == Time::time()) return;
    lastFrame_ = Time::frameCount();
    lastTime_ = Time::time();
    refreshEmitters();
    const float dt = Time::deltaTime();
    const float slowing = std::max(0.0f, 1.0f - 2.5f * dt);  // puffs slow down as they spread
    std::size_t kept = 0;
    for (std::size_t i = 0; i < age_.size(); ++i) {
        Emitter& e = emitters_[emitterOf_[i]];
        if (e.ages) {
            age_[i] += dt;
            position_[i] += velocity_[i] * dt;
            velocity_[i] *= slowing;
        }
        if (e.gone || (e.ages && age_[i] >= e.lifetime)) {
            if (--e.live == 0 && !e.gone) e.finished = true;
            continue;
        }
        if (kept != i) {
            position_[kept] = position_[i];
            velocity_[kept] = velocity_[i];
            age_[kept] = age_[i];
            emitterOf_[kept] = emitterOf_[i];
        }
        ++kept;
    }
    position_.resize(kept);
    velocity_.resize(kept);
    age_.resize(kept);
    emitterOf_.resize(kept);
    stream(dt);  // after the ageing, as a system of its own does: new particles start at age 0
    for (std::uint32_t i = 0; i < emitters_.size(); ++i) {
        if (emitters_[i].finished) {
            emitters_[i].finished = false;
            if (ParticleSystem* s = emitters_[i].system.get()) s->finished();  // may destroy it: freed next pass
        }
        if (emitters_[i].gone && emitters_[i].system.handle().index != 0) {
            emitters_[i] = Emitter{};  // a free place: its system and particles are gone
            freeEmitters_.push_back(i);
        }
    }
}

}  // namespace engine

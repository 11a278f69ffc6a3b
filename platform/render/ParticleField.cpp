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
    emitters_[index] = Emitter{&system};
    serve(system.scene());
    return index;
}

void ParticleField::serve(Scene& scene) {
    if (scene.serial() == servedScene_) return;
    servedScene_ = scene.serial();
    scene.addFrameService([this] { update(); });  // the context, and so this store, outlives its scenes
}

void ParticleField::add(std::uint32_t emitter, const Vec3& origin, float speed, const Launch& launch) {
    // A batch that has not aged yet, of the same emitter at the same place and speed, is the same burst.
    const bool joins = !batches_.empty() && batches_.back().emitter == emitter && batches_.back().origin == origin &&
                       batches_.back().speed == speed && batches_.back().age == 0.0f &&
                       batches_.back().travel == 0.0f &&
                       batches_.back().first + batches_.back().count == launches_.size();
    if (!joins) {
        Batch b;
        b.emitter = emitter;
        b.first = static_cast<std::uint32_t>(launches_.size());
        b.origin = origin;
        b.speed = speed;
        batches_.push_back(b);
    }
    launches_.push_back(launch);
    ++batches_.back().count;
    ++emitters_[emitter].live;
    ++live_;
}

void ParticleField::refreshEmitters() {
    streaming_.clear();
    settling_.clear();
    for (std::uint32_t i = 0; i < emitters_.size(); ++i) {
        Emitter& e = emitters_[i];
        if (e.gone) continue;
        const ParticleSystem* s = e.system;
        e.gone = s == nullptr || s->isDestroyed();
        e.ages = !e.gone && s->runsNow();
        e.streams = e.ages && s->emitting;  // nothing runs between here and the streams that could change it
        e.lifetime = e.gone ? 0.0f : s->lifetime;
        if (e.gone) settling_.push_back(i);
        if (e.streams) streaming_.push_back(i);
    }
}

void ParticleField::ageBatches(float dt) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < batches_.size(); ++i) {
        Batch& b = batches_[i];
        Emitter& e = emitters_[b.emitter];
        if (e.ages) b.ageBy(dt);
        if (e.gone || (e.ages && b.age >= e.lifetime)) {
            e.live -= b.count;
            live_ -= b.count;
            if (e.live == 0 && !e.gone) {
                e.finished = true;
                settling_.push_back(b.emitter);
            }
            continue;
        }
        if (kept != i) batches_[kept] = b;
        ++kept;
    }
    batches_.resize(kept);
}

void ParticleField::compactLaunches() {
    if (live_ * 2 >= launches_.size()) return;
    std::uint32_t at = 0;
    for (Batch& b : batches_) {
        std::copy_n(launches_.begin() + b.first, b.count, launches_.begin() + at);
        b.first = at;
        at += b.count;
    }
    launches_.resize(at);
}

void ParticleField::stream(float dt) {
    // By index: a stream adds particles, not emitters, so the list stays put.
    for (const std::uint32_t i : streaming_) emitters_[i].system->stream(dt);
}

void ParticleField::settleEmitters() {
    // The places in order, as a walk over every emitter would meet them: a finished system's news may
    // destroy objects, and the free places are handed out again in this order.
    std::sort(settling_.begin(), settling_.end());
    for (const std::uint32_t i : settling_) {
        if (emitters_[i].finished) {
            emitters_[i].finished = false;
            ParticleSystem* s = emitters_[i].system;
            if (s && !s->isDestroyed()) s->finished();  // may destroy it: freed next pass
            continue;
        }
        if (ParticleSystem* s = emitters_[i].system) s->emitter_.index = ParticleSystem::Emitter::kNone;
        Emitter free;
        free.gone = true;  // a free place: its system and particles are gone
        emitters_[i] = free;
        freeEmitters_.push_back(i);
    }
}

void ParticleField::update() {
    // One pass a frame, however often it is asked for.
    if (lastFrame_ == Time::frameCount() && lastTime_ == Time::time()) return;
    lastFrame_ = Time::frameCount();
    lastTime_ = Time::time();
    refreshEmitters();
    const float dt = Time::deltaTime();
    ageBatches(dt);
    compactLaunches();
    stream(dt);  // after the ageing, as a system of its own does: new particles start at age 0
    settleEmitters();
}

}  // namespace engine

#include "platform/render/ParticleField.h"

#include <algorithm>
#include <bit>
#include <limits>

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
    touch(index);
    serve(system.scene());
    return index;
}

void ParticleField::serve(Scene& scene) {
    if (scene.serial() == servedScene_) return;
    servedScene_ = scene.serial();
    scene.addFrameService([this] { update(); });  // the context, and so this store, outlives its scenes
}

std::span<ParticleField::Launch> ParticleField::add(std::uint32_t emitter, const Vec3& origin, float speed,
                                                    std::uint32_t count) {
    // A batch that has not aged yet, of the same emitter at the same place and speed, is the same burst.
    const Batch* last = lastLive_ != kNone ? &batches_[lastLive_] : nullptr;
    const bool joins = last && last->emitter == emitter && last->origin == origin && last->speed == speed &&
                       flights_[last->flight].age == 0.0f && flights_[last->flight].travel == 0.0f &&
                       last->first + last->count == launches_.size();
    if (!joins) {
        Batch b;
        b.emitter = emitter;
        b.first = static_cast<std::uint32_t>(launches_.size());
        b.origin = origin;
        b.speed = speed;
        batches_.push_back(b);
        lastLive_ = static_cast<std::uint32_t>(batches_.size() - 1);
    }
    const std::size_t first = launches_.size();
    // Grown in powers of two, as one particle at a time would: a burst's size would make every step odd.
    if (first + count > launches_.capacity()) launches_.reserve(std::bit_ceil(first + count));
    launches_.resize(first + count);
    batches_[lastLive_].count += count;
    emitters_[emitter].live += count;
    live_ += count;
    return {launches_.data() + first, count};
}

void ParticleField::refreshEmitters() {
    // The systems that told of a change, and those that streamed: a stream may be stopped by its field.
    for (const std::uint32_t i : streaming_) touch(i);
    looking_.swap(touched_);
    touched_.clear();
    streaming_.clear();
    settling_.clear();
    for (const std::uint32_t i : looking_) {
        emitters_[i].touched = false;
        refresh(i);
    }
    std::sort(streaming_.begin(), streaming_.end());  // the streams run in the order of their places
}

void ParticleField::refresh(std::uint32_t i) {
    Emitter& e = emitters_[i];
    if (e.gone) return;  // a free place
    const ParticleSystem* s = e.system;
    const bool aged = e.ages;
    const float lifetime = e.lifetime;
    e.gone = s == nullptr || s->isDestroyed();
    e.ages = !e.gone && s->runsNow();
    e.streams = e.ages && s->emitting;  // nothing runs between here and the streams that could change it
    e.lifetime = e.gone ? 0.0f : s->lifetime;
    // Its batches' cohorts age every pass and fade at the lifetime they were formed with.
    if (e.live > 0 && (e.gone || (aged && (!e.ages || e.lifetime != lifetime)))) {
        e.detach = true;
        anyDetached_ = true;
    }
    if (e.gone) settling_.push_back(i);
    if (e.streams) streaming_.push_back(i);
}

std::uint32_t ParticleField::newFlight(const ParticleFlight& f) {
    if (freeFlights_.empty()) {
        flights_.push_back(f);
        return static_cast<std::uint32_t>(flights_.size() - 1);
    }
    const std::uint32_t i = freeFlights_.back();
    freeFlights_.pop_back();
    flights_[i] = f;
    return i;
}

void ParticleField::drop(std::uint32_t at) {
    Batch& b = batches_[at];
    Emitter& e = emitters_[b.emitter];
    e.live -= b.count;
    live_ -= b.count;
    if (e.live == 0 && !e.gone) {
        e.finished = true;
        settling_.push_back(b.emitter);
    }
    if (b.loose) freeFlights_.push_back(b.flight);
    b.loose = false;
    b.flight = 0;
    b.count = 0;
    ++emptyBatches_;
    while (lastLive_ != kNone && batches_[lastLive_].count == 0) lastLive_ = lastLive_ == 0 ? kNone : lastLive_ - 1;
}

// Rare (an effect destroyed or switched off mid-burst): one walk over every batch.
void ParticleField::detachBatches() {
    if (!anyDetached_) return;
    anyDetached_ = false;
    for (std::uint32_t at = 0; at < batches_.size(); ++at) {
        Batch& b = batches_[at];
        if (b.count == 0 || !emitters_[b.emitter].detach) continue;
        if (emitters_[b.emitter].gone) {
            drop(at);
        } else if (!b.loose && b.flight != 0) {
            b.flight = newFlight(flights_[b.flight]);
            b.loose = true;
            loose_.push_back(at);
        }
    }
    for (const std::uint32_t i : looking_) emitters_[i].detach = false;
}

void ParticleField::formCohorts() {
    // The batches that have not aged, oldest first: those whose effects age now share this pass's new
    // flight; those whose effects do not stay waiting at the end, or go on their own once newer batches
    // have aged past them.
    const auto n = static_cast<std::uint32_t>(batches_.size());
    std::uint32_t lastAgeing = kNone;
    for (std::uint32_t at = n; at-- > pending_;) {
        if (batches_[at].count > 0 && emitters_[batches_[at].emitter].ages) {
            lastAgeing = at;
            break;
        }
    }
    if (lastAgeing == kNone) return;
    std::size_t open = cohorts_.size();  // none yet
    for (std::uint32_t at = pending_; at <= lastAgeing; ++at) {
        Batch& b = batches_[at];
        if (b.count == 0) continue;
        const Emitter& e = emitters_[b.emitter];
        if (!e.ages) {
            b.flight = newFlight(ParticleFlight{});
            b.loose = true;
            loose_.push_back(at);
            open = cohorts_.size();
            continue;
        }
        if (open == cohorts_.size()) cohorts_.push_back(Cohort{newFlight(ParticleFlight{}), at, at, e.lifetime});
        Cohort& c = cohorts_[open];
        b.flight = c.flight;
        c.end = at + 1;
        c.firstFade = std::min(c.firstFade, e.lifetime);
    }
    pending_ = lastAgeing + 1;
}

void ParticleField::ageLoose(float dt) {
    std::size_t kept = 0;
    for (const std::uint32_t at : loose_) {
        const Batch& b = batches_[at];
        if (b.count == 0 || !b.loose) continue;  // dropped since
        const Emitter& e = emitters_[b.emitter];
        ParticleFlight& f = flights_[b.flight];
        if (e.ages) f.ageBy(dt);
        if (e.gone || (e.ages && f.age >= e.lifetime)) {
            drop(at);
            continue;
        }
        loose_[kept++] = at;
    }
    loose_.resize(kept);
}

bool ParticleField::fadeCohort(Cohort& c) {
    const float age = flights_[c.flight].age;
    float firstFade = std::numeric_limits<float>::infinity();
    std::uint32_t begin = kNone, end = 0;
    for (std::uint32_t at = c.begin; at < c.end; ++at) {
        const Batch& b = batches_[at];
        if (b.count == 0 || b.loose) continue;  // not of this flight (any more)
        const float lifetime = emitters_[b.emitter].lifetime;
        if (age >= lifetime) {
            drop(at);
            continue;
        }
        firstFade = std::min(firstFade, lifetime);
        if (begin == kNone) begin = at;
        end = at + 1;
    }
    if (begin == kNone) return false;
    c.begin = begin;
    c.end = end;
    c.firstFade = firstFade;
    return true;
}

void ParticleField::ageCohorts(float dt) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < cohorts_.size(); ++i) {
        Cohort c = cohorts_[i];
        flights_[c.flight].ageBy(dt);
        if (flights_[c.flight].age >= c.firstFade && !fadeCohort(c)) {
            freeFlights_.push_back(c.flight);
            continue;
        }
        cohorts_[kept++] = c;
    }
    cohorts_.resize(kept);
}

void ParticleField::ageBatches(float dt) {
    detachBatches();
    formCohorts();
    ageLoose(dt);
    ageCohorts(dt);
    compactBatches();
}

void ParticleField::compactBatches() {
    if (emptyBatches_ * 2 <= batches_.size()) return;
    const auto n = static_cast<std::uint32_t>(batches_.size());
    newPlace_.resize(std::size_t{n} + 1);
    std::uint32_t at = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        newPlace_[i] = at;
        if (batches_[i].count > 0) batches_[at++] = batches_[i];
    }
    newPlace_[n] = at;
    batches_.resize(at);
    emptyBatches_ = 0;
    for (Cohort& c : cohorts_) {
        c.begin = newPlace_[c.begin];
        c.end = newPlace_[c.end];
    }
    for (std::uint32_t& l : loose_) l = newPlace_[l];  // every one has particles: dropped ones left the list
    pending_ = newPlace_[pending_];
    if (lastLive_ != kNone) lastLive_ = newPlace_[lastLive_];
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

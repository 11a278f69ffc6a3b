#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SharedName.h"
#include "platform/render/ParticleField.h"

namespace engine {

/// A small particle effect: a burst when it starts (and a steady stream while `emitting`), each particle
/// flying outwards in the play plane, growing and fading over its life. Runs on scaled game time.
class ParticleSystem : public Component {
public:
    SharedName picture = "explosion_puff.svg";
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
    /// The particles live in the context's shared store and age there in one pass a frame, beside every
    /// other effect that shares it: for effects made by the hundred (explosions). They look the same.
    bool sharedStore = false;
    /// Its object goes as soon as a burst's last particle has faded (and nothing more is emitted): an
    /// effect that leaves nothing behind once it is over.
    bool destroyWhenDone = false;

    /// A puff: its flight, where and with what velocity it was emitted.
    struct Particle : ParticleFlight {
        Vec3 origin{0.0f};     ///< world, where it was emitted
        Vec3 direction{0.0f};  ///< world units per second when emitted

        Vec3 position() const { return origin + direction * travel; }
        Vec3 velocity() const { return direction * pace; }
    };
    std::vector<Particle> particles;  ///< its own particles; empty when it uses the shared store
    /// A stream runs (set by `play` when it has an emission rate). The shared store reads it, and
    /// `lifetime`, when the system plays, stops, starts, is enabled or disabled, and every frame while it
    /// streams: start a stream with `play` and change a lifetime before it plays.
    bool emitting = false;

    void play();
    void stop() {
        emitting = false;
        told();
    }
    bool isPlaying() const;
    /// Its particles as they are now, wherever they live.
    std::vector<Particle> liveParticles() const;
    /// It runs this frame: started, enabled and on an active object (its particles age).
    bool runs() const { return emitter_.started && isActiveAndEnabled(); }
    ~ParticleSystem() override;

protected:
    void onEnable() override;
    void onStart() override {
        emitter_.started = true;
        told();
    }
    void onUpdate() override;
    void onDisable() override {
        emitter_.on = false;
        told();
    }
    void destroyMarked() override { told(); }

private:
    friend class ParticleField;
    /// Its place in the shared store and whether it has started; a copy gets a place of its own and
    /// starts afresh. A copy of a playing burst does not take the original's shared particles along:
    /// effects are copied from their templates, which never play.
    struct Emitter {
        static constexpr std::uint32_t kNone = UINT32_MAX;
        std::uint32_t index = kNone;
        bool started = false;
        bool on = false;  ///< between its onEnable and onDisable
        Emitter() = default;
        Emitter(const Emitter&) {}
        Emitter& operator=(const Emitter&) { return *this; }
    };
    /// `runs()`, from its own fields: on between its enabling and disabling, which its object's state follows.
    bool runsNow() const { return emitter_.started && emitter_.on && !isDestroyed(); }
    /// Its state changed: the shared store reads it at its next pass.
    void told() {
        if (emitter_.index != Emitter::kNone) field_->touch(emitter_.index);
    }
    void emit(int count);
    /// A stream's particles for `dt` seconds.
    void stream(float dt);
    /// Its last particle has just faded.
    void finished();
    float emitDebt_ = 0.0f;
    Emitter emitter_;
    ParticleField* field_ = nullptr;  ///< the store that holds its place, if it has one
};

}  // namespace engine

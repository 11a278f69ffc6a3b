#include "game/rules/Plane.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/effects/ExplosionSpawner.h"
#include "game/rules/Missile.h"
#include "game/rules/VerdaxGameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

void Plane::onCreate() { instance = engine::Ref<Plane>(this); }

void Plane::onUpdate() {
    if (auto* ring = invulnerabilityCircle.get()) ring->setEnabled(isInvulnerable);
}

void Plane::onTriggerBegin(engine::SceneObject& other) {
    if (!other.compareTag("Missile") || isInvulnerable) return;
    // Whether the player could have seen it coming: a fair hit was in sight for a second or two.
    // The missile may have exploded first in this contact; it then left its figure here.
    if (const auto* missile = other.get<Missile>()) hitMissileInSightSeconds = missile->inSightSeconds;
    engine::Log::info(fmt::format("Plane hit by a missile in sight for {:.1f} s", hitMissileInSightSeconds));
    Explode();
}

void Plane::TriggerInvulnerability() { startRoutine(InvulnerabilityTimer()); }

void Plane::Shield(float seconds) { startRoutine(protectFor(seconds)); }

void Plane::HitByMissile() {
    if (!isInvulnerable) Explode();
}

void Plane::Explode() {
    if (object().isDestroyed()) return;  // one plane ends one run
    if (auto spawner = ExplosionSpawner::instance) spawner->SpawnPlaneExplosion(transform().position());
    if (auto gm = VerdaxGameManager::instance) gm->GameOver(1.0f);
    scene().destroy(object());
}

engine::Routine Plane::InvulnerabilityTimer() { return protectFor(InvulnerabilityBonusTime); }

engine::Routine Plane::protectFor(float period) {
    isInvulnerable = true;
    protectedUntil_ = std::max(protectedUntil_, engine::Time::time() + period);
    co_await engine::WaitSeconds{period};
    // An earlier bonus's period must not cut short the protection of a later one.
    if (engine::Time::time() + 1e-6 >= protectedUntil_) isInvulnerable = false;
}

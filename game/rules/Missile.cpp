/*
 * Steers and caps the missile's speed once per frame, and pushes it along its nose once per
 * physics step. A contact ends in Explode, which adds the effect and leaves through DeleteItem:
 * off the icon list, then out of the scene. Suicide is the other way out: the missile stops
 * steering, loses its collider and fades before it is destroyed.
 */
#include "game/rules/Missile.h"

#include "game/effects/ExplosionSpawner.h"
#include "game/effects/Plus10Text.h"
#include "game/rules/CarMovementManager.h"
#include "game/rules/FollowIcons.h"
#include "game/rules/Plane.h"
#include "game/rules/ScoreHandler.h"
#include "game/rules/Timer.h"
#include "game/settings/Difficulty.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

void Missile::onCreate() {
    // Templates normally wire these; an unwired one still flies.
    if (!rigid) rigid = object().getRef<engine::Rigidbody>();
    if (!collider) collider = object().getRef<engine::BoxCollider>();
    if (!sprite) sprite = engine::Ref<engine::SpriteRenderer>(object().getInChildren<engine::SpriteRenderer>());
    // A gentler run's missiles gather speed slowly and may top out lower.
    const Difficulty now = Difficulty::current().at(Timer::instance ? Timer::instance->timer : 0.0f);
    // The scales are read for the run's time at creation and multiplied into this missile's own
    // fields, so they must be applied just once.
    SpeedMultiplier *= now.missileForceScale;
    maxVelocity *= now.missileTopSpeedScale;
    steeringPower *= now.missileSteeringScale;
}

void Missile::onUpdate() {
    if (auto* body = rigid.get()) {
        const float length = glm::length(body->velocity);
        // Only the length changes, not the direction: a speed of 10 under a cap of 7.5 is
        // multiplied by 0.75.
        if (length > maxVelocity) body->velocity *= maxVelocity / length;
    }
    RotateMissile();
}

void Missile::RotateMissile() {
    const auto craft = CarMovementManager::instance;
    // Without a plane, or once suicided, the missile keeps its last heading and is still pushed
    // forward.
    if (suicided || !craft) return;
    const engine::Vec3 toCraft = craft->transform().position() - transform().position();
    // The turn is limited by time, which lets the plane outmanoeuvre it: at 3 radians per second,
    // a frame of 0.02 seconds turns the nose by at most 0.06.
    const engine::Vec3 nose =
        engine::rotateTowards(transform().forward(), toCraft, steeringPower * engine::Time::deltaTime());
    transform().setRotation(engine::lookRotation(nose, engine::kUp));
}

void Missile::MoveMissile() {
    if (auto* body = rigid.get()) body->addForce(transform().forward() * SpeedMultiplier);
}

void Missile::onFixedStep() { MoveMissile(); }

void Missile::onTriggerBegin(engine::SceneObject& other) {
    if (other.compareTag("Player")) {
        // The figure is handed over before Explode destroys this missile, since the plane's own
        // contact handler may run afterwards and still needs it.
        if (auto* plane = other.get<Plane>()) plane->hitMissileInSightSeconds = inSightSeconds;
        Explode();
    }
    if (other.compareTag("Missile")) {
        if (auto popup = Plus10Text::instance) {
            popup->placeAt(transform().position());  // the "+10" shows where the two met
            popup->Show("10");
        }
        // Each missile of a colliding pair adds its own half: when both handle the contact, 5 and
        // 5 make the 10 shown.
        if (auto score = ScoreHandler::instance) score->increaseScore(5);
        Explode();
    }
}

void Missile::Explode() {
    if (object().isDestroyed()) return;  // touching two things at once explodes it once
    if (auto spawner = ExplosionSpawner::instance) spawner->SpawnExplosion(transform().position());
    DeleteItem();
}

void Missile::DeleteItem() {
    RemoveFromlist();
    scene().destroy(object());
}

void Missile::RemoveFromlist() {
    if (auto icons = FollowIcons::instance)
        icons->RemoveElement(SpawnInPlaneRadius::ObjectTypeSpawn::missiles, object());
}

// Leaving the list first takes the missile out of the edge arrows' reach while it is still fading.
void Missile::Suicide() {
    RemoveFromlist();
    suicided = true;
    if (auto* box = collider.get()) box->setEnabled(false);
    startRoutine(SelfDestroyRoutine());
}

engine::Routine Missile::SuicideRoutine() {
    co_await engine::WaitSeconds{suicideTime};
    Suicide();
}

engine::Routine Missile::SelfDestroyRoutine() {
    // The push weakens but goes on during the fade: a multiplier of 20 drops to about 13.3.
    SpeedMultiplier /= 1.5f;
    if (auto* picture = sprite.get()) {
        const engine::Rgba from = picture->color;
        const engine::Rgba to{from.r, from.g, from.b, 0.0f};
        float fraction = 0.0f;
        while (fraction < 1.0f) {
            fraction += engine::Time::deltaTime() / 1.5f;
            // The sprite is looked up again after each wait, as it may have gone in the meantime.
            if (auto* s = sprite.get()) s->color = engine::lerpClamped(from, to, fraction);
            co_await engine::EndOfFrame{};
        }
    }
    // With no sprite to fade, this is reached at once.
    scene().destroy(object());
}

#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"

/// The plane's mortality: one touch of a missile ends the run unless a bonus protects it.
class Plane : public engine::Component {
public:
    float InvulnerabilityBonusTime = 5.0f;  ///< seconds one immortality bonus protects the plane (tunable)
    engine::Ref<engine::SpriteRenderer> invulnerabilityCircle;  ///< the ring, drawn exactly while protected
    bool isInvulnerable = false;
    /// Seconds the missile now touching the plane was in the player's sight (Missile::inSightSeconds).
    float hitMissileInSightSeconds = 0.0f;

    static inline engine::Ref<Plane> instance;  ///< the most recently created plane

    void TriggerInvulnerability();
    /// Protects the plane for `seconds` of game time, as a bonus does (a run given one more chance).
    void Shield(float seconds);
    void HitByMissile();
    void Explode();
    /// One protection period. Protection lasts until the latest period started has run out.
    engine::Routine InvulnerabilityTimer();

protected:
    void onCreate() override;
    void onUpdate() override;
    void onTriggerBegin(engine::SceneObject& other) override;

private:
    engine::Routine protectFor(float period);
    double protectedUntil_ = 0.0;  ///< game time at which the latest protection period ends
};

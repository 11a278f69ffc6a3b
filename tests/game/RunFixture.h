/*
 * Builds the small scene that the rule tests share. SetUp attaches physics, puts the managers on
 * one object, and prepares templates for the explosion, the missile and the two pickups; no plane
 * or item is in play yet. A test then calls makePlane and place, steps frames through the base
 * fixture, and reads the outcome from the manager pointers or from the live counts. Those pointers
 * refer to components inside the scene, so they are good only between SetUp and TearDown.
 */
#pragma once
#include <string>

#include "game/effects/ExplosionSpawner.h"
#include "game/effects/Plus10Text.h"
#include "game/effects/SelfDestroy.h"
#include "game/rules/CarMovementManager.h"
#include "game/rules/FollowIcons.h"
#include "game/rules/ImmortalityBonus.h"
#include "game/rules/ItemDestroyer.h"
#include "game/rules/Missile.h"
#include "game/rules/Plane.h"
#include "game/rules/Point.h"
#include "game/rules/ScoreHandler.h"
#include "game/rules/SpawnInPlaneRadius.h"
#include "game/rules/SpawnerManager.h"
#include "game/rules/VerdaxGameManager.h"
#include "game/steering/SteeringWheel.h"
#include "game/view/EdgeArrows.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/support/PrefsMemory.h"
#include "tests/support/SceneFixture.h"

namespace test {

/// A small run: the managers the items talk to, physics, and templates of the plane's enemies and pickups.
/// Nothing here draws, so no sprite is ever visible unless a test says so.
class RunFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The scene gets the address of a fixture member, so TearDown has to take it out again.
        scene->addSystem(&physics);
        engine::SceneObject& managers = scene->create("Managers");
        score = &managers.add<ScoreHandler>();
        gm = &managers.add<VerdaxGameManager>();
        icons = &managers.add<FollowIcons>();
        arrows = &managers.add<EdgeArrows>();
        // No pointer is kept for this one: tests reach it through ItemDestroyer::instance.
        managers.add<ItemDestroyer>();

        explosionTemplate = &scene->createTemplate("Explosion");
        explosionTemplate->add<engine::ParticleSystem>();
        // Tests count on these two seconds of game time: an explosion is still there after 1.9 s
        // and gone after 2.1 s.
        explosionTemplate->add<SelfDestroy>().destructionTime = 2.0f;
        explosions = &managers.add<ExplosionSpawner>();
        explosions->explosionEffect = explosionTemplate->ref();

        engine::SceneObject& popupObject = scene->create("Popup");
        popupText = &popupObject.add<engine::Text>();
        popupText->color = {1.0f, 0.9f, 0.2f, 1.0f};
        popup = &popupObject.add<Plus10Text>();

        missileTemplate = &makeMissileTemplate();
        pointTemplate = &makePickupTemplate<Point>("Point");
        bonusTemplate = &makePickupTemplate<ImmortalityBonus>("Bonus");
    }
    void TearDown() override {
        // Physics is detached first, while the scene is still there to be asked; the base class
        // takes its own parts down after that.
        scene->removeSystem(&physics);
        SceneFixture::TearDown();
    }

    // Writes the state field directly, so no start method of the manager runs and nothing else is
    // reset.
    void startRun() { gm->gameState = VerdaxGameManager::GameState::game; }

    /// The player's plane: tag, trigger, mortality and the flight model.
    engine::SceneObject& makePlane(engine::Vec3 at = engine::Vec3{0.0f}) {
        engine::SceneObject& o = scene->create("Plane");
        o.tag = "Player";
        o.transform().localPosition = at;
        o.add<engine::CircleCollider>().radius = 0.5f;
        // The ring is a child of the plane and exists only to give invulnerabilityCircle a sprite
        // to refer to.
        engine::SceneObject& ring = scene->create("Ring", &o);
        auto& ringSprite = ring.add<engine::SpriteRenderer>();
        o.add<Plane>().invulnerabilityCircle = engine::Ref<engine::SpriteRenderer>(ringSprite);
        // Adding the flight model already has effects before any frame runs, such as switching on
        // the camera's follow, so whatever it should find must be in the scene before makePlane is
        // called.
        o.add<CarMovementManager>();
        return o;
    }

    // Wires body, collider and sprite into the Missile by hand, since the template is built in
    // code. The picture sits on a child object, as in the pickups.
    engine::SceneObject& makeMissileTemplate() {
        engine::SceneObject& t = scene->createTemplate("Missile");
        t.tag = "Missile";
        auto& missile = t.add<Missile>();
        missile.rigid = engine::Ref<engine::Rigidbody>(t.add<engine::Rigidbody>());
        auto& box = t.add<engine::BoxCollider>();
        // Narrow across and one unit long along the nose: two parallel missiles 0.2 apart sideways
        // overlap, since 0.2 is less than 0.3.
        box.size = {0.3f, 1.0f, 1.0f};
        missile.collider = engine::Ref<engine::BoxCollider>(box);
        engine::SceneObject& picture = scene->createTemplate("Picture", &t);
        missile.sprite = engine::Ref<engine::SpriteRenderer>(picture.add<engine::SpriteRenderer>());
        return t;
    }

    template <class Rule>
    engine::SceneObject& makePickupTemplate(const std::string& name) {
        engine::SceneObject& t = scene->createTemplate(name);
        t.add<Rule>();
        // With the plane's radius of 0.5, a pickup at unit scale touches the plane once their
        // centres are closer than 1.1.
        t.add<engine::CircleCollider>().radius = 0.6f;
        scene->createTemplate("Picture", &t).add<engine::SpriteRenderer>();
        return t;
    }

    /// A copy of a template at a place, registered with the indicators as a spawner would.
    engine::SceneObject& place(engine::SceneObject& tmpl, engine::Vec3 at) {
        engine::SceneObject& o = *scene->copy(tmpl.ref(), at, engine::identityRotation());
        // The template is recognised by its address, so only copies of the fixture's own three
        // templates get listed; a copy of any other one is placed without an entry.
        if (&tmpl == missileTemplate) icons->AssignLastMissile(o);
        if (&tmpl == pointTemplate) icons->AssignLastPoint(o);
        if (&tmpl == bonusTemplate) icons->AssignLastBonus(o);
        return o;
    }

    // Counts the components of one type that are in play. Objects marked as destroyed are left out
    // even if the scene still lists them, and the tests rely on templates not being counted.
    template <class T>
    std::size_t live() const {
        std::size_t n = 0;
        for (engine::Component* c : scene->all<T>())
            if (!c->isDestroyed()) ++n;
        return n;
    }
    // Only the explosion template carries a particle system here, so each one counted is an
    // explosion; a test that adds another kind would upset the number.
    std::size_t liveExplosions() const { return live<engine::ParticleSystem>(); }

    PrefsMemory prefs;
    engine::PhysicsSystem physics;
    // Filled in by SetUp and not owned: the objects belong to the scene.
    ScoreHandler* score = nullptr;
    VerdaxGameManager* gm = nullptr;
    FollowIcons* icons = nullptr;
    EdgeArrows* arrows = nullptr;
    ExplosionSpawner* explosions = nullptr;
    Plus10Text* popup = nullptr;
    engine::Text* popupText = nullptr;
    engine::SceneObject* explosionTemplate = nullptr;
    engine::SceneObject* missileTemplate = nullptr;
    engine::SceneObject* pointTemplate = nullptr;
    engine::SceneObject* bonusTemplate = nullptr;
};

}  // namespace test

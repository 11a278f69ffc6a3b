#include "scene/RunScene.h"

#include <memory>
#include <string>

#include "game/effects/CarLights.h"
#include "game/effects/ConstantRotation.h"
#include "game/effects/ExplosionFlash.h"
#include "game/effects/ExplosionSpawner.h"
#include "game/effects/Plus10Text.h"
#include "game/rules/CarMovementManager.h"
#include "game/rules/FollowIcons.h"
#include "game/rules/GameEventsCollection.h"
#include "game/rules/ImmortalityBonus.h"
#include "game/rules/ItemDestroyer.h"
#include "game/rules/Missile.h"
#include "game/rules/Plane.h"
#include "game/rules/PlayerManager.h"
#include "game/rules/Point.h"
#include "game/rules/SpawnInPlaneRadius.h"
#include "game/rules/SpawnerManager.h"
#include "game/rules/VerdaxGameManager.h"
#include "game/steering/RedController.h"
#include "game/steering/RedControllerContainer.h"
#include "game/steering/SteeringWheel.h"
#include "game/view/CloudsSpawner.h"
#include "game/view/Controller.h"
#include "game/view/EdgeArrows.h"
#include "game/view/GridManager.h"
#include "game/view/TargetFollow.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/FlatSprite.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/RectTransform.h"
#include "scene/InterfaceBuilder.h"

using engine::Ref;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Turned to the play plane: a quad lies in it, a camera looks straight down on it.
const engine::Quat kFlat = engine::eulerDegrees({90.0f, 0.0f, 0.0f});

/// Layer of the touch indicator: drawn by its own camera only.
constexpr int kIndicatorLayer = 8;

// Drawing order of the world, bottom to top.
constexpr int kOrderTrail = 4;
constexpr int kOrderPickup = 6;
constexpr int kOrderMissile = 8;
constexpr int kOrderPlane = 10;
constexpr int kOrderRing = 11;
constexpr int kOrderLights = 12;
constexpr int kOrderClouds = 15;
constexpr int kOrderArrows = 30;

SceneObject& makePlaneTemplate(engine::Scene& scene, GameSceneParts& parts) {
    SceneObject& t = scene.createTemplate("Plane");
    t.tag = "Player";
    t.add<engine::CircleCollider>().radius = 0.45f;  // a little inside the 1.6 wide picture: near misses stay misses
    auto& plane = t.add<Plane>();
    auto& flight = t.add<CarMovementManager>();

    auto& look = engine::flatSprite(scene, &t, "Sprite", "plane_0.svg", {1.6f, 1.6f}, kOrderPlane, true);
    auto& ring = engine::flatSprite(scene, &t, "InvulnerabilityRing", "invulnerability_ring.svg", {2.6f, 2.6f},
                                    kOrderRing, true);
    ring.setEnabled(false);
    plane.invulnerabilityCircle = Ref<engine::SpriteRenderer>(ring);

    SceneObject& trail = scene.createTemplate("Trail", &t);
    trail.setActive(false);  // lit by the flight model once the plane flies
    auto& puffs = trail.add<engine::ParticleSystem>();
    puffs.burstCount = 0;
    puffs.emissionRate = 16.0f;  // a thin exhaust line, enough to read the heading while turning
    puffs.emitting = true;
    puffs.lifetime = 0.6f;
    puffs.speed = 0.3f;
    puffs.startSize = 0.25f;
    puffs.endSize = 0.6f;
    puffs.startColor = {1.0f, 1.0f, 1.0f, 0.55f};
    puffs.endColor = {0.85f, 0.88f, 0.95f, 0.0f};
    puffs.sortingOrder = kOrderTrail;
    flight.tireParticles = trail.ref();

    SceneObject& lights = scene.createTemplate("Lights", &t);
    auto& carLights = lights.add<CarLights>();
    auto light = [&](const std::string& name, float x, engine::Rgba color) {
        auto& s = engine::flatSprite(scene, &lights, name, "", {0.16f, 0.16f}, kOrderLights, true);
        s.transform().localPosition = {x, 0.05f, -0.1f};  // the wing tips
        s.color = color;
        return Ref<engine::SpriteRenderer>(s);
    };
    carLights.blue = light("Blue", -0.72f, {0.3f, 0.6f, 1.0f, 1.0f});
    carLights.red = light("Red", 0.72f, {1.0f, 0.25f, 0.25f, 1.0f});

    parts.planeTemplate = t.ref();
    parts.planeSprite = Ref<engine::SpriteRenderer>(look);
    return t;
}

SceneObject& makeMissileTemplate(engine::Scene& scene) {
    SceneObject& t = scene.createTemplate("Missile");
    t.tag = "Missile";
    auto& missile = t.add<Missile>();
    auto& body = t.add<engine::Rigidbody>();
    body.mass = 1.0f;
    body.drag = 0.5f;  // a skid dies out in a couple of seconds, yet the missiles still swing wide in turns
    missile.rigid = Ref<engine::Rigidbody>(body);
    auto& box = t.add<engine::BoxCollider>();
    box.size = {0.3f, 1.0f, 0.9f};  // the picture's body, fins left out
    missile.collider = Ref<engine::BoxCollider>(box);
    missile.sprite = Ref<engine::SpriteRenderer>(
        engine::flatSprite(scene, &t, "Sprite", "missile.svg", {0.5f, 1.2f}, kOrderMissile, true));
    return t;
}

template <class Rule>
SceneObject& makePickupTemplate(engine::Scene& scene, const std::string& name, const std::string& file, bool spin) {
    SceneObject& t = scene.createTemplate(name);
    t.add<Rule>();
    t.add<engine::CircleCollider>().radius = 0.6f;  // a touch generous: pickups reward flying at them
    SceneObject* holder = &t;
    if (spin) {
        holder = &scene.createTemplate("Spin", &t);
        holder->add<ConstantRotation>();
    }
    engine::flatSprite(scene, holder, "Sprite", file, {1.0f, 1.0f}, kOrderPickup, true);
    return t;
}

SceneObject& makeExplosionTemplate(engine::Scene& scene) {
    SceneObject& t = scene.createTemplate("Explosion");
    t.transform().localPosition = {0.0f, 0.5f, 0.0f};
    auto& fx = t.add<engine::ParticleSystem>();
    fx.burstCount = 28;
    fx.speed = 4.0f;
    fx.startSize = 0.6f;
    fx.endSize = 1.8f;
    fx.sortingOrder = kOrderLights + 1;
    fx.sharedStore = true;      // explosions come by the hundred when missiles meet in a swarm
    fx.destroyWhenDone = true;  // and go with their last puff: a swarm's field holds only the bursts still seen
    return t;
}

// The plane's loss: a fireball that swells over it and a burst of fire turning to smoke, three times the
// reach of a missile's. As many puffs as a missile's burst, so the run's random draws stay as they were.
SceneObject& makePlaneExplosionTemplate(engine::Scene& scene) {
    SceneObject& t = scene.createTemplate("PlaneExplosion");
    t.transform().localPosition = {0.0f, 0.6f, 0.0f};
    auto& fx = t.add<engine::ParticleSystem>();
    fx.burstCount = 28;
    fx.speed = 7.0f;
    fx.lifetime = 1.2f;
    fx.startSize = 1.2f;
    fx.endSize = 3.6f;
    fx.startColor = {1.0f, 0.93f, 0.55f, 1.0f};
    fx.endColor = {0.3f, 0.27f, 0.25f, 0.0f};  // smoke
    fx.sortingOrder = kOrderLights + 2;
    fx.sharedStore = true;
    fx.destroyWhenDone = true;
    auto& flash = t.add<ExplosionFlash>();
    flash.sprite = Ref<engine::SpriteRenderer>(
        engine::flatSprite(scene, &t, "Fireball", "explosion_puff.svg", {2.0f, 2.0f}, kOrderLights + 1, true));
    return t;
}

SpawnInPlaneRadius& spawner(engine::Scene& scene, SceneObject& parent, const std::string& name,
                            SpawnInPlaneRadius::ObjectTypeSpawn kind, SceneObject& item) {
    auto& s = scene.create(name, &parent).add<SpawnInPlaneRadius>();
    s.objectTypeSpawn = kind;
    switch (kind) {
        case SpawnInPlaneRadius::ObjectTypeSpawn::missiles:
            s.missiles = {item.ref()};
            break;
        case SpawnInPlaneRadius::ObjectTypeSpawn::points:
            s.points = {item.ref()};
            break;
        case SpawnInPlaneRadius::ObjectTypeSpawn::bonus:
            s.bonus = {item.ref()};
            break;
    }
    return s;
}

}  // namespace

void buildRun(engine::Scene& scene, GameSceneParts& parts) {
    SceneObject* managers = parts.managers.get();
    auto* gm = managers ? managers->get<VerdaxGameManager>() : nullptr;
    auto* players = managers ? managers->get<PlayerManager>() : nullptr;
    auto* events = managers ? managers->get<GameEventsCollection>() : nullptr;

    // ---- templates ---------------------------------------------------------------------------
    SceneObject& planeTemplate = makePlaneTemplate(scene, parts);
    if (players) players->planeToSpawn = planeTemplate.ref();
    SceneObject& missileTemplate = makeMissileTemplate(scene);
    SceneObject& pointTemplate = makePickupTemplate<Point>(scene, "Point", "point.svg", false);
    SceneObject& bonusTemplate = makePickupTemplate<ImmortalityBonus>(scene, "Bonus", "bonus.svg", true);
    SceneObject& explosionTemplate = makeExplosionTemplate(scene);
    SceneObject& planeExplosionTemplate = makePlaneExplosionTemplate(scene);

    // ---- the game camera ----------------------------------------------------------------------
    SceneObject& cameraObject = scene.create("GameCamera");
    cameraObject.tag = "MainCamera";
    // Straight down from 30 units: at 540×960 the view is about 19 units wide and 35 high, so missiles
    // appearing 15 units away are off the sides (the arrows find them) and in sight above and below.
    cameraObject.transform().localPosition = {0.0f, 30.0f, 0.0f};
    cameraObject.transform().localRotation = kFlat;
    auto& camera = cameraObject.add<engine::Camera>();
    camera.fieldOfView = 60.0f;
    camera.farClip = 200.0f;
    camera.cullingMask = ~(1u << kIndicatorLayer);
    camera.clearColor = false;  // the ground covers the whole view at any heading: no fill under it
    auto& follow = cameraObject.add<TargetFollow>();  // left on: it locks on to the first plane by itself
    if (events) events->cameraTargetFollow = Ref<TargetFollow>(follow);
    parts.gameCamera = Ref<engine::Camera>(camera);

    // ---- ground and sky ----------------------------------------------------------------------------
    SceneObject& ground = scene.create("Ground");
    ground.transform().localPosition = {0.0f, -1.0f, 0.0f};  // under the plane, so the clouds above it show depth
    ground.transform().localRotation = kFlat;
    auto material = std::make_shared<engine::Material>();
    material->texture = "ground_tile.svg";
    material->textureScale = {24.0f, 24.0f};  // 120 units across: one tile every 5 units, a plane length of 3
    auto& quad = ground.add<engine::QuadRenderer>();
    quad.material = material;
    quad.size = {120.0f, 120.0f};  // covers the view at any heading with room to spare
    ground.add<GridManager>().gridMaterial = material;

    SceneObject& cloudParent = scene.create("Clouds");
    auto& clouds = cloudParent.add<CloudsSpawner>();
    for (int i = 0; i < 3; ++i) {
        SceneObject& t = scene.createTemplate("Cloud" + std::to_string(i));
        auto& s = t.add<engine::SpriteRenderer>();
        s.picture = "cloud_" + std::to_string(i) + ".svg";
        s.size = {3.6f, 2.25f};               // about twenty in view at the field's centre: sky, not fog
        s.color = {1.0f, 1.0f, 1.0f, 0.55f};  // see-through, so a missile under a cloud stays visible
        s.sortingOrder = kOrderClouds;
        s.isStatic = true;  // the field moves only as a whole, with its parent
        clouds.cloudsList.push_back(t.ref());
    }

    // ---- spawners, indicators, explosions, clean-up -------------------------------------------
    SceneObject& spawners = scene.create("Spawners");
    auto& missiles =
        spawner(scene, spawners, "MissileSpawner", SpawnInPlaneRadius::ObjectTypeSpawn::missiles, missileTemplate);
    auto& coins = spawner(scene, spawners, "PointSpawner", SpawnInPlaneRadius::ObjectTypeSpawn::points, pointTemplate);
    coins.spawnWhenTaken = true;  // one point at a time: the run asks for the first, each pickup for the next
    coins.spawnAtStart = false;   // the start of the run asks for it; one at load would make two
    coins.spawnRadius = 12.0f;    // a little nearer than the missiles: about two seconds away
    auto& bonus = spawner(scene, spawners, "BonusSpawner", SpawnInPlaneRadius::ObjectTypeSpawn::bonus, bonusTemplate);
    bonus.secondsToSpawn = 20.0f;  // rare enough to be a rescue, not a habit
    bonus.spawnAtStart = false;
    auto& manager = spawners.add<SpawnerManager>();
    manager.coinspawner = Ref<SpawnInPlaneRadius>(coins);
    manager.missilespawner = Ref<SpawnInPlaneRadius>(missiles);
    manager.bonusspawner = Ref<SpawnInPlaneRadius>(bonus);

    SceneObject& indicators = scene.create("Indicators");
    indicators.add<FollowIcons>();
    auto& arrows = indicators.add<EdgeArrows>();
    auto arrow = [&](const std::string& kind) {
        SceneObject& pointer = scene.create(kind + "Pointer", &indicators);
        auto& s = engine::flatSprite(scene, &pointer, "Arrow", "arrow_" + kind + ".svg", {1.5f, 1.5f}, kOrderArrows);
        s.shown = false;
        return Ref<engine::SpriteRenderer>(s);
    };
    arrows.missileIcon = arrow("missile");
    arrows.pointIcon = arrow("point");
    arrows.bonusIcon = arrow("bonus");
    // Enough for the missiles of a busy minute; a swarm's youngest go without until older ones leave.
    for (int i = 0; i < 5; ++i) arrows.moreMissileIcons.push_back(arrow("missile"));

    SceneObject& field = scene.create("Field");
    auto& explosions = field.add<ExplosionSpawner>();
    explosions.explosionEffect = explosionTemplate.ref();
    explosions.planeExplosionEffect = planeExplosionTemplate.ref();
    field.add<ItemDestroyer>();

    // ---- the run's interface: wheel and score pop-up ------------------------------------------------
    SceneObject& canvasObject = scene.create("RunCanvas");
    canvasObject.add<engine::RectTransform>();
    canvasObject.add<engine::Canvas>().sortingOrder = 5;  // under the screens, so pause and game over cover it
    parts.runCanvas = canvasObject.ref();

    // Placed over the point where two missiles meet, each time they do.
    InterfaceBuilder ui{scene};
    // The label is left empty: Plus10Text writes it each time it shows.
    auto& popupText = ui.text("Plus10", canvasObject, {0.5f, 1.0f}, {0.0f, -560.0f}, {500.0f, 140.0f}, "", 96.0f,
                              {1.0f, 0.86f, 0.25f, 1.0f});  // the coin's gold: score from the sky
    popupText.object().add<Plus10Text>().worldCamera = parts.gameCamera;

    // Bottom centre, 420 units wide: a thumb's reach on a phone, a mouse's sweep on the desktop.
    // The wheel's picture is what the finger grabs, so it takes the pointer.
    auto& wheelImage = ui.image("SteeringWheel", canvasObject, {0.5f, 0.0f}, {0.0f, 330.0f}, {420.0f, 420.0f},
                                "wheel.svg", engine::Rgba{1.0f}, /*raycastTarget=*/true);
    SceneObject& wheelObject = wheelImage.object();
    auto& wheel = wheelObject.add<SteeringWheel>();
    wheel.UI_Element = Ref<engine::Graphic>(wheelImage);
    wheelObject.setActive(false);  // the start of a run shows it
    parts.wheelObject = wheelObject.ref();
    parts.wheel = Ref<SteeringWheel>(wheel);
    if (gm) {
        gm->gameWheelControl = wheelObject.ref();
        gm->wheelImg = Ref<engine::Image>(wheelImage);
    }

    // ---- touch indicator: a ring around the wheel and a knob under the finger -------------------------
    SceneObject& indicatorCameraObject = scene.create("IndicatorCamera");
    indicatorCameraObject.transform().localPosition = {0.0f, -1000.0f, 0.0f};  // far from the play field
    auto& indicatorCamera = indicatorCameraObject.add<engine::Camera>();
    indicatorCamera.orthographic = true;
    indicatorCamera.orthographicSize = 9.6f;  // 50 px per unit at 960 px high
    indicatorCamera.cullingMask = 1u << kIndicatorLayer;
    indicatorCamera.depth = 1;
    indicatorCamera.clearColor = false;

    SceneObject& indicatorRoot = scene.create("TouchIndicator");
    indicatorRoot.layer = kIndicatorLayer;
    // The wheel's centre, 330 reference units (165 px at 960) above the bottom: 6.3 units below the middle.
    indicatorRoot.transform().localPosition = {0.0f, -1000.0f - 6.3f, 10.0f};
    indicatorRoot.transform().localScale = engine::Vec3{1.4f};  // ring radius 2.4 units, just outside the wheel
    SceneObject& ringObject = scene.create("Ring", &indicatorRoot);
    ringObject.layer = kIndicatorLayer;
    auto& ringSprite = ringObject.add<engine::SpriteRenderer>();
    ringSprite.picture = "indicator_ring.svg";
    ringSprite.size = {3.6f, 3.6f};
    ringSprite.color = {1.0f, 1.0f, 1.0f, 0.6f};
    ringObject.add<RedControllerContainer>().camera = Ref<engine::Camera>(indicatorCamera);
    SceneObject& knobObject = scene.create("Knob", &ringObject);
    knobObject.layer = kIndicatorLayer;
    auto& knobSprite = knobObject.add<engine::SpriteRenderer>();
    knobSprite.picture = "indicator_knob.svg";
    knobSprite.size = {0.9f, 0.9f};
    knobSprite.sortingOrder = 1;
    knobObject.add<RedController>();
    indicatorRoot.setActive(false);
    scene.create("TouchIndicatorSwitch").add<Controller>().MainController = indicatorRoot.ref();
}

void bindEdgeArrowCovers(engine::Scene& scene, GameSceneParts& parts) {
    const Ref<SceneObject> indicators = scene.find("Indicators");
    auto* arrows = indicators ? indicators->get<EdgeArrows>() : nullptr;
    if (!arrows) return;
    // The HUD's row of boxes and buttons and the wheel: arrows under them would not be seen.
    if (SceneObject* hud = parts.inGameScreen.get())
        for (engine::Transform* child : hud->transform().children())
            for (const char* name : {"ScoreBack", "CoinsBack", "Pause", "Tutorial"})
                if (child->object().name == name)
                    arrows->coversAbove.push_back(child->object().getRef<engine::RectTransform>());
    if (SceneObject* wheel = parts.wheelObject.get())
        arrows->coversBelow.push_back(wheel->getRef<engine::RectTransform>());
}

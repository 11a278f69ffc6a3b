/*
 * Runs the game's whole scene without a window and checks it at three points: just after loading,
 * across a crash and a second start, and under the autopilot. The fixture builds the scene, adds
 * physics, loads it and runs one frame, so that the tests begin with the game manager in place and
 * no run started. From there a run is started either by the test itself or by pointer input, and
 * time passes only through frames and seconds.
 */
#include "scene/RunScene.h"

#include <nlohmann/json.hpp>

#include "app/Autopilot.h"
#include "app/RunReport.h"
#include "game/rules/FollowIcons.h"
#include "game/rules/ImmortalityBonus.h"
#include "game/rules/Missile.h"
#include "game/rules/Plane.h"
#include "game/rules/Point.h"
#include "game/rules/SpawnerManager.h"
#include "game/rules/VerdaxGameManager.h"
#include "game/settings/Difficulty.h"
#include "game/steering/SteeringWheel.h"
#include "game/view/CloudsSpawner.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleField.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/PointerDispatch.h"
#include "scene/GameScene.h"
#include "tests/support/PrefsMemory.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

/// The game's whole scene with physics, no drawing.
class RunSceneTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Takes the place of the scene in the base fixture, whose SetUp has to come first because
        // the context is dereferenced here.
        scene = std::make_unique<Scene>(*context, buildGameScene);
        scene->addSystem(&physics);
        scene->load();
        frames(1);
        gm = VerdaxGameManager::instance.get();
        // Stops a test before its body when loading made no manager, since the tests use gm
        // without a check.
        ASSERT_NE(gm, nullptr);
    }
    void TearDown() override {
        // The scene belongs to the base class and so outlives physics, a member of this one;
        // taking physics out first leaves the scene no pointer to a system that is gone.
        scene->removeSystem(&physics);
        SceneFixture::TearDown();
    }
    template <class T>
    std::size_t live() const {
        std::size_t n = 0;
        // A component can be marked destroyed and still be listed, so the marked ones are not
        // counted.
        for (Component* c : scene->all<T>()) n += c->isDestroyed() ? 0 : 1;
        return n;
    }
    test::PrefsMemory prefs;
    PhysicsSystem physics;
    VerdaxGameManager* gm = nullptr;
};

TEST_F(RunSceneTest, LoadsAPlaneAtTheOriginUnderItsCloudsWithTheWheelHidden) {
    ASSERT_TRUE(Plane::instance);
    EXPECT_EQ(Plane::instance->object().tag, "Player");
    EXPECT_EQ(Plane::instance->transform().position(), Vec3{0.0f});
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_EQ(runCounts(*scene)["clouds"], 35000);
    EXPECT_FALSE(SteeringWheel::instance) << "made when a run first shows the wheel";
    EXPECT_FALSE(gm->gameWheelControl->activeSelf());
    ASSERT_TRUE(SpawnerManager::instance);
    EXPECT_TRUE(SpawnerManager::instance->coinspawner->spawnWhenTaken);
    EXPECT_EQ(Log::count("warning: a missing template was asked to be copied; nothing was created"), 0);
}

// The first run fills the field and ends with a hit; the second starts in the same scene, so
// whatever is gone by then was cleared by the start and not by a reload.
TEST_F(RunSceneTest, ARunAndTheNextStartLeaveNoItemBehind) {
    // Missiles that hang where they appear, so that items pile up during the run.
    for (SceneObject* root : scene->roots())
        if (root->isTemplate() && root->name == "Missile") root->get<Missile>()->SpeedMultiplier = 0.0f;
    engine::PrefsStore::setInt(Difficulty::kSettingKey, 0);  // Classic's pace piles them up quickest
    gm->StartGame();
    seconds(30.0f);
    EXPECT_GE(live<Missile>(), 4u);
    EXPECT_GE(live<Point>(), 1u);
    Plane::instance->HitByMissile();
    frames(2);
    std::size_t bursting = 0;  // explosions keep their particles in the shared store and play as before
    // Counts a system only if it uses the shared store, is playing and has a particle alive, so
    // one that has been started but shows nothing does not pass for an explosion.
    for (Component* c : scene->all<ParticleSystem>()) {
        const auto* fx = static_cast<const ParticleSystem*>(c);
        if (fx->sharedStore && fx->isPlaying() && !fx->liveParticles().empty()) ++bursting;
    }
    EXPECT_GE(bursting, 1u);
    seconds(3.0f);
    EXPECT_EQ(gm->gameState, VerdaxGameManager::GameState::gameover);

    gm->StartGame();  // without a reload, as from the shop: a new plane, a cleared field
    EXPECT_TRUE(Plane::instance);
    frames(1);
    EXPECT_EQ(live<Missile>(), 0u);
    EXPECT_EQ(live<ImmortalityBonus>(), 0u);
    EXPECT_LE(live<Point>(), 1u) << "only the new run's first point";
    // The icon lists are kept apart from the items they follow, so they are checked as well: an
    // entry left from the first run would make a list longer than the number of live items.
    EXPECT_EQ(FollowIcons::instance->SpawnedMissile.size(), 0u);
    EXPECT_EQ(FollowIcons::instance->SpawnedPoint.size(), live<Point>());
    seconds(1.6f);
    EXPECT_EQ(live<ParticleSystem>(), 1u) << "explosions have gone; the plane's trail is all that is left";
    EXPECT_EQ(ParticleField::current().size(), 0u) << "and their particles with them";
}

/// Feeds the autopilot's pointer where a window's input would arrive, ahead of the interface.
class FeedAutopilot : public FrameSystem {
public:
    // beginFrame has to come before the pilot feeds its pointer, so that the events belong to the
    // frame that is starting.
    void pollEvents(Scene& scene) override {
        Input::beginFrame();
        pilot.feed(scene);
    }
    Autopilot pilot;
};

// The test never calls StartGame: the run has to come from the autopilot's own pointer input,
// passed on by the dispatcher.
TEST_F(RunSceneTest, TheAutopilotStartsARunAndSteersWithTheWheel) {
    FeedAutopilot feeder;
    PointerDispatch dispatch;
    // Physics is taken out and added again at the end, so that the order becomes feeder,
    // dispatcher, physics and a press reaches the interface ahead of the physics of that frame.
    scene->removeSystem(&physics);
    scene->addSystem(&feeder);
    scene->addSystem(&dispatch);
    scene->addSystem(&physics);
    seconds(1.0f);
    EXPECT_EQ(gm->gameState, VerdaxGameManager::GameState::game);
    float widest = 0.0f;
    for (int i = 0; i < 400; ++i) {
        frames(1);
        // The wheel may not exist yet, in which case the frame adds nothing. The absolute value
        // lets a turn to either side count, and the largest one is kept because the wheel may have
        // swung back by the last frame.
        if (auto wheel = SteeringWheel::instance) widest = std::max(widest, std::fabs(wheel->wheelAngle));
    }
    EXPECT_GT(widest, 30.0f) << "the wheel turned under the finger";
    EXPECT_TRUE(Log::contains("Autopilot starts a run"));
    // Both systems are locals that end with this body, before TearDown runs, so they must leave
    // the scene here; physics is taken out by TearDown.
    scene->removeSystem(&dispatch);
    scene->removeSystem(&feeder);
}

}  // namespace

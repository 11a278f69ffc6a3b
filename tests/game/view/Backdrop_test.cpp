/*
 * Checks the scenery around the plane: the camera that trails it, the ground that rides along and
 * scrolls, the cloud field that jumps after it, and the blinking lights and steady rotation, which
 * need no plane. Objects find the plane through a shared instance, so several tests destroy it and
 * make another, to see that each follower waits and then picks up the new one. Creation order
 * matters: what is made before the plane moves before it in a step and ends that step 0.1 units
 * behind. Steps last 0.02 s.
 */
#include <fmt/format.h>

#include <glm/gtx/norm.hpp>

#include "game/effects/CarLights.h"
#include "game/effects/ConstantRotation.h"
#include "game/view/CloudsSpawner.h"
#include "game/view/GridManager.h"
#include "game/view/TargetFollow.h"
#include "tests/game/RunFixture.h"

using namespace engine;

namespace {

class BackdropTest : public test::RunFixture {
protected:
    /// A plane that flies straight along +Z at 5 units per second.
    SceneObject& flyingPlane(Vec3 at = Vec3{0.0f}) {
        // A second plane in the same test reuses the wheel. It is marked as held with its angle
        // left alone, so nothing turns it and the plane keeps its heading.
        if (!SteeringWheel::instance) {
            auto& w = scene->create("Wheel").add<SteeringWheel>();
            w.wheelBeingHeld = true;
        }
        return makePlane(at);
    }
};

TEST_F(BackdropTest, TheCameraLagsAtAConstantDistanceAndKeepsItsFirstDisplacement) {
    SceneObject& cam = scene->create("Camera");
    cam.transform().localPosition = {0, 30, -4};
    auto& follow = cam.add<TargetFollow>();
    SceneObject& plane = flyingPlane();
    seconds(5.0f);
    // Plane minus camera: (0, 0, 0) - (0, 30, -4).
    EXPECT_EQ(follow.offset, (Vec3{0, -30, 4})) << "measured at lock-on, from where the camera stood";
    // Steady state of a follower covering 16% of the gap per step behind a target moving 0.1 per step (the
    // plane, made after the camera, moves after it in each step).
    const float lag = 0.1f / 0.16f;
    // The lag is 0.625: in a step the camera closes 16% of it, which is 0.1, and the plane then
    // opens it by 0.1 again. Taking 4 from the plane's z gives the spot the camera is heading for.
    EXPECT_NEAR(plane.transform().position().z - 4 - cam.transform().position().z, lag, 1e-3f);
    EXPECT_NEAR(cam.transform().position().y, 30.0f, 1e-4f);

    scene->destroy(plane);
    seconds(0.1f);
    const Vec3 stopped = cam.transform().position();
    seconds(1.0f);
    EXPECT_EQ(cam.transform().position(), stopped) << "no craft: the camera stays";

    // A new plane far away: framed as the first one was from its first frame, no swoop from the old place.
    SceneObject& next = flyingPlane({200, 0, 0});
    seconds(0.02f);
    EXPECT_FLOAT_EQ(cam.transform().position().x, 200.0f);
    EXPECT_NEAR(next.transform().position().z - 4 - cam.transform().position().z, 0.1f, 1e-4f)
        << "centred where the plane stood at the lock-on, before its step";
    // The displacement is not measured again for the second plane. Taken from the camera's old
    // place, it would have kept the 200 units sideways for good.
    EXPECT_EQ(follow.offset, (Vec3{0, -30, 4}));
    seconds(10.0f);
    EXPECT_NEAR(cam.transform().position().x, 200.0f, 1e-2f);
    EXPECT_NEAR(Plane::instance->transform().position().z - 4 - cam.transform().position().z, lag, 1e-2f);
}

TEST_F(BackdropTest, TheGroundRidesWithThePlaneAndScrollsAgainstItsHeading) {
    SceneObject& ground = scene->create("Ground");
    ground.transform().localPosition = {0, -1, 2};
    auto& grid = ground.add<GridManager>();
    grid.gridMaterial = std::make_shared<Material>();
    seconds(1.0f);
    EXPECT_EQ(grid.gridMaterial->getTextureOffset("_MainTex"), Vec2{0.0f}) << "no plane: nothing moves";
    EXPECT_EQ(ground.transform().position(), (Vec3{0, -1, 2}));

    SceneObject& plane = flyingPlane();
    plane.transform().localRotation = angleAxisDegrees(30.0f, kUp);
    seconds(2.0f);
    const Vec3 f = plane.transform().forward();
    const Vec2 offset = grid.gridMaterial->getTextureOffset("_MainTex");
    // The texture scrolls 0.2 a second against the heading, so 0.4 in two seconds. At 30 degrees
    // the heading is (0.5, 0, 0.866), which gives an offset of about (-0.2, -0.346).
    EXPECT_NEAR(offset.x, -f.x * 0.4f, 1e-5f);
    EXPECT_NEAR(offset.y, -f.z * 0.4f, 1e-5f);
    // The plane moves after the ground in each step, so the ground trails it by that step.
    const Vec3 displacement = ground.transform().position() - plane.transform().position();
    EXPECT_NEAR(glm::distance(displacement, Vec3{0, -1, 2} - f * 0.1f), 0.0f, 1e-4f);
    seconds(1.0f);
    // Another second of flight must not change the displacement; a ground that drifted would show
    // here.
    EXPECT_NEAR(glm::distance(ground.transform().position() - plane.transform().position(), displacement), 0.0f, 1e-4f);

    // A new plane after the old one exploded: the ground sits as it did under the first.
    scene->destroy(plane);
    frames(5);
    SceneObject& next = flyingPlane({-50, 0, 0});
    frames(1);
    // This plane faces +Z, so the one-step trail comes off z alone: 2 - 0.1 = 1.9.
    EXPECT_NEAR(glm::distance(ground.transform().position() - next.transform().position(), Vec3{0, -1, 1.9f}), 0.0f,
                1e-4f);
}

class CloudsTest : public BackdropTest {
protected:
    CloudsSpawner& makeClouds(int count) {
        // The build bracket holds the spawner's start back until its templates and count are set.
        // Added without one, as in NoTemplatesMeansAnEmptySkyAndAWarning, it starts with an empty
        // list. The plane must already exist for the clouds to be laid around it.
        scene->beginBuild();
        SceneObject& o = scene->create("Clouds");
        auto& clouds = o.add<CloudsSpawner>();
        clouds.numberOfCloudsToSpawnEachTime = count;
        for (int i = 0; i < 3; ++i) {
            SceneObject& t = scene->createTemplate("Cloud" + std::to_string(i));
            t.add<SpriteRenderer>();
            clouds.cloudsList.push_back(t.ref());
        }
        scene->endBuild();
        return clouds;
    }
};

TEST_F(CloudsTest, CloudsLieFlatAroundThePlaneAsChildrenOfTheSpawner) {
    flyingPlane({10, 0, -20});
    CloudsSpawner& clouds = makeClouds(2000);
    ASSERT_EQ(clouds.lastSpawnedCloudsCompound.size(), 2000u);
    EXPECT_EQ(clouds.transform().childCount(), 2000u);
    int inner = 0;
    for (const auto& cloud : clouds.lastSpawnedCloudsCompound) {
        const Vec3 p = cloud->transform().position();
        const float r = glm::length(Vec2{p.x - 10, p.z + 20});
        EXPECT_LE(r, 800.0f);
        inner += r < 400.0f ? 1 : 0;
        EXPECT_FLOAT_EQ(p.y, 1.0f);
        EXPECT_NEAR(cloud->transform().up().z, 1.0f, 1e-5f) << "turned flat, picture top along +Z";
    }
    // Uniform in the ball, seen from above: a disc of half the radius holds 1 - (3/4)^1.5 = 35% of them.
    EXPECT_NEAR(inner / 2000.0f, 0.35f, 0.04f);
}

TEST_F(CloudsTest, TheFieldJumpsOnlyOnceThePlaneIsStrictlyMoreThan500Away) {
    SceneObject& plane = makePlane();
    CloudsSpawner& clouds = makeClouds(10);
    frames(1);
    // 300 and 400 are the short sides of a right triangle with a long side of 500, so this hits
    // the limit exactly; 0.01 more in z goes past it.
    plane.transform().localPosition = {300, 0, 400};  // exactly 500
    frames(1);
    EXPECT_EQ(clouds.transform().position(), Vec3{0.0f});
    plane.transform().localPosition = {300, 0, 400.01f};
    frames(1);
    EXPECT_EQ(clouds.transform().position(), (Vec3{300, 0, 400.01f}));

    // The plane explodes far out; the next one, at the origin, gets the field back.
    scene->destroy(plane);
    frames(10);
    makePlane();
    // The field still stands at (300, 0, 400.01), about 500.008 from the new plane, so the same
    // distance rule brings it back.
    frames(1);
    EXPECT_EQ(clouds.transform().position(), Vec3{0.0f});
    // A jump moves the spawner, and its child clouds go with it; none are made anew.
    EXPECT_EQ(clouds.lastSpawnedCloudsCompound.size(), 10u) << "never more clouds";
}

TEST_F(CloudsTest, AMissingTemplateLeavesItsCloudsOutWithOneWarning) {
    scene->beginBuild();
    SceneObject& o = scene->create("Clouds");
    auto& clouds = o.add<CloudsSpawner>();
    clouds.numberOfCloudsToSpawnEachTime = 300;
    SceneObject& kept = scene->createTemplate("Cloud0");
    kept.add<SpriteRenderer>();
    SceneObject& gone = scene->createTemplate("Cloud1");
    clouds.cloudsList = {kept.ref(), gone.ref()};
    // Destroyed before endBuild, so the spawner starts with a reference whose object is gone.
    scene->destroy(gone);
    scene->endBuild();
    const auto made = clouds.lastSpawnedCloudsCompound.size();
    // Picking evenly between two templates keeps about 150 of 300. With a standard deviation near
    // 9, the limits of 100 and 200 leave ample room for chance.
    EXPECT_GT(made, 100u);
    EXPECT_LT(made, 200u);
    // The text carries the total left out, and a count of 1 rules out a warning per cloud.
    EXPECT_EQ(Log::count(fmt::format("warning: CloudsSpawner on 'Clouds' left out {} clouds whose template is missing",
                                     300 - made)),
              1);
}

TEST_F(CloudsTest, NoTemplatesMeansAnEmptySkyAndAWarning) {
    scene->create("Clouds").add<CloudsSpawner>();
    EXPECT_EQ(Log::count("warning: CloudsSpawner on 'Clouds' has no cloud templates; the sky stays empty"), 1);
}

TEST_F(BackdropTest, LightsTakeTurnsRedFirstAndRotationSpinsAtNinetyPerSecond) {
    scene->beginBuild();
    SceneObject& o = scene->create("Lights");
    auto& lights = o.add<CarLights>();
    lights.blue = Ref<SpriteRenderer>(scene->create("Blue", &o).add<SpriteRenderer>());
    lights.red = Ref<SpriteRenderer>(scene->create("Red", &o).add<SpriteRenderer>());
    SceneObject& spinner = scene->create("Spinner");
    spinner.add<ConstantRotation>();
    scene->endBuild();
    // Checked before any frame has run: the lights must be set as soon as the build ends.
    EXPECT_TRUE(lights.red->shown);
    EXPECT_FALSE(lights.blue->shown);
    // The lights swap every half second; the extra 0.02 s puts this check and the next one a step
    // past the swap.
    seconds(0.52f);
    EXPECT_FALSE(lights.red->shown);
    EXPECT_TRUE(lights.blue->shown);
    seconds(0.5f);
    EXPECT_TRUE(lights.red->shown);
    const Vec3 f = spinner.transform().forward();
    // atan2(x, z) measures from +Z towards +X, so a clockwise turn seen from above is positive:
    // 1.02 × 90 = 91.8.
    EXPECT_NEAR(std::atan2(f.x, f.z) * kRad2Deg, 91.8f, 1e-2f) << "1.02 s at 90 degrees per second, clockwise";
    const Quat before = spinner.transform().localRotation;
    Time::setTimeScale(0.0f);
    // With time stopped the rotation must stay exactly the same, so it is compared without a
    // tolerance.
    seconds(1.0f);
    Time::setTimeScale(1.0f);
    EXPECT_EQ(spinner.transform().localRotation, before);
}

}  // namespace

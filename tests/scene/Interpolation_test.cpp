#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/rules/Plane.h"
#include "game/rules/VerdaxGameManager.h"
#include "game/steering/SteeringWheel.h"
#include "platform/core/Context.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/sdl/HeadlessBackend.h"
#include "scene/GameScene.h"
#include "tests/support/PrefsMemory.h"

using namespace engine;

namespace {

/// What one frame of a turning flight leaves: where the game has the plane, and where it is drawn.
struct Flight {
    std::vector<Vec3> physics, drawnPlane, drawnCamera;
    std::vector<float> heading;
};

/// The game's scene on the headless display at 144 frames a second, the plane turning under a held wheel.
Flight fly(bool interpolate, int frameCount) {
    Log::setQuiet(true);
    Context context;
    test::PrefsMemory prefs;
    Random::seed(99);
    HeadlessBackend backend(HeadlessBackend::Settings{540, 960, 1.0f / 144.0f});
    PhysicsSystem physics;
    Flight out;
    {
        Scene scene(context, buildGameScene);
        backend.attach(scene);
        scene.addSystem(&physics);
        Renderer& renderer = backend.stage().renderer();
        renderer.interpolator().setEnabled(interpolate);
        scene.load();
        scene.runFrame(1.0f / 144.0f);
        VerdaxGameManager::instance->StartGame();
        for (int i = 0; i < frameCount; ++i) {
            if (auto wheel = SteeringWheel::instance) wheel->wheelAngle = 120.0f;  // held: a steady turn
            scene.runFrame(1.0f / 144.0f);
            Transform& plane = Plane::instance->transform();
            out.physics.push_back(plane.position());
            out.heading.push_back(plane.rotation().w);
            out.drawnPlane.push_back(renderer.drawnPosition(plane));
            out.drawnCamera.push_back(renderer.drawnPosition(Camera::main()->transform()));
        }
        scene.removeSystem(&physics);
        backend.detach(scene);
    }
    return out;
}

TEST(Interpolation, At144FramesASecondThePlaneIsDrawnFurtherOnEveryFrameWhileTheGameKeepsItsSteps) {
    const int frames = 300;
    const Flight smooth = fly(true, frames);
    const Flight stepped = fly(false, frames);
    ASSERT_EQ(smooth.physics.size(), static_cast<std::size_t>(frames));

    // The same flight for the game, to the bit: drawing between the steps moves nothing it can see.
    EXPECT_EQ(smooth.physics, stepped.physics);
    EXPECT_EQ(smooth.heading, stepped.heading);

    // Steps of 1/50 s under frames of 1/144 s: most frames run no step, so the stepped picture stands still.
    int stillSteps = 0, stillDrawn = 0, stillCamera = 0;
    const int settled = 60;  // the wheel exists and the camera follows from here on
    for (int i = settled; i < frames; ++i) {
        stillSteps += smooth.physics[i] == smooth.physics[i - 1] ? 1 : 0;
        stillDrawn += smooth.drawnPlane[i] == smooth.drawnPlane[i - 1] ? 1 : 0;
        stillCamera += smooth.drawnCamera[i] == smooth.drawnCamera[i - 1] ? 1 : 0;
        EXPECT_LT(glm::distance(smooth.drawnPlane[i], smooth.physics[i]), 0.11f)
            << "within one step of 5 units a second of the game's place, frame " << i;
    }
    EXPECT_GT(stillSteps, (frames - settled) / 2);
    EXPECT_EQ(stillDrawn, 0) << "the drawn plane moves on every frame";
    EXPECT_EQ(stillCamera, 0) << "and so does the camera";
    EXPECT_EQ(stepped.drawnPlane, stepped.physics) << "without interpolation the plane is drawn where it is";
}

}  // namespace

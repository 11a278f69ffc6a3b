/*
 * Runs the touch indicator through whole frames and checks when it shows and where its ring and
 * knob end up. SetUp builds a root holding a ring that holds a knob, and keeps pointers to them. A
 * test sets the game state or the pointer, runs a frame, and only then reads the transforms, since
 * they show the input once a frame has handled it.
 */
#include <cmath>

#include "game/rules/VerdaxGameManager.h"
#include "game/steering/RedController.h"
#include "game/steering/RedControllerContainer.h"
#include "game/view/Controller.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

/// An orthographic camera 10 units high on screen (50 px per unit at 540×960) looking along +Z at a ring
/// centred on screen, scaled by 2.
class TouchIndicatorTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Screen::setSize(540, 960);
        scene->beginBuild();
        gm = &scene->create("Managers").add<VerdaxGameManager>();
        SceneObject& camObject = scene->create("IndicatorCamera");
        auto& cam = camObject.add<Camera>();
        cam.orthographic = true;
        // Half the view's height: 960 px cover 19.2 units, which gives the 50 px per unit used in
        // the expected positions.
        cam.orthographicSize = 9.6f;
        root = &scene->create("Indicator");
        root->transform().localPosition = {0, 0, 10};
        root->transform().localScale = Vec3{2.0f};
        SceneObject& ring = scene->create("Ring", root);
        ring.add<RedControllerContainer>().camera = Ref<Camera>(cam);
        knob = &scene->create("Knob", &ring);
        // Starts off centre, so finding it at zero before the first frame shows that it was moved
        // there.
        knob->transform().localPosition = {0.5f, 0, 0};
        knob->add<RedController>();
        scene->create("Controller").add<Controller>().MainController = root->ref();
        scene->endBuild();
        ringT = &ring.transform();
    }
    void TearDown() override { SceneFixture::TearDown(); }
    VerdaxGameManager* gm = nullptr;
    SceneObject* root = nullptr;
    SceneObject* knob = nullptr;
    Transform* ringT = nullptr;
};

TEST_F(TouchIndicatorTest, ShownExactlyDuringARun) {
    EXPECT_EQ(knob->transform().localPosition, Vec3{0.0f}) << "centred when it first becomes active";
    frames(1);
    EXPECT_FALSE(root->activeSelf());
    gm->gameState = VerdaxGameManager::GameState::game;
    frames(1);
    EXPECT_TRUE(root->activeSelf());
    gm->gameState = VerdaxGameManager::GameState::gameover;
    frames(1);
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(TouchIndicatorTest, TheRingFacesTheFingerAndTheKnobStaysInsideIt) {
    gm->gameState = VerdaxGameManager::GameState::game;
    frames(1);
    struct Case {
        Vec2 finger;  // pixels; the ring's centre is at (270, 480) and its radius 1.7 × 2 units = 170 px
        bool underFinger;
    };
    // The fingers lie 100, 150, about 283 and 180 px from the centre against a rim at 170, so the
    // last one is outside by only 10 px.
    for (const Case c :
         {Case{{370, 480}, true}, Case{{270, 330}, true}, Case{{470, 680}, false}, Case{{90, 480}, false}}) {
        Input::pointerDown(c.finger);
        frames(1);
        const Vec2 v = c.finger - Vec2{270, 480};
        const Vec3 x = ringT->right();
        // Both vectors have length 1, so a dot product of 1 means the same direction. An axis
        // tilted out of the screen plane would lose length in the cut to Vec2 and fail as well.
        EXPECT_NEAR(glm::dot(Vec2(x), glm::normalize(v)), 1.0f, 1e-5f) << "the ring's x axis points at the finger";
        const Vec3 k = knob->transform().position();
        if (c.underFinger) {
            EXPECT_NEAR(k.x, v.x / 50.0f, 1e-3f);
            EXPECT_NEAR(k.y, v.y / 50.0f, 1e-3f);
            EXPECT_FLOAT_EQ(k.z, 10.0f) << "at its original depth";
        } else {
            // This is in the ring's own space, where the x axis already points at the finger, so
            // the rim is at x = 1.7 for every direction.
            EXPECT_EQ(knob->transform().localPosition, (Vec3{1.7f, 0, 0})) << "on the rim towards the finger";
        }
        Input::pointerUp(c.finger);
        frames(1);
        EXPECT_EQ(knob->transform().localPosition, Vec3{0.0f});
    }
}

}  // namespace

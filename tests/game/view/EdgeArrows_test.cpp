#include "game/view/EdgeArrows.h"

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "tests/game/RunFixture.h"

using namespace engine;

namespace {

/// A camera 30 units above the origin looking straight down on a 540×960 screen; an arrow under each pointer.
class EdgeArrowsTest : public test::RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        Screen::setSize(540, 960);
        SceneObject& cam = scene->create("Camera");
        cam.tag = "MainCamera";
        cam.transform().localPosition = {0, 30, 0};
        cam.transform().localRotation = eulerDegrees({90, 0, 0});
        camera = &cam.add<Camera>();
        arrows->missileIcon = arrow("MissilePointer");
        arrows->pointIcon = arrow("PointPointer");
        arrows->bonusIcon = arrow("BonusPointer");
        startRun();
    }
    void TearDown() override {
        Screen::setSize(540, 960);
        RunFixture::TearDown();
    }
    Ref<SpriteRenderer> arrow(const std::string& name) {
        SceneObject& pointer = scene->create(name);
        SceneObject& icon = scene->create("Arrow", &pointer);
        icon.transform().localRotation = eulerDegrees({90, 0, 0});
        return Ref<SpriteRenderer>(icon.add<SpriteRenderer>());
    }
    Vec3 iconOnScreen(const Ref<SpriteRenderer>& icon) const {
        return camera->worldToScreenPoint(icon->transform().parent()->position());
    }
    Camera* camera = nullptr;
};

TEST_F(EdgeArrowsTest, AnOffScreenItemIsPointedAtFromTheEdgeTenPixelsIn) {
    struct Case {
        Vec3 item;
        bool clampX, clampY;  // which coordinates end on the margin
    };
    const Case cases[] = {
        {{-40, 0, 3}, true, false},   // straight left: its own y
        {{40, 0, -5}, true, false},   // right
        {{2, 0, 60}, false, true},    // above
        {{-50, 0, -90}, true, true},  // beyond the bottom-left corner
        {{45, 0, 70}, true, true},    // beyond the top-right corner
    };
    for (const Case& c : cases) {
        SceneObject& m = place(*missileTemplate, c.item);
        m.get<Missile>()->SpeedMultiplier = 0.0f;
        frames(1);
        ASSERT_TRUE(arrows->missileIcon->shown);
        const Vec3 projected = camera->worldToScreenPoint(m.transform().position());
        const Vec3 s = iconOnScreen(arrows->missileIcon);
        const float wantX = c.clampX ? (projected.x < 270 ? 10.0f : 530.0f) : projected.x;
        const float wantY = c.clampY ? (projected.y < 480 ? 10.0f : 950.0f) : projected.y;
        EXPECT_NEAR(s.x, wantX, 0.05f) << c.item.x << "," << c.item.z;
        EXPECT_NEAR(s.y, wantY, 0.05f) << c.item.x << "," << c.item.z;
        const Transform& pointer = *arrows->missileIcon->transform().parent();
        EXPECT_GT(glm::dot(pointer.forward(), glm::normalize(m.transform().position() - pointer.position())), 0.9999f)
            << "the pointer turns towards the item";
        ItemDestroyer::instance->ClearAllItems();
        frames(1);
        EXPECT_FALSE(arrows->missileIcon->shown);
    }
}

TEST_F(EdgeArrowsTest, OnlyTheOldestItemOfEachKindCountsAndOnlyWhenOffScreen) {
    SceneObject& oldest = place(*missileTemplate, {0, 0, 3});
    place(*missileTemplate, {-40, 0, 0});
    for (Component* c : scene->all<Missile>()) static_cast<Missile*>(c)->SpeedMultiplier = 0.0f;
    oldest.getInChildren<SpriteRenderer>()->visible = true;  // drawn in the last frame
    frames(1);
    EXPECT_FALSE(arrows->missileIcon->shown);
    oldest.getInChildren<SpriteRenderer>()->visible = false;
    frames(1);
    EXPECT_TRUE(arrows->missileIcon->shown);
    EXPECT_NEAR(iconOnScreen(arrows->missileIcon).x, camera->worldToScreenPoint({0, 0, 3}).x, 0.05f);
}

TEST_F(EdgeArrowsTest, OutsideARunEveryIconIsHidden) {
    place(*missileTemplate, {-40, 0, 0});
    place(*pointTemplate, {40, 0, 0});
    place(*bonusTemplate, {0, 0, 80});
    frames(1);
    EXPECT_TRUE(arrows->missileIcon->shown && arrows->pointIcon->shown && arrows->bonusIcon->shown);
    for (auto state : {VerdaxGameManager::GameState::menu, VerdaxGameManager::GameState::gameover,
                       VerdaxGameManager::GameState::shop}) {
        gm->gameState = state;
        frames(1);
        EXPECT_FALSE(arrows->missileIcon->shown || arrows->pointIcon->shown || arrows->bonusIcon->shown);
    }
}

TEST_F(EdgeArrowsTest, TakingTheLastPointHidesItsIconInTheSameFrame) {
    place(*pointTemplate, {40, 0, 0});
    frames(1);
    EXPECT_TRUE(arrows->pointIcon->shown);
    makePlane({40, 0, 0.2f});
    frames(1);
    EXPECT_TRUE(icons->SpawnedPoint.empty());
    EXPECT_FALSE(arrows->pointIcon->shown);
}

TEST_F(EdgeArrowsTest, AResizedWindowMovesTheMargins) {
    place(*missileTemplate, {-400, 0, 800});  // far beyond the top-left corner
    frames(1);
    Screen::setSize(1080, 1920);
    frames(1);
    EXPECT_EQ(arrows->screenW, 1080.0f);
    const Vec3 s = iconOnScreen(arrows->missileIcon);
    EXPECT_NEAR(s.x, 10.0f, 0.05f);
    EXPECT_NEAR(s.y, 1910.0f, 0.05f);
}

}  // namespace

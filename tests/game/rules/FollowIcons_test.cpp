#include "game/rules/FollowIcons.h"

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "tests/game/RunFixture.h"

using namespace engine;

namespace {

/// A camera 30 units above the origin looking straight down on a 540×960 screen; an arrow under each pointer.
class FollowIconsTest : public test::RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        Screen::setSize(540, 960);
        SceneObject& cam = scene->create("Camera");
        cam.tag = "MainCamera";
        cam.transform().localPosition = {0, 30, 0};
        cam.transform().localRotation = eulerDegrees({90, 0, 0});
        camera = &cam.add<Camera>();
        icons->missileIcon = arrow("MissilePointer");
        icons->pointIcon = arrow("PointPointer");
        icons->bonusIcon = arrow("BonusPointer");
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

TEST_F(FollowIconsTest, AnOffScreenItemIsPointedAtFromTheEdgeTenPixelsIn) {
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
        ASSERT_TRUE(icons->missileIcon->shown);
        const Vec3 projected = camera->worldToScreenPoint(m.transform().position());
        const Vec3 s = iconOnScreen(icons->missileIcon);
        const float wantX = c.clampX ? (projected.x < 270 ? 10.0f : 530.0f) : projected.x;
        const float wantY = c.clampY ? (projected.y < 480 ? 10.0f : 950.0f) : projected.y;
        EXPECT_NEAR(s.x, wantX, 0.05f) << c.item.x << "," << c.item.z;
        EXPECT_NEAR(s.y, wantY, 0.05f) << c.item.x << "," << c.item.z;
        const Transform& pointer = *icons->missileIcon->transform().parent();
        EXPECT_GT(glm::dot(pointer.forward(), glm::normalize(m.transform().position() - pointer.position())), 0.9999f)
            << "the pointer turns towards the item";
        ItemDestroyer::instance->ClearAllItems();
        frames(1);
        EXPECT_FALSE(icons->missileIcon->shown);
    }
}

TEST_F(FollowIconsTest, OnlyTheOldestItemOfEachKindCountsAndOnlyWhenOffScreen) {
    SceneObject& oldest = place(*missileTemplate, {0, 0, 3});
    place(*missileTemplate, {-40, 0, 0});
    for (Component* c : scene->all<Missile>()) static_cast<Missile*>(c)->SpeedMultiplier = 0.0f;
    oldest.getInChildren<SpriteRenderer>()->visible = true;  // drawn in the last frame
    frames(1);
    EXPECT_FALSE(icons->missileIcon->shown);
    oldest.getInChildren<SpriteRenderer>()->visible = false;
    frames(1);
    EXPECT_TRUE(icons->missileIcon->shown);
    EXPECT_NEAR(iconOnScreen(icons->missileIcon).x, camera->worldToScreenPoint({0, 0, 3}).x, 0.05f);
}

TEST_F(FollowIconsTest, OutsideARunEveryIconIsHidden) {
    place(*missileTemplate, {-40, 0, 0});
    place(*pointTemplate, {40, 0, 0});
    place(*bonusTemplate, {0, 0, 80});
    frames(1);
    EXPECT_TRUE(icons->missileIcon->shown && icons->pointIcon->shown && icons->bonusIcon->shown);
    for (auto state : {VerdaxGameManager::GameState::menu, VerdaxGameManager::GameState::gameover,
                       VerdaxGameManager::GameState::shop}) {
        gm->gameState = state;
        frames(1);
        EXPECT_FALSE(icons->missileIcon->shown || icons->pointIcon->shown || icons->bonusIcon->shown);
    }
}

TEST_F(FollowIconsTest, TakingTheLastPointHidesItsIconInTheSameFrame) {
    place(*pointTemplate, {40, 0, 0});
    frames(1);
    EXPECT_TRUE(icons->pointIcon->shown);
    makePlane({40, 0, 0.2f});
    frames(1);
    EXPECT_TRUE(icons->SpawnedPoint.empty());
    EXPECT_FALSE(icons->pointIcon->shown);
}

TEST_F(FollowIconsTest, RemovingSomethingThatIsNotListedChangesNothing) {
    SceneObject& a = place(*missileTemplate, {-40, 0, 0});
    SceneObject& b = place(*missileTemplate, {-30, 0, 0});
    SceneObject& stranger = scene->create("Stranger");
    stranger.add<SpriteRenderer>();
    icons->RemoveElement(SpawnInPlaneRadius::ObjectTypeSpawn::missiles, stranger);
    icons->RemoveElement(SpawnInPlaneRadius::ObjectTypeSpawn::points, a);
    icons->RemoveElement(static_cast<SpawnInPlaneRadius::ObjectTypeSpawn>(7), a);
    ASSERT_EQ(icons->SpawnedMissile.size(), 2u);
    icons->RemoveElement(SpawnInPlaneRadius::ObjectTypeSpawn::missiles, a);
    ASSERT_EQ(icons->SpawnedMissile.size(), 1u);
    EXPECT_EQ(icons->SpawnedMissile.front(), FollowIcons::representative(b));
}

TEST_F(FollowIconsTest, AResizedWindowMovesTheMargins) {
    place(*missileTemplate, {-400, 0, 800});  // far beyond the top-left corner
    frames(1);
    Screen::setSize(1080, 1920);
    frames(1);
    EXPECT_EQ(icons->screenW, 1080.0f);
    const Vec3 s = iconOnScreen(icons->missileIcon);
    EXPECT_NEAR(s.x, 10.0f, 0.05f);
    EXPECT_NEAR(s.y, 1910.0f, 0.05f);
}

}  // namespace

#include "game/view/EdgeArrows.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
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

/// Where an arrow's middle may stand in `area`: its half diagonal (a 1×1 picture, 27.7 px a unit at 30
/// units up) and the margin in from every side, so that no turn of it reaches past the area.
Rect arrowRoom(const Rect& area) {
    const float inset =
        0.5f * std::sqrt(2.0f) * 960.0f / (2.0f * 30.0f * std::tan(glm::radians(30.0f))) + EdgeArrows::kMargin;
    return {area.x + inset, area.y + inset, area.width - 2 * inset, area.height - 2 * inset};
}

/// The arrow stands on the edge of its room, on the way from the screen's middle to the item.
void expectOnTheWay(const Vec3& arrow, const Vec3& item, const Rect& room, Vec2 middle) {
    const float toEdge =
        std::min({arrow.x - room.x, room.x + room.width - arrow.x, arrow.y - room.y, room.y + room.height - arrow.y});
    EXPECT_NEAR(toEdge, 0.0f, 0.05f) << "on the edge of its room";
    const Vec2 way = glm::normalize(Vec2{item.x, item.y} - middle);
    const Vec2 shown = glm::normalize(Vec2{arrow.x, arrow.y} - middle);
    EXPECT_GT(glm::dot(way, shown), 0.9999f) << "on the way to the item";
}

TEST_F(EdgeArrowsTest, AnOffScreenItemIsPointedAtFromTheEdgeOnTheWayToItAndTheArrowIsWhole) {
    const Vec3 items[] = {
        {-40, 0, 3},    // left
        {40, 0, -5},    // right
        {2, 0, 60},     // above
        {-50, 0, -90},  // beyond the bottom-left corner
        {45, 0, 70},    // beyond the top-right corner
    };
    const Rect room = arrowRoom({0, 0, 540, 960});
    for (const Vec3& item : items) {
        SCOPED_TRACE(testing::Message() << item.x << "," << item.z);
        SceneObject& m = place(*missileTemplate, item);
        m.get<Missile>()->SpeedMultiplier = 0.0f;
        frames(1);
        ASSERT_TRUE(arrows->missileIcon->shown);
        expectOnTheWay(iconOnScreen(arrows->missileIcon), camera->worldToScreenPoint(m.transform().position()), room,
                       {270, 480});
        const Transform& pointer = *arrows->missileIcon->transform().parent();
        EXPECT_GT(glm::dot(pointer.forward(), glm::normalize(m.transform().position() - pointer.position())), 0.9999f)
            << "the pointer turns towards the item";
        ItemDestroyer::instance->ClearAllItems();
        frames(1);
        EXPECT_FALSE(arrows->missileIcon->shown);
    }
}

// A HUD row across the top and a wheel at the bottom, in a canvas whose units are pixels at 540×960.
TEST_F(EdgeArrowsTest, ArrowsStayBetweenTheHudAndTheWheelAndAnItemUnderEitherGetsOne) {
    SceneObject& canvas = scene->create("Canvas");
    canvas.add<RectTransform>();
    canvas.add<Canvas>().referenceResolution = {540, 960};
    auto cover = [&](Vec2 anchor, Vec2 position, Vec2 size) {
        auto& r = scene->create("Cover", &canvas).add<RectTransform>();
        r.anchorMin = r.anchorMax = r.pivot = anchor;
        r.anchoredPosition = position;
        r.sizeDelta = size;
        return Ref<RectTransform>(r);
    };
    arrows->coversAbove = {cover({0.5f, 1.0f}, {0, -100}, {540, 80})};  // 780 to 860 px up
    arrows->coversBelow = {cover({0.5f, 0.0f}, {0, 20}, {200, 200})};   // 20 to 220
    const Rect free{0, 220, 540, 560};
    EXPECT_NEAR(arrows->freeArea().y, free.y, 0.01f);
    EXPECT_NEAR(arrows->freeArea().height, free.height, 0.01f);

    struct Case {
        Vec3 item;
        bool drawn;  // in the camera's view, so drawn in the last frame
        bool arrow;
    };
    const Case cases[] = {
        {{0, 0, 14}, true, true},    // on screen, under the HUD (830 px up)
        {{3, 0, -14}, true, true},   // on screen, under the wheel
        {{0, 0, 5}, true, false},    // on screen in the free area: seen itself
        {{8, 0, -14}, true, false},  // beside the wheel: seen too
        {{2, 0, 60}, false, true},   // above the screen: the arrow stays under the HUD
        {{-1, 0, -60}, false, true}  // below: above the wheel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item.x << "," << c.item.z);
        SceneObject& p = place(*pointTemplate, c.item);
        p.getInChildren<SpriteRenderer>()->visible = c.drawn;
        frames(1);
        ASSERT_EQ(arrows->pointIcon->shown, c.arrow);
        if (c.arrow)
            expectOnTheWay(iconOnScreen(arrows->pointIcon), camera->worldToScreenPoint(c.item), arrowRoom(free),
                           {270, 480});
        ItemDestroyer::instance->ClearAllItems();
        frames(1);
    }
    arrows->coversAbove.front()->object().setActive(false);  // a cover that is not shown covers nothing
    EXPECT_NEAR(arrows->freeArea().height, 740.0f, 0.01f);
}

TEST_F(EdgeArrowsTest, EveryMissileOutOfSightHasAnArrowWhileThereAreEnoughAndCountsItsTimeInSight) {
    arrows->moreMissileIcons = {arrow("More1")};
    std::vector<Missile*> missiles;
    for (const Vec3 at : {Vec3{-40, 0, 0}, Vec3{0, 0, 5}, Vec3{40, 0, 0}, Vec3{0, 0, 70}}) {
        missiles.push_back(place(*missileTemplate, at).get<Missile>());
        missiles.back()->SpeedMultiplier = 0.0f;
    }
    missiles[1]->sprite->visible = true;  // seen itself
    seconds(1.0f);
    EXPECT_TRUE(arrows->missileIcon->shown);
    EXPECT_TRUE(arrows->moreMissileIcons[0]->shown);
    EXPECT_GT(iconOnScreen(arrows->moreMissileIcons[0]).x, 270.0f) << "the next one out of sight, on the right";
    for (int i : {0, 1, 2}) EXPECT_NEAR(missiles[static_cast<std::size_t>(i)]->inSightSeconds, 1.0f, 0.05f) << i;
    EXPECT_EQ(missiles[3]->inSightSeconds, 0.0f) << "no arrow left for it";
    missiles[1]->sprite->visible = false;  // out of view: the older one takes the spare arrow
    frames(1);
    EXPECT_GT(missiles[1]->inSightSeconds, 1.0f);
    EXPECT_EQ(missiles[2]->inSightSeconds, 0.0f) << "out of sight again";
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
    EXPECT_GT(s.x, 20.0f);
    EXPECT_LT(s.x, 100.0f) << "at the left edge of the larger screen, whole";
    EXPECT_GT(s.y, 1500.0f);
}

}  // namespace

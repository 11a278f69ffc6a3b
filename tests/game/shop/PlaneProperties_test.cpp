/*
 * Checks that a flying plane takes its picture, speed and turning rate from the plane chosen in
 * the shop, and that it is hidden while the shop is open. The choice travels from the shop handler
 * to the plane as frames run, so each test changes something, steps frames and then looks at the
 * sprite and flight model.
 */
#include "game/shop/PlaneProperties.h"

#include "game/rules/CarMovementManager.h"
#include "game/rules/VerdaxGameManager.h"
#include "tests/game/shop/ShopFixture.h"

namespace {
class PlanePropertiesTest : public test::ShopFixture {
protected:
    /// A player's plane as the run's template makes it: flight model, picture and look.
    PlaneProperties& spawnPlane() {
        engine::SceneObject& plane = scene->create("Plane");
        auto& sprite = plane.add<engine::SpriteRenderer>();
        sprite.picture = "template.svg";
        auto& flight = plane.add<CarMovementManager>();
        auto& look = plane.add<PlaneProperties>();
        look.carController = flight;
        look.planeSprite = sprite;
        return look;
    }
    void addGameManager() {
        scene->beginBuild();
        scene->create("Game").add<VerdaxGameManager>();
        scene->endBuild();
    }
};
}  // namespace

TEST_F(PlanePropertiesTest, TheNextPlaneTakesTheChosenPictureSpeedAndTurningRateWithinFourFrames) {
    // The shop refuses a plane that is not owned, so Gold must be in the bought list before build
    // reads it.
    engine::PrefsStore::setString("BOUGHTITEMS", "Gold,");
    build(sixPlanes());
    shop().SetShopItemToUse(item("Gold"));
    PlaneProperties& look = spawnPlane();  // the run after the shop spawns a new plane
    // Gold is child number 3 counting from zero, so the fixture gives it speed 1 + 0.1 × 3 = 1.3
    // and steering 1 − 0.05 × 3 = 0.85.
    const ShopItemProperties& gold = *item("Gold").object().get<ShopItemProperties>();
    frame(4);
    EXPECT_EQ(look.planeSprite->picture, "Gold.svg");
    EXPECT_FLOAT_EQ(look.carController->speed, gold.SpeedMultiplier);
    EXPECT_FLOAT_EQ(look.carController->sensivityModifier, gold.steeringPower);
    EXPECT_EQ(look.savedShopItem.get(), &item("Gold"));

    shop().SetShopItemToUse(item("Default"));  // a new choice reaches a flying plane too
    frame(4);
    EXPECT_EQ(look.planeSprite->picture, "Default.svg");
    EXPECT_FLOAT_EQ(look.carController->speed, 1.0f);
}

TEST_F(PlanePropertiesTest, WithNoChoiceThePlaneKeepsItsOwnLook) {
    PlaneProperties& look = spawnPlane();  // no shop in this scene
    frame(10);
    EXPECT_EQ(look.planeSprite->picture, "template.svg");
    EXPECT_FLOAT_EQ(look.carController->speed, 1.0f);
    EXPECT_FALSE(look.savedShopItem);
}

TEST_F(PlanePropertiesTest, ThePlaneIsHiddenWhileTheShopIsOpen) {
    build(sixPlanes());
    addGameManager();
    PlaneProperties& look = spawnPlane();
    // Seeing the plane visible first proves that the later change comes from the game state.
    frame();
    EXPECT_TRUE(look.planeSprite->enabled());
    VerdaxGameManager::instance->gameState = VerdaxGameManager::GameState::shop;
    frame();
    EXPECT_FALSE(look.planeSprite->enabled());
    VerdaxGameManager::instance->gameState = VerdaxGameManager::GameState::menu;
    frame();
    EXPECT_TRUE(look.planeSprite->enabled());
}

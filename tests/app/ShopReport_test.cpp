/*
 * Stores one plane as bought and chosen, builds a six-plane shop beside a plane object in the
 * scene, and checks the JSON report against both.
 */
#include "app/ShopReport.h"

#include <nlohmann/json.hpp>

#include "game/rules/CarMovementManager.h"
#include "game/shop/PlaneProperties.h"
#include "tests/game/shop/ShopFixture.h"

namespace {
class ShopReportTest : public test::ShopFixture {};
}  // namespace

TEST_F(ShopReportTest, ListsThePlanesTheMiddleOneAndThePlaneInTheAir) {
    // Both stored values are in place before build(), so the shop starts with Red owned and
    // chosen; only Red is listed as bought, which is why item 1 must read as not owned.
    engine::PrefsStore::setString("BOUGHTITEMS", "Red,");
    engine::PrefsStore::setString("SHOPITEMTOUSE", "Red");
    build(sixPlanes());
    engine::SceneObject& plane = scene->create("Plane");
    auto& look = plane.add<PlaneProperties>();
    look.carController = plane.add<CarMovementManager>();
    look.planeSprite = plane.add<engine::SpriteRenderer>();
    frame(4);

    const nlohmann::json r = shopReport();
    ASSERT_EQ(r["items"].size(), 6u);
    EXPECT_EQ(r["items"][2], (nlohmann::json{{"name", "Red"}, {"price", 200}, {"owned", true}, {"chosen", true}}));
    EXPECT_EQ(r["items"][1]["owned"], false);
    EXPECT_EQ(r["middle"], "Default");
    EXPECT_EQ(r["chosen"], "Red");
    EXPECT_FLOAT_EQ(r["chosenSpeed"].get<float>(), 1.2f);
    // The flying plane shows the same 1.2 as chosenSpeed, which ties the object in the air to the
    // stored choice.
    EXPECT_FLOAT_EQ(r["flying"]["speed"].get<float>(), 1.2f);
    EXPECT_FLOAT_EQ(r["flying"]["sensivityModifier"].get<float>(), 0.9f);
    EXPECT_EQ(r["flying"]["picture"], "Red.svg");
    EXPECT_EQ(r["open"], false);
}

/*
 * Checks the shop's catalogue, purchases and choice of plane, and what becomes of them when the
 * game starts again. The shop reads the bought list and the chosen name in its first frame, inside
 * build, so a test that needs a certain save writes it beforehand. After that, Buy and
 * SetShopItemToUse write to the store, and restart builds a new scene over it to show what was
 * really kept. The parameterised cases feed in damaged saves and compare owned planes, chosen
 * plane and number of warnings.
 */
#include <cctype>
#include <csignal>
#include <optional>

#include "tests/game/shop/ShopFixture.h"
#include "tests/support/prefs_temp_dir.h"

using engine::PrefsStore;

namespace {
class ShopCatalogueTest : public test::ShopFixture {};

// Walks the shop's own list, so the names come in catalogue order and not in the order of
// purchase.
std::vector<std::string> ownedNames() {
    std::vector<std::string> out;
    for (const auto& i : ShopHandler::instance->shopItems)
        if (i->unlocked) out.push_back(i->object().name);
    return out;
}
}  // namespace

TEST_F(ShopCatalogueTest, AFreshInstallOwnsOnlyTheDefaultPlaneAndFliesTheFirstChild) {
    build(sixPlanes());
    ASSERT_EQ(shop().shopItems.size(), 6u);
    EXPECT_EQ(ownedNames(), std::vector<std::string>{"Default"});
    EXPECT_EQ(chosenName(), "Default");
    EXPECT_EQ(selectedName(), "Default");
    EXPECT_EQ(stored("BOUGHTITEMS"), "(absent)") << "reading never writes";
    EXPECT_EQ(shopWarnings(), 0);
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
}

TEST_F(ShopCatalogueTest, TheCatalogueFollowsSiblingOrderAndKeepsOneUnitBetweenPictures) {
    // Reparenting the first child makes it the last: the row follows the children's order.
    build({{"Wide", 0, true, 3.0f}, {"Narrow", 10, false, 0.5f}, {"Mid", 20, false, 1.5f}});
    engine::Transform& container = ShopItemContainer::instance->transform();
    engine::Transform& wide = scene->find("Wide")->transform();
    wide.setParent(nullptr);
    wide.setParent(&container);  // now last among the children
    ShopHandler& h = shop();
    // The catalogue was collected and laid out during build, so after the reparenting both steps
    // are repeated by hand.
    h.shopItems = h.GetShopItems();
    h.SpawnShopItems(h.shopItems);
    ASSERT_EQ(h.shopItems.size(), 3u);
    EXPECT_EQ(h.shopItems[0]->object().name, "Narrow");
    EXPECT_EQ(h.shopItems[2]->object().name, "Wide");
    // The gap is measured between picture edges, so the distance between centres varies: Narrow to
    // Mid is 0.25 + 1 + 0.75 = 2 units, Mid to Wide 0.75 + 1 + 1.5 = 3.25.
    for (std::size_t i = 1; i < h.shopItems.size(); ++i) {
        const engine::Rect left = h.shopItems[i - 1]->sprite->bounds();
        const engine::Rect right = h.shopItems[i]->sprite->bounds();
        EXPECT_NEAR(right.x - (left.x + left.width), 1.0f, 1e-4f) << i;
    }
    EXPECT_NEAR(h.shopItems[0]->transform().position().x, container.position().x, 1e-5f);
}

TEST_F(ShopCatalogueTest, PurchasesAreStoredInOrderWithTrailingCommasAndSurviveARestart) {
    build({{"Default", 0, true}, {"AB", 30}, {"A", 20}, {"B", 10}}, 100);
    item("AB").Buy();
    EXPECT_EQ(stored("BOUGHTITEMS"), "AB,");
    item("A").Buy();  // its name is contained in "AB" but is not "AB"
    EXPECT_EQ(stored("BOUGHTITEMS"), "AB,A,");
    // 100 coins less 30 for AB and 20 for A.
    EXPECT_EQ(PrefsStore::getInt("SPECIALPOINTS"), 50);
    EXPECT_EQ(ScoreHandler::instance->specialPoints, 50);
    EXPECT_EQ(item("A").sprite->color, engine::Rgba(1.0f)) << "bought planes are drawn untinted";

    restart();
    EXPECT_EQ(ownedNames(), (std::vector<std::string>{"Default", "AB", "A"}));
    EXPECT_EQ(item("AB").sprite->color, engine::Rgba(1.0f));
    // B costs 10 and 50 coins are left, so it is locked because it was not bought, not because it
    // is too dear.
    EXPECT_NE(item("B").sprite->color, engine::Rgba(1.0f)) << "a locked plane keeps the scene's tint";
    EXPECT_EQ(ScoreHandler::instance->specialPoints, 50);
}

TEST_F(ShopCatalogueTest, ChoosingStoresTheNameAndTheChoiceSurvivesARestart) {
    PrefsStore::setString("BOUGHTITEMS", "Red,");
    build(sixPlanes());
    shop().SetShopItemToUse(item("Red"));
    EXPECT_EQ(chosenName(), "Red");
    EXPECT_EQ(stored("SHOPITEMTOUSE"), "Red");
    shop().SetShopItemToUse(item("Gold"));  // not owned: refused, nothing stored
    EXPECT_EQ(stored("SHOPITEMTOUSE"), "Red");
    restart();
    EXPECT_EQ(chosenName(), "Red");
}

TEST_F(ShopCatalogueTest, APurchaseIsOneCommitEvenWhenTheProcessDiesBetweenItsTwoWrites) {
    test::PrefsTempDir dir;
    const std::string file = dir.file("prefs.db");
    // A real file is needed here: what the killed child wrote has to be looked up afterwards by
    // another process.
    ASSERT_TRUE(PrefsStore::open(file));
    build(sixPlanes(), 150);
    // Closed before the fork, so the child opens the file itself and does not share a handle with
    // the parent.
    PrefsStore::close();
    // SIGKILL cannot be caught, so no destructor or handler gets a chance to finish or undo the
    // purchase.
    shop().betweenPurchaseWrites = [] { std::raise(SIGKILL); };
    // The death test forks: the child opens the store, buys, and is killed after the bought list is written
    // and before the coins are.
    EXPECT_EXIT(
        {
            PrefsStore::open(file);
            item("Blue").Buy();
        },
        ::testing::KilledBySignal(SIGKILL), "");
    ASSERT_TRUE(PrefsStore::open(file));
    EXPECT_FALSE(PrefsStore::hasKey("BOUGHTITEMS")) << "no plane for free";
    EXPECT_EQ(PrefsStore::getInt("SPECIALPOINTS"), 150) << "no coins lost";

    // Without this the next purchase would kill the test process itself. Blue is still for sale
    // here, because the child unlocked it in its own copy of memory.
    shop().betweenPurchaseWrites = nullptr;
    item("Blue").Buy();
    PrefsStore::close();
    ASSERT_TRUE(PrefsStore::open(file));
    EXPECT_EQ(stored("BOUGHTITEMS"), "Blue,");
    EXPECT_EQ(PrefsStore::getInt("SPECIALPOINTS"), 50);
    // Takes the store off the file again, so that nothing after this test writes to it.
    PrefsStore::openInMemory();
}

namespace {
/// What an older or damaged save may hold, and what the shop makes of it.
struct StoredCase {
    const char* label;
    std::optional<std::string> bought;  ///< "BOUGHTITEMS", absent when empty
    std::optional<std::string> chosen;  ///< "SHOPITEMTOUSE"
    std::vector<std::string> owned;
    std::string flies;
    // Counted per stored text, not per bad name: "Ghost,Blue,Phantom," holds two unknown names but
    // gives one warning, and the chosen "Ghost" gives the second.
    int warnings;  ///< lines starting "warning: shop:"
};

class StoredTextTest : public test::ShopFixture, public ::testing::WithParamInterface<StoredCase> {};

const std::string kLong(200000, 'x');
}  // namespace

TEST_P(StoredTextTest, NeverCrashesNorUnlocksForFreeAndFallsBackToTheDefaultPlane) {
    const StoredCase& c = GetParam();
    // A key is written only when the case has a value for it, so a missing key is tested as truly
    // missing.
    if (c.bought) PrefsStore::setString("BOUGHTITEMS", *c.bought);
    if (c.chosen) PrefsStore::setString("SHOPITEMTOUSE", *c.chosen);
    build(sixPlanes());
    EXPECT_EQ(ownedNames(), c.owned);
    EXPECT_EQ(chosenName(), c.flies);
    EXPECT_EQ(shopWarnings(), c.warnings);
    for (const auto& line : engine::Log::captured()) EXPECT_LT(line.size(), 300u) << "a long save floods the log";
}

// Names must match exactly: "blue", "Blu" and "Blue " differ from Blue in case, length and a
// trailing space, and unlock nothing. ShopCamera is a real object of the scene, so finding an
// object by that name is not enough to make it a plane.
INSTANTIATE_TEST_SUITE_P(
    Saves, StoredTextTest,
    ::testing::Values(StoredCase{"nothing", {}, {}, {"Default"}, "Default", 0},
                      StoredCase{"bought and chosen", "Blue,Red,", "Red", {"Default", "Blue", "Red"}, "Red", 0},
                      StoredCase{"unknown names", "Ghost,Blue,Phantom,", "Ghost", {"Default", "Blue"}, "Default", 2},
                      StoredCase{"doubled separators", ",,Blue,,", "Blue", {"Default", "Blue"}, "Blue", 1},
                      StoredCase{"lost trailing comma", "Blue", {}, {"Default", "Blue"}, "Default", 0},
                      StoredCase{"near miss of a name", "blue,Blu,Blue ,", {}, {"Default"}, "Default", 1},
                      StoredCase{"very long texts", kLong + "," + kLong, kLong, {"Default"}, "Default", 2},
                      StoredCase{"chosen but never bought", {}, "Ace", {"Default"}, "Default", 1},
                      StoredCase{"chosen is empty", "Blue,", "", {"Default", "Blue"}, "Default", 1},
                      StoredCase{"chosen is no plane", {}, "ShopCamera", {"Default"}, "Default", 1}),
    [](const auto& info) {
        std::string n = info.param.label;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(ShopCatalogueTest, AChosenNameStoredAsANumberFallsBackToTheDefault) {
    // Taken as a position in the row, 3 would mean Gold, so this also shows that the number is not
    // used as an index.
    PrefsStore::setInt("SHOPITEMTOUSE", 3);
    build(sixPlanes());
    EXPECT_EQ(chosenName(), "Default");
}

TEST_F(ShopCatalogueTest, ABoughtListThatLostItsClosingCommaKeepsItsLastName) {
    // Appending "Red," straight to this text would give "BlueRed," and lose both planes, so the
    // missing comma has to be put in first.
    PrefsStore::setString("BOUGHTITEMS", "Blue");
    build(sixPlanes(), 500);
    item("Red").Buy();
    EXPECT_EQ(stored("BOUGHTITEMS"), "Blue,Red,");
    restart();
    EXPECT_TRUE(item("Blue").unlocked);
    EXPECT_TRUE(item("Red").unlocked);
}

/*
 * Runs the whole game scene and exercises its shop the way a player would, through frames, key
 * presses, pointer drags and button clicks. The tests reach the shop through the static instance
 * pointers of its handlers and screens, so a loaded scene has to exist before any of them is read.
 * They check the row of planes, the shop's camera and screen, the ways in and out of it, and who
 * receives input while a dialog is open. Results are read from live objects, the game state and
 * the preferences store.
 */
#include "scene/ShopScene.h"

#include <filesystem>
#include <set>

#include "game/helpers/Util.h"
#include "game/rules/VerdaxGameManager.h"
#include "game/shop/ShopItemProperties.h"
#include "platform/render/Screen.h"
#include "scene/GameScene.h"
#include "screens/GameOverGUI.h"
#include "screens/MainMenuGUI.h"
#include "tests/game/shop/ShopFixture.h"
#include "tests/support/ServicesFixture.h"

namespace {
// Found from this source file's own path, two folders up from tests/scene, so that moving the test
// to another depth means changing the "../..".
const std::filesystem::path kAssets = std::filesystem::path(__FILE__).parent_path() / "../../assets";

class ShopSceneTest : public test::ServicesFixture {
protected:
    // The base class goes first because the scene is built from its context. One frame is run
    // after loading, so each test starts with a scene that has already been stepped once.
    void SetUp() override {
        ServicesFixture::SetUp();
        scene = std::make_unique<engine::Scene>(*context, buildGameScene);
        scene->load();
        frame();
    }
    void TearDown() override { ServicesFixture::TearDown(); }
    // Input::beginFrame comes after runFrame, so input injected before a call is still fresh when
    // the scene runs and is not carried as new into the following frame.
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            scene->runFrame(kFrame);
            engine::Input::beginFrame();
        }
    }
    // The press and the release each get a frame of their own, so one key costs two frames of
    // scene time.
    void key(engine::Key k) {
        engine::Input::keyDown(k);
        frame();
        engine::Input::keyUp(k);
        frame();
    }
    /// Clicks the button named `name` on the screen whose object is `screen`, as a press and release on it do.
    void click(engine::SceneObject& screen, const std::string& name) {
        for (auto* b : screen.getAllInChildren<engine::Button>())
            if (b->object().name == name) {
                // Calls the button directly instead of sending pointer input, so the button's
                // position and whatever covers it play no part. The frame after it lets the scene
                // react before the caller looks.
                b->click();
                frame();
                return;
            }
        // Records a failure without ending the test, so the checks after a missing button still
        // run and may fail as a consequence.
        ADD_FAILURE() << "no button " << name;
    }
    ShopHandler& shop() { return *ShopHandler::instance; }
    std::string chosenName() { return shop().shopItemToUse ? shop().shopItemToUse->object().name : "(none)"; }
    // The fallback tells a key that was never written from one that holds an empty string.
    static std::string stored(const std::string& key) { return engine::PrefsStore::getString(key, "(absent)"); }
};
}  // namespace

TEST_F(ShopSceneTest, SixOrMoreDistinctPlanesOfOneFamilyWithTheFirstOwnedByDefault) {
    const auto& items = shop().shopItems;
    ASSERT_GE(items.size(), 6u);
    EXPECT_EQ(items.front()->object().transform().siblingIndex(), 0u);
    EXPECT_TRUE(items.front()->unlockedByDefault);
    std::set<std::string> pictures, names;
    // Starts below zero so that a first plane priced 0 still passes the strict comparison; after
    // that, equal neighbouring prices fail.
    std::int32_t lastPrice = -1;
    for (const auto& i : items) {
        SCOPED_TRACE(i->object().name);
        EXPECT_EQ(i->unlockedByDefault, i == items.front());
        EXPECT_GT(i->price, lastPrice) << "dearer along the row";
        lastPrice = i->price;
        EXPECT_EQ(i->object().name.find(','), std::string::npos) << "names are stored comma-separated";
        const auto* props = i->object().get<ShopItemProperties>();
        ASSERT_TRUE(props);
        EXPECT_EQ(props->spriteImage, i->sprite->picture);
        // rfind with position 0 can match only at the very start, which makes this a "begins with"
        // test.
        EXPECT_EQ(props->spriteImage.rfind("plane_", 0), 0u);
        EXPECT_TRUE(std::filesystem::exists(kAssets / props->spriteImage));
        // Different, never strictly better: a faster plane turns wider.
        EXPECT_NEAR(props->SpeedMultiplier * props->steeringPower, 1.07f, 0.08f);
        pictures.insert(props->spriteImage);
        names.insert(i->object().name);
    }
    // A set drops duplicates, so equal sizes prove that no two planes share a picture; the next
    // line does the same for names.
    EXPECT_EQ(pictures.size(), items.size());
    EXPECT_EQ(names.size(), items.size());
    EXPECT_EQ(chosenName(), items.front()->object().name);
}

TEST_F(ShopSceneTest, TheShopWaitsClosedAndOpensItsOwnCameraAndScreen) {
    engine::Camera& camera = *ShopCamera::instance->currentCamera;
    EXPECT_FALSE(camera.enabled());
    // The mask must hold the container's layer bit and no other: for layer 5 it would be 1 << 5 =
    // 32. A camera that also drew other layers would fail here.
    EXPECT_EQ(camera.cullingMask, 1u << ShopItemContainer::instance->object().layer);
    for (const auto& i : shop().shopItems) EXPECT_TRUE(camera.drawsLayer(i->object().layer));
    EXPECT_FALSE(ScrollHandler::instance->enabled());
    // Fatal, since the lines below dereference both pointers.
    ASSERT_TRUE(GUIManager::instance && GUIManager::instance->shopGUI);
    EXPECT_FALSE(GUIManager::instance->shopGUI->object().activeInHierarchy());

    GUIManager::instance->ShowShopGUI();
    frame(30);
    EXPECT_TRUE(camera.enabled());
    EXPECT_TRUE(GUIManager::instance->shopGUI->object().activeInHierarchy());
    EXPECT_EQ(VerdaxGameManager::instance->gameState, VerdaxGameManager::GameState::shop);
    // The middle plane sits in the middle of the shop camera's view.
    const engine::Vec3 onScreen = camera.worldToScreenPoint(shop().selectedItem->transform().position());
    // Half a pixel of slack on the projected position: on a screen 400 pixels wide, x may lie
    // between 199.5 and 200.5.
    EXPECT_NEAR(onScreen.x, engine::Screen::width() / 2.0f, 0.5f);
}

TEST_F(ShopSceneTest, TheMenuAndGameOverShopButtonsOpenTheShopAndBackOrPlayReturnToTheMenu) {
    engine::SceneObject& menu = MainMenuGUI::instance->object();
    engine::SceneObject& shopScreen = GUIManager::instance->shopGUI->object();
    engine::SceneObject& gameOver = GUIManager::instance->gameOverGUI->object();
    frame(60);  // the menu's buttons have popped in
    click(menu, "Shop");
    EXPECT_FALSE(menu.activeSelf());
    EXPECT_TRUE(shopScreen.activeSelf());
    EXPECT_EQ(VerdaxGameManager::instance->gameState, VerdaxGameManager::GameState::shop);
    click(shopScreen, "Back");
    EXPECT_FALSE(shopScreen.activeSelf());
    EXPECT_TRUE(menu.activeSelf());
    EXPECT_EQ(VerdaxGameManager::instance->gameState, VerdaxGameManager::GameState::menu);
    EXPECT_FALSE(ShopCamera::instance->currentCamera->enabled());

    GUIManager::instance->ShowGameOverGUI();
    // The game-over screen is called up straight from the menu here, without a run in between, so
    // the menu is switched off by hand to leave one screen in front.
    menu.setActive(false);
    frame(60);
    click(gameOver, "Shop");
    EXPECT_FALSE(gameOver.activeSelf());
    EXPECT_TRUE(shopScreen.activeSelf());
    click(shopScreen, "Fly");
    EXPECT_FALSE(menu.activeSelf()) << "fly it takes off at once";
    EXPECT_EQ(VerdaxGameManager::instance->gameState, VerdaxGameManager::GameState::game);
    // Nothing was bought, so the name stored at take-off is that of the default plane.
    EXPECT_EQ(stored("SHOPITEMTOUSE"), shop().shopItems.front()->object().name);
}

TEST_F(ShopSceneTest, ADialogInFrontOfTheShopTakesTheKeysAndThePointer) {
    engine::PrefsStore::setInt("SPECIALPOINTS", 500);
    // The old scene is destroyed before the new one is built. A plain assignment would construct
    // the new scene first and tear the old one down afterwards, while the static instance pointers
    // are already in use by the new one.
    scene.reset();
    scene = std::make_unique<engine::Scene>(*context, buildGameScene);  // read the coins afresh
    scene->load();
    frame();
    GUIManager::instance->ShowShopGUI();
    frame(30);
    Util::ShowPopUp("Thanks!", "Enjoy");
    frame();
    // The container's x stands for how far the row is scrolled; it must stay the same through the
    // keys and the drag below.
    const float row = ShopItemContainer::instance->transform().position().x;
    key(engine::Key::right);
    key(engine::Key::enter);
    EXPECT_TRUE(engine::NativeDialogs::open().empty()) << "Enter answers the dialog, not the shop";
    EXPECT_FLOAT_EQ(ShopItemContainer::instance->transform().position().x, row);
    // Enter closed the first dialog, so the drag needs a second one in front of the shop.
    Util::ShowPopUp("Thanks!", "Enjoy");
    frame();
    // A swipe of 100 pixels to the left, held for several frames before release. The 30 frames
    // afterwards would also reveal a row that starts to move late.
    engine::Input::pointerDown({400, 480});
    frame();
    engine::Input::pointerMove({300, 480});
    frame(3);
    engine::Input::pointerUp({300, 480});
    frame(30);
    EXPECT_FLOAT_EQ(ShopItemContainer::instance->transform().position().x, row);
    EXPECT_EQ(shop().selectedItem, shop().shopItems.front());
    key(engine::Key::escape);  // closes the dialog, not the shop
    EXPECT_TRUE(engine::NativeDialogs::open().empty());
    EXPECT_TRUE(GUIManager::instance->shopGUI->object().activeSelf());
    key(engine::Key::right);
    // Gives the row time to come to rest on the second plane, so that Enter acts on that one; the
    // 500 coins stored at the start pay for it.
    frame(40);
    key(engine::Key::enter);
    EXPECT_TRUE(shop().shopItems[1]->unlocked) << "with the dialog gone the keys reach the shop";
    // The same key that closed the dialog above now closes the shop, because nothing is in front
    // of it any more.
    key(engine::Key::escape);
    EXPECT_FALSE(GUIManager::instance->shopGUI->object().activeSelf());
}

/*
 * Opens the plane shop on a row of six planes and checks what its screen offers, what a purchase
 * costs and what is stored. A test gives the coins and any planes already owned, brings a plane to
 * the middle with the keys, then presses a button or key. Results are read both from the live
 * objects and from the preferences, because a purchase or a choice has to survive a restart.
 */
#include "screens/ShopGUI.h"

#include "tests/game/shop/ShopFixture.h"

using engine::PrefsStore;

namespace {
class ShopGUITest : public test::ShopFixture {
protected:
    // The owned planes are stored before the shop is built, as names each followed by a comma. An
    // empty string leaves the key unwritten.
    void open(std::int32_t coins, const std::string& bought = "") {
        if (!bought.empty()) PrefsStore::setString("BOUGHTITEMS", bought);
        build(sixPlanes(), coins);
        openShop();
        frame(30);
    }
    /// Brings the named plane to the middle with the arrow keys.
    void showPlane(const std::string& name) {
        // The name must be reachable by going right, as nothing else ends the loop. The frames
        // between presses let the row move before its middle is read again.
        while (selectedName() != name) {
            engine::Input::keyDown(engine::Key::right);
            frame();
            engine::Input::keyUp(engine::Key::right);
            frame(40);
        }
    }
    ShopGUI& gui() { return *ShopGUI::instance; }
    bool shown(const engine::Ref<engine::SceneObject>& o) { return o->activeSelf(); }
    int coins() { return ScoreHandler::instance->specialPoints; }
};
}  // namespace

TEST_F(ShopGUITest, ShowsTheMiddlePlaneWithPriceAndUnlockOrPlay) {
    open(42);
    EXPECT_EQ(gui().selectedItemText->text, "Default");
    EXPECT_EQ(gui().specialPointsText->text, "42");
    EXPECT_TRUE(shown(gui().playButton));
    EXPECT_FALSE(shown(gui().unlockButton));
    // An owned plane shows neither price nor coin picture, and offers play in place of unlock.
    EXPECT_FALSE(gui().bottomSpecialPointImage->enabled());
    EXPECT_FALSE(gui().selectedItemPriceText->enabled());

    showPlane("Red");
    EXPECT_EQ(gui().selectedItemText->text, "Red");
    EXPECT_EQ(gui().selectedItemPriceText->text, "200");
    EXPECT_EQ(gui().selectedItemFlightText->text, "SPEED 120%   TURN 90%");
    EXPECT_TRUE(gui().selectedItemPriceText->enabled()) << "the price shows even when the coins fall short";
    EXPECT_TRUE(gui().bottomSpecialPointImage->enabled());
    EXPECT_TRUE(shown(gui().unlockButton));
    EXPECT_FALSE(shown(gui().playButton));
}

TEST_F(ShopGUITest, UnlockBuysOnlyWhenTheCoinsCoverThePrice) {
    // Blue costs 100, so the cases lie on both sides of the price: 99 buys nothing, exactly 100 is
    // enough and leaves 0, and 250 leaves 150.
    struct Case {
        std::int32_t coins;
        bool bought;
        std::int32_t left;
        std::string stored;
    };
    for (const Case& c :
         {Case{99, false, 99, "(absent)"}, Case{100, true, 0, "Blue,"}, Case{250, true, 150, "Blue,"}}) {
        SCOPED_TRACE(c.coins);
        PrefsStore::openInMemory();
        // Without the reset the new scene would be constructed while the old one was still alive.
        scene.reset();
        scene = std::make_unique<engine::Scene>(*context);
        open(c.coins);
        showPlane("Blue");
        gui().onUnlockButtonClick();
        EXPECT_EQ(item("Blue").unlocked, c.bought);
        EXPECT_EQ(coins(), c.left);
        EXPECT_EQ(PrefsStore::getInt("SPECIALPOINTS"), c.left);
        EXPECT_EQ(stored("BOUGHTITEMS"), c.stored);
        EXPECT_GE(coins(), 0);
        // The buttons follow the ownership in the next frame, not within the click itself.
        frame();
        EXPECT_EQ(shown(gui().playButton), c.bought) << "the next frame offers play for an owned plane";
        EXPECT_EQ(shown(gui().unlockButton), !c.bought);
        EXPECT_EQ(gui().bottomSpecialPointImage->enabled(), !c.bought);
    }
}

TEST_F(ShopGUITest, ASecondPressDuringThePurchaseBuysNothingTwice) {
    open(250);
    showPlane("Blue");
    gui().onUnlockButtonClick();
    gui().onUnlockButtonClick();                 // same frame: the screen still offers unlock
    engine::Input::keyDown(engine::Key::enter);  // and Return in the frame that follows
    frame();
    // 250 less one price of 100. A second charge would have left 50.
    EXPECT_EQ(coins(), 150);
    EXPECT_EQ(stored("BOUGHTITEMS"), "Blue,");
    EXPECT_EQ(stored("SHOPITEMTOUSE"), "Blue") << "Return on an owned plane chooses it";
}

TEST_F(ShopGUITest, PlayChoosesTheMiddlePlaneAndBackKeepsTheChoice) {
    open(0, "Gold,");
    showPlane("Gold");
    gui().OnBackButtonClick();
    EXPECT_EQ(chosenName(), "Default");
    // Going back writes nothing, not even the name of the default plane.
    EXPECT_EQ(stored("SHOPITEMTOUSE"), "(absent)");
    EXPECT_FALSE(gui().object().activeSelf());
    EXPECT_FALSE(ShopCamera::instance->currentCamera->enabled());

    openShop();
    frame(30);
    EXPECT_EQ(selectedName(), "Gold") << "the row keeps its place between visits";
    gui().onPlayButtonClick();
    EXPECT_EQ(chosenName(), "Gold");
    EXPECT_EQ(stored("SHOPITEMTOUSE"), "Gold");
    EXPECT_FALSE(gui().object().activeSelf());
    EXPECT_FALSE(ScrollHandler::instance->enabled());
    // The choice must come back from the preferences, not from objects that were still in memory.
    restart();
    EXPECT_EQ(chosenName(), "Gold");
}

TEST_F(ShopGUITest, ReturnBuysALockedPlaneWhenTheCoinsCoverIt) {
    open(300);
    showPlane("Red");
    engine::Input::keyDown(engine::Key::enter);
    frame();
    engine::Input::keyUp(engine::Key::enter);
    EXPECT_TRUE(item("Red").unlocked);
    // Red costs 200, so 300 coins leave 100.
    EXPECT_EQ(coins(), 100);
    EXPECT_TRUE(gui().object().activeSelf()) << "buying stays in the shop";
}

TEST_F(ShopGUITest, EscapeGoesBackWithoutChoosing) {
    // The plane is owned, so Return would choose it here; Escape has to leave the default in
    // place.
    open(0, "Blue,");
    showPlane("Blue");
    engine::Input::keyDown(engine::Key::escape);
    frame();
    EXPECT_FALSE(gui().object().activeSelf());
    EXPECT_EQ(chosenName(), "Default");
}

/*
 * Checks how the one-button popup of Util::ShowPopUp() is answered by a click, a dismissal and the
 * keyboard. The dialog closes at once but its action waits for the next frame, and the log lines
 * "ok pressed" and "dismiss listener" tell which way it was answered. The key test opens it over
 * the real menu to show that a key taken by the dialog does not reach the screen behind.
 */
#include "game/helpers/Util.h"
#include "game/rules/VerdaxGameManager.h"
#include "platform/input/Input.h"
#include "scene/GameScene.h"
#include "tests/support/ServicesFixture.h"

namespace {

class NativePopupTest : public test::ServicesFixture {};

TEST_F(NativePopupTest, ShowPopUpHasOneOkButtonAndAnswersLater) {
    Util::ShowPopUp("Title", "Message");
    frames(1);
    auto open = engine::NativeDialogs::open();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].buttons, std::vector<std::string>{"OK"});
    // Pressed in the window: the dialog goes at once, its action runs in the next frame.
    auto dialog = scene->find("DialogOverlay");
    ASSERT_TRUE(dialog);
    for (auto* b : dialog->getAllInChildren<engine::Button>())
        if (b->object().name == "DialogButton0") b->click();
    EXPECT_TRUE(engine::NativeDialogs::open().empty());
    EXPECT_FALSE(engine::Log::contains("ok pressed"));
    frames(1);
    EXPECT_TRUE(engine::Log::contains("ok pressed"));

    Util::ShowPopUp("Title", "Message");
    EXPECT_TRUE(engine::NativeDialogs::dismiss());
    frames(1);
    EXPECT_TRUE(engine::Log::contains("dismiss listener"));
    // Still the one from the first popup: a dismissal does not run the button's action as well.
    EXPECT_EQ(engine::Log::count("ok pressed"), 1);
}

}  // namespace

namespace {

class ModalKeysTest : public test::ServicesFixture {
protected:
    // Press and release each get a frame of their own, with beginFrame() ahead of the new event,
    // so the next key() starts from a released key.
    void key(engine::Key k) {
        engine::Input::beginFrame();
        engine::Input::keyDown(k);
        frames(1);
        engine::Input::beginFrame();
        engine::Input::keyUp(k);
        frames(1);
    }
};

TEST_F(ModalKeysTest, KeysGoToTheDialogInFrontNotToTheScreensBehind) {
    scene = std::make_unique<engine::Scene>(*context, buildGameScene);
    scene->load();
    settle();
    Util::ShowPopUp("Thanks!", "Enjoy");
    key(engine::Key::enter);  // answers the dialog; it would press play on the menu behind
    EXPECT_TRUE(engine::NativeDialogs::open().empty()) << "Enter presses the dialog's button";
    EXPECT_FALSE(engine::Log::contains("dismiss listener"));
    EXPECT_EQ(VerdaxGameManager::instance->gameState, VerdaxGameManager::GameState::menu);
    Util::ShowPopUp("Thanks!", "Enjoy");
    key(engine::Key::escape);
    EXPECT_TRUE(engine::NativeDialogs::open().empty());
    EXPECT_TRUE(engine::Log::contains("dismiss listener"));
    // With no dialog in front the same Enter now starts the game, so it was the dialog that kept
    // the menu from getting it before.
    key(engine::Key::enter);
    EXPECT_EQ(VerdaxGameManager::instance->gameState, VerdaxGameManager::GameState::game);
}

}  // namespace

/*
 * Follows the rating prompt from counted playing time to a stored answer. Seconds add up in
 * POPUPSECONDS until the interval is reached, a dialog opens, and its answer goes to
 * RATEPOPUPPREF, which decides whether the prompt may ask again. Stored values are written before
 * makePopup(), so the prompt finds them as if an earlier launch had left them. After a button
 * press the tests run a frame before they look at the stored answer.
 */
#include "game/rules/VerdaxGameManager.h"
#include "scene/ServicesScene.h"
#include "tests/support/ServicesFixture.h"

namespace {

class RateUsPopupTest : public test::ServicesFixture {
protected:
    // An interval of 0 makes the prompt due within the first frames, for tests about whether it
    // asks and not when.
    RateUsPopup& makePopup(int every = 10) {
        scene->beginBuild();
        auto& p = scene->create("RateUsPopup").add<RateUsPopup>();
        p.showEveryXSeconds = every;
        p.androidAppURL = "https://play.google.com/store/apps/details?id=com.verdax.skies";
        bindRatePrompt(p);
        scene->endBuild();
        return p;
    }
    // Dialogs open at this moment; shownCount() also includes closed ones, which is how a second
    // prompt is told from the first.
    int dialogs() { return static_cast<int>(engine::NativeDialogs::open().size()); }
};

TEST_F(RateUsPopupTest, CountsPlayingTimeAcrossLaunchesAndAsksWithTheThreeButtons) {
    engine::PrefsStore::setInt("POPUPSECONDS", 7);  // played before the game was closed
    auto& p = makePopup(10);
    seconds(2.5f);
    EXPECT_EQ(dialogs(), 0);
    // Only whole seconds are stored: 7 + 2.5 gives 9, and the next second takes the count past 10.
    EXPECT_EQ(engine::PrefsStore::getInt("POPUPSECONDS"), 9);
    seconds(1.0f);
    ASSERT_EQ(dialogs(), 1);
    const auto d = engine::NativeDialogs::open()[0];
    EXPECT_EQ(d.title, "Do you like the game?");
    EXPECT_EQ(d.message, "Rate us, please");
    EXPECT_EQ(d.buttons, (std::vector<std::string>{"Later", "No, Thanks", "Rate Us"}));
    EXPECT_TRUE(p.showing);
    // The default of -1 tells a stored 0 from a missing key: the count is reset when the dialog
    // opens, not when it is answered.
    EXPECT_EQ(engine::PrefsStore::getInt("POPUPSECONDS", -1), 0);
    seconds(15.0f);
    EXPECT_EQ(engine::NativeDialogs::shownCount(), 1);  // one dialog at a time
}

TEST_F(RateUsPopupTest, AnswersAreStoredAndOnlyLaterAndDismissAskAgain) {
    struct Case {
        const char* answer;  ///< a button title, or "" to close the dialog without one
        const char* stored;
        bool asksAgain;
    };
    for (const Case c : {Case{"Rate Us", "RATED", false}, Case{"No, Thanks", "DECLINE", false},
                         Case{"Later", "REMIND", true}, Case{"", "REMIND", true}}) {
        SCOPED_TRACE(c.answer);
        // Each case needs a new store and new dialogs, or the answer of one row would decide the
        // next and shownCount() would carry over.
        TearDown();
        SetUp();
        auto& p = makePopup(3);
        seconds(3.1f);
        ASSERT_EQ(dialogs(), 1);
        if (*c.answer)
            EXPECT_TRUE(engine::NativeDialogs::press(c.answer));
        else
            EXPECT_TRUE(engine::NativeDialogs::dismiss());
        frames(2);
        EXPECT_EQ(engine::PrefsStore::getString("RATEPOPUPPREF"), c.stored);
        EXPECT_FALSE(p.showing);
        EXPECT_EQ(
            engine::UrlOpener::lastOpened(),
            std::string(c.answer) == "Rate Us" ? "https://play.google.com/store/apps/details?id=com.verdax.skies" : "");
        // Longer than another interval of 3 s, so a prompt that may still ask has been shown twice
        // by now.
        seconds(3.5f);
        EXPECT_EQ(engine::NativeDialogs::shownCount(), c.asksAgain ? 2 : 1);
    }
}

TEST_F(RateUsPopupTest, NeverInterruptsARun) {
    scene->beginBuild();
    auto& gm = scene->create("Managers").add<VerdaxGameManager>();
    scene->endBuild();
    gm.gameState = VerdaxGameManager::GameState::game;
    // With no interval to wait for, the game state is the only thing that holds the prompt back.
    makePopup(0);
    seconds(1.0f);
    EXPECT_EQ(dialogs(), 0);
    gm.gameState = VerdaxGameManager::GameState::gameover;
    frames(1);
    EXPECT_EQ(dialogs(), 1);
}

TEST_F(RateUsPopupTest, UnexpectedStoredValuesNeitherCrashNorAsk) {
    engine::PrefsStore::setString("RATEPOPUPPREF", "MAYBE");
    makePopup(0);
    seconds(1.0f);
    EXPECT_EQ(dialogs(), 0);
    EXPECT_TRUE(engine::Log::contains("warning: unexpected stored rate answer \"MAYBE\"; the rate prompt stays off"));

    TearDown();
    SetUp();
    engine::PrefsStore::setInt("RATEPOPUPPREF", 5);  // the wrong type reads as "REMIND"
    // Taken as it stands, -40 would put the prompt 42 s away; a dialog after 2.1 s shows that a
    // negative count is treated as zero.
    engine::PrefsStore::setInt("POPUPSECONDS", -40);
    makePopup(2);
    seconds(2.1f);
    EXPECT_EQ(dialogs(), 1);
}

TEST_F(RateUsPopupTest, ADialogAnsweredAfterAReloadIsStillRecorded) {
    // The prompt is created inside the build function, so the reload makes a second one while the
    // first still has its dialog open.
    scene = std::make_unique<engine::Scene>(*context, [this](engine::Scene&) { makePopup(1); });
    scene->load();
    seconds(1.1f);
    ASSERT_EQ(dialogs(), 1);
    scene->requestReload();
    frames(2);
    EXPECT_EQ(scene->all<RateUsPopup>().size(), 1u);  // the reloaded copy dropped itself
    EXPECT_TRUE(engine::NativeDialogs::press("No, Thanks"));
    frames(1);
    EXPECT_EQ(engine::PrefsStore::getString("RATEPOPUPPREF"), "DECLINE");
    EXPECT_FALSE(RateUsPopup::instance->showing);
    // Even when the prompt itself is gone by then.
    TearDown();
    SetUp();
    auto& p = makePopup(0);
    frames(2);
    ASSERT_EQ(dialogs(), 1);
    // Do not use p after this; the answer is checked through the store alone.
    scene->destroy(p.object());
    frames(1);
    EXPECT_TRUE(engine::NativeDialogs::press("Rate Us"));
    frames(1);
    EXPECT_EQ(engine::PrefsStore::getString("RATEPOPUPPREF"), "RATED");
}

}  // namespace

/*
 * Checks the short message card over the game: how a new message takes the place of the last, how
 * long one stays, what its button does and how it waits behind an advert. One fixture loads the
 * plain game scene, the other adds the advert services. Time is moved on by hand to just before
 * and just after a limit, so each check sees both sides of it.
 */
#include "screens/Toast.h"

#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/Clipboard.h"
#include "platform/services/UrlOpener.h"
#include "scene/GameScene.h"
#include "scene/ServicesScene.h"
#include "tests/support/AudioRecorder.h"
#include "tests/support/PrefsMemory.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/ServicesFixture.h"

namespace {

// The whole game's scene, as the player meets it.
class ToastTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Keeps the tutorial from opening by itself in a test that starts a run.
        engine::PrefsStore::setInt("TUTORIALSHOWN", 1);
        scene = std::make_unique<engine::Scene>(*context, buildGameScene);
        scene->load();
        frames(1);
    }
    Toast& toast() { return *Toast::instance; }
    void click(const std::string& name) {
        if (auto o = scene->find(name))
            if (auto* b = o->get<engine::Button>()) b->click();
    }
    test::PrefsMemory prefs;
    test::AudioRecording audio;
};

}  // namespace

TEST_F(ToastTest, ANewToastReplacesTheLastAndGoesByUnscaledTimeOverAPausedGame) {
    Toast::show("first");
    // Messages do not queue: the second takes the card at once and the first does not return.
    Toast::show("second");
    EXPECT_EQ(toast().shownText(), "second");
    EXPECT_EQ(toast().shownButton(), "");
    engine::Time::setTimeScale(0.0f);  // the pause screen's frozen game
    // Stops 0.1 s short of the limit, and the 0.2 s below end 0.1 s past it. The time scale is 0
    // throughout, so only unscaled time can hide the toast.
    seconds(toast().secondsShown - 0.1f);
    EXPECT_TRUE(toast().shown());
    seconds(0.2f);
    EXPECT_FALSE(toast().shown());
    // A message that was replaced before anyone could read it is still found in the log.
    EXPECT_TRUE(engine::Log::contains("Toast: first"));
    engine::Time::setTimeScale(1.0f);
}

TEST_F(ToastTest, AnAddressThatWouldNotOpenIsOfferedToCopyAndTheCopyIsConfirmed) {
    std::vector<std::string> started;
    engine::UrlOpener::setLauncher([&](const std::vector<std::string>& argv) {
        // The address is the last argument of the command, so it can be compared without knowing
        // the program before it.
        started.push_back(argv.back());
        return false;  // a desktop without an opener
    });
    click("Rate");  // the main menu's rate button opens the store page
    ASSERT_EQ(started.size(), 1u);
    const std::string page = started.front();
    EXPECT_EQ(toast().shownText(), "Could not open " + page);
    EXPECT_EQ(toast().shownButton(), "COPY");
    // Half a second past the time of a plain toast, which would be gone by now.
    seconds(toast().secondsShown + 0.5f);
    EXPECT_TRUE(toast().shown()) << "a toast with a button stays long enough to reach it";

    click("ToastButton");
    EXPECT_EQ(engine::Clipboard::lastCopied(), page);
    EXPECT_EQ(toast().shownText(), "Copied to the clipboard");
    click("ToastButton");  // hidden with the toast that had it: nothing more happens
    EXPECT_EQ(toast().shownButton(), "");
}

namespace {

// Builds the scene with the advert services running, and with the formats chosen before the scene
// is made.
class ToastOverAdsTest : public test::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        chooseAdFormats(AdFormats::everywhere);  // the interstitial comes only when every format is chosen
        scene = std::make_unique<engine::Scene>(*context, buildGameScene);
        scene->load();
        settle();
    }
    // Tells whether the card can be seen, while shown() tells whether the toast still has time
    // left. Behind an advert the first is false and the second true.
    bool cardShown() { return Toast::instance->panel->activeInHierarchy(); }
};

}  // namespace

// The third short run's offer comes with the third game over's interstitial.
TEST_F(ToastOverAdsTest, AToastWaitsBehindAnAdvertWithItsTimeStoppedAndIsReadAfterIt) {
    Toast::show("Short runs?", "TRY RELAXED", [] {});
    ASSERT_TRUE(cardShown());
    auto ads = AdNetworksManager::instance;
    // Set to 1 so that the very first call brings the advert.
    ads->showInterstitialEveryXCalls = 1;
    ads->ShowInterstitial([] {});
    // The advert opens some time after the call, and the checks below mean something only while it
    // covers the game.
    ASSERT_TRUE(settleUntil([] { return engine::AdsSdk::showing() == engine::AdsSdk::Showing::interstitial; }));
    frames(1);
    EXPECT_FALSE(cardShown());
    // Longer than the toast's whole time, so it could not still be there if the clock had gone on
    // behind the advert.
    seconds(Toast::instance->secondsWithButton + 1.0f);
    EXPECT_TRUE(Toast::instance->shown()) << "its time stood still behind the advert";
    engine::AdsSdk::closeAd();
    ASSERT_TRUE(settleUntil([] { return engine::AdsSdk::showing() == engine::AdsSdk::Showing::none; }));
    frames(1);
    EXPECT_TRUE(cardShown());
    EXPECT_EQ(Toast::instance->shownButton(), "TRY RELAXED");
    // With the advert gone the clock runs again, and the toast ends as usual.
    seconds(Toast::instance->secondsWithButton + 0.1f);
    EXPECT_FALSE(Toast::instance->shown());
}

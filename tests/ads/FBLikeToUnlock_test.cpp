/*
 * Checks the reward for liking the page: ads stop for one hour, and the like button disappears. A
 * like stores a date in the preferences, and a periodic check compares that date with the clock
 * and switches the ad manager's object off or on. Two kinds of time are therefore involved: the
 * replaced clock, moved by changing now, and frame time, moved by seconds and frames, which lets
 * the delays and the check run.
 */
#include <fmt/format.h>

#include "scene/ServicesScene.h"
#include "tests/support/ServicesFixture.h"

namespace {

class FBLikeToUnlockTest : public test::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // The clock reads the fixture's field, so a test can let an hour pass by adding to now
        // without running any frames.
        FBLikeToUnlock::clock = [this] { return now; };
    }
    FBLikeToUnlock& makeLike() {
        scene->beginBuild();
        auto& like = scene->create("FBLikeToUnlock").add<FBLikeToUnlock>();
        like.facebookURL = "https://www.facebook.com/verdaxskies";
        bindLikeThanks(like);
        scene->endBuild();
        return like;
    }
    // Dereferences the manager instance, so makeAds has to come first in a test that calls this.
    bool adsOn() { return AdNetworksManager::instance->object().activeSelf(); }
    // The half second shows that the stored date is cut to whole seconds: a like at 1800000000.5
    // is saved as 1800000000.
    double now = 1'800'000'000.5;
};

// The hour's edges, a like in the future (a clock set back) and no like at all.
TEST_F(FBLikeToUnlockTest, AdsStayOffForOneHourAfterTheLike) {
    makeAds();
    makeLike();
    struct Case {
        double likedAgo;
        bool adsOn;
    };
    // The edge is inclusive: 3600 seconds after the like ads are still off, at 3601 they are back.
    // A negative age stores a date 500 seconds ahead and still counts as liked. The last case
    // stores 0, which reads as no like.
    for (const Case c :
         {Case{0, false}, Case{3600, false}, Case{3601, true}, Case{-500, false}, Case{1'800'000'000.5, true}}) {
        SCOPED_TRACE(fmt::format("liked {} s ago", c.likedAgo));
        engine::PrefsStore::setInt("FACEBOOKLIKEDDATE", static_cast<std::int32_t>(now - c.likedAgo));
        seconds(2.1f);  // one check
        EXPECT_EQ(adsOn(), c.adsOn);
    }
}

TEST_F(FBLikeToUnlockTest, FirstLikeOpensThePageThanksAfterTwoSecondsAndStopsAds) {
    auto& ads = makeAds();
    auto& like = makeLike();
    frames(1);
    EXPECT_FALSE(like.Liked());
    EXPECT_TRUE(adsOn());
    like.LikePage();
    EXPECT_EQ(engine::UrlOpener::lastOpened(), "https://www.facebook.com/verdaxskies");
    // 1.9 and then 0.2 seconds bracket the two-second delay: nothing at 1.9, the dialog by 2.1.
    seconds(1.9f);
    EXPECT_TRUE(engine::NativeDialogs::open().empty());
    seconds(0.2f);
    const auto open = engine::NativeDialogs::open();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].title, "Thanks!");
    EXPECT_EQ(open[0].message, "Thanks for liking our page! Enjoy the game without ads for one hour!");
    EXPECT_EQ(open[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(like.Liked());
    EXPECT_EQ(like.GetPageLikedDate(), 1'800'000'000);
    // The like alone does not switch ads off; the next periodic check does, so its interval has to
    // pass first.
    seconds(2.1f);
    EXPECT_FALSE(adsOn());
    ads.ShowBanner();
    EXPECT_TRUE(engine::Log::contains("warning: Calling banner but ads are not enabled"));

    // 50 minutes on, a second like starts a fresh hour at once: no page, no popup.
    engine::NativeDialogs::reset();
    now += 3000;
    like.LikePage();
    EXPECT_EQ(like.GetPageLikedDate(), static_cast<std::int32_t>(now));
    // Still the one page opened by the first like.
    EXPECT_EQ(engine::UrlOpener::opened().size(), 1u);
    EXPECT_EQ(engine::NativeDialogs::shownCount(), 0);
    // This is 6600 seconds after the first like but exactly 3600 after the second, so ads staying
    // off proves that the hour restarted. One more second ends it.
    now += 3600;
    seconds(2.1f);
    EXPECT_FALSE(adsOn());
    now += 1;
    seconds(2.1f);
    EXPECT_TRUE(adsOn());
}

TEST_F(FBLikeToUnlockTest, TheRewardIsGivenWhenThePageCannotBeOpened) {
    makeAds();
    auto& like = makeLike();
    // The opener refuses this address, yet the like is recorded and the thanks appear: the reward
    // does not depend on the page opening.
    like.facebookURL = "not an address";
    like.LikePage();
    seconds(2.1f);
    EXPECT_EQ(engine::UrlOpener::refusedCount(), 1);
    EXPECT_TRUE(like.Liked());
    EXPECT_EQ(engine::NativeDialogs::open().size(), 1u);
}

TEST_F(FBLikeToUnlockTest, ASecondCopyDropsItself) {
    auto& first = makeLike();
    auto& second = makeLike();
    EXPECT_TRUE(second.object().isDestroyed());
    EXPECT_EQ(FBLikeToUnlock::instance.get(), &first);
}

}  // namespace

#include "screens/LikeUsButton.h"

namespace {

class LikeButtonTest : public test::ServicesFixture {};

TEST_F(LikeButtonTest, TheLikeButtonHidesItselfOnceThePageIsLiked) {
    scene->beginBuild();
    auto& like = scene->create("FBLikeToUnlock").add<Verdax::Assets::VantoroAdnetworks::FBLikeToUnlock>();
    like.facebookURL = "https://www.facebook.com/verdaxskies";
    bindLikeThanks(like);
    auto& button = scene->create("Like").add<LikeUsButton>();
    scene->endBuild();
    // Frames before the like show that the button does not hide merely by being updated.
    frames(2);
    EXPECT_TRUE(button.object().activeSelf());
    like.LikePage();
    seconds(2.1f);
    // The like is recorded during the wait above; one more frame gives the button the chance to
    // notice it.
    frames(1);
    EXPECT_FALSE(button.object().activeSelf());
    button.object().setActive(true);  // shown again on a later screen: gone in its first frame
    frames(1);
    EXPECT_FALSE(button.object().activeSelf());
}

}  // namespace

/*
 * Checks the overlay that draws house ads: what its cards show, and how it behaves when the ad
 * changes while one is on screen. The house ad is handed in through a static call, and the tests
 * then look objects up by name under the overlay's banner, interstitial and rewarded cards. An
 * interstitial has to be loaded and settled before it is shown, and its close button ends the
 * showing.
 */
#include "platform/services/AdOverlay.h"

#include <string>
#include <vector>

#include "platform/services/AdsSdk.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::AdOverlay;
using engine::AdsSdk;

class AdOverlayTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        AdsSdk::setTimings(0.0, 0.0);
    }
    void TearDown() override {
        AdsSdk::shutdown();  // the SDK's thread ends before the scene's objects go
        SceneFixture::TearDown();
    }

    // Gives the first match among the objects with a RectTransform, or null when the root is empty
    // or nothing has that name.
    static engine::SceneObject* named(const engine::Ref<engine::SceneObject>& root, const std::string& name) {
        if (!root) return nullptr;
        for (auto* rt : root->getAllInChildren<engine::RectTransform>(true))
            if (rt->object().name == name) return &rt->object();
        return nullptr;
    }
    // A missing object or text gives a marker carrying the name, so the comparison fails with a
    // readable message instead of following a null pointer.
    static std::string textOf(const engine::Ref<engine::SceneObject>& root, const std::string& name) {
        engine::SceneObject* o = named(root, name);
        auto* t = o ? o->get<engine::Text>() : nullptr;
        return t ? t->text : "<no text " + name + ">";
    }

    static engine::HouseAd kites() {
        engine::HouseAd ad;
        ad.title = "Paper Kites";
        ad.bannerText = "Paper Kites: fly them all";
        ad.interstitialHeadline = "Catch the wind.";
        ad.interstitialPictures = {"kite_red.svg", "kite_blue.svg", "kite_gold.svg"};
        return ad;  // no logo, no banner icon, no video picture
    }
};

TEST_F(AdOverlayTest, TheCardsShowTheWordsAndPicturesHandedInAndLeaveOutThePicturesThatWereNot) {
    AdOverlay::setHouseAd(kites());
    AdOverlay* o = AdOverlay::ensure();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(textOf(o->banner, "AdBannerText"), "Paper Kites: fly them all");
    EXPECT_EQ(textOf(o->interstitial, "AdInterstitialTitle"), "Paper Kites");
    EXPECT_EQ(textOf(o->interstitial, "AdInterstitialHeadline"), "Catch the wind.");
    EXPECT_EQ(textOf(o->rewarded, "AdRewardedTitle"), "Paper Kites");

    // Three pictures in a row 180 units apart, centred on the card.
    const std::vector<std::pair<std::string, float>> row{
        {"kite_red.svg", -180.0f}, {"kite_blue.svg", 0.0f}, {"kite_gold.svg", 180.0f}};
    // Picture i belongs at (i - 1) * 180, which gives -180, 0 and 180.
    for (std::size_t i = 0; i < row.size(); ++i) {
        engine::SceneObject* picture = named(o->interstitial, "AdInterstitialPlane" + std::to_string(i));
        ASSERT_NE(picture, nullptr) << i;
        EXPECT_EQ(picture->get<engine::Image>()->picture, row[i].first);
        EXPECT_FLOAT_EQ(picture->get<engine::RectTransform>()->anchoredPosition.x, row[i].second);
    }
    EXPECT_EQ(named(o->interstitial, "AdInterstitialPlane3"), nullptr);
    // The search starts at the overlay's own object, so it covers all its cards at once.
    for (const char* left : {"AdBannerIcon", "AdInterstitialLogo", "AdRewardedLogo", "AdRewardedPlane"})
        EXPECT_EQ(named(o->object().ref(), left), nullptr) << left;
    EXPECT_FALSE(o->videoPlane);
}

TEST_F(AdOverlayTest, AHouseAdHandedInWhileAnAdIsOnScreenShowsAtOnceAndStillCloses) {
    AdOverlay::setHouseAd(kites());
    auto ad = engine::InterstitialAd::create("unit");
    ad->loadAd({});
    // The load has to finish before the check below, as show is called on a loaded ad.
    AdsSdk::settle();
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    frames(1);
    AdOverlay* o = AdOverlay::current.get();
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(o->interstitial && o->interstitial->activeInHierarchy());

    engine::HouseAd other = kites();
    other.title = "Kite Season";
    // The overlay object stays but its card is replaced, so the card is read again through
    // o->interstitial from here on.
    AdOverlay::setHouseAd(other);
    ASSERT_TRUE(o->interstitial);
    EXPECT_TRUE(o->interstitial->activeInHierarchy()) << "the ad on screen stays on screen";
    EXPECT_EQ(textOf(o->interstitial, "AdInterstitialTitle"), "Kite Season");
    // Both searches must meet the same title object. An old card left ahead of the new one would
    // be found first from the overlay's root and make them differ.
    EXPECT_EQ(named(o->object().ref(), "AdInterstitialTitle"), named(o->interstitial, "AdInterstitialTitle"))
        << "the old card went";

    // The scene hands the same ad in at every reload: the overlay stays as it is.
    engine::SceneObject* shown = o->interstitial.get();
    // An equal ad must not rebuild the card, which the unchanged object address shows.
    AdOverlay::setHouseAd(other);
    EXPECT_EQ(o->interstitial.get(), shown);

    // This button belongs to the replacement card, so the click proves that the new card is still
    // tied to the ad being shown.
    engine::SceneObject* close = named(o->interstitial, "AdCloseButton");
    ASSERT_NE(close, nullptr);
    close->get<engine::Button>()->click();
    frames(1);
    EXPECT_EQ(AdsSdk::showing(), AdsSdk::Showing::none);
    EXPECT_FALSE(o->interstitial->activeInHierarchy());
}

}  // namespace

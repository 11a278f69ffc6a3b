#pragma once
#include <functional>

#include "ads/AdMob.h"
#include "ads/AdNetworksManager.h"
#include "ads/FBLikeToUnlock.h"
#include "ads/VantoroMainThreadDispatcher.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/AndroidBridge.h"
#include "platform/services/DataFolder.h"
#include "platform/services/GamesServices.h"
#include "platform/services/MainThreadLater.h"
#include "platform/services/NativeDialogs.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/UrlOpener.h"
#include "social/Leaderboard.h"
#include "social/RateManager.h"
#include "social/RateUsPopup.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/prefs_temp_dir.h"

namespace test {

/// A headless scene with every outside service's stand-in fresh (they live in the fixture's fresh engine
/// context): ads answering at once from their own thread, a store and leaderboard in memory, addresses
/// only recorded.
class ServicesFixture : public SceneFixture {
protected:
    using AdNetworksManager = Verdax::Assets::VantoroAdnetworks::AdNetworksManager;
    using AdMob = Verdax::Assets::VantoroAdnetworks::Admob::AdMob;
    using FBLikeToUnlock = Verdax::Assets::VantoroAdnetworks::FBLikeToUnlock;

    void SetUp() override {
        SceneFixture::SetUp();
        engine::PrefsStore::openInMemory();
        engine::AdsSdk::setTimings(0.0, 0.0);
        engine::AdsSdk::setVideoSeconds(0.5f);
        engine::GamesServices::open("");
        engine::UrlOpener::setHeadless(true);
    }
    void TearDown() override {
        engine::AdsSdk::shutdown();  // the SDK's thread ends before the scene's objects go
        SceneFixture::TearDown();
    }

    /// The ad manager's object as the scene builds it: manager, AdMob and dispatcher, AdMob for every format.
    AdNetworksManager& makeAds(int period = 3) {
        scene->beginBuild();
        engine::SceneObject& o = scene->create("AdManager");
        auto& m = o.add<AdNetworksManager>();
        m.bannerAdNetworkToUse = AdNetworksManager::BannerAdNetworks::admob;
        m.interstitialAdNetworkToUse = AdNetworksManager::InterstitialAdNetworks::admob;
        m.rewardedVideoAdNetworkToUse = AdNetworksManager::RewardedVideoAdNetworks::admob;
        m.showInterstitialEveryXCalls = period;
        o.add<AdMob>();
        o.add<VantoroMainThreadDispatcher>();
        scene->endBuild();
        settle();
        return m;
    }

    /// Lets the SDK's thread answer and the main thread take the answers, `count` times.
    void settle(int count = 2) {
        for (int i = 0; i < count; ++i) {
            engine::AdsSdk::settle();
            frames(1);
        }
    }

    /// Runs frames (letting the SDK answer in between) until `done` or `maxFrames` have run.
    bool settleUntil(const std::function<bool()>& done, int maxFrames = 400) {
        for (int i = 0; i < maxFrames && !done(); ++i) settle(1);
        return done();
    }

    /// The overlay's close button, as the player presses it.
    void pressAdClose() {
        auto* overlay = engine::AdOverlay::current.get();
        ASSERT_NE(overlay, nullptr);
        engine::SceneObject* root = engine::AdsSdk::showing() == engine::AdsSdk::Showing::interstitial
                                        ? overlay->interstitial.get()
                                        : overlay->rewarded.get();
        ASSERT_NE(root, nullptr);
        for (auto* b : root->getAllInChildren<engine::Button>())
            if (b->object().name == "AdCloseButton") return b->click();
        FAIL() << "no close button on the ad";
    }
};

}  // namespace test

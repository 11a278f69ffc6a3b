#include "scene/ServicesScene.h"

#include "ads/AdMob.h"
#include "ads/AdNetworksManager.h"
#include "ads/FBLikeToUnlock.h"
#include "ads/VantoroMainThreadDispatcher.h"
#include "game/helpers/Util.h"
#include "game/rules/VerdaxGameManager.h"
#include "platform/core/Context.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/Clipboard.h"
#include "platform/services/UrlOpener.h"
#include "scene/InterfaceBuilder.h"
#include "screens/GameOverGUI.h"
#include "screens/MainMenuGUI.h"
#include "screens/OneMoreChanceGUI.h"
#include "screens/Toast.h"
#include "social/GooglePlayLeaderBoardID.h"
#include "social/Leaderboard.h"
#include "social/NativeShare.h"
#include "social/RateManager.h"
#include "social/RateUsPopup.h"
#include "social/ShareManager.h"

namespace {
/// The ad formats chosen for this context's scenes.
struct AdFormatChoice {
    AdFormats formats = AdFormats::desktop;
};

// Where the rate prompt and the menu's rate button lead: the game's page in the desktop's software centre,
// else the project's page. Never a phone's store.
constexpr const char* kSoftwareCentrePage = "appstream:" VERDAX_APP_ID;
constexpr const char* kProjectPage = VERDAX_HOMEPAGE;

/// The screens' buttons that reach the services.
void bindScreenButtons(engine::Scene& scene, GameSceneParts& parts) {
    onClick(parts.mainMenuRateButton, scene.findObjectOfType<MainMenuGUI>(true), &MainMenuGUI::OnRateButtonClick);
    auto* over = scene.findObjectOfType<GameOverGUI>(true);
    onClick(parts.gameOverCoinButton, over, &GameOverGUI::OnGetCoinButtonClick);
    onClick(parts.gameOverLeaderboardButton, over, &GameOverGUI::OnLeaderboardButtonClick);
    onClick(parts.gameOverShareButton, over, &GameOverGUI::OnShareButtonClick);
    onClick(parts.oneMoreChanceVideoButton, scene.findObjectOfType<OneMoreChanceGUI>(true),
            &OneMoreChanceGUI::OnOneMoreChanceButtonClick);
    // The like button leads to the page and its hour without ads.
    if (auto* like = parts.gameOverLikeButton.get())
        like->onClick.listeners.push_back([] {
            if (auto page = Verdax::Assets::VantoroAdnetworks::FBLikeToUnlock::instance) page->LikePage();
        });
}

/// What the desktop stand-in's house ads say and show about the game.
engine::HouseAd houseAd() {
    return {
        .title = "Verdax Skies",
        .logo = "logo.svg",
        .bannerText = "Verdax Skies: new planes wait in the shop!",
        .bannerTag = "Ad  |  Free to play",
        .bannerIcon = "plane_0.svg",
        .interstitialHeadline = "Lead the missiles into each other, grab the coins.",
        .interstitialPictures = {"plane_2.svg", "plane_3.svg", "plane_4.svg", "plane_5.svg"},
        .interstitialPitch = "New planes wait in the shop.",
        .interstitialCallToAction = "Free to play. Fly now!",
        .videoPicture = "plane_1.svg",
    };
}

}  // namespace

void chooseAdFormats(AdFormats formats) { engine::Context::current().part<AdFormatChoice>().formats = formats; }

AdFormats chosenAdFormats() { return engine::Context::current().part<AdFormatChoice>().formats; }

void bindLikeThanks(Verdax::Assets::VantoroAdnetworks::FBLikeToUnlock& like) {
    like.onShowPopUp.listeners.push_back(
        [](const std::string& title, const std::string& message) { Util::ShowPopUp(title, message); });
}

void bindRatePrompt(RateUsPopup& rate) {
    // The offer of one more chance counts as the run: no dialog may cover its countdown.
    rate.runGoesOn = [] {
        const VerdaxGameManager* gm = VerdaxGameManager::instance.get();
        return gm && (gm->gameState == VerdaxGameManager::GameState::game || gm->oneMoreChanceOffered());
    };
}

void bindServiceToasts() {
    // A page or folder that would not open is shown to copy instead: the player can still get there.
    engine::UrlOpener::setOnFailure([](const std::string& address) {
        Toast::show("Could not open " + address, "COPY", [address] { engine::Clipboard::copy(address); });
    });
    engine::Clipboard::setOnCopied([](const std::string&) { Toast::show("Copied to the clipboard"); });
    // A rebuilt scene binds again: one answer, not one per build.
    NativeShare::shareFailed.listeners.clear();
    NativeShare::shareFailed.listeners.push_back([](const std::string& line) { Toast::show(line); });
}

void buildServices(engine::Scene& scene, GameSceneParts& parts) {
    using namespace Verdax::Assets::VantoroAdnetworks;
    bindServiceToasts();

    engine::AdOverlay::setHouseAd(houseAd());  // before the ad manager below asks for its first banner
    engine::SceneObject& ads = scene.create("AdManager");
    parts.adManager = ads.ref();
    auto& manager = ads.add<AdNetworksManager>();  // first: a later scene's copy goes before the rest wakes
    // The desktop stand-in shows the rewarded videos the player asks for; the banner and the interstitials
    // only when every format is chosen, as on a phone.
    const bool everywhere = chosenAdFormats() == AdFormats::everywhere;
    manager.bannerAdNetworkToUse =
        everywhere ? AdNetworksManager::BannerAdNetworks::admob : AdNetworksManager::BannerAdNetworks::none;
    manager.interstitialAdNetworkToUse =
        everywhere ? AdNetworksManager::InterstitialAdNetworks::admob : AdNetworksManager::InterstitialAdNetworks::none;
    manager.rewardedVideoAdNetworkToUse = AdNetworksManager::RewardedVideoAdNetworks::admob;
    manager.showInterstitialEveryXCalls = 3;  // every third game over, as the publisher asks
    auto& admob = ads.add<Admob::AdMob>();
    // The publisher's ad units; the desktop build uses the Android set.
    admob.androidBannerID = "verdax-skies-android-banner";
    admob.androidInterstitialID = "verdax-skies-android-interstitial";
    admob.androidRewardVideoID = "verdax-skies-android-rewarded";
    admob.IOSBannerID = "verdax-skies-ios-banner";
    admob.IOSInterstitialID = "verdax-skies-ios-interstitial";
    admob.IOSRewardVideoID = "verdax-skies-ios-rewarded";
    admob.bannerPosition = engine::AdPosition::Top;  // the run's controls sit at the bottom
    ads.add<VantoroMainThreadDispatcher>();

    auto& like = scene.create("FBLikeToUnlock").add<FBLikeToUnlock>();
    like.facebookURL = "https://www.facebook.com/verdaxskies";  // the game's page
    bindLikeThanks(like);

    auto& rate = scene.create("RateUsPopup").add<RateUsPopup>();
    rate.androidAppURL = kProjectPage;  // the rate manager below chooses, this is for a scene without one
    rate.showEveryXSeconds = 600;       // ten minutes of play: long enough to have enjoyed a few runs
    bindRatePrompt(rate);

    auto& rateManager = scene.create("RateManager").add<RateManager>();
    rateManager.appStreamUrl = kSoftwareCentrePage;
    rateManager.projectPageUrl = kProjectPage;

    auto& share = scene.create("ShareManager").add<ShareManager>();
    share.shareMessage = "I just flew in Verdax Skies! How many missiles can you lead into each other?";

    bindScreenButtons(scene, parts);

    auto& board = scene.create("Leaderboard").add<Leaderboard>();
    board.googlePlayLeaderboardID = GooglePlayLeaderBoardID::leaderboard_leaderboard;
    board.gameCenterLeaderboardID = "verdax.skies.best_runs";
}

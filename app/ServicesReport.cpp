/*
 * Assembles one JSON object from sections, most of them built by a helper of their own from live
 * singletons, static tallies and the platform services' records. Where a singleton is absent, the
 * ads, like and rate sections fall back to stored preferences for some values and to fixed
 * defaults for others. Ad counts come from two sides, the manager's tally and the SDK's record, so
 * requests can be compared with the shows that followed.
 */
#include "app/ServicesReport.h"

#include <nlohmann/json.hpp>
#include <string>

#include "ads/AdNetworksManager.h"
#include "ads/FBLikeToUnlock.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/AndroidBridge.h"
#include "platform/services/GamesServices.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/UrlOpener.h"
#include "social/Leaderboard.h"
#include "social/RateUsPopup.h"

using nlohmann::json;
using Verdax::Assets::VantoroAdnetworks::AdNetworksManager;
using Verdax::Assets::VantoroAdnetworks::FBLikeToUnlock;

namespace {

/// The network chosen for each format: "admob" (the desktop stand-in) or "none".
json networksOf(const engine::Ref<AdNetworksManager>& manager) {
    // Without a manager the whole entry is JSON null, which differs from a manager that has chosen
    // none for a format.
    if (!manager) return nullptr;
    const auto name = [](bool chosen) { return chosen ? "admob" : "none"; };
    return json{
        {"banner", name(manager->bannerAdNetworkToUse != AdNetworksManager::BannerAdNetworks::none)},
        {"interstitial", name(manager->interstitialAdNetworkToUse != AdNetworksManager::InterstitialAdNetworks::none)},
        {"rewardedVideo",
         name(manager->rewardedVideoAdNetworkToUse != AdNetworksManager::RewardedVideoAdNetworks::none)}};
}

json adsSection() {
    const engine::AdsRecord sdk = engine::AdsSdk::record();
    const auto& tally = AdNetworksManager::tally;
    // The tally and interstitialCalls are static and can be read without an instance; only values
    // taken from the manager itself need the null checks below.
    const auto manager = AdNetworksManager::instance;
    return json{
        {"mode", std::string(engine::adsModeName(engine::AdsSdk::mode()))},
        {"networks", networksOf(manager)},
        {"adsEnabled", manager ? manager->AdsEnabled() : engine::PrefsStore::getInt("VANTORO_ADS_ENABLED", 1) == 1},
        {"adFreeHour", manager ? !manager->object().activeSelf() : false},
        {"bannerShown", engine::AdsSdk::visibleBanner() != nullptr},
        {"bannerRequests", tally.bannerRequests},
        {"bannerShows", sdk.bannerShows},
        {"interstitialRequests", tally.interstitialRequests},
        {"interstitialCalls", AdNetworksManager::interstitialCalls},
        {"interstitialAttempts", tally.interstitialAttempts},
        {"interstitialShows", sdk.interstitialShows},
        {"interstitialCloses", sdk.interstitialCloses},
        {"rewardedRequests", tally.rewardedRequests},
        {"rewardedLoads", sdk.rewardedLoads},
        {"rewardedShows", sdk.rewardedShows},
        {"rewardedResults", tally.rewardedResults},
        {"rewardedCompleted", sdk.rewardedCompleted},
        {"rewardedClosedEarly", sdk.rewardedClosedEarly}};
}

json likeSection() {
    const auto like = FBLikeToUnlock::instance;
    // Both values fall back to stored integers with default 0, so with no instance and nothing
    // stored the page reads as not liked, with date 0.
    return json{{"liked", like ? like->Liked() : engine::PrefsStore::getInt("FACEBOOKLIKED", 0) != 0},
                {"likedDate", like ? like->GetPageLikedDate() : engine::PrefsStore::getInt("FACEBOOKLIKEDDATE", 0)}};
}

json rateSection() {
    const auto rate = RateUsPopup::instance;
    // Without the popup, seconds and state come from the preferences, 0 and REMIND when nothing is
    // stored. The interval is not looked up there and reads 0.
    return json{
        {"seconds", rate ? rate->totalSecondsElapsed : engine::PrefsStore::getInt("POPUPSECONDS", 0)},
        {"showEveryXSeconds", rate ? rate->showEveryXSeconds : 0},
        {"state", rate ? rate->GetRateStatusFromPrefs() : engine::PrefsStore::getString("RATEPOPUPPREF", "REMIND")},
        {"showing", rate ? rate->showing : false}};
}

json leaderboardSection() {
    const auto board = Leaderboard::instance;
    const std::string id = board ? board->leaderboardIdToUse : std::string();
    json entries = json::array();
    // An empty id, from a missing board or one with no id set, asks the games services nothing:
    // the section then holds no entries, 0 reports and a best of -1.
    if (!id.empty())
        for (const auto& e : engine::GamesServices::topScores(id, 10))
            entries.push_back(json{{"player", e.player}, {"score", e.score}});
    return json{{"signedIn", board ? board->isLogged : false},
                {"reports", id.empty() ? 0 : engine::GamesServices::reportCount(id)},
                {"best", id.empty() ? -1 : engine::GamesServices::best(id)},
                {"entries", entries}};
}

// The last share as the operating system was asked for it: the intent inside its chooser.
json shareIntent() {
    const auto chooser = engine::AndroidBridge::lastStarted();
    if (!chooser) return json{{"action", nullptr}, {"address", nullptr}, {"type", nullptr}, {"chooserTitle", nullptr}};
    // A chooser carries the real intent as its target; an intent started without one is read
    // directly, and its chooserTitle below stays null.
    const auto intent = chooser->target ? chooser->target : chooser;
    json address = nullptr;
    if (const auto it = intent->extras.find("android.intent.extra.STREAM"); it != intent->extras.end()) {
        // The stream may be held as an object with a uri or as plain text. A null object, or a
        // value of another type, leaves address at null.
        if (const auto* uri = std::get_if<std::shared_ptr<engine::AndroidJavaObject>>(&it->second); uri && *uri)
            address = (*uri)->uri;
        else if (const auto* text = std::get_if<std::string>(&it->second))
            address = *text;
    }
    return json{{"action", intent->action},
                {"address", address},
                {"type", intent->type},
                {"chooserTitle", chooser->target ? json(chooser->title) : json(nullptr)}};
}

}  // namespace

json servicesReport() {
    return json{{"ads", adsSection()},
                {"like", likeSection()},
                {"rate", rateSection()},
                {"leaderboard", leaderboardSection()},
                {"lastAddressOpened", engine::UrlOpener::lastOpened()},
                {"lastShare", [] {
                     // Four keys come from the intent and the three added here from the share
                     // sheet, so image, text and count are reported even when no intent was
                     // started.
                     json share = shareIntent();
                     share["image"] = engine::ShareSheet::lastImage();
                     share["text"] = engine::ShareSheet::lastText();
                     share["count"] = engine::ShareSheet::shownCount();
                     return share;
                 }()}};
}

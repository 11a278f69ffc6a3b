#include "platform/services/AdOverlay.h"

#include <cmath>
#include <string>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/OverlayKit.h"

namespace engine {
namespace {

void houseAdCard(SceneObject& parent, const std::string& prefix, const std::string& headline) {
    using namespace overlay;
    SceneObject& card = element(parent, prefix + "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 60.0f}, {860.0f, 1180.0f});
    image(card, "panel.svg", kWhite, true).preserveAspect = false;
    text(card, prefix + "Tag", "Ad", 34.0f, {-360.0f, 540.0f}, {120.0f, 60.0f}, kGold, true);
    SceneObject& logo = element(card, prefix + "Logo", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 300.0f}, {560.0f, 300.0f});
    image(logo, "logo.svg");
    text(card, prefix + "Title", "Verdax Skies", 84.0f, {0.0f, 80.0f}, {800.0f, 110.0f}, kWhite, true);
    text(card, prefix + "Headline", headline, 38.0f, {0.0f, -20.0f}, {780.0f, 80.0f}, kSky);
}

}  // namespace

AdOverlay* AdOverlay::ensure() {
    if (auto* o = current.get()) return o;
    Scene* scene = Scene::current();
    if (!scene) return nullptr;
    using namespace overlay;
    SceneObject& root = canvas(*scene, "AdOverlay", kAdsOrder);
    auto& self = root.add<AdOverlay>();
    current = Ref<AdOverlay>(self);

    // Banner: a strip across the screen's width.
    SceneObject& banner =
        element(root, "AdBanner", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 150.0f}, {0.5f, 1.0f});
    image(banner, "", kNavy);  // lets the game's own buttons under it be pressed
    SceneObject& bannerIcon =
        element(banner, "AdBannerIcon", {0.0f, 0.5f}, {0.0f, 0.5f}, {90.0f, 0.0f}, {120.0f, 120.0f});
    image(bannerIcon, "plane_0.svg");
    text(banner, "AdBannerText", "Verdax Skies: new planes wait in the shop!", 34.0f, {60.0f, 10.0f}, {860.0f, 60.0f},
         kWhite, true);
    text(banner, "AdBannerTag", "Ad  |  Free to play", 26.0f, {60.0f, -38.0f}, {860.0f, 40.0f}, kGold);
    SceneObject& edge =
        element(banner, "AdBannerEdge", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 6.0f}, {0.5f, 0.0f});
    image(edge, "", kSky);
    self.banner = banner.ref();
    self.bannerRect = Ref<RectTransform>(banner.get<RectTransform>());

    // Interstitial: the whole screen until its close button is pressed.
    SceneObject& inter = fill(root, "AdInterstitial");
    image(inter, "", kDim, true);
    houseAdCard(inter, "AdInterstitial", "Dodge the missiles, grab the coins, fly on.");
    for (int i = 0; i < 4; ++i) {
        SceneObject& plane = element(inter, "AdInterstitialPlane" + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f},
                                     {-270.0f + 180.0f * static_cast<float>(i), -200.0f}, {150.0f, 150.0f});
        image(plane, "plane_" + std::to_string(i + 2) + ".svg");
    }
    text(inter, "AdInterstitialPitch", "New planes wait in the shop.", 40.0f, {0.0f, -340.0f}, {780.0f, 70.0f}, kWhite,
         true);
    text(inter, "AdInterstitialFree", "Free to play. Fly now!", 36.0f, {0.0f, -410.0f}, {780.0f, 60.0f}, kGold);
    button(
        inter, "AdCloseButton", "", {440.0f, 800.0f}, {120.0f, 120.0f}, [] { AdsSdk::closeAd(); }, "icon_close.svg");
    self.interstitial = inter.ref();

    // Rewarded video: a short house video with a countdown; its reward comes only at the end.
    SceneObject& video = fill(root, "AdRewarded");
    image(video, "", kDim, true);
    houseAdCard(video, "AdRewarded", "Watch to the end for your reward.");
    SceneObject& plane =
        element(video, "AdRewardedPlane", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -200.0f}, {160.0f, 160.0f});
    image(plane, "plane_1.svg");
    self.videoPlane = Ref<RectTransform>(plane.get<RectTransform>());
    self.countdown =
        Ref<Text>(text(video, "AdRewardedCountdown", "", 56.0f, {0.0f, -380.0f}, {800.0f, 90.0f}, kGold, true));
    self.closeHint = Ref<Text>(text(video, "AdRewardedHint", "", 34.0f, {0.0f, -460.0f}, {800.0f, 70.0f}, kWhite));
    button(video, "AdRewardedMore", "More info", {0.0f, -620.0f}, {420.0f, 140.0f}, [] { AdsSdk::leaveApplication(); });
    button(
        video, "AdCloseButton", "", {440.0f, 800.0f}, {120.0f, 120.0f}, [] { AdsSdk::closeAd(); }, "icon_close.svg");
    self.rewarded = video.ref();

    banner.setActive(false);
    inter.setActive(false);
    video.setActive(false);
    self.onUpdate();
    return &self;
}

void AdOverlay::onUpdate() {
    AdsSdk::tick(Time::unscaledDeltaTime());
    const auto shownBanner = AdsSdk::visibleBanner();
    if (auto* b = banner.get()) b->setActive(shownBanner != nullptr);
    if (shownBanner && !bannerWasVisible_) AdsSdk::bannerAppeared();
    bannerWasVisible_ = shownBanner != nullptr;
    if (shownBanner && bannerRect) {
        const bool bottom = shownBanner->position() == AdPosition::Bottom ||
                            shownBanner->position() == AdPosition::BottomLeft ||
                            shownBanner->position() == AdPosition::BottomRight;
        bannerRect->anchorMin = {0.0f, bottom ? 0.0f : 1.0f};
        bannerRect->anchorMax = {1.0f, bottom ? 0.0f : 1.0f};
        bannerRect->pivot = {0.5f, bottom ? 0.0f : 1.0f};
    }
    const AdsSdk::Showing showing = AdsSdk::showing();
    if (auto* i = interstitial.get()) i->setActive(showing == AdsSdk::Showing::interstitial);
    if (auto* r = rewarded.get()) r->setActive(showing == AdsSdk::Showing::rewarded);
    if (showing != AdsSdk::Showing::rewarded) return;
    const float remaining = AdsSdk::videoRemaining();
    if (countdown)
        countdown->text = AdsSdk::rewardEarned()
                              ? std::string("Reward earned!")
                              : "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining))) + " s";
    if (closeHint)
        closeHint->text = AdsSdk::rewardEarned() ? "Close the video to collect it" : "Closing now gives no reward";
    if (videoPlane) {
        const float length = AdsSdk::videoSeconds() > 0.0f ? AdsSdk::videoSeconds() : 1.0f;
        const float t = 1.0f - remaining / length;
        videoPlane->anchoredPosition = {-340.0f + 680.0f * t, -200.0f + 40.0f * std::sin(t * 12.0f)};
    }
}

}  // namespace engine

/*
 * Shows the house ad over the game as a banner, an interstitial or a rewarded video, following the
 * state that AdsSdk keeps. The elements are built once from the context's HouseAd, all hidden, and
 * built again when a different ad is handed in. Each update advances AdsSdk and then copies its
 * state onto the elements. The buttons only call AdsSdk, so what they change shows at the next
 * follow.
 */
#include "platform/services/AdOverlay.h"

#include <cmath>
#include <string>

#include "platform/core/Context.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/OverlayKit.h"

namespace engine {
namespace {

// Kept in the current context rather than in the overlay, so an ad can be set before any overlay
// is open.
HouseAd& shownAd() { return Context::current().part<HouseAd>(); }

/// A picture element; left out when the game handed in no picture for it.
SceneObject* picture(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                     const std::string& file) {
    if (file.empty()) return nullptr;
    SceneObject& o = overlay::element(parent, name, anchor, anchor, position, size);
    overlay::image(o, file);
    return &o;
}

/// The full-screen card of the interstitial and the video, with its close button inside its top corner.
overlay::Modal houseAdCard(SceneObject& parent, const std::string& prefix, const std::string& headline) {
    using namespace overlay;
    const HouseAd& ad = shownAd();
    const Modal modal = modalCard(parent, prefix, prefix + "Card", {0.0f, 60.0f}, {860.0f, 1180.0f});
    SceneObject& card = modal.card;
    text(card, prefix + "Tag", "Ad", 34.0f, {-360.0f, 540.0f}, {120.0f, 60.0f}, kGold, true);
    picture(card, prefix + "Logo", {0.5f, 0.5f}, {0.0f, 300.0f}, {560.0f, 300.0f}, ad.logo);
    text(card, prefix + "Title", ad.title, 84.0f, {0.0f, 80.0f}, {800.0f, 110.0f}, kWhite, true);
    text(card, prefix + "Headline", headline, 38.0f, {0.0f, -20.0f}, {780.0f, 80.0f}, kSky);
    // Hides nothing itself: the card goes once AdsSdk no longer reports it as showing.
    button(
        card, "AdCloseButton", "", {355.0f, 505.0f}, {110.0f, 110.0f}, [] { AdsSdk::closeAd(); }, "icon_close.svg");
    return modal;
}

}  // namespace

// Returns the open overlay or opens one, and null when none can be opened. A new one is updated at
// once, so what AdsSdk already shows does not wait for the next frame.
AdOverlay* AdOverlay::ensure() {
    if (auto* o = current.get()) return o;
    AdOverlay* self = overlay::open(current, "AdOverlay", overlay::kAdsOrder);
    if (!self) return nullptr;
    self->build();
    self->onUpdate();
    return self;
}

void AdOverlay::setHouseAd(HouseAd ad) {
    if (ad == shownAd()) return;  // the scene hands the same one in at every reload
    shownAd() = std::move(ad);
    // With no overlay open the ad is only stored; ensure builds from it later.
    if (auto* o = current.get()) {
        o->build();
        // Building leaves everything hidden, so an ad on display has to be switched on again here.
        o->follow();
    }
}

// Can run repeatedly: the three old roots are destroyed before new ones replace them. On the first
// run the references are empty and nothing is destroyed.
void AdOverlay::build() {
    using namespace overlay;
    for (const Ref<SceneObject>& old : {banner, interstitial, rewarded})
        if (auto* o = old.get()) scene().destroy(*o);
    // Cleared by hand because it is set again below only if the new ad has a video picture; the
    // other references are always reassigned.
    videoPlane = {};
    const HouseAd& ad = shownAd();
    SceneObject& root = object();

    // Banner: a strip across the screen's width.
    SceneObject& strip =
        element(root, "AdBanner", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 150.0f}, {0.5f, 1.0f});
    image(strip, "", kNavy);  // lets the game's own buttons under it be pressed
    picture(strip, "AdBannerIcon", {0.0f, 0.5f}, {90.0f, 0.0f}, {120.0f, 120.0f}, ad.bannerIcon);
    text(strip, "AdBannerText", ad.bannerText, 34.0f, {60.0f, 10.0f}, {860.0f, 60.0f}, kWhite, true);
    text(strip, "AdBannerTag", ad.bannerTag, 26.0f, {60.0f, -38.0f}, {860.0f, 40.0f}, kGold);
    SceneObject& edge =
        element(strip, "AdBannerEdge", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 6.0f}, {0.5f, 0.0f});
    image(edge, "", kSky);
    banner = strip.ref();
    bannerRect = Ref<RectTransform>(strip.get<RectTransform>());

    // Interstitial: the whole screen until its close button is pressed.
    const overlay::Modal interCard = houseAdCard(root, "AdInterstitial", ad.interstitialHeadline);
    // The shade is kept as the root to switch and destroy, while the ad's contents go on the card.
    SceneObject& inter = interCard.shade;
    const std::size_t count = ad.interstitialPictures.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Centres the row whatever its length, 180 apart: three pictures stand at -180, 0 and 180,
        // two at -90 and 90. With none the loop is not entered, so count - 1 is never taken from
        // zero.
        const float x = 180.0f * (static_cast<float>(i) - static_cast<float>(count - 1) / 2.0f);
        picture(interCard.card, "AdInterstitialPlane" + std::to_string(i), {0.5f, 0.5f}, {x, -220.0f}, {150.0f, 150.0f},
                ad.interstitialPictures[i]);
    }
    text(interCard.card, "AdInterstitialPitch", ad.interstitialPitch, 40.0f, {0.0f, -380.0f}, {780.0f, 70.0f}, kWhite,
         true);
    text(interCard.card, "AdInterstitialFree", ad.interstitialCallToAction, 36.0f, {0.0f, -460.0f}, {780.0f, 60.0f},
         kGold);
    interstitial = inter.ref();

    // Rewarded video: a short house video with a countdown; its reward comes only at the end.
    const overlay::Modal videoCard = houseAdCard(root, "AdRewarded", "Watch to the end for your reward.");
    SceneObject& video = videoCard.shade;
    SceneObject& card = videoCard.card;
    if (SceneObject* plane =
            picture(card, "AdRewardedPlane", {0.5f, 0.5f}, {0.0f, -180.0f}, {160.0f, 160.0f}, ad.videoPicture))
        videoPlane = Ref<RectTransform>(plane->get<RectTransform>());
    countdown = Ref<Text>(text(card, "AdRewardedCountdown", "", 56.0f, {0.0f, -320.0f}, {800.0f, 90.0f}, kGold, true));
    closeHint = Ref<Text>(text(card, "AdRewardedHint", "", 34.0f, {0.0f, -390.0f}, {800.0f, 70.0f}, kWhite));
    button(
        card, "AdRewardedMore", "More info", {0.0f, -490.0f}, {400.0f, 120.0f}, [] { AdsSdk::leaveApplication(); },
        "button_secondary.svg");
    rewarded = video.ref();

    // All start hidden; follow alone decides what is seen.
    strip.setActive(false);
    inter.setActive(false);
    video.setActive(false);
}

void AdOverlay::onUpdate() {
    // Ticked before follow, so the elements show this frame's state. Unscaled time keeps the ad
    // running when the game's time is slowed or stopped.
    AdsSdk::tick(Time::unscaledDeltaTime());
    follow();
}

// Sets the elements from AdsSdk's state without advancing time, which lets setHouseAd call it
// between updates.
void AdOverlay::follow() {
    const auto shownBanner = AdsSdk::visibleBanner();
    if (auto* b = banner.get()) b->setActive(shownBanner != nullptr);
    // Reported only on the change from no banner to one, not on each frame it stays up. The flag
    // outlives a rebuild, so a new house ad does not count as another appearance.
    if (shownBanner && !bannerWasVisible_) AdsSdk::bannerAppeared();
    bannerWasVisible_ = shownBanner != nullptr;
    if (shownBanner && bannerRect) {
        const bool bottom = shownBanner->position() == AdPosition::Bottom ||
                            shownBanner->position() == AdPosition::BottomLeft ||
                            shownBanner->position() == AdPosition::BottomRight;
        // Anchors and pivot change together so that the strip lies inside the screen at either
        // edge; positions other than the three bottom ones go to the top.
        bannerRect->anchorMin = {0.0f, bottom ? 0.0f : 1.0f};
        bannerRect->anchorMax = {1.0f, bottom ? 0.0f : 1.0f};
        bannerRect->pivot = {0.5f, bottom ? 0.0f : 1.0f};
    }
    const AdsSdk::Showing showing = AdsSdk::showing();
    if (auto* i = interstitial.get()) i->setActive(showing == AdsSdk::Showing::interstitial);
    if (auto* r = rewarded.get()) r->setActive(showing == AdsSdk::Showing::rewarded);
    if (showing != AdsSdk::Showing::rewarded) return;
    const float remaining = AdsSdk::videoRemaining();
    // Rounded up, so 4.2 seconds left reads 5 and the count does not reach 0 while time remains.
    if (countdown)
        countdown->text = AdsSdk::rewardEarned()
                              ? std::string("Reward earned!")
                              : "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining))) + " s";
    if (closeHint)
        closeHint->text = AdsSdk::rewardEarned() ? "Close the video to collect it" : "Closing now gives no reward";
    if (videoPlane) {
        // A length of 1 stands in when none is known, to avoid dividing by zero.
        const float length = AdsSdk::videoSeconds() > 0.0f ? AdsSdk::videoSeconds() : 1.0f;
        // Runs from 0 at the start to 1 at the end, taking the picture from x -320 to 320 as it
        // bobs by up to 40. With 7.5 of 10 seconds left, t is 0.25 and x is -160.
        const float t = 1.0f - remaining / length;
        videoPlane->anchoredPosition = {-320.0f + 640.0f * t, -180.0f + 40.0f * std::sin(t * 12.0f)};
    }
}

}  // namespace engine

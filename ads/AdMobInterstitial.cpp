#include "ads/AdMobInterstitial.h"

#include "ads/MainThreadHop.h"

namespace Verdax::Assets::VantoroAdnetworks::Admob {

AdMobInterstitial::AdMobInterstitial(std::string adUnitID_, VantoroMainThreadDispatcher* dispatcher)
    : adUnitID(std::move(adUnitID_)), mainThreadDispatcher(dispatcher) {
    RequestNewInterstitial();
}

AdMobInterstitial::~AdMobInterstitial() {
    // Returns only once no close handler of ours runs on the SDK's thread any more.
    for (auto& [ad, id] : subscriptions_)
        if (auto a = ad.lock()) a->onAdClosed.unsubscribe(id);
}

void AdMobInterstitial::RequestNewInterstitial() {
    auto ad = engine::InterstitialAd::create(adUnitID);
    ad->loadAd(engine::AdRequest{});
    InitializeEvents(ad);
    interstitial = ad;  // the previous one keeps its subscription, so its close is still reported
}

void AdMobInterstitial::InitializeEvents(const std::shared_ptr<engine::InterstitialAd>& ad) {
    std::erase_if(subscriptions_, [](const auto& s) { return s.first.expired(); });
    subscriptions_.emplace_back(ad, ad->onAdClosed.subscribe([this] { HandleInterstitialClosed(); }));
}

void AdMobInterstitial::Show(std::function<void()> onAdClosed_) {
    isShowing = true;
    if (interstitial) interstitial->show();
    onAdClosed = std::move(onAdClosed_);
    RequestNewInterstitial();
}

bool AdMobInterstitial::IsLoaded() const { return interstitial && interstitial->isLoaded(); }

void AdMobInterstitial::HandleInterstitialClosed() {
    hopToMainThread(mainThreadDispatcher, *this, [](AdMobInterstitial& me) {
        // Taken, not copied: a close reported twice still calls the caller's action once.
        if (auto action = std::exchange(me.onAdClosed, nullptr)) action();
        me.isShowing = false;
    });
}

}  // namespace Verdax::Assets::VantoroAdnetworks::Admob

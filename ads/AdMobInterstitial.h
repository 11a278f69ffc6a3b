#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/AdsSdk.h"

class VantoroMainThreadDispatcher;

namespace Verdax::Assets::VantoroAdnetworks::Admob {

/// AdMob's interstitial ads: one loads while the previous one is on screen; each close reaches the caller's action
/// on the main thread.
class AdMobInterstitial : public std::enable_shared_from_this<AdMobInterstitial> {
public:
    AdMobInterstitial(std::string adUnitID, VantoroMainThreadDispatcher* mainThreadDispatcher);
    ~AdMobInterstitial();
    AdMobInterstitial(const AdMobInterstitial&) = delete;
    AdMobInterstitial& operator=(const AdMobInterstitial&) = delete;

    void RequestNewInterstitial();
    void InitializeEvents(const std::shared_ptr<engine::InterstitialAd>& ad);
    void Show(std::function<void()> onAdClosed);
    bool IsLoaded() const;
    /// SDK thread.
    void HandleInterstitialClosed();

    std::string adUnitID;
    std::shared_ptr<engine::InterstitialAd> interstitial;
    std::function<void()> onAdClosed;
    /// A plain pointer: the SDK's thread uses it, where references cannot be looked up. The dispatcher sits
    /// on AdMob's own object, and AdMob drops its adapters before that object goes.
    VantoroMainThreadDispatcher* mainThreadDispatcher = nullptr;
    std::atomic<bool> isShowing{false};

private:
    std::vector<std::pair<std::weak_ptr<engine::InterstitialAd>, int>> subscriptions_;
};

}  // namespace Verdax::Assets::VantoroAdnetworks::Admob

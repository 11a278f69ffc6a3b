#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Context.h"

namespace engine {

/// How the desktop advertising stand-in behaves (the --ads flag): answers after a short delay, answers
/// slowly, or fails every load.
enum class AdsMode { normal, slow, fail };
std::optional<AdsMode> parseAdsMode(std::string_view text);
std::string_view adsModeName(AdsMode mode);

/// An ad request: empty, built fresh for every load.
struct AdRequest {};

/// Where a banner sits on the screen.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };
/// Banner sizes: full screen width, with a height the SDK chooses.
enum class AdSize { SmartBanner };

/// What a watched rewarded video grants, as the ad network describes it.
struct Reward {
    std::string type;
    double amount = 0.0;
};

/// Handlers of one SDK event. Subscribed from any thread; raised on the SDK's thread only. Raising holds
/// the event's lock, so an unsubscribe returns only once no handler of this event runs any more.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    int subscribe(Handler handler) {
        std::lock_guard lock(mutex_);
        handlers_.emplace_back(++nextId_, std::move(handler));
        return nextId_;
    }
    void unsubscribe(int id) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    void clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }
    void raise(const Args&... args) {
        std::lock_guard lock(mutex_);
        const auto snapshot = handlers_;  // a handler may subscribe or unsubscribe
        for (const auto& h : snapshot)
            if (h.second) h.second(args...);
    }

private:
    mutable std::recursive_mutex mutex_;
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 0;
};

/// A banner view. Its one picture is drawn at the top or bottom of the window while shown and loaded.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> create(std::string adUnitId, AdSize size, AdPosition position);
    void loadAd(const AdRequest& request);
    /// Main thread.
    void show();
    void hide();
    bool isLoaded() const;
    bool isShown() const { return shown_; }
    AdPosition position() const { return position_; }
    const std::string& adUnitId() const { return adUnitId_; }

    AdEvent<> onAdLoaded;
    AdEvent<std::string> onAdFailedToLoad;

private:
    BannerView(std::string adUnitId, AdPosition position) : adUnitId_(std::move(adUnitId)), position_(position) {}
    std::string adUnitId_;
    AdPosition position_;
    bool shown_ = false;
    std::atomic<bool> loaded_{false};
    friend class AdsSdk;
};

/// One interstitial: loaded once, shown once, closed by the player with its close button.
class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
public:
    static std::shared_ptr<InterstitialAd> create(std::string adUnitId);
    void loadAd(const AdRequest& request);
    bool isLoaded() const;
    /// Main thread. Shows the ad if it has loaded; otherwise nothing appears and no event follows.
    void show();
    const std::string& adUnitId() const { return adUnitId_; }

    AdEvent<> onAdLoaded;
    AdEvent<std::string> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdClosed;

private:
    explicit InterstitialAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
    std::string adUnitId_;
    std::atomic<bool> loaded_{false};
    bool used_ = false;  ///< an interstitial shows once
    friend class AdsSdk;
};

/// The SDK's one shared rewarded-video object: a house video with a countdown that grants its reward only
/// when watched to the end.
class RewardBasedVideoAd {
public:
    static RewardBasedVideoAd& instance();
    void loadAd(const AdRequest& request, const std::string& adUnitId);
    bool isLoaded() const;
    /// Main thread. Shows the loaded video; with nothing loaded the video closes at once, without reward.
    void show();

    AdEvent<> onAdLoaded;
    AdEvent<std::string> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdStarted;
    AdEvent<Reward> onAdRewarded;
    AdEvent<> onAdClosed;
    AdEvent<> onAdLeavingApplication;

private:
    RewardBasedVideoAd() = default;
    std::atomic<bool> loaded_{false};
    friend class AdsSdk;
};

/// What the stand-in did, for tests and the run report.
struct AdsRecord {
    int bannerLoads = 0;
    int bannerShows = 0;  ///< times a loaded banner appeared
    int interstitialLoads = 0;
    int interstitialShows = 0;  ///< interstitials that appeared on screen
    int interstitialCloses = 0;
    int rewardedLoads = 0;
    int rewardedShows = 0;
    int rewardedCompleted = 0;  ///< videos watched to the end
    int rewardedClosedEarly = 0;
    int eventsRaised = 0;
    std::vector<std::string> events;  ///< "interstitial closed", "rewarded opening", ...
};

/// The desktop stand-in of the advertising SDK: every load answers, and every event is raised, on the
/// SDK's own thread after a delay; ads are drawn as overlays in the window (see AdOverlay).
class AdsSdk {
public:
    static void setMode(AdsMode mode);
    static AdsMode mode();
    /// Seconds from a load to its answer and from a player's action to its event (tests use 0).
    static void setTimings(double loadSeconds, double eventSeconds);
    /// Length of the house video.
    static void setVideoSeconds(float seconds);
    static float videoSeconds();

    /// Faults for tests: the SDK never answers at all, or raises every event twice.
    enum class Fault { none, silent, duplicate };
    static void setFault(Fault fault);

    /// The platform's asynchronous request for the advertising identifier; answers on the SDK's thread.
    static void requestAdvertisingIdentifier(
        std::function<void(std::string id, bool trackingEnabled, std::string error)> answer);

    /// Headless runs: delays count in game time and every event due by a frame is raised before the frame
    /// runs, so that a run repeats exactly. Adds that step to the scene's frames.
    static void attachGameClock(class Scene& scene);
    static void advance(double unscaledSeconds);

    /// Blocks until every event posted so far (and those they post) has been raised.
    static void settle();
    /// Ends the SDK's thread, dropping what is pending (before the scene's objects go). A new engine context
    /// starts the SDK afresh: default settings, nothing on screen, the shared video without handlers.
    static void shutdown();
    static bool onSdkThread();
    static AdsRecord record();

    /// What the overlay draws (main thread).
    enum class Showing { none, interstitial, rewarded };
    static Showing showing();
    static std::shared_ptr<BannerView> visibleBanner();
    static float videoRemaining();
    static bool rewardEarned();

    /// The player's actions on the overlay (main thread).
    static void closeAd();
    static void leaveApplication();
    /// Runs the video's countdown by unscaled frame time (the overlay calls it every frame).
    static void tick(float unscaledSeconds);
    /// The overlay tells when the banner comes into view.
    static void bannerAppeared();

private:
    static const Context::StartOver freshVideo_;
    friend class BannerView;
    friend class InterstitialAd;
    friend class RewardBasedVideoAd;
    static void post(bool load, std::function<void()> event);
    /// The one loading path of every ad: counted in `loads` now, answered on the SDK's thread with loaded or
    /// no fill. `keepAlive` holds the ad that owns `loaded` and the events until the answer.
    static void load(const std::string& kind, int AdsRecord::*loads, std::shared_ptr<const void> keepAlive,
                     std::atomic<bool>& loaded, AdEvent<>& onLoaded, AdEvent<std::string>& onFailed);
    static void raised(const std::string& what);
    static void note(const std::function<void(AdsRecord&)>& change);
    static bool loadsFail();
};

}  // namespace engine

/*
 * Imitates an advertising SDK on the desktop: a load, a show or a player's action changes shared
 * state at once, and the event that follows is queued for a worker thread, which raises it after a
 * delay. Loads of every ad kind run through AdsSdk::load. A show() records what is on screen and
 * makes sure an AdOverlay exists, and tick and closeAd then carry the showing ad to its end.
 * Settings and the record are read and written under the state's mutex, while the on-screen fields
 * have no lock. An interstitial and a rewarded video share one `showing` slot, so neither can
 * start over the other.
 */
#include "platform/services/AdsSdk.h"

#include "platform/core/Context.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/ServiceThread.h"

namespace engine {
namespace {

struct Timings {
    double load;
    double event;
};

// A failing load answers as quickly as a normal one; only the outcome differs. The return after
// the switch also covers a value outside the enumerators.
Timings defaultTimings(AdsMode mode) {
    switch (mode) {
        case AdsMode::slow:
            return {4.0, 1.0};
        case AdsMode::fail:
            return {0.5, 0.05};
        case AdsMode::normal:
            break;
    }
    return {0.5, 0.05};
}

struct State {
    std::mutex mutex;  // settings and record; the SDK's thread reads and writes them too
    AdsMode mode = AdsMode::normal;
    Timings timings = defaultTimings(AdsMode::normal);
    float videoSeconds = 5.0f;
    AdsSdk::Fault fault = AdsSdk::Fault::none;
    AdsRecord record;

    // What is on screen: main thread only.
    AdsSdk::Showing showing = AdsSdk::Showing::none;
    // Shared ownership keeps a showing interstitial alive until closeAd, even when the game has
    // dropped its own pointer.
    std::shared_ptr<InterstitialAd> shownInterstitial;
    // Weak, so a view its owner has released simply stops being the visible banner.
    std::weak_ptr<BannerView> banner;
    float remaining = 0.0f;
    // Set once per showing by tick. It stops the countdown and tells closeAd whether the video was
    // cut short.
    bool earned = false;

    ServiceThread thread;  // last, so it ends before the rest goes
};

/// The SDK's thread runs its tasks against the state of the context that posted them; the main thread
/// reads the current context's.
thread_local State* workerState = nullptr;

// Inside a task this returns the state the task was posted from, so helpers such as raised() and
// loadsFail() work there without asking for the current context.
State& state() { return workerState ? *workerState : Context::current().part<State>(); }

/// Runs `task` on the SDK's thread after `delaySeconds`.
void runOnSdkThread(State& s, double delaySeconds, std::function<void()> task) {
    // The task holds a plain reference to the state. That holds because the thread is a member of
    // the same state and is destroyed before the members it uses.
    s.thread.post(delaySeconds, [&s, task = std::move(task)] {
        workerState = &s;
        task();
        workerState = nullptr;
    });
}

constexpr const char* kNoFill = "No fill: the desktop ad stand-in is set to fail loads (--ads fail)";

}  // namespace

// Matching is exact and case-sensitive: "slow" is accepted, while "Slow" or an empty text gives
// nullopt.
std::optional<AdsMode> parseAdsMode(std::string_view text) {
    if (text == "normal") return AdsMode::normal;
    if (text == "slow") return AdsMode::slow;
    if (text == "fail") return AdsMode::fail;
    return std::nullopt;
}

std::string_view adsModeName(AdsMode mode) {
    switch (mode) {
        case AdsMode::slow:
            return "slow";
        case AdsMode::fail:
            return "fail";
        case AdsMode::normal:
            break;
    }
    return "normal";
}

// ---- settings and bookkeeping ------------------------------------------------------------------

void AdsSdk::setMode(AdsMode mode) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.mode = mode;
    // Changing the mode replaces the timings as well, so setTimings has to come after it to last.
    // setTimings(0, 0) followed by setMode(slow) leaves 4.0 and 1.0.
    s.timings = defaultTimings(mode);
}

AdsMode AdsSdk::mode() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.mode;
}

// Affects later posts only, because post() reads the delay when it queues an event.
void AdsSdk::setTimings(double loadSeconds, double eventSeconds) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.timings = {loadSeconds, eventSeconds};
}

void AdsSdk::setVideoSeconds(float seconds) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.videoSeconds = seconds;
}

float AdsSdk::videoSeconds() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.videoSeconds;
}

void AdsSdk::setFault(Fault fault) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.fault = fault;
}

// Asked when the answer is due rather than when the load starts, so a mode changed in between
// decides the outcome.
bool AdsSdk::loadsFail() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.mode == AdsMode::fail;
}

// `change` runs while the mutex is held, and that mutex is not recursive. It must not call
// anything that locks it again, such as mode(), record() or note().
void AdsSdk::note(const std::function<void(AdsRecord&)>& change) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    change(s.record);
}

AdsRecord AdsSdk::record() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.record;
}

// Called just before the handlers run, so a handler that reads the record already finds its own
// event there.
void AdsSdk::raised(const std::string& what) {
    note([&](AdsRecord& r) {
        ++r.eventsRaised;
        r.events.push_back(what);
    });
}

void AdsSdk::post(bool load, std::function<void()> event) {
    State& s = state();
    Timings t;
    Fault fault;
    {
        // The lock covers only the two copies and is released before anything is queued.
        std::lock_guard lock(s.mutex);
        t = s.timings;
        fault = s.fault;
    }
    // The event is dropped before it reaches the queue, so it is neither raised nor recorded.
    // Counters the caller has already changed, such as the number of loads, stay changed.
    if (fault == Fault::silent) return;
    const double delay = load ? t.load : t.event;
    runOnSdkThread(s, delay, event);
    // The first post takes a copy so that this one can move the original; in the opposite order
    // the second task would be given a moved-from function.
    if (fault == Fault::duplicate) runOnSdkThread(s, delay, std::move(event));
}

void AdsSdk::load(const std::string& kind, int AdsRecord::*loads, std::shared_ptr<const void> keepAlive,
                  std::atomic<bool>& loaded, AdEvent<>& onLoaded, AdEvent<std::string>& onFailed) {
    note([loads](AdsRecord& r) { ++(r.*loads); });
    post(true, [kind, keepAlive = std::move(keepAlive), &loaded, &onLoaded, &onFailed] {
        // A failed load leaves `loaded` as it was, so an ad that had loaded earlier still counts
        // as loaded.
        if (loadsFail()) {
            raised(kind + " failed to load");
            onFailed.raise(kNoFill);
            return;
        }
        // Set before the event is raised, so a handler that asks isLoaded() gets the new answer.
        loaded = true;
        raised(kind + " loaded");
        onLoaded.raise();
    });
}

namespace {
/// Raises, at the start of each frame, every event due by the frame's unscaled time.
class AdsGameClock : public FrameSystem {
public:
    void pollEvents(Scene&) override { AdsSdk::advance(Time::unscaledTime()); }
};
}  // namespace

void AdsSdk::attachGameClock(Scene& scene) {
    // The scene is given the system's address, so the clock has static storage. It holds no data
    // of its own and can serve one scene after another.
    static AdsGameClock clock;
    state().thread.useGameClock(true);
    scene.addSystem(&clock);
}

void AdsSdk::advance(double unscaledSeconds) { state().thread.advanceTo(unscaledSeconds); }

void AdsSdk::settle() { state().thread.settle(); }
void AdsSdk::shutdown() { state().thread.stop(); }
bool AdsSdk::onSdkThread() { return state().thread.onThisThread(); }

// The shared rewarded video lives as long as the process, as the real one does; each new context starts
// it without listeners and unloaded.
const Context::StartOver AdsSdk::freshVideo_{[] {
    RewardBasedVideoAd& video = RewardBasedVideoAd::instance();
    video.onAdLoaded.clear();
    video.onAdFailedToLoad.clear();
    video.onAdOpening.clear();
    video.onAdStarted.clear();
    video.onAdRewarded.clear();
    video.onAdClosed.clear();
    video.onAdLeavingApplication.clear();
    video.loaded_ = false;
}};

// Goes straight to the thread instead of through post(), so neither the timings nor the test
// faults apply, and the record gets no entry.
void AdsSdk::requestAdvertisingIdentifier(
    std::function<void(std::string id, bool trackingEnabled, std::string error)> answer) {
    // A desktop has no advertising identifier; the answer still comes the way a phone's would.
    runOnSdkThread(state(), 0.0, [answer = std::move(answer)] {
        if (answer) answer("", false, "The advertising identifier is not available on this platform");
    });
}

// ---- banner ------------------------------------------------------------------------------------

std::shared_ptr<BannerView> BannerView::create(std::string adUnitId, AdSize, AdPosition position) {
    // The constructor is private and out of reach for make_shared. The view must still be owned by
    // a shared_ptr, because loadAd and show rely on its shared ownership.
    return std::shared_ptr<BannerView>(new BannerView(std::move(adUnitId), position));
}

void BannerView::loadAd(const AdRequest&) {
    AdsSdk::load("banner", &AdsRecord::bannerLoads, shared_from_this(), loaded_, onAdLoaded, onAdFailedToLoad);
}

bool BannerView::isLoaded() const { return loaded_; }

// May be called before the load has answered: visibleBanner() tests both conditions whenever it is
// asked, so the banner appears once it has loaded. The view shown last takes the single banner
// slot.
void BannerView::show() {
    shown_ = true;
    state().banner = weak_from_this();
    AdOverlay::ensure();
}

void BannerView::hide() { shown_ = false; }

// Looks only at the view shown last. If that one is hidden or gone the result is null, even when
// an earlier view is still marked as shown.
std::shared_ptr<BannerView> AdsSdk::visibleBanner() {
    auto banner = state().banner.lock();
    return banner && banner->shown_ && banner->loaded_ ? banner : nullptr;
}

// ---- interstitial ------------------------------------------------------------------------------

std::shared_ptr<InterstitialAd> InterstitialAd::create(std::string adUnitId) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(adUnitId)));
}

void InterstitialAd::loadAd(const AdRequest&) {
    AdsSdk::load("interstitial", &AdsRecord::interstitialLoads, shared_from_this(), loaded_, onAdLoaded,
                 onAdFailedToLoad);
}

// `used_` is never reset, so loading the same object again does not make it showable a second
// time; a new showing needs a new ad.
bool InterstitialAd::isLoaded() const { return loaded_ && !used_; }

void InterstitialAd::show() {
    State& s = state();
    if (!isLoaded()) {
        Log::warning("ads: an interstitial was asked to show before it loaded; nothing is shown");
        return;
    }
    if (s.showing != AdsSdk::Showing::none) {
        Log::warning("ads: an interstitial was asked to show while another ad is on screen; nothing is shown");
        return;
    }
    used_ = true;
    s.showing = AdsSdk::Showing::interstitial;
    s.shownInterstitial = shared_from_this();
    AdsSdk::note([](AdsRecord& r) { ++r.interstitialShows; });
    AdOverlay::ensure();
    // The event may run after closeAd has taken the state's pointer away, so the task keeps its
    // own.
    auto self = shared_from_this();
    AdsSdk::post(false, [self] {
        AdsSdk::raised("interstitial opening");
        self->onAdOpening.raise();
    });
}

// ---- rewarded video ----------------------------------------------------------------------------

RewardBasedVideoAd& RewardBasedVideoAd::instance() {
    // Never deleted, so no destructor runs at exit and tasks can hold a bare `this`.
    static RewardBasedVideoAd* video = new RewardBasedVideoAd();  // shared for the whole process
    return *video;
}

void RewardBasedVideoAd::loadAd(const AdRequest&, const std::string&) {
    // The shared video lives as long as the process: nothing to keep alive.
    AdsSdk::load("rewarded", &AdsRecord::rewardedLoads, nullptr, loaded_, onAdLoaded, onAdFailedToLoad);
}

bool RewardBasedVideoAd::isLoaded() const { return loaded_; }

void RewardBasedVideoAd::show() {
    State& s = state();
    // Unlike the interstitial, a refused video still raises its closed event, so a caller waiting
    // for that event gets one. An ad already on screen and a finished load are left untouched.
    if (!loaded_ || s.showing != AdsSdk::Showing::none) {
        Log::warning("ads: a rewarded video was asked to show with none ready; it closes without reward");
        AdsSdk::post(false, [this] {
            AdsSdk::raised("rewarded closed");
            onAdClosed.raise();
        });
        return;
    }
    loaded_ = false;  // one load, one showing
    s.showing = AdsSdk::Showing::rewarded;
    // The length is fixed here; a later setVideoSeconds applies from the next showing.
    s.remaining = AdsSdk::videoSeconds();
    s.earned = false;
    AdsSdk::note([](AdsRecord& r) { ++r.rewardedShows; });
    AdOverlay::ensure();
    // Both events share one task, so opening comes directly before started. With the duplicate
    // fault the order is opening, started, opening, started.
    AdsSdk::post(false, [this] {
        AdsSdk::raised("rewarded opening");
        onAdOpening.raise();
        AdsSdk::raised("rewarded started");
        onAdStarted.raise();
    });
}

// ---- what the overlay shows and the player does --------------------------------------------------

AdsSdk::Showing AdsSdk::showing() { return state().showing; }
float AdsSdk::videoRemaining() { return state().remaining; }
bool AdsSdk::rewardEarned() { return state().earned; }

void AdsSdk::bannerAppeared() {
    note([](AdsRecord& r) { ++r.bannerShows; });
}

// With 5.0 seconds and frames of 0.5, the tenth call brings `remaining` to 0 and earns the reward.
// The video stays on screen after that until closeAd.
void AdsSdk::tick(float unscaledSeconds) {
    State& s = state();
    if (s.showing != Showing::rewarded || s.earned) return;
    s.remaining -= unscaledSeconds;
    if (s.remaining > 0.0f) return;
    // A long last frame can overshoot, and the clamp keeps that negative rest out of
    // videoRemaining().
    s.remaining = 0.0f;
    s.earned = true;
    note([](AdsRecord& r) { ++r.rewardedCompleted; });
    post(false, [] {
        raised("rewarded rewarded");
        RewardBasedVideoAd::instance().onAdRewarded.raise(Reward{"coins", 1.0});
    });
}

void AdsSdk::closeAd() {
    State& s = state();
    if (s.showing == Showing::interstitial) {
        // Moving the pointer out empties the state's slot, and the task below then keeps the ad
        // alive until its closed event has been raised.
        auto ad = std::move(s.shownInterstitial);
        s.showing = Showing::none;
        note([](AdsRecord& r) { ++r.interstitialCloses; });
        post(false, [ad] {
            raised("interstitial closed");
            ad->onAdClosed.raise();
        });
    } else if (s.showing == Showing::rewarded) {
        s.showing = Showing::none;
        // The closed event follows either way; only the early count depends on the reward.
        // `remaining` and `earned` keep their values until the next show() resets them.
        if (!s.earned) note([](AdsRecord& r) { ++r.rewardedClosedEarly; });
        post(false, [] {
            raised("rewarded closed");
            RewardBasedVideoAd::instance().onAdClosed.raise();
        });
    }
}

// Only reports the event: the video stays on screen and its countdown is not paused here.
void AdsSdk::leaveApplication() {
    if (state().showing != Showing::rewarded) return;
    post(false, [] {
        raised("rewarded left application");
        RewardBasedVideoAd::instance().onAdLeavingApplication.raise();
    });
}

}  // namespace engine

/*
 * Treats the separate overlays of the services as one stack, without state of its own: the
 * dialogs, the share sheet, the leaderboard and the ads are asked afresh on each call. The order
 * of the tests is the order from front to back. Closing, pressing and finding the close point have
 * to agree on it, or a key and a finger would act on different overlays.
 */
#include "platform/services/ServiceOverlays.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Screen.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/GamesServices.h"
#include "platform/services/NativeDialogs.h"
#include "platform/services/ShareSheet.h"

namespace engine {

bool ServiceOverlays::anyOpen() {
    return !NativeDialogs::open().empty() || ShareSheet::current || LeaderboardScreen::current ||
           AdsSdk::showing() != AdsSdk::Showing::none;
}

std::vector<std::string> ServiceOverlays::openNames() {
    std::vector<std::string> out;
    // Two open dialogs give two entries.
    for (std::size_t i = 0; i < NativeDialogs::open().size(); ++i) out.emplace_back("dialog");
    if (ShareSheet::current) out.emplace_back("share");
    if (LeaderboardScreen::current) out.emplace_back("leaderboard");
    if (AdsSdk::showing() == AdsSdk::Showing::interstitial) out.emplace_back("interstitial");
    if (AdsSdk::showing() == AdsSdk::Showing::rewarded) out.emplace_back("rewardedVideo");
    return out;
}

bool ServiceOverlays::closeTop() {
    if (NativeDialogs::dismiss()) return true;
    if (ShareSheet::current) {
        ShareSheet::hide();
        return true;
    }
    if (LeaderboardScreen::current) {
        LeaderboardScreen::hide();
        return true;
    }
    if (AdsSdk::showing() != AdsSdk::Showing::none) {
        AdsSdk::closeAd();
        return true;
    }
    return false;
}

bool ServiceOverlays::pressPrimary() {
    if (!NativeDialogs::open().empty()) return NativeDialogs::pressPrimary();
    if (ShareSheet::current) {
        // The result is dropped: the press counts as taken even when no folder could be opened,
        // and the sheet stays up.
        ShareSheet::openFolder();
        return true;
    }
    return closeTop();
}

namespace {
// The name has to be the one the overlay gave its button, as `ShareClose` is in the share sheet.
// No match gives no point.
std::optional<Vec2> centreOf(SceneObject* root, const std::string& name) {
    if (!root) return std::nullopt;
    for (auto* b : root->getAllInChildren<Button>())
        if (b->object().name == name)
            if (auto* rt = b->object().get<RectTransform>()) return rt->screenRect().center();
    return std::nullopt;
}
}  // namespace

std::optional<Vec2> ServiceOverlays::closePoint() {
    if (!NativeDialogs::open().empty())
        return Vec2{4.0f, static_cast<float>(Screen::height()) - 4.0f};  // beside the card
    if (auto* sheet = ShareSheet::current.get()) return centreOf(&sheet->object(), "ShareClose");
    if (auto* board = LeaderboardScreen::current.get()) return centreOf(&board->object(), "LeaderboardClose");
    if (AdsSdk::showing() == AdsSdk::Showing::none) return std::nullopt;
    auto* overlay = AdOverlay::current.get();
    if (!overlay) return std::nullopt;
    // Both kinds of ad use the same button name, so the search has to start at the root of the one
    // showing.
    return centreOf(
        AdsSdk::showing() == AdsSdk::Showing::interstitial ? overlay->interstitial.get() : overlay->rewarded.get(),
        "AdCloseButton");
}

}  // namespace engine

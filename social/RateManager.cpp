/*
 * Opens the rating page, choosing its address anew at each press.
 */
#include "social/RateManager.h"

#include "platform/services/SchemeHandlers.h"
#include "platform/services/UrlOpener.h"

void RateManager::onCreate() { instance = engine::Ref<RateManager>(this); }

void RateManager::rateGame() { engine::UrlOpener::open(rateAddress()); }

std::string RateManager::rateAddress() const {
    // Needs both an address set in the scene and a handler for its scheme.
    if (!appStreamUrl.empty() && engine::SchemeHandlers::has("appstream")) return appStreamUrl;
    return projectPageUrl;
}

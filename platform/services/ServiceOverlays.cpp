#include "platform/services/ServiceOverlays.h"

#include "platform/services/AdsSdk.h"
#include "platform/services/GamesServices.h"
#include "platform/services/NativeDialogs.h"
#include "platform/services/ShareSheet.h"

namespace engine {

bool ServiceOverlays::anyOpen() {
    return !NativeDialogs::open().empty() || ShareSheet::current || LeaderboardScreen::current ||
           AdsSdk::showing() != AdsSdk::Showing::none;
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

}  // namespace engine

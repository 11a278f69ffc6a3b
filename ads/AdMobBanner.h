#pragma once
#include <memory>
#include <string>

#include "platform/services/AdsSdk.h"

namespace Verdax::Assets::VantoroAdnetworks::Admob {

/// The one banner view of the process: loaded and hidden when made, then shown and hidden on request.
class AdMobBanner {
public:
    AdMobBanner(std::string adUnitID, engine::AdPosition position);
    std::shared_ptr<engine::BannerView> RequestBanner();
    void Show();
    void Hide();

    std::shared_ptr<engine::BannerView> banner;
    engine::AdPosition position;
    std::string adUnitID;
};

}  // namespace Verdax::Assets::VantoroAdnetworks::Admob

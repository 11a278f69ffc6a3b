/*
 * Requests a single banner at construction and keeps its view, so showing and hiding only toggle
 * that view.
 */
#include "ads/AdMobBanner.h"

namespace Verdax::Assets::VantoroAdnetworks::Admob {

AdMobBanner::AdMobBanner(std::string adUnitID_, engine::AdPosition position_)
    : position(position_), adUnitID(std::move(adUnitID_)) {
    // Requested here, not in the initializer list: banner is declared before position and
    // adUnitID, which the request reads.
    banner = RequestBanner();
}

std::shared_ptr<engine::BannerView> AdMobBanner::RequestBanner() {
    auto view = engine::BannerView::create(adUnitID, engine::AdSize::SmartBanner, position);
    view->loadAd(engine::AdRequest{});
    view->hide();
    return view;
}

void AdMobBanner::Show() {
    if (banner) banner->show();
}

void AdMobBanner::Hide() {
    if (banner) banner->hide();
}

}  // namespace Verdax::Assets::VantoroAdnetworks::Admob

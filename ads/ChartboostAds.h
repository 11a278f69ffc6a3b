#pragma once
#include "ads/AdNetwork.h"

namespace Verdax::Assets::VantoroAdnetworks::ChartboostAds {

/// A second network that carries only its build switch; the ad manager cannot select it.
class ChartboostAds : public AdNetwork {
public:
    std::string getDefineSymbolString() const override { return "VANTORO_CHARTBOOST"; }
    void setDefineSymbolString(const std::string&) override {}
};

}  // namespace Verdax::Assets::VantoroAdnetworks::ChartboostAds

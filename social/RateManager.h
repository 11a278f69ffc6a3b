#pragma once
#include <string>

#include "platform/core/Component.h"

/// The store addresses that the rate controls open.
class RateManager : public engine::Component {
public:
    std::string androidAppStoreUrl;  ///< scene setting
    std::string iOSAppStoreUrl;      ///< scene setting; an iOS build's
    static inline engine::Ref<RateManager> instance;

    void rateGame();

protected:
    void onCreate() override;
};

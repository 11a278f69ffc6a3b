#pragma once
#include <string>

#include "platform/core/Component.h"

/// The store addresses that the rate controls open: on the desktop the software centre's page of the
/// game, or the project's page where no software centre takes appstream addresses.
class RateManager : public engine::Component {
public:
    std::string androidAppStoreUrl;  ///< scene setting; a phone build's
    std::string iOSAppStoreUrl;      ///< scene setting; an iOS build's
    std::string appStreamUrl;        ///< scene setting: `appstream:` and the game's component id
    std::string projectPageUrl;      ///< scene setting: the project's home page
    static inline engine::Ref<RateManager> instance;

    void rateGame();
    /// Where rating leads now: the software centre's page when this desktop has one, else the project's page.
    std::string rateAddress() const;

protected:
    void onCreate() override;
};

#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"

namespace Verdax::Assets::VantoroAdnetworks {

/// The like reward: one hour without banners and interstitials for liking the game's page; survives
/// scene reloads.
class FBLikeToUnlock : public engine::Component {
public:
    static inline engine::Ref<FBLikeToUnlock> instance;
    std::string facebookURL;  ///< scene setting
    std::string likedPrefString = "FACEBOOKLIKED";
    std::string likedDatePrefsString = "FACEBOOKLIKEDDATE";
    /// Raised with a title and a message to thank the player for the first like (the scene shows a popup).
    engine::Event<std::string, std::string> onShowPopUp;

    /// Seconds since 1970-01-01 UTC; tests set a clock of their own.
    static inline std::function<double()> clock;

    void LikePage();
    engine::Routine LikePageRoutine();
    void SetPageLiked();
    std::int32_t GetCurrentTime() const;
    bool Liked() const;
    std::int32_t GetPageLikedDate() const;
    engine::Routine CheckIfHaveToEnableOrDisableAds();

protected:
    void onCreate() override;
    void onStart() override;
};

}  // namespace Verdax::Assets::VantoroAdnetworks

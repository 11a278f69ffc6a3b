#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"

/// The rating prompt: counts playing time across launches and, after `showEveryXSeconds` of it, asks for a rating
/// outside a run until the player rates or declines. Survives scene reloads.
class RateUsPopup : public engine::Component {
public:
    std::string appleID;        ///< scene setting
    std::string androidAppURL;  ///< scene setting: the page the rate button opens when no RateManager chooses
    const std::string totalSecondsElapsedPrefString = "POPUPSECONDS";
    const std::string prefsString = "RATEPOPUPPREF";
    const std::string ratedValueString = "RATED";
    const std::string remindValueString = "REMIND";
    const std::string declinedValueString = "DECLINE";
    std::int32_t showEveryXSeconds = 0;  ///< scene setting
    std::int32_t totalSecondsElapsed = 0;
    bool showing = false;
    static inline engine::Ref<RateUsPopup> instance;
    /// Whether a run is going on, which the prompt never interrupts (the scene binds it to the game's state).
    std::function<bool()> runGoesOn;

    engine::Routine PopUpShowRoutine();
    void Show();
    std::string GetRateStatusFromPrefs() const;
    std::int32_t GetSecondsElapsed() const;
    void SaveSecondsElapsed(std::int32_t value);
    void ResetTotalSecondsElapsed();

protected:
    void onCreate() override;
    void onStart() override;
};

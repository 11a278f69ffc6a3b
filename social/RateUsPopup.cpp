/*
 * Counts playing time in one-second steps, stores it as it goes, and shows the rate dialog when
 * the count is full and no run is on. The stored answer steers it all: the dialog's listeners
 * write it, and `PopUpShowRoutine` goes on only while it says remind. `showing` keeps a second
 * dialog from opening over one that is still unanswered.
 */
#include "social/RateUsPopup.h"

#include "platform/core/Log.h"
#include "platform/core/SafeText.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PrefsStore.h"
#include "social/RateManager.h"
#include "social/VerdaxNativeRatePopup.h"

void RateUsPopup::onCreate() {
    if (instance) {
        scene().destroy(object());
        return;
    }
    instance = engine::Ref<RateUsPopup>(this);
    object().keepAcrossReloads();
}

void RateUsPopup::onStart() {
    // Only the component held in `instance` counts, so a duplicate cannot add seconds to the same
    // stored total.
    if (instance.handle() == handle()) startRoutine(PopUpShowRoutine());
}

std::string RateUsPopup::GetRateStatusFromPrefs() const {
    // With nothing stored yet the answer reads as remind, so a new player is asked too.
    return engine::PrefsStore::getString(prefsString, remindValueString);
}

std::int32_t RateUsPopup::GetSecondsElapsed() const {
    return engine::PrefsStore::getCount(totalSecondsElapsedPrefString);
}

void RateUsPopup::SaveSecondsElapsed(std::int32_t value) {
    engine::PrefsStore::setInt(totalSecondsElapsedPrefString, value);
}

void RateUsPopup::ResetTotalSecondsElapsed() {
    totalSecondsElapsed = 0;
    SaveSecondsElapsed(0);
}

void RateUsPopup::Show() {
    VerdaxNativeRatePopup popup("Do you like the game?", "Rate us, please", "Rate Us", "No, Thanks", "Later");
    popup.SetAppleId(appleID);
    // The desktop's own address for rating, looked up now: a software centre may have come since the start.
    popup.SetAndroidAppUrl(RateManager::instance ? RateManager::instance->rateAddress() : androidAppURL);
    // The answer may come after a reload, or after this component is gone: it is stored all the same.
    const engine::Handle self = handle();
    // Copied, so that the answer can be stored without touching a component that may be gone.
    const std::string key = prefsString;
    auto answer = [self, key](const std::string& value) {
        return [self, key, value] {
            engine::PrefsStore::setString(key, value);
            if (auto* popup = engine::Ref<RateUsPopup>::fromHandle(self).get()) popup->showing = false;
        };
    };
    popup.AddDeclineListener(answer(declinedValueString));
    popup.AddRemindListener(answer(remindValueString));
    popup.AddRateUsListener(answer(ratedValueString));
    // Closing the dialog without choosing counts as later, not as a refusal.
    popup.AddDismissListener(answer(remindValueString));
    popup.Show();
    showing = true;
}

engine::Routine RateUsPopup::PopUpShowRoutine() {
    totalSecondsElapsed = GetSecondsElapsed();
    if (totalSecondsElapsed < 0) {
        engine::Log::warning("the stored playing time for the rate prompt was negative; counting from 0");
        ResetTotalSecondsElapsed();
    }
    const std::string answer = GetRateStatusFromPrefs();
    if (answer != remindValueString) {
        if (answer != ratedValueString && answer != declinedValueString)
            engine::Log::warning("unexpected stored rate answer " + engine::quoted(answer, 40) +
                                 "; the rate prompt stays off");
        co_return;
    }
    while (true) {
        // Saved after each second, so a quit loses at most the one under way. With a limit of 60
        // and 45 stored, the dialog is due after 15 more.
        while (totalSecondsElapsed < showEveryXSeconds) {
            co_await engine::WaitSeconds{1.0f};
            ++totalSecondsElapsed;
            SaveSecondsElapsed(totalSecondsElapsed);
        }
        if (GetRateStatusFromPrefs() == remindValueString && !showing) {
            // A run is never interrupted by the prompt.
            while (runGoesOn && runGoesOn()) co_await engine::EndOfFrame{};
            Show();
            // The next count starts while the dialog may still be open.
            ResetTotalSecondsElapsed();
        }
        // This wait also lets frames pass when the count is full but a dialog is still open;
        // without it the loop would never yield.
        co_await engine::EndOfFrame{};
        // An answer given during a count is noticed here, once that count has filled up.
        if (GetRateStatusFromPrefs() != remindValueString) co_return;
    }
}

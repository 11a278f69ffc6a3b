/*
 * Holds the texts, store address and listeners of a rate dialog until `Show` builds the native
 * dialog from them. Whatever is set after `Show` does not reach the dialog already handed over.
 */
#include "social/VerdaxNativeRatePopup.h"

#include "platform/services/NativeDialogs.h"

VerdaxNativeRatePopup::VerdaxNativeRatePopup(std::string title, std::string message, std::string rateUsButtonText,
                                             std::string declineButtonText, std::string laterButtonText)
    : title_(std::move(title)),
      message_(std::move(message)),
      rateText_(std::move(rateUsButtonText)),
      declineText_(std::move(declineButtonText)),
      laterText_(std::move(laterButtonText)) {}

void VerdaxNativeRatePopup::SetAppleId(const std::string& appleID) { appleId_ = appleID; }
void VerdaxNativeRatePopup::SetAndroidAppUrl(const std::string& androidAppUrl) { androidAppUrl_ = androidAppUrl; }
void VerdaxNativeRatePopup::AddRateUsListener(std::function<void()> callback) { onRate_ = std::move(callback); }
void VerdaxNativeRatePopup::AddDeclineListener(std::function<void()> callback) { onDecline_ = std::move(callback); }
void VerdaxNativeRatePopup::AddRemindListener(std::function<void()> callback) { onRemind_ = std::move(callback); }
void VerdaxNativeRatePopup::AddDismissListener(std::function<void()> callback) { onDismiss_ = std::move(callback); }

void VerdaxNativeRatePopup::Show() {
    engine::NativeDialogs::Dialog d;
    d.title = title_;
    d.message = message_;
    // The listeners are copied into the dialog, so the popup itself may go out of scope while the
    // dialog is open, as it does in `RateUsPopup::Show`.
    d.buttons = {{laterText_, onRemind_}, {declineText_, onDecline_}, {rateText_, onRate_}};
    d.onDismiss = onDismiss_;
    d.storeUrl = androidAppUrl_;
    // Index from 0 into the buttons above: later 0, decline 1, rate 2. It must change along with
    // their order, or another button would open the store.
    d.rateButton = 2;
    engine::NativeDialogs::show(std::move(d));
}

#pragma once
#include <functional>
#include <string>

/// One rate dialog of the native dialog package: three buttons (later, decline, rate); the rate button
/// opens the store page before its listener runs.
class VerdaxNativeRatePopup {
public:
    VerdaxNativeRatePopup(std::string title, std::string message, std::string rateUsButtonText,
                          std::string declineButtonText, std::string laterButtonText);
    /// Accepted; only an iOS build would use it.
    void SetAppleId(const std::string& appleID);
    void SetAndroidAppUrl(const std::string& androidAppUrl);
    // Each keeps one action; a second call replaces the first.
    void AddRateUsListener(std::function<void()> callback);
    void AddDeclineListener(std::function<void()> callback);
    void AddRemindListener(std::function<void()> callback);
    void AddDismissListener(std::function<void()> callback);
    void Show();

private:
    std::string title_, message_, rateText_, declineText_, laterText_;
    std::string appleId_, androidAppUrl_;
    std::function<void()> onRate_, onDecline_, onRemind_, onDismiss_;
};

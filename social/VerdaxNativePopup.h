#pragma once
#include <functional>
#include <string>

#include "platform/services/NativeDialogs.h"

/// One message dialog of the native dialog package: a title, a message, titled buttons and a dismiss action.
class VerdaxNativePopup {
public:
    VerdaxNativePopup(std::string title, std::string dialogMessage);
    void AddAction(const std::string& title, std::function<void()> callback);
    /// A second call replaces the first.
    void AddDismissListener(std::function<void()> callback);
    void Show();

private:
    engine::NativeDialogs::Dialog dialog_;
};

/*
 * Gathers a title, a message, buttons and a dismiss action in one dialog, which `Show` passes to
 * the native dialogs.
 */
#include "social/VerdaxNativePopup.h"

VerdaxNativePopup::VerdaxNativePopup(std::string title, std::string dialogMessage) {
    dialog_.title = std::move(title);
    dialog_.message = std::move(dialogMessage);
}

void VerdaxNativePopup::AddAction(const std::string& title, std::function<void()> callback) {
    // Buttons keep the order in which they were added.
    dialog_.buttons.push_back({title, std::move(callback)});
}

void VerdaxNativePopup::AddDismissListener(std::function<void()> callback) { dialog_.onDismiss = std::move(callback); }

void VerdaxNativePopup::Show() { engine::NativeDialogs::show(dialog_); }

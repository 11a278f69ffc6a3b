/*
 * Builds a new native dialog for each call; pressing the button and dismissing the dialog each
 * write their own log line.
 */
#include "game/helpers/MessagePopup.h"

#include "platform/core/Log.h"
#include "social/VerdaxNativePopup.h"

namespace messagepopup {

void show(const std::string& title, const std::string& message) {
    VerdaxNativePopup popup(title, message);
    popup.AddAction("OK", [] { engine::Log::info("ok pressed"); });
    popup.AddDismissListener([] { engine::Log::info("dismiss listener"); });
    popup.Show();
}

}  // namespace messagepopup

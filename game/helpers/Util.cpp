#include "game/helpers/Util.h"

#include "game/helpers/TimeFormat.h"
#include "platform/core/Log.h"
#include "social/VerdaxNativePopup.h"

std::string Util::FloatToTime(float toConvert, const std::string& format) {
    return timeformat::byPattern(toConvert, format, true);
}

std::string Util::getDurationString(float seconds) { return timeformat::duration(seconds); }

void Util::ShowPopUp(const std::string& title, const std::string& dialogmessage) {
    VerdaxNativePopup popup(title, dialogmessage);
    popup.AddAction("OK", [] { engine::Log::info("ok pressed"); });
    popup.AddDismissListener([] { engine::Log::info("dismiss listener"); });
    popup.Show();
}

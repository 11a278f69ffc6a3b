/*
 * Passes each call on unchanged, so a new time pattern or a different dialog belongs in the
 * helper's own code, not here.
 */
#include "game/helpers/Util.h"

#include "game/helpers/MessagePopup.h"
#include "game/helpers/TimeFormat.h"

std::string Util::FloatToTime(float toConvert, const std::string& format) {
    return timeformat::byPattern(toConvert, format);
}

std::string Util::getDurationString(float seconds) { return timeformat::duration(seconds); }

void Util::ShowPopUp(const std::string& title, const std::string& dialogmessage) {
    messagepopup::show(title, dialogmessage);
}

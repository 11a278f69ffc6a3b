/*
 * Passes each call straight on to timeformat and keeps no state itself.
 */
#include "game/Util.h"

#include "game/TimeFormat.h"

std::string Util::FloatToTime(float toConvert, const std::string& format) {
    return timeformat::byPattern(toConvert, format, true);
}

std::string Util::getDurationString(float seconds) { return timeformat::duration(seconds); }

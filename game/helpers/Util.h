#pragma once
#include <string>

#include "platform/core/Component.h"

/// The names under which the game's code reaches two plain helpers: the time formatter (TimeFormat) and
/// the message popup (MessagePopup).
class Util : public engine::Component {
public:
    /// Formats seconds by a named pattern, with "custom" giving hours:minutes:seconds; "error" otherwise.
    static std::string FloatToTime(float toConvert, const std::string& format);
    /// "minutes:seconds", or "hours:minutes:seconds" from an hour on, minutes and seconds of two digits.
    static std::string getDurationString(float seconds);
    /// A native message dialog with a title, a message and one "OK" button; the caller is not told the answer.
    static void ShowPopUp(const std::string& title, const std::string& dialogmessage);
};

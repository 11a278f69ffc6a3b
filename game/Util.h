#pragma once
#include "platform/core/Component.h"

#include <string>

/// Plain helpers shared by the game: time formatting (and the native message popup).
class Util : public engine::Component {
public:
    /// Formats seconds by a named pattern, with "custom" giving hours:minutes:seconds; "error" otherwise.
    static std::string FloatToTime(float toConvert, const std::string& format);
    /// "minutes:seconds", or "hours:minutes:seconds" from an hour on, in plain numbers.
    static std::string getDurationString(float seconds);
};

#pragma once
#include <string>

/// The arithmetic behind the time formatters of Timer and Util.
namespace timeformat {

/// Formats by a named pattern; "custom" (hours:minutes:seconds) only when `allowCustom`; "error" otherwise.
std::string byPattern(float toConvert, const std::string& format, bool allowCustom);
/// Minutes and seconds, or hours, minutes and seconds, as a clock shows them ("2:05", "1:02:05").
std::string duration(float seconds);

}  // namespace timeformat

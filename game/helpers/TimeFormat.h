#pragma once
#include <string>

/// The game's time formatter: seconds as text, by a named pattern or as a clock's reading. Timer and Util
/// both format through it.
namespace timeformat {

/// Formats by a named pattern ("0:00.00", "#0:00", "00.0", ...; "custom" gives hours:minutes:seconds);
/// "error" for a pattern it does not know.
std::string byPattern(float toConvert, const std::string& format);
/// Minutes and seconds, or hours, minutes and seconds, as a clock shows them ("2:05", "1:02:05").
std::string duration(float seconds);

}  // namespace timeformat

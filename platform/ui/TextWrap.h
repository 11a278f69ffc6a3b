#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// Width of a run of text, in whatever unit the caller lays out in.
using MeasureText = std::function<float(const std::string&)>;

/// Where a line too wide for its box gives up characters to an ellipsis: at its end (a name), in its middle
/// (an address or a path, whose both ends tell what it is), or at its start (a line being typed, whose end
/// is where the letters go).
enum class Ellipsis { end, middle, start };

/// What becomes of a single word wider than the line: broken between two characters, or shortened in its
/// middle with an ellipsis.
enum class LongWord { broken, shortened };

/// Breaks text into lines no wider than `maxWidth`: at blanks where it can, at a word wider than the line as
/// `longWords` says (breaks fall between two characters, never inside one), and always at a newline.
/// Blanks at a break are dropped; blank lines are kept.
std::vector<std::string> wrapText(const std::string& text, float maxWidth, const MeasureText& measure,
                                  LongWord longWords = LongWord::broken);

/// `line` whole when it is no wider than `maxWidth`, else shortened by whole characters around an ellipsis
/// ("…") until it fits, blanks next to the ellipsis dropped; empty when not even the ellipsis fits.
std::string ellipsize(const std::string& line, float maxWidth, const MeasureText& measure, Ellipsis where);

}  // namespace engine

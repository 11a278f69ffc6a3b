#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// Width of a run of text, in whatever unit the caller lays out in.
using MeasureText = std::function<float(const std::string&)>;

/// Breaks text into lines no wider than `maxWidth`: at blanks where it can, inside a word (between two
/// characters, never inside one) where a single word is wider than the line, and always at a newline.
/// Blanks at a break are dropped; blank lines are kept.
std::vector<std::string> wrapText(const std::string& text, float maxWidth, const MeasureText& measure);

}  // namespace engine

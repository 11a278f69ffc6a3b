#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class Text;
class TextCache;

/// The lines of a text as they fit its element's rectangle, and the pixel size they are drawn at: wrapped,
/// shrunk or shortened with an ellipsis as the text's `overflow` says.
struct FittedText {
    int pixelSize = 1;
    std::vector<std::string> lines;
};

/// Fits `text` into `box` (local units; `pixelScale` screen pixels a unit), measuring with `cache`'s fonts.
FittedText fitText(const Text& text, const Rect& box, float pixelScale, TextCache& cache);

}  // namespace engine

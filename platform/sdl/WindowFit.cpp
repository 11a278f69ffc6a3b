#include "platform/sdl/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

Area fitWindow(int width, int height, const Area& usable, const FrameExtents& frame) {
    const int roomW = usable.width - frame.left - frame.right;
    const int roomH = usable.height - frame.top - frame.bottom;
    double scale = 1.0;
    if (width > 0 && height > 0 && roomW > 0 && roomH > 0)
        scale = std::min({1.0, static_cast<double>(roomW) / width, static_cast<double>(roomH) / height});
    // Rounded down: a pixel too many would put the frame's edge under a panel.
    const int w = std::max(kLeastWindowWidth, static_cast<int>(std::floor(width * scale)));
    const int h = std::max(kLeastWindowHeight, static_cast<int>(std::floor(height * scale)));
    const int outerW = w + frame.left + frame.right, outerH = h + frame.top + frame.bottom;
    return Area{usable.x + (usable.width - outerW) / 2, usable.y + (usable.height - outerH) / 2, w, h};
}

}  // namespace engine

/*
 * Works out a window size that fits the free desktop area together with its frame, and centres the
 * framed window there.
 */
#include "platform/sdl/WindowFit.h"

#include <algorithm>

namespace engine {

Area fitWindow(int width, int height, const Area& usable, const FrameExtents& frame) {
    const int roomW = usable.width - frame.left - frame.right;
    const int roomH = usable.height - frame.top - frame.bottom;
    int w = width, h = height;
    if (width > 0 && height > 0 && roomW > 0 && roomH > 0 && (width > roomW || height > roomH)) {
        // Whole pixels, rounded down: a pixel too many would put the frame's edge under a panel.
        const long long wide = static_cast<long long>(width) * roomH, tall = static_cast<long long>(height) * roomW;
        // Cross-multiplied to find the tighter side without rounding: 540x960 in a room of
        // 1366x728 gives 393120 <= 1311360, so the height becomes 728 and the width 409.
        if (wide <= tall) {
            h = roomH;
            w = static_cast<int>(static_cast<long long>(width) * roomH / height);
        } else {
            w = roomW;
            h = static_cast<int>(static_cast<long long>(height) * roomW / width);
        }
    }
    // Applied last, so in a very small room the least size wins over both fit and shape.
    w = std::max(kLeastWindowWidth, w);
    h = std::max(kLeastWindowHeight, h);
    const int outerW = w + frame.left + frame.right, outerH = h + frame.top + frame.bottom;
    return Area{usable.x + (usable.width - outerW) / 2, usable.y + (usable.height - outerH) / 2, w, h};
}

}  // namespace engine

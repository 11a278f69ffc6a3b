#pragma once
#include "platform/sdl/Letterbox.h"

namespace engine {

/// The frame a window manager draws around a window, in pixels on each side; all 0 where there is none or
/// it is not known yet.
struct FrameExtents {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

/// The rule for a window's size and place on the desktop: a window of width×height (without its frame) that
/// does not fit, frame and all, in a display's usable area (the display less its panels) is scaled down
/// to fit, keeping its shape; one that fits keeps its size. The place is that of the frame's outer corner,
/// centred in the usable area. Never smaller than the window's least size.
Area fitWindow(int width, int height, const Area& usable, const FrameExtents& frame);

inline constexpr int kLeastWindowWidth = 180;  ///< the least a player may shrink the window to
inline constexpr int kLeastWindowHeight = 320;

}  // namespace engine

#pragma once

namespace engine {

/// A rectangle of whole pixels in an output, origin top-left.
struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// The game area in an output of this many pixels: the largest 9:16 rectangle, centred. The rest of the
/// output stays black; a degenerate output still gets an area of at least one pixel.
Area letterbox(int outputWidth, int outputHeight);

}  // namespace engine

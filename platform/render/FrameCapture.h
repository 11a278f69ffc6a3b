#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace engine {

/// A picture in memory: rows from the top, 3 (RGB) or 4 (RGBA) bytes per pixel.
struct Picture {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<std::uint8_t> pixels;

    bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    /// The bytes of pixel (x, y), y counted from the top.
    const std::uint8_t* at(int x, int y) const {
        return pixels.data() +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                   static_cast<std::size_t>(channels);
    }
};

/// Capture of the drawn frame, and PNG files. Call `captureScreen` once the frame is drawn (an end-of-frame
/// routine, or after the frame) and before the next one begins.
class FrameCapture {
public:
    /// The game area as drawn this frame, opaque RGBA; an empty picture when nothing draws (and a warning).
    static Picture captureScreen();
    /// Writes a PNG; false (with a warning naming the file, for `failureFor`) when it cannot. A file the
    /// player asked for tells the player why it is missing.
    static bool savePng(const Picture& picture, const std::string& path, Log::Audience failureFor = Log::Audience::log);
    /// Reads a PNG (or any picture SDL_image reads) as RGBA; an empty picture (with a warning) on failure.
    static Picture loadPng(const std::string& path);

    /// Backend side: what `captureScreen` reads from; an empty function detaches it.
    static void setSource(std::function<Picture()> source);
};

}  // namespace engine

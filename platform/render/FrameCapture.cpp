#include "platform/render/FrameCapture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/core/Context.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

struct CaptureSource {
    std::function<Picture()> read;
};
std::function<Picture()>& source() { return Context::current().part<CaptureSource>().read; }

}  // namespace

void FrameCapture::setSource(std::function<Picture()> s) { source() = std::move(s); }

Picture FrameCapture::captureScreen() {
    if (!source()) {
        Log::warning("the frame cannot be captured: nothing is drawing");
        return {};
    }
    return source()();
}

bool FrameCapture::savePng(const Picture& picture, const std::string& path) {
    if (picture.empty() || (picture.channels != 3 && picture.channels != 4) ||
        picture.pixels.size() < static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) *
                                    static_cast<std::size_t>(picture.channels)) {
        Log::warning("cannot write " + path + ": the picture is empty or malformed");
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(picture.pixels.data()), picture.width, picture.height, picture.channels * 8,
        picture.width * picture.channels, picture.channels == 4 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    if (!s) {
        Log::warning("cannot write " + path + ": " + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::warning("cannot write " + path + ": " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

Picture FrameCapture::loadPng(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::warning("cannot read " + path + ": " + IMG_GetError());
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::warning("cannot read " + path + ": " + SDL_GetError());
        return {};
    }
    Picture p;
    p.width = rgba->w;
    p.height = rgba->h;
    p.channels = 4;
    p.pixels.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < p.height; ++y)
        std::memcpy(p.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch),
                    static_cast<std::size_t>(p.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return p;
}

}  // namespace engine

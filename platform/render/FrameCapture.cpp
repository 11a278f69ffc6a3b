#include "platform/render/FrameCapture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/Context.h"
#include "platform/core/FileKind.h"
#include "platform/core/Log.h"
#include "platform/core/SafeText.h"

namespace engine {
namespace {

struct CaptureSource {
    std::function<Picture()> read;
};
std::function<Picture()>& source() { return Context::current().part<CaptureSource>().read; }

/// Whether the file at `path` reached the disk whole: synced, not empty, and reading back as a picture of
/// this size (a full disk can leave a short file behind a write that reported success).
std::string checkWritten(const std::string& path, const Picture& picture) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    struct stat info {};
    const bool synced = fsync(fd) == 0 && fstat(fd, &info) == 0;
    const int err = errno;
    ::close(fd);
    if (!synced) return std::strerror(err);
    if (info.st_size == 0) return "the file is empty";
    SDL_Surface* back = IMG_Load(path.c_str());
    if (!back) return std::string("it does not read back: ") + IMG_GetError();
    const bool same = back->w == picture.width && back->h == picture.height;
    SDL_FreeSurface(back);
    return same ? std::string() : "it reads back at another size";
}

/// Writes the PNG into a new file at `temporary`, made here and never found there (no link is followed);
/// `made` says whether the file is ours to remove.
std::string writeNew(SDL_Surface* surface, const std::string& temporary, bool& made) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    made = fd >= 0;
    if (fd < 0) return std::strerror(errno);
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        const int err = errno;
        ::close(fd);
        return std::strerror(err);
    }
    SDL_RWops* out = SDL_RWFromFP(file, SDL_TRUE);
    if (!out) {
        std::fclose(file);
        return SDL_GetError();
    }
    return IMG_SavePNG_RW(surface, out, 1) == 0 ? std::string() : std::string(IMG_GetError());
}

void warnNotWritten(const std::string& path, const std::string& why, Log::Audience audience) {
    Log::warning("cannot write " + quoted(path, kWholePath) + ": " + why, audience);
}

}  // namespace

void FrameCapture::setSource(std::function<Picture()> s) { source() = std::move(s); }

Picture FrameCapture::captureScreen() {
    if (!source()) {
        Log::warning("the frame cannot be captured: nothing is drawing");
        return {};
    }
    return source()();
}

bool FrameCapture::savePng(const Picture& picture, const std::string& path, Log::Audience failureFor) {
    if (picture.empty() || (picture.channels != 3 && picture.channels != 4) ||
        picture.pixels.size() < static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) *
                                    static_cast<std::size_t>(picture.channels)) {
        warnNotWritten(path, "the picture is empty or malformed", failureFor);
        return false;
    }
    // A picture is never put in the place of a link or of anything but a file.
    if (const std::string kind = notRegularFile(path); !kind.empty()) {
        warnNotWritten(path, "it is " + kind, failureFor);
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(picture.pixels.data()), picture.width, picture.height, picture.channels * 8,
        picture.width * picture.channels, picture.channels == 4 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    if (!s) {
        warnNotWritten(path, SDL_GetError(), failureFor);
        return false;
    }
    // Written beside the target and renamed over it, so that a failed write never leaves a torn picture.
    const std::string temporary = path + ".tmp-" + std::to_string(getpid());
    bool made = false;
    std::string why = writeNew(s, temporary, made);
    SDL_FreeSurface(s);
    if (why.empty()) why = checkWritten(temporary, picture);
    if (why.empty() && std::rename(temporary.c_str(), path.c_str()) != 0) why = std::strerror(errno);
    if (why.empty()) return true;
    if (made) std::remove(temporary.c_str());
    warnNotWritten(path, why, failureFor);
    return false;
}

Picture FrameCapture::loadPng(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::warning("cannot read " + quoted(path, kWholePath) + ": " + IMG_GetError());
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::warning("cannot read " + quoted(path, kWholePath) + ": " + SDL_GetError());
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

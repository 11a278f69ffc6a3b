/*
 * Turns picture names into textures, loading a file only when no stored raster will do. A lookup
 * picks a power-of-two raster for the requested size, searches the picture's entry and falls back
 * to loading, which inserts the new texture in ascending order. A failure marks the entry, so
 * later lookups return null without touching the disk until the cache is cleared.
 */
#include "platform/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

// Doubles from the minimum: 33 pixels gives 64, 64 stays 64, and anything above 2048 stops at
// 2048.
int rasterFor(float pixels) {
    int size = TextureCache::kMinRaster;
    while (size < TextureCache::kMaxRaster && static_cast<float>(size) < pixels) size *= 2;
    return size;
}

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

CachedTexture::CachedTexture(SDL_Renderer* renderer, SDL_Surface* surface)
    : texture(SDL_CreateTextureFromSurface(renderer, surface)), width(surface->w), height(surface->h) {
    if (!texture) return;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
}

CachedTexture::~CachedTexture() {
    if (texture) SDL_DestroyTexture(texture);
}

// Emptying the source leaves one owner, so the texture is destroyed once when a vector shifts its
// elements.
CachedTexture::CachedTexture(CachedTexture&& other) noexcept
    : texture(std::exchange(other.texture, nullptr)), width(other.width), height(other.height) {}

CachedTexture& CachedTexture::operator=(CachedTexture&& other) noexcept {
    if (this != &other) {
        if (texture) SDL_DestroyTexture(texture);
        texture = std::exchange(other.texture, nullptr);
        width = other.width;
        height = other.height;
    }
    return *this;
}

// The pointer returned holds until another size of the same picture is loaded, which may move the
// stored textures, or until the cache is cleared.
const TextureCache::Texture* TextureCache::get(const std::string& picture, float pixels) {
    if (picture.empty()) return nullptr;
    Entry& entry = entries_[picture];
    if (entry.missing) return nullptr;
    const int wanted = rasterFor(pixels);
    if (!entry.sizes.empty()) {
        // A bitmap has a single texture at its own size, which serves every request.
        if (!entry.vector) return &entry.sizes.front();
        // Sizes ascend, so the first match is the smallest that suffices: with 64 and 128 stored,
        // a request for 50 pixels gets 64.
        for (const Texture& t : entry.sizes)
            if (t.rasterSize >= wanted) return &t;
    }
    return load(picture, entry, wanted);
}

const TextureCache::Texture* TextureCache::load(const std::string& picture, Entry& entry, int rasterSize) {
    const std::string path = Assets::picture(picture);
    if (path.empty()) {
        entry.missing = true;
        Log::warning("picture not found: " + picture + " (drawn as a plain quad)");
        return nullptr;
    }
    ++loads_;
    entry.vector = endsWith(path, ".svg");
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    SDL_Surface* surface = nullptr;
    if (file) {
        surface = entry.vector ? IMG_LoadSizedSVG_RW(file, rasterSize, rasterSize) : IMG_Load_RW(file, 0);
        // Both loaders are told or left not to close the stream, so it is closed here.
        SDL_RWclose(file);
    }
    Texture t{surface ? CachedTexture(renderer_, surface) : CachedTexture(), entry.vector ? rasterSize : 0};
    if (!t.texture) {
        entry.missing = true;
        Log::warning("picture could not be loaded: " + picture + " (" + SDL_GetError() + "; drawn as a plain quad)");
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_FreeSurface(surface);
    auto at = std::lower_bound(entry.sizes.begin(), entry.sizes.end(), t.rasterSize,
                               [](const Texture& a, int size) { return a.rasterSize < size; });
    return &*entry.sizes.insert(at, std::move(t));
}

}  // namespace engine

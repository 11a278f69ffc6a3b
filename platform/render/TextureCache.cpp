#include "platform/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Assets.h"

namespace engine {
namespace {

int rasterFor(float pixels) {
    int size = TextureCache::kMinRaster;
    while (size < TextureCache::kMaxRaster && static_cast<float>(size) < pixels) size *= 2;
    return size;
}

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

TextureCache::~TextureCache() { clear(); }

void TextureCache::clear() {
    for (auto& [name, entry] : entries_)
        for (Texture& t : entry.sizes)
            if (t.texture) SDL_DestroyTexture(t.texture);
    entries_.clear();
}

const TextureCache::Texture* TextureCache::get(const std::string& picture, float pixels) {
    if (picture.empty()) return nullptr;
    Entry& entry = entries_[picture];
    if (entry.missing) return nullptr;
    const int wanted = rasterFor(pixels);
    if (!entry.sizes.empty()) {
        if (!entry.vector) return &entry.sizes.front();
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
        SDL_RWclose(file);
    }
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (!texture) {
        entry.missing = true;
        Log::warning("picture could not be loaded: " + picture + " (" + SDL_GetError() + "; drawn as a plain quad)");
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    Texture t{texture, surface->w, surface->h, entry.vector ? rasterSize : 0};
    SDL_FreeSurface(surface);
    auto at = std::lower_bound(entry.sizes.begin(), entry.sizes.end(), t,
                               [](const Texture& a, const Texture& b) { return a.rasterSize < b.rasterSize; });
    return &*entry.sizes.insert(at, t);
}

}  // namespace engine

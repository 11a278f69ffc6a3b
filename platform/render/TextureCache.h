#pragma once
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

/// A texture a cache made from a surface, with its size in pixels: blended over what lies under it and
/// smoothly scaled, as every picture and every line of text is drawn. It owns its texture: it moves,
/// never copies, and frees the texture when it goes.
struct CachedTexture {
    SDL_Texture* texture = nullptr;  ///< nullptr when SDL could not make it
    int width = 0;
    int height = 0;

    CachedTexture() = default;
    /// The surface stays the caller's.
    CachedTexture(SDL_Renderer* renderer, SDL_Surface* surface);
    ~CachedTexture();
    CachedTexture(CachedTexture&& other) noexcept;
    CachedTexture& operator=(CachedTexture&& other) noexcept;
};

/// Pictures of the assets folder turned into textures, each loaded once per raster size. An SVG is
/// rasterised at the smallest power of two (32..2048 pixels on its longer side) that covers the largest
/// size it has been drawn at so far, so a picture that grows on screen stays sharp and one drawn small
/// stays cheap. A picture that is missing or broken is named once in the log and drawn as a plain quad.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    struct Texture : CachedTexture {
        int rasterSize = 0;  ///< longer side asked for (0: a bitmap at its own size)
    };

    /// The picture for an on-screen size of `pixels` along its longer side; nullptr when it cannot be had.
    const Texture* get(const std::string& picture, float pixels);
    /// How many times a file was read and rasterised (a cache miss).
    int loads() const { return loads_; }
    void clear() { entries_.clear(); }

    static constexpr int kMinRaster = 32;
    static constexpr int kMaxRaster = 2048;

private:
    struct Entry {
        bool missing = false;
        bool vector = true;
        std::vector<Texture> sizes;  ///< ascending raster sizes
    };
    const Texture* load(const std::string& picture, Entry& entry, int rasterSize);

    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Entry> entries_;
    int loads_ = 0;
};

}  // namespace engine

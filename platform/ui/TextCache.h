#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/render/TextureCache.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

/// Lines of text rendered once with SDL_ttf in DejaVu Sans and kept as textures, keyed by text, pixel size
/// and weight. Texts drawn white, so that one texture serves every colour. Lines unused for a while are
/// dropped once the cache grows large (a score that counts up makes a new line every time).
class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Line : CachedTexture {
        std::uint64_t lastUsed = 0;
    };
    /// One line of text at a pixel size; nullptr for an empty line or when the font is missing.
    const Line* line(const std::string& text, int pixelSize, bool bold);
    /// Width in pixels of a line of text at this size, as it would be drawn (0 without the font).
    int width(const std::string& text, int pixelSize, bool bold);
    /// Distance between two baselines at this size.
    int lineSkip(int pixelSize, bool bold);
    /// Ends a frame: lines not drawn lately go when there are too many.
    void endFrame();

    int renders() const { return renders_; }
    std::size_t size() const { return lines_.size(); }

    static constexpr std::size_t kKeep = 256;  ///< lines kept however old

private:
    TTF_Font* font(int pixelSize, bool bold);

    SDL_Renderer* renderer_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::map<std::tuple<std::string, int, bool>, Line> lines_;
    std::uint64_t frame_ = 1;
    int renders_ = 0;
    bool warned_ = false;
};

}  // namespace engine

/*
 * Draws lines of text through SDL_ttf into textures and keeps them for later frames. A request
 * looks in the line map first; on a miss it opens the font for that size and weight, renders the
 * text in its displayable form and stores the result. Entries carry the number of the frame they
 * were last asked for, which endFrame advances and compares to choose what to drop. Fonts and
 * lines that fail are stored as well, so a failure is not retried at every draw.
 */
#include "platform/ui/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/SafeText.h"

namespace engine {

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    if (TTF_Init() != 0)
        Log::warning(std::string("text rendering is unavailable: ") + TTF_GetError(), Log::Audience::player);
}

TextCache::~TextCache() {
    lines_.clear();  // the textures go before the fonts they were drawn with
    // Fonts that failed to open are stored as null and skipped; the others must be closed before
    // TTF_Quit shuts the library down.
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    TTF_Quit();
}

TTF_Font* TextCache::font(int pixelSize, bool bold) {
    const auto key = std::make_pair(pixelSize, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    const std::string path = Assets::font(bold);
    if (!path.empty()) f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f && !warned_) {
        warned_ = true;
        Log::warning(std::string("font DejaVu Sans") + (bold ? " Bold" : "") + " could not be opened" +
                         (path.empty() ? " (not installed)" : std::string(" (") + TTF_GetError() + ")") +
                         "; texts are not drawn",
                     Log::Audience::player);
    }
    fonts_.emplace(key, f);
    return f;
}

int TextCache::lineSkip(int pixelSize, bool bold) {
    TTF_Font* f = font(pixelSize, bold);
    return f ? TTF_FontLineSkip(f) : pixelSize;
}

int TextCache::width(const std::string& text, int pixelSize, bool bold) {
    TTF_Font* f = text.empty() ? nullptr : font(pixelSize, bold);
    int w = 0, h = 0;
    if (!f || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

const TextCache::Line* TextCache::line(const std::string& text, int pixelSize, bool bold) {
    if (text.empty()) return nullptr;
    auto key = std::make_tuple(text, pixelSize, bold);
    auto it = lines_.find(key);
    if (it != lines_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture ? &it->second : nullptr;
    }
    CachedTexture texture;
    if (TTF_Font* f = font(pixelSize, bold)) {
        ++renders_;
        // A name from the store or the system may be any bytes; what is drawn is valid UTF-8 without NULs.
        const std::string shown = engine::displayable(text);
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, shown.c_str(), SDL_Color{255, 255, 255, 255})) {
            texture = CachedTexture(renderer_, s);
            SDL_FreeSurface(s);
        }
    }
    // Stored even without a texture, so a text that cannot be rendered is remembered as such. Map
    // nodes do not move, so the returned pointer holds until endFrame erases the line.
    auto [at, inserted] = lines_.emplace(std::move(key), Line{std::move(texture), frame_});
    return at->second.texture ? &at->second : nullptr;
}

void TextCache::endFrame() {
    ++frame_;
    if (lines_.size() <= kKeep * 2) return;
    // Keep the most recently drawn lines.
    std::vector<std::uint64_t> ages;
    ages.reserve(lines_.size());
    for (const auto& [key, l] : lines_) ages.push_back(l.lastUsed);
    // Gathers the 256 largest frame numbers at the back, the smallest of them first: that one is
    // the cut. With 600 lines, 300 of them drawn in the last frame, the cut is that frame and all
    // 300 stay, since ties are kept.
    std::nth_element(ages.begin(), ages.end() - static_cast<long>(kKeep), ages.end());
    const std::uint64_t cut = *(ages.end() - static_cast<long>(kKeep));
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (it->second.lastUsed < cut && it->second.lastUsed + 1 < frame_) {
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine

#include "platform/sdl/ErrorBox.h"

#include <SDL.h>

#include <sstream>

namespace engine {
namespace {

// SDL's box on X11 draws each line whole, however wide: a long one runs off the screen.
std::string wrapped(const std::string& text, std::size_t columns) {
    std::istringstream words(text);
    std::string out, line;
    for (std::string word; words >> word;) {
        if (!line.empty() && line.size() + 1 + word.size() > columns) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return out + line;
}

}  // namespace

// SDL draws this box itself straight on the display: it needs no video subsystem and no renderer of ours.
bool showErrorBox(const std::string& title, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), wrapped(text, 64).c_str(), nullptr) == 0;
}

}  // namespace engine

// Draws the game's square badge as PNG icons of the given sizes, for the desktop menus and docks.
// Run at build time so that the SVG stays the one picture of the badge in the repository.
//
// Usage: verdax_icons BADGE.svg OUTPUT_DIR SIZE...   (writes OUTPUT_DIR/SIZE.png for each size)

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

bool drawIcon(const std::string& badge, int size, const std::filesystem::path& out) {
    SDL_RWops* file = SDL_RWFromFile(badge.c_str(), "rb");
    if (!file) return false;
    SDL_Surface* icon = IMG_LoadSizedSVG_RW(file, size, size);
    SDL_RWclose(file);
    if (!icon) return false;
    const bool written = icon->w == size && icon->h == size && IMG_SavePNG(icon, out.c_str()) == 0;
    SDL_FreeSurface(icon);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: verdax_icons BADGE.svg OUTPUT_DIR SIZE...\n";
        return 2;
    }
    const std::filesystem::path dir = argv[2];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::cerr << "verdax_icons: cannot create " << dir << ": " << error.message() << "\n";
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (*end != '\0' || size < 8 || size > 1024) {
            std::cerr << "verdax_icons: a size is a whole number of pixels from 8 to 1024, not '" << argv[i] << "'\n";
            return 2;
        }
        const std::filesystem::path out = dir / (std::to_string(size) + ".png");
        if (!drawIcon(argv[1], static_cast<int>(size), out)) {
            std::cerr << "verdax_icons: cannot draw " << argv[1] << " into " << out << ": " << SDL_GetError() << "\n";
            return 1;
        }
    }
    return 0;
}

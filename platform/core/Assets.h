#pragma once
#include <string>

namespace engine {

/// Where the game's files live: the `assets` folder next to the binary (a build tree), or the one in the
/// install prefix. The current directory is never searched, so the game runs the same from anywhere.
class Assets {
public:
    /// The assets folder in use ("" when none was found; a warning then says where we looked).
    static const std::string& directory();
    /// Uses this folder from now on (tests, tools); an empty path goes back to the search.
    static void setDirectory(const std::string& path);

    /// Path of a picture ("missile.svg") in the assets folder; "" when the file is not there.
    static std::string picture(const std::string& name);
    /// Path of a sound ("point.wav") under assets/sounds; "" when the file is not there.
    static std::string sound(const std::string& name);
    /// Path of the interface font, DejaVu Sans (bold or regular); "" when it is not installed.
    static std::string font(bool bold);
};

}  // namespace engine

#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// Where a search for the assets folder looked and what it found.
struct AssetSearch {
    std::string directory;            ///< the first folder that holds the game's pictures; "" when none does
    std::vector<std::string> looked;  ///< every folder tried, in order
    /// The folders tried, as one line ("a, b, c").
    std::string lookedIn() const;
};

/// Where the game's files live. An installed binary finds them in `../share/verdax-skies` beside itself, a
/// copied one through `VERDAX_ASSETS`, a developer's build in the `assets` folder of its build tree. The
/// current directory is never searched, so the game runs the same from anywhere.
class Assets {
public:
    /// The folder a binary at this path uses, with this value of `VERDAX_ASSETS` (nullptr: unset).
    static AssetSearch search(const std::filesystem::path& binary, const char* assetsVariable);
    /// The same for the running binary and its environment.
    static AssetSearch search();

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

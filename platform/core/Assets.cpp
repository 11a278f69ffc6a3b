/*
 * Finds the one folder that holds the game's files and turns asset names into full paths inside
 * it. The first lookup runs the search over a short list of candidate folders and keeps the answer
 * in process-wide state; later lookups reuse it until setDirectory replaces or clears it. A
 * missing folder or file comes back as an empty string, which callers have to test for.
 */
#include "platform/core/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/SafeText.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The error_code overload makes a missing or unreadable path count as no directory instead of
// throwing.
bool isDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// A folder counts only if it holds the game's pictures, so a stray "assets" folder is passed over.
bool holdsAssets(const fs::path& dir) { return isDirectory(dir) && isFile(dir / "logo.svg"); }

// No value means the search has not run; an empty string means it ran and found nothing, so
// neither it nor its warning is repeated.
std::optional<std::string>& chosen() {
    static std::optional<std::string> dir;
    return dir;
}

std::string inAssets(const std::string& relative) {
    const std::string& dir = Assets::directory();
    if (dir.empty() || relative.empty()) return {};
    const fs::path p = fs::path(dir) / relative;
    return isFile(p) ? p.string() : std::string{};
}

}  // namespace

std::string AssetSearch::lookedIn() const {
    std::string line;
    for (const std::string& dir : looked) line += (line.empty() ? "" : ", ") + quoted(dir, kWholePath);
    return line;
}

// For /opt/v/bin/game the order is /opt/v/share/verdax-skies, the variable's folder,
// /opt/v/bin/assets, /opt/v/assets. An empty binary path leaves only the variable's folder.
AssetSearch Assets::search(const fs::path& binary, const char* assetsVariable) {
    std::vector<fs::path> candidates;
    const fs::path bin = binary.parent_path();
    if (!binary.empty()) candidates.push_back((bin.parent_path() / "share" / "verdax-skies").lexically_normal());
    if (assetsVariable && *assetsVariable) candidates.emplace_back(assetsVariable);
    if (!binary.empty()) {
        candidates.push_back(bin / "assets");
        // Tests and benchmarks sit one folder below the game in the build tree.
        candidates.push_back((bin.parent_path() / "assets").lexically_normal());
    }
    AssetSearch found;
    // Goes on after a match, so that looked names every candidate while directory keeps the first.
    for (const fs::path& c : candidates) {
        found.looked.push_back(c.string());
        if (found.directory.empty() && holdsAssets(c)) found.directory = c.string();
    }
    return found;
}

AssetSearch Assets::search() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return search(ec ? fs::path() : exe, std::getenv("VERDAX_ASSETS"));
}

// The reference is to the cached string itself: setDirectory changes it, and an empty path there
// destroys it.
const std::string& Assets::directory() {
    if (!chosen()) {
        const AssetSearch found = search();
        if (found.directory.empty())
            Log::warning(
                "no assets folder found (looked in " + found.lookedIn() + "); pictures and sounds will be missing",
                Log::Audience::player);
        chosen() = found.directory;
    }
    return *chosen();
}

// A path given here skips the search's logo.svg test.
void Assets::setDirectory(const std::string& path) {
    if (path.empty())
        chosen().reset();
    else
        chosen() = path;
}

std::string Assets::picture(const std::string& name) { return inAssets(name); }

std::string Assets::sound(const std::string& name) { return name.empty() ? std::string{} : inAssets("sounds/" + name); }

std::string Assets::font(bool bold) {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    // A copy shipped with the assets wins over the system's.
    std::string shipped = inAssets(std::string("fonts/") + file);
    if (!shipped.empty()) return shipped;
    const fs::path system = fs::path("/usr/share/fonts/truetype/dejavu") / file;
    return isFile(system) ? system.string() : std::string{};
}

}  // namespace engine

#include "platform/core/Assets.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

bool isDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::string search() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    std::vector<fs::path> candidates;
    if (!ec) {
        candidates.push_back(exe.parent_path() / "assets");
        // Tests and benchmarks sit one folder below the game in the build tree.
        candidates.push_back(exe.parent_path().parent_path() / "assets");
    }
    candidates.emplace_back(VERDAX_ASSET_DIR_INSTALLED);
    for (const fs::path& c : candidates)
        if (isDirectory(c)) return c.string();
    std::string tried;
    for (const fs::path& c : candidates) tried += (tried.empty() ? "" : ", ") + c.string();
    Log::warning("no assets folder found (looked in " + tried + "); pictures and sounds will be missing");
    return {};
}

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

const std::string& Assets::directory() {
    if (!chosen()) chosen() = search();
    return *chosen();
}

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

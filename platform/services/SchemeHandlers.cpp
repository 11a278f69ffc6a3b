/*
 * Looks through the desktop's application folders for a program that claims a scheme. `has` turns
 * the scheme into a MIME type and asks folder after folder, stopping at the first claim. In a
 * folder the cache is read first, and the walk over the desktop entries follows when the cache has
 * no claim. A file that cannot be opened yields no lines and so counts as no claim.
 */
#include "platform/services/SchemeHandlers.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace engine {
namespace {

// An unset variable comes back as an empty string, so callers treat unset and empty alike.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

/// `list` (entries split by `;`) holds `entry`.
bool listHolds(const std::string& list, const std::string& entry) {
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ';');)
        if (item == entry) return true;
    return false;
}

/// A desktop entry's `MimeType=` line names the type.
bool entryClaims(const fs::path& file, const std::string& type) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("MimeType=", 0) == 0 && listHolds(line.substr(9), type)) return true;
    return false;
}

/// The cache that update-desktop-database writes has a line `TYPE=entry.desktop;...`.
bool cacheClaims(const fs::path& file, const std::string& type) {
    std::ifstream in(file);
    // The size test asks for something after the `=`: a bare `x-scheme-handler/appstream=` has 27
    // characters, which is not more than 26 + 1.
    for (std::string line; std::getline(in, line);)
        if (line.rfind(type + "=", 0) == 0 && line.size() > type.size() + 1) return true;
    return false;
}

bool folderClaims(const fs::path& folder, const std::string& type) {
    // The error code keeps a missing folder from throwing; an error during the walk below ends it
    // without a claim.
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return false;
    if (cacheClaims(folder / "mimeinfo.cache", type)) return true;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".desktop" && entryClaims(it->path(), type)) return true;
    return false;
}

}  // namespace

std::vector<std::string> SchemeHandlers::folders() {
    std::vector<std::string> out;
    const std::string home = variable("HOME");
    const std::string dataHome = variable("XDG_DATA_HOME");
    if (!dataHome.empty())
        out.push_back(dataHome + "/applications");
    else if (!home.empty())
        out.push_back(home + "/.local/share/applications");
    const std::string dirs = variable("XDG_DATA_DIRS");
    std::istringstream in(dirs.empty() ? "/usr/local/share:/usr/share" : dirs);
    for (std::string dir; std::getline(in, dir, ':');)
        if (!dir.empty()) out.push_back(dir + "/applications");
    return out;
}

bool SchemeHandlers::has(const std::string& scheme) {
    const std::string type = "x-scheme-handler/" + scheme;
    for (const std::string& folder : folders())
        if (folderClaims(folder, type)) return true;
    return false;
}

}  // namespace engine

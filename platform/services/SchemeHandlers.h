#pragma once
#include <string>
#include <vector>

namespace engine {

/// Whether a program on this desktop says that it opens addresses of a scheme (`appstream:`, say): a
/// desktop entry, or the cache of them, under the XDG data folders claims `x-scheme-handler/SCHEME`.
class SchemeHandlers {
public:
    static bool has(const std::string& scheme);
    /// The folders searched, in order: `$XDG_DATA_HOME` (or `~/.local/share`), then each of `$XDG_DATA_DIRS`
    /// (or /usr/local/share and /usr/share), each with `/applications` added.
    static std::vector<std::string> folders();
};

}  // namespace engine

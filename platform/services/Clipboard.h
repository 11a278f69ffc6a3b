#pragma once
#include <functional>
#include <string>

namespace engine {

/// The system clipboard (SDL's). Headless runs, with no video, only record what was copied.
class Clipboard {
public:
    /// Puts `text` on the clipboard; false (and a warning) when the system refuses it.
    static bool copy(const std::string& text);
    /// The last text copied, for tests and the report.
    static std::string lastCopied();
    /// Told of every copy that succeeded (the scene tells the player).
    static void setOnCopied(std::function<void(const std::string&)> listener);
};

}  // namespace engine

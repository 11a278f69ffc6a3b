#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// Opens an address with the system's opener (xdg-open): the address is handed over as one argument of a
/// program started directly, never through a shell. Only http and https addresses, and appstream addresses
/// of a component id (the software centre's page), are opened; anything else is refused with a warning.
/// Headless runs only record what would have been opened.
class UrlOpener {
public:
    /// Whether the address is one we open: http or https, a host, no blanks or control characters; or
    /// `appstream:` and a component id.
    static bool isOpenable(const std::string& url);
    /// Opens the address; false (and a warning) when it is refused or the opener cannot be started.
    static bool open(const std::string& url);
    /// Opens a local folder in the file manager (the share dialog's "Open folder").
    static bool openFolder(const std::string& path);

    /// Told of every address or folder that could not be opened, so that the player can copy it instead.
    static void setOnFailure(std::function<void(const std::string& address)> listener);

    static void setHeadless(bool headless);
    /// Starts a program from its argument list; tests replace it to see the arguments.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    static void setLauncher(Launcher launcher);

    /// What was opened (or recorded) and refused, for tests and the run report.
    static std::string lastOpened();
    static std::vector<std::string> opened();
    static int refusedCount();
};

/// Starts `argv[0]` (looked up in PATH) with these arguments via posix_spawnp, its output discarded, and
/// reaps it when it ends; false when it cannot be started.
bool spawnDetached(const std::vector<std::string>& argv);

}  // namespace engine

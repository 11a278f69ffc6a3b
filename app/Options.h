#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class InputScript;
}
struct Recording;

/// The command line, parsed and checked before any frame runs.
struct Options {
    bool headless = false;
    std::int64_t frames = -1;  ///< -1: until the window closes (headless: kHeadlessFrames)
    static constexpr std::int64_t kHeadlessFrames = 600;
    /// The frames the session runs: --frames, or kHeadlessFrames headless; -1 until the window closes.
    std::int64_t frameLimit() const { return frames >= 0 ? frames : (headless ? kHeadlessFrames : -1); }
    std::uint32_t seed = 20261223u;
    float fixedDt = 1.0f / 60.0f;  ///< frame time of headless runs
    std::string dataDir;
    std::string reportPath;
    std::string inputScript;
    std::shared_ptr<engine::InputScript> script;  ///< the input script, read and checked
    struct Screenshot {
        std::int64_t frame;
        std::string path;
    };
    std::vector<Screenshot> screenshots;
    std::string recordPath;             ///< --record: the whole session is written there at its end
    std::string replayPath;             ///< --replay: the recording played
    std::shared_ptr<Recording> replay;  ///< read and checked
    bool autopilot = false;
    std::string ads = "normal";  ///< normal, slow or fail: how the desktop ad stand-in answers
    bool adsEverywhere = false;  ///< the banner and the interstitials too, as on a phone, not only rewarded videos
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    int fps = -1;  ///< --fps: -1 the game's own 60, 0 the display's rate (vsync), N frames a second (window only)
    bool demo = false;
    bool verbose = false;                         ///< every log line on the terminal, not only warnings and errors
    static constexpr double kMinFixedDt = 0.001;  ///< a thousand frames a game second
    static constexpr double kMaxFixedDt = 1.0;
};

/// Outcome of parsing: options to run with, or an exit code with the text to print.
struct ParseResult {
    std::optional<Options> options;
    int exitCode = 0;
    std::string message;  ///< printed to stdout for --help/--version, to stderr for errors
};

ParseResult parseOptions(int argc, const char* const* argv);

/// Whether `path` can be written at the end of the run: not a folder or a device, its folder writable, and a
/// file can be made there now (a probe beside it, removed again). The reason on one line, or empty.
std::string checkWritableFile(const std::string& path, const std::string& what);

/// `$XDG_DATA_HOME/verdax-skies`, else `~/.local/share/verdax-skies`; empty when neither can be known.
std::string defaultDataDir();

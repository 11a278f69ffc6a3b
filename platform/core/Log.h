#pragma once
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The engine's debug log: plain lines, warnings and errors, to a log file and, for the few lines the
/// player must act on, to stderr. Plain lines carry the game's fixed texts exactly; warnings and errors get
/// a prefix.
class Log {
public:
    /// Who a line is for. Most are for whoever reads the log file after a fault; a line the player must act
    /// on (a record not saved, a file a flag asked for not written, a missing font) also reaches the
    /// terminal. Verbose puts every line there; while no log file is set, warnings and errors go there too,
    /// or nobody would ever read them.
    enum class Audience {
        log,     ///< the log file only
        player,  ///< the log file and the terminal
    };
    static void info(std::string_view line, Audience audience = Audience::log);
    static void warning(std::string_view line, Audience audience = Audience::log);
    static void error(std::string_view line, Audience audience = Audience::log);

    /// Also writes every line to this file (appending); an empty path stops file logging. The file is
    /// kept under `kMaxFileBytes`: when full it becomes "<name>.1.<ext>" (replacing the older one) and a
    /// new one starts. Returns false (and logs why) when the file cannot be opened. A line the file refuses
    /// (a full disk) is said once on the terminal; the file then rests, and the first line after a pause
    /// (`setFileRetry`, a second) opens it again, starting with one line that counts the lines it lost.
    static bool openFile(const std::string& path);
    /// How long the file rests after a refused line (tests shorten it).
    static void setFileRetry(std::chrono::milliseconds pause);
    static constexpr std::size_t kMaxFileBytes = std::size_t{1024} * 1024;
    /// Every line on stderr too (by default only the player's).
    static void setVerbose(bool verbose);
    /// Silences stderr (the file and the capture still receive every line).
    static void setQuiet(bool quiet);

    /// Keeps every line written from now on in memory, for tests and reports.
    static void startCapture();
    static void stopCapture();
    /// Lines captured so far, each as written ("warning: ..." for warnings).
    static std::vector<std::string> captured();
    /// Whether a captured line equals `line` exactly.
    static bool contains(std::string_view line);
    /// How many captured lines equal `line` exactly.
    static int count(std::string_view line);
};

}  // namespace engine

#pragma once
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The engine's debug log: plain lines, warnings and errors, to a log file and to stderr (there only
/// warnings and errors, unless verbose). Plain lines carry the game's fixed texts exactly; warnings and
/// errors get a prefix.
class Log {
public:
    static void info(std::string_view line);
    static void warning(std::string_view line);
    static void error(std::string_view line);

    /// Also writes every line to this file (appending); an empty path stops file logging. The file is
    /// kept under `kMaxFileBytes`: when full it becomes "<name>.1.<ext>" (replacing the older one) and a
    /// new one starts. Returns false (and logs why) when the file cannot be opened. A line the file refuses
    /// (a full disk) is said once on the terminal; the file then rests, and the first line after a pause
    /// (`setFileRetry`, a second) opens it again, starting with one line that counts the lines it lost.
    static bool openFile(const std::string& path);
    /// How long the file rests after a refused line (tests shorten it).
    static void setFileRetry(std::chrono::milliseconds pause);
    static constexpr std::size_t kMaxFileBytes = std::size_t{1024} * 1024;
    /// Plain lines on stderr too (by default only warnings and errors reach the terminal).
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

#include "platform/core/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>

#include "platform/core/FileKind.h"
#include "platform/core/SafeText.h"

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;  // the ad SDK's thread writes log lines too
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    std::string filePath;
    std::string fileFault;  ///< why the file refused the line being written ("" when it took it)
    /// The file refused a line (a full disk): it rests, and the first line after `fileRetry` opens it again.
    bool fileResting = false;
    std::chrono::steady_clock::time_point restingSince;
    std::chrono::steady_clock::duration fileRetry = std::chrono::seconds(1);
    std::size_t lostLines = 0;  ///< lines the file missed while it rested
    bool quiet = false;
    bool verbose = false;
    bool capturing = false;
    std::vector<std::string> lines;
};

LogState& state() {
    static LogState s;
    return s;
}

std::shared_ptr<spdlog::logger> makeConsole() {
    auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    auto logger = std::make_shared<spdlog::logger>("verdax-console", sink);
    logger->set_pattern("%v");
    logger->flush_on(spdlog::level::trace);
    return logger;
}

/// The file's logger; throws spdlog_ex when the file cannot be opened.
std::shared_ptr<spdlog::logger> makeFileLogger(const std::string& path) {
    // One older file is enough to see what led up to a fault, and the two stay small.
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, Log::kMaxFileBytes, 1, false);
    auto logger = std::make_shared<spdlog::logger>("verdax-file", sink);
    logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] %v");
    logger->flush_on(spdlog::level::trace);
    // Called inside the write, with the state locked: the writer looks at the fault once the line is done.
    logger->set_error_handler([](const std::string& why) { state().fileFault = why.empty() ? "unknown error" : why; });
    return logger;
}

/// A line about the log file itself, for the terminal and the capture (the file is the one in trouble).
void note(LogState& s, const std::string& text) {
    if (!s.quiet) s.console->info(text);
    if (s.capturing) s.lines.push_back(text);
}

/// Whether the file took the line whole.
bool fileTakes(LogState& s, const std::string& text) {
    s.fileFault.clear();
    s.file->info(text);
    return s.fileFault.empty();
}

/// The file refused a line: it rests, said once an outage. A full disk must not end the game, nor flood the
/// terminal.
void rest(LogState& s) {
    if (!s.fileResting)
        note(s, "warning: the log file " + quoted(s.filePath, kWholePath) + " cannot be written: " + s.fileFault +
                    "; it is tried again once a second");
    s.fileResting = true;
    s.restingSince = std::chrono::steady_clock::now();
    s.file.reset();  // its buffer goes with it, so no torn line lands later
}

/// Ends a line the disk cut short, so that the next one starts on a line of its own; false when it cannot.
bool mendTornLine(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "a+b");
    if (!f) return false;
    bool ok = true;
    if (std::fseek(f, -1, SEEK_END) == 0 && std::fgetc(f) != '\n')
        ok = std::fseek(f, 0, SEEK_END) == 0 && std::fputc('\n', f) != EOF;
    return std::fclose(f) == 0 && ok;
}

/// After a rest, opens the file again and says in it how many lines it missed; false while it still refuses.
bool wake(LogState& s) {
    if (!mendTornLine(s.filePath)) {
        s.fileFault = "the end of its last line cannot be written";
        return false;
    }
    try {
        s.file = makeFileLogger(s.filePath);
    } catch (const spdlog::spdlog_ex& e) {
        s.fileFault = e.what();
        return false;
    }
    const std::string line = "warning: the log file " + quoted(s.filePath, kWholePath) + " takes lines again; " +
                             std::to_string(s.lostLines) + " lines were lost while it could not be written";
    if (!fileTakes(s, line)) return false;
    note(s, line);
    s.fileResting = false;
    s.lostLines = 0;
    return true;
}

void toFile(LogState& s, const std::string& text) {
    const bool waking = s.fileResting;
    if (waking && std::chrono::steady_clock::now() - s.restingSince < s.fileRetry) {
        ++s.lostLines;
        return;
    }
    if ((waking && !wake(s)) || (s.file && !fileTakes(s, text))) {
        rest(s);
        ++s.lostLines;
    }
}

/// Whether a line goes to the terminal: the player's always, the rest when asked for, or when no file
/// would keep a warning or an error.
bool forTerminal(const LogState& s, Log::Audience audience, bool plain) {
    if (s.quiet) return false;
    return s.verbose || audience == Log::Audience::player || (!plain && s.filePath.empty());
}

void write(std::string_view prefix, std::string_view line, Log::Audience audience) {
    LogState& s = state();
    std::string text = std::string(prefix) + std::string(line);
    std::lock_guard lock(s.mutex);
    if (!s.console) s.console = makeConsole();
    if (forTerminal(s, audience, prefix.empty())) s.console->info(text);
    toFile(s, text);
    if (s.capturing) s.lines.push_back(std::move(text));
}

}  // namespace

void Log::info(std::string_view line, Audience audience) { write("", line, audience); }
void Log::warning(std::string_view line, Audience audience) { write("warning: ", line, audience); }
void Log::error(std::string_view line, Audience audience) { write("error: ", line, audience); }

bool Log::openFile(const std::string& path) {
    std::shared_ptr<spdlog::logger> logger;
    // Appending through a link would write to a file outside the data folder.
    if (const std::string kind = notRegularFile(path); !kind.empty()) {
        warning("cannot open the log file " + quoted(path, kWholePath) + ": it is " + kind, Audience::player);
        return false;
    }
    if (!path.empty()) {
        try {
            logger = makeFileLogger(path);
        } catch (const spdlog::spdlog_ex& e) {
            warning("cannot open the log file " + quoted(path, kWholePath) + ": " + e.what(), Audience::player);
            return false;
        }
    }
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.file = std::move(logger);
    s.filePath = path;
    s.fileResting = false;
    s.lostLines = 0;
    return true;
}

void Log::setFileRetry(std::chrono::milliseconds pause) {
    std::lock_guard lock(state().mutex);
    state().fileRetry = pause;
}

void Log::setQuiet(bool quiet) {
    std::lock_guard lock(state().mutex);
    state().quiet = quiet;
}

void Log::setVerbose(bool verbose) {
    std::lock_guard lock(state().mutex);
    state().verbose = verbose;
}

void Log::startCapture() {
    std::lock_guard lock(state().mutex);
    state().capturing = true;
    state().lines.clear();
}

void Log::stopCapture() {
    std::lock_guard lock(state().mutex);
    state().capturing = false;
    state().lines.clear();
}

std::vector<std::string> Log::captured() {
    std::lock_guard lock(state().mutex);
    return state().lines;
}

bool Log::contains(std::string_view line) { return count(line) > 0; }

int Log::count(std::string_view line) {
    std::lock_guard lock(state().mutex);
    return static_cast<int>(std::count(state().lines.begin(), state().lines.end(), line));
}

}  // namespace engine

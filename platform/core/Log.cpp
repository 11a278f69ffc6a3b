#include "platform/core/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;  // the ad SDK's thread writes log lines too
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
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

void write(std::string_view prefix, std::string_view line, bool plain) {
    LogState& s = state();
    std::string text = std::string(prefix) + std::string(line);
    std::lock_guard lock(s.mutex);
    if (!s.console) s.console = makeConsole();
    if (!s.quiet && (s.verbose || !plain)) s.console->info(text);
    if (s.file) s.file->info(text);
    if (s.capturing) s.lines.push_back(std::move(text));
}

}  // namespace

void Log::info(std::string_view line) { write("", line, true); }
void Log::warning(std::string_view line) { write("warning: ", line, false); }
void Log::error(std::string_view line) { write("error: ", line, false); }

bool Log::openFile(const std::string& path) {
    std::shared_ptr<spdlog::logger> logger;
    if (!path.empty()) {
        try {
            // One older file is enough to see what led up to a fault, and the two stay small.
            auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, kMaxFileBytes, 1, false);
            logger = std::make_shared<spdlog::logger>("verdax-file", sink);
            logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] %v");
            logger->flush_on(spdlog::level::trace);
            // A full disk must not end the game, nor flood the terminal: said once, and the file gives up.
            logger->set_error_handler([path, said = false](const std::string& why) mutable {
                if (said) return;
                said = true;
                std::fprintf(stderr, "warning: the log file %s cannot be written: %s\n", path.c_str(), why.c_str());
            });
        } catch (const spdlog::spdlog_ex& e) {
            warning("cannot open the log file " + path + ": " + e.what());
            return false;
        }
    }
    std::lock_guard lock(state().mutex);
    state().file = std::move(logger);
    return true;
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

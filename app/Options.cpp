#include "app/Options.h"

#include <fmt/format.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/input/InputScript.h"
#include "platform/sdl/Letterbox.h"

namespace fs = std::filesystem;

namespace {

ParseResult fail(const std::string& message) { return ParseResult{std::nullopt, 2, "verdax-skies: " + message}; }

std::optional<Options::Screenshot> parseScreenshot(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return std::nullopt;
    try {
        std::size_t used = 0;
        const long long frame = std::stoll(text.substr(0, colon), &used);
        if (used != colon || frame < 0) return std::nullopt;
        return Options::Screenshot{frame, text.substr(colon + 1)};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool parseWindow(const std::string& text, int& w, int& h) {
    int a = 0, b = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X')) return false;
    if (a < 90 || b < 160 || a > 16384 || b > 16384) return false;
    w = a;
    h = b;
    return true;
}

// A file we are going to write: its folder must exist and be writable, and it must not be a folder.
std::string checkWritableFile(const std::string& path, const std::string& what) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return fmt::format("{} {} is a folder", what, path);
    fs::path parent = fs::path(path).parent_path();
    if (parent.empty()) parent = ".";
    if (!fs::is_directory(parent, ec))
        return fmt::format("{} {}: folder {} does not exist", what, path, parent.string());
    if (fs::exists(path, ec) ? access(path.c_str(), W_OK) != 0 : access(parent.c_str(), W_OK) != 0)
        return fmt::format("{} {} is not writable", what, path);
    return {};
}

}  // namespace

std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "verdax-skies").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "verdax-skies").string();
    return {};
}

ParseResult parseOptions(int argc, const char* const* argv) {
    Options o;
    CLI::App app{"Verdax Skies: fly a small plane, lead the homing missiles into each other.", "verdax-skies"};
    app.set_version_flag("--version", std::string("verdax-skies ") + VERDAX_VERSION);
    std::int64_t frames = -1;
    double fixedDt = o.fixedDt;
    std::vector<std::string> shots;
    std::string window;
    app.add_flag("--headless", o.headless, "run without a window: fixed frame time, software drawing");
    app.add_option("--frames", frames, "stop after N frames");
    app.add_option("--seed", o.seed, "seed of the random generator");
    app.add_option("--fixed-dt", fixedDt, "frame time of headless runs in seconds (default 1/60)");
    app.add_option("--data-dir", o.dataDir, "folder of the store, the log and the screenshot");
    app.add_option("--input-script", o.inputScript, "JSON file of timed pointer and key events");
    app.add_option("--screenshot", shots, "FRAME:PATH, a PNG of that frame (repeatable)");
    app.add_flag("--autopilot", o.autopilot, "let the computer play");
    app.add_option("--report", o.reportPath, "write a JSON report of the run to this file at the end");
    app.add_option("--ads", o.ads, "how the desktop ad service answers: normal, slow or fail");
    app.add_option("--window", window, "window size WxH (default 540x960)");
    app.add_flag("--fullscreen", o.fullscreen, "start in full screen");
    app.add_flag("--demo", o.demo, "show the engine's demo scene instead of the game");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return ParseResult{std::nullopt, 0, app.help()};
    } catch (const CLI::CallForVersion&) {
        return ParseResult{std::nullopt, 0, std::string("verdax-skies ") + VERDAX_VERSION};
    } catch (const CLI::ParseError& e) {
        return fail(std::string(e.what()) + " (see --help)");
    }

    if (frames < -1 || (frames == -1 && app.count("--frames")))
        return fail(fmt::format("--frames must be 0 or more, not {}", frames));
    o.frames = frames;
    if (!(fixedDt > 0.0 && fixedDt <= 1.0))
        return fail(fmt::format("--fixed-dt must be above 0 and at most 1 second, not {}", fixedDt));
    o.fixedDt = static_cast<float>(fixedDt);
    if (o.ads != "normal" && o.ads != "slow" && o.ads != "fail")
        return fail(fmt::format("--ads must be normal, slow or fail, not '{}'", o.ads));
    for (const auto& s : shots) {
        auto shot = parseScreenshot(s);
        if (!shot) return fail(fmt::format("--screenshot expects FRAME:PATH with FRAME 0 or more, not '{}'", s));
        if (auto err = checkWritableFile(shot->path, "screenshot"); !err.empty()) return fail(err);
        o.screenshots.push_back(*shot);
    }
    if (!window.empty() && !parseWindow(window, o.windowWidth, o.windowHeight))
        return fail(fmt::format("--window expects WxH between 90x160 and 16384x16384, not '{}'", window));
    if (!o.reportPath.empty())
        if (auto err = checkWritableFile(o.reportPath, "report"); !err.empty()) return fail(err);
    if (!o.inputScript.empty() && access(o.inputScript.c_str(), R_OK) != 0)
        return fail(fmt::format("input script {} cannot be read: {}", o.inputScript, std::strerror(errno)));
    if (!o.inputScript.empty()) {
        // Script points are pixels of the game area of a window of the size asked for.
        const auto area = engine::letterbox(o.windowWidth, o.windowHeight);
        try {
            o.script = std::make_shared<engine::InputScript>(engine::InputScript::load(
                o.inputScript, {static_cast<float>(area.width), static_cast<float>(area.height)}));
        } catch (const engine::InputScript::Error& e) {
            return fail(e.what());
        }
    }
    const std::int64_t lastFrame = o.frames >= 0 ? o.frames - 1 : (o.headless ? Options::kHeadlessFrames - 1 : -1);
    for (const auto& shot : o.screenshots)
        if (lastFrame >= 0 && shot.frame > lastFrame)
            return fail(fmt::format("--screenshot {}:{} would never be taken: the last frame is {}", shot.frame,
                                    shot.path, lastFrame));

    if (o.dataDir.empty()) o.dataDir = defaultDataDir();
    if (o.dataDir.empty()) return fail("no data folder: set HOME or XDG_DATA_HOME, or pass --data-dir");
    std::error_code ec;
    if (fs::exists(o.dataDir, ec) && !fs::is_directory(o.dataDir, ec))
        return fail(fmt::format("data folder {} is a file, not a folder", o.dataDir));
    fs::create_directories(o.dataDir, ec);
    if (ec) return fail(fmt::format("cannot create data folder {}: {}", o.dataDir, ec.message()));
    if (access(o.dataDir.c_str(), W_OK) != 0) return fail(fmt::format("data folder {} is not writable", o.dataDir));
    return ParseResult{o, 0, {}};
}

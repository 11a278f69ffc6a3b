#include "app/Options.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

#include "app/replay/Recording.h"
#include "platform/core/SafeText.h"
#include "platform/input/InputScript.h"
#include "platform/sdl/Letterbox.h"

namespace fs = std::filesystem;

namespace {

/// One line whatever the input: the values in it are already quoted and cut, and CLI11's own texts are
/// made to follow.
ParseResult fail(const std::string& message) {
    std::string line;
    for (const char c : message.substr(0, 400)) {
        if (c == '\n')
            line += "\\n";
        else if (static_cast<unsigned char>(c) < 0x20)
            line += ' ';
        else
            line += c;
    }
    return ParseResult{std::nullopt, 2, "verdax-skies: " + line};
}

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

// "display" or a whole number of frames a second; a window can show no more than the display anyway.
std::optional<int> parseFps(const std::string& text) {
    if (text == "display") return 0;
    int fps = 0;
    char extra = 0;
    if (std::sscanf(text.c_str(), "%d%c", &fps, &extra) != 1 || fps < 1 || fps > 1000) return std::nullopt;
    return fps;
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

}  // namespace

std::string checkWritableFile(const std::string& path, const std::string& what) {
    std::error_code ec;
    const std::string shown = engine::quoted(path);
    if (fs::is_directory(path, ec)) return fmt::format("{} {} is a folder", what, shown);
    if (fs::exists(path, ec) && !fs::is_regular_file(path, ec))
        return fmt::format("{} {} is not a regular file", what, shown);
    fs::path parent = fs::path(path).parent_path();
    if (parent.empty()) parent = ".";
    if (!fs::is_directory(parent, ec))
        return fmt::format("{} {}: folder {} does not exist", what, shown, engine::quoted(parent.string()));
    if (fs::exists(path, ec) ? access(path.c_str(), W_OK) != 0 : access(parent.c_str(), W_OK) != 0)
        return fmt::format("{} {} is not writable", what, shown);
    // The file is written beside itself and renamed into place: that name must be possible too.
    const std::string probe = path + ".probe-" + std::to_string(getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return fmt::format("{} {} cannot be created: {}", what, shown, std::strerror(errno));
    const bool written = ::write(fd, "{", 1) == 1;
    const int writeError = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!written) return fmt::format("{} {} cannot be written: {}", what, shown, std::strerror(writeError));
    return {};
}

std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "verdax-skies").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "verdax-skies").string();
    return {};
}

namespace {

/// The help's closing part: what a player needs and where the game keeps its files.
std::string helpFooter(const std::string& dataDir) {
    const std::string dir = dataDir.empty() ? defaultDataDir() : dataDir;
    const std::string shown = dir.empty() ? "(none: set HOME or XDG_DATA_HOME, or pass --data-dir)" : dir;
    return "\nControls:\n"
           "  Left/Right, A/D, or drag the wheel   steer the plane\n"
           "  Esc or P                             pause and resume\n"
           "  Enter or Space                       the screen's main button, or the focused one\n"
           "  Up/Down/Left/Right, Tab, Shift+Tab   walk the buttons (outside a run)\n"
           "  M                                    sound on and off\n"
           "  Left/Right in the shop               the next plane\n"
           "  F1 or S on the menu                  settings (also the gear button)\n"
           "  F11 or Alt+Enter                     full screen on and off\n"
           "  Esc on the menu                      asks whether to quit\n"
           "  Esc on the game over                 back to the menu\n"
           "  controller                           left stick or d-pad steers, A presses, B back, Start pauses\n"
           "  Space (pad X) while watching a replay  double speed and back; Esc (pad B) leaves the replay\n"
           "\nFiles:\n"
           "  data folder    " +
           shown + "\n" +
           (dir.empty()
                ? std::string()
                : "  settings file  " + (fs::path(dir) / "prefs.sqlite").string() + " (records and settings)\n" +
                      "  log file       " + (fs::path(dir) / "verdax-skies.log").string() + "\n");
}

/// A whole number in [min, max] written as nothing else; a message naming the flag otherwise.
template <class T>
std::string parseWhole(const std::string& flag, const std::string& text, T min, T max, T& out) {
    if (text.empty()) return flag + " needs a value";
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range ||
        (ec == std::errc{} && end == text.data() + text.size() && (value < min || value > max)))
        return fmt::format("{} must be from {} to {}, not {}", flag, min, max, engine::quoted(text, 30));
    if (ec != std::errc{} || end != text.data() + text.size())
        return fmt::format("{} expects a whole number, not {}", flag, engine::quoted(text, 30));
    out = value;
    return {};
}

std::string parseSeconds(const std::string& text, double& out) {
    if (text.empty()) return "--fixed-dt needs a value";
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if ((ec != std::errc{} && ec != std::errc::result_out_of_range) || end != text.data() + text.size())
        return fmt::format("--fixed-dt expects seconds, not {}", engine::quoted(text, 30));
    if (ec == std::errc::result_out_of_range || !(value >= Options::kMinFixedDt && value <= Options::kMaxFixedDt))
        return fmt::format("--fixed-dt must be from {} to {} seconds, not {}", Options::kMinFixedDt,
                           Options::kMaxFixedDt, engine::quoted(text, 30));
    out = value;
    return {};
}

/// The flags' texts, checked and turned into options after parsing.
struct FlagTexts {
    std::string frames, seed, fixedDt, window, fps;
    std::vector<std::string> shots;
};

void declareFlags(CLI::App& app, Options& o, FlagTexts& t) {
    app.set_version_flag("--version", std::string("verdax-skies ") + VERDAX_VERSION);
    app.add_flag("--headless", o.headless, "run without a window: fixed frame time, software drawing");
    app.add_option("--frames", t.frames, "stop after N frames")->type_name("N");
    app.add_option("--seed", t.seed, "seed of the random generator")->type_name("N");
    app.add_option("--fixed-dt", t.fixedDt, "frame time of headless runs in seconds, 0.001 to 1 (default 1/60)")
        ->type_name("SECONDS");
    app.add_option("--data-dir", o.dataDir, "folder of the store, the log and the screenshot")->type_name("DIR");
    app.add_option("--input-script", o.inputScript, "JSON file of timed events: " + engine::InputScript::eventKinds())
        ->type_name("FILE");
    app.add_option("--screenshot", t.shots, "a PNG of that frame (repeatable)")->type_name("FRAME:PATH");
    app.add_flag("--autopilot", o.autopilot, "let the computer play");
    app.add_option("--report", o.reportPath, "write a JSON report of the run to this file at the end")
        ->type_name("FILE");
    app.add_option("--ads", o.ads, "how the desktop ad service answers: normal, slow or fail")->type_name("MODE");
    app.add_flag("--ads-everywhere", o.adsEverywhere,
                 "show the banner and the interstitials too, as on a phone (the desktop shows only the videos you "
                 "ask for)");
    app.add_option("--window", t.window, "window size, kept as asked (default 540x960, smaller on a small screen)")
        ->type_name("WxH");
    app.add_flag("--fullscreen", o.fullscreen, "start in full screen");
    app.add_option("--fps", t.fps,
                   "frames a second of the window, or display for the display's own rate (default: the setting, 60)")
        ->type_name("N|display");
    app.add_option("--record", o.recordPath, "record the whole session to this file, to play again with --replay")
        ->type_name("FILE");
    app.add_option("--replay", o.replayPath,
                   "play a recorded session again as it went (headless or in the window), then stop")
        ->type_name("FILE");
    app.add_flag("--demo", o.demo, "show the engine's demo scene instead of the game");
    app.add_flag("--verbose", o.verbose, "show every log line on the terminal, not only the ones that need you");
}

// Each check below gives the problem on one line, or nothing; they run in this order, and the first
// problem is the one told.

/// A flag given with an empty value is a mistake, never "use the default": every flag that takes a value
/// is checked, so that one added later is too.
std::string refuseEmptyValues(const CLI::App& app) {
    for (const CLI::Option* flag : app.get_options()) {
        if (flag->get_type_size() == 0) continue;  // a switch such as --headless takes no value
        for (const std::string& value : flag->results())
            if (value.empty()) return fmt::format("{} needs a value, not an empty text", flag->get_name());
    }
    return {};
}

std::string readNumbers(const CLI::App& app, const FlagTexts& t, Options& o) {
    if (app.count("--frames") > 0)
        if (auto err =
                parseWhole<std::int64_t>("--frames", t.frames, 0, std::numeric_limits<std::int64_t>::max(), o.frames);
            !err.empty())
            return err;
    if (app.count("--seed") > 0)
        if (auto err =
                parseWhole<std::uint32_t>("--seed", t.seed, 0, std::numeric_limits<std::uint32_t>::max(), o.seed);
            !err.empty())
            return err;
    double seconds = o.fixedDt;
    if (app.count("--fixed-dt") > 0)
        if (auto err = parseSeconds(t.fixedDt, seconds); !err.empty()) return err;
    o.fixedDt = static_cast<float>(seconds);
    return {};
}

std::string checkAds(const Options& o) {
    if (o.ads != "normal" && o.ads != "slow" && o.ads != "fail")
        return fmt::format("--ads must be normal, slow or fail, not {}", engine::quoted(o.ads, 30));
    return {};
}

/// Where the file named `path` really is. An output file is written beside itself and renamed into place,
/// which would replace a link rather than the file it leads to: given /dev/stdout, the system's own link.
/// A link to what is not a regular file is left as it is, for the check to name as given.
std::string throughLink(const std::string& path) {
    std::error_code ec;
    if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) return path;
    fs::path file = path;
    for (int hops = 0; hops < 40 && fs::is_symlink(file, ec); ++hops) {  // the system's own limit
        const fs::path target = fs::read_symlink(file, ec);
        if (ec) return path;
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file.string();
}

std::string readScreenshots(const std::vector<std::string>& shots, Options& o) {
    for (const auto& s : shots) {
        auto shot = parseScreenshot(s);
        if (!shot)
            return fmt::format("--screenshot expects FRAME:PATH with FRAME 0 or more, not {}", engine::quoted(s));
        shot->path = throughLink(shot->path);
        if (auto err = checkWritableFile(shot->path, "screenshot"); !err.empty()) return err;
        o.screenshots.push_back(*shot);
    }
    return {};
}

std::string readWindowAndRate(const FlagTexts& t, Options& o) {
    if (!t.window.empty() && !parseWindow(t.window, o.windowWidth, o.windowHeight))
        return fmt::format("--window expects WxH between 90x160 and 16384x16384, not {}", engine::quoted(t.window, 30));
    if (!t.fps.empty()) {
        const auto rate = parseFps(t.fps);
        if (!rate)
            return fmt::format("--fps expects a number from 1 to 1000 or 'display', not {}", engine::quoted(t.fps, 30));
        o.fps = *rate;
    }
    return {};
}

std::string checkReport(Options& o) {
    if (o.reportPath.empty()) return {};
    o.reportPath = throughLink(o.reportPath);
    return checkWritableFile(o.reportPath, "report");
}

std::string readInputScript(Options& o) {
    if (o.inputScript.empty()) return {};
    if (access(o.inputScript.c_str(), R_OK) != 0)
        return fmt::format("input script {} cannot be read: {}", engine::quoted(o.inputScript), std::strerror(errno));
    // Script points are pixels of the game area of a window of the size asked for.
    const auto area = engine::letterbox(o.windowWidth, o.windowHeight);
    try {
        o.script = std::make_shared<engine::InputScript>(engine::InputScript::load(
            o.inputScript, {static_cast<float>(area.width), static_cast<float>(area.height)}));
    } catch (const engine::InputScript::Error& e) {
        return e.what();
    }
    return {};
}

/// A recording is checked whole before anything runs; it brings its own seed, ads and frame lengths, so the
/// flags that would set them otherwise are refused beside it.
std::string readReplay(const CLI::App& app, Options& o) {
    if (o.replayPath.empty()) return {};
    for (const char* flag :
         {"--record", "--input-script", "--autopilot", "--seed", "--fixed-dt", "--ads", "--ads-everywhere", "--demo"})
        if (app.count(flag) > 0)
            return fmt::format("--replay plays the recorded session as it went, so {} cannot be given with it", flag);
    try {
        o.replay = std::make_shared<Recording>(Recording::load(o.replayPath));
    } catch (const Recording::Error& e) {
        return e.what();
    }
    const auto recorded = static_cast<std::int64_t>(o.replay->frames.size());
    o.frames = o.frames >= 0 ? std::min(o.frames, recorded) : recorded;
    // Without a window the run is drawn in a surface the size of the recorded game area.
    if (o.headless && app.count("--window") == 0) {
        o.windowWidth = static_cast<int>(std::lround(o.replay->areaWidth));
        o.windowHeight = static_cast<int>(std::lround(o.replay->areaHeight));
    }
    return {};
}

std::string checkRecord(Options& o) {
    if (o.recordPath.empty()) return {};
    if (o.demo) return "--record records a run of the game, not the demo scene";
    o.recordPath = throughLink(o.recordPath);
    return checkWritableFile(o.recordPath, "recording");
}

std::string checkScreenshotFrames(const Options& o) {
    const std::int64_t limit = o.frameLimit();
    const std::int64_t lastFrame = limit >= 0 ? limit - 1 : -1;
    for (const auto& shot : o.screenshots)
        if (lastFrame >= 0 && shot.frame > lastFrame)
            return fmt::format("--screenshot {}:{} would never be taken: the last frame is {}", shot.frame,
                               engine::quoted(shot.path), lastFrame);
    return {};
}

/// `dir`, which exists, as an absolute path: what the game hands on (a share's file address, the log) must
/// not depend on the folder it was started in. A path that climbs with ".." is resolved on the disk, as a
/// link on the way may lead elsewhere; any other is only joined to the current folder.
std::string absoluteFolder(const std::string& dir) {
    std::error_code ec;
    const fs::path path(dir);
    const bool climbs = std::any_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
    fs::path absolute = climbs ? fs::canonical(path, ec) : fs::absolute(path, ec).lexically_normal();
    if (ec) return dir;
    if (absolute.has_relative_path() && !absolute.has_filename()) absolute = absolute.parent_path();
    return absolute.string();
}

/// The data folder asked for (or the default), made if needed, writable, and absolute from then on.
std::string prepareDataDir(Options& o) {
    if (o.dataDir.empty()) o.dataDir = defaultDataDir();
    if (o.dataDir.empty()) return "no data folder: set HOME or XDG_DATA_HOME, or pass --data-dir";
    std::error_code ec;
    if (fs::exists(o.dataDir, ec) && !fs::is_directory(o.dataDir, ec))
        return fmt::format("data folder {} is not a folder", engine::quoted(o.dataDir));
    fs::create_directories(o.dataDir, ec);
    if (ec) return fmt::format("cannot create data folder {}: {}", engine::quoted(o.dataDir), ec.message());
    if (access(o.dataDir.c_str(), W_OK) != 0)
        return fmt::format("data folder {} is not writable", engine::quoted(o.dataDir));
    o.dataDir = absoluteFolder(o.dataDir);
    return {};
}

}  // namespace

ParseResult parseOptions(int argc, const char* const* argv) {
    Options o;
    FlagTexts texts;
    CLI::App app{"Verdax Skies: fly a small plane, lead the homing missiles into each other.", "verdax-skies"};
    declareFlags(app, o, texts);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return ParseResult{std::nullopt, 0, app.help() + helpFooter(o.dataDir)};
    } catch (const CLI::CallForVersion&) {
        return ParseResult{std::nullopt, 0, std::string("verdax-skies ") + VERDAX_VERSION};
    } catch (const CLI::ParseError& e) {
        return fail(std::string(e.what()) + " (see --help)");
    }
    const std::function<std::string()> checks[] = {
        [&] { return refuseEmptyValues(app); },
        [&] { return readNumbers(app, texts, o); },
        [&] { return checkAds(o); },
        [&] { return readScreenshots(texts.shots, o); },
        [&] { return readWindowAndRate(texts, o); },
        [&] { return checkReport(o); },
        [&] { return readReplay(app, o); },
        [&] { return checkRecord(o); },
        [&] { return readInputScript(o); },
        [&] { return checkScreenshotFrames(o); },
        [&] { return prepareDataDir(o); },
    };
    for (const auto& check : checks)
        if (std::string problem = check(); !problem.empty()) return fail(problem);
    return ParseResult{o, 0, {}};
}

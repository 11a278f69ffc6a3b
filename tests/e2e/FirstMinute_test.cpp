#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Harness.h"
#include "ScriptEvents.h"

namespace {

using e2e::key;

constexpr int kSeeds = 8;
constexpr int kRuns = 3;
constexpr int kFrames = 2700;  // 45 s of game time: a run still going then counts as that long

/// A newcomer: Enter on the menu (play), Enter again on the first run's tutorial, then perhaps the left
/// arrow held down for good (the plane circles).
std::string newcomerScript(bool firstRun, bool holdsTurn) {
    std::string events = key(40, "enter");
    int flying = 50;
    if (firstRun) {
        events += ", " + key(90, "enter");
        flying = 100;
    }
    if (holdsTurn) events += fmt::format(R"(, {{"frame": {}, "type": "keydown", "key": "left"}})", flying);
    return "[" + events + "]";
}

/// What one launch's new log lines say of its run: how long it lasted (the window when it did not end)
/// and, when a missile ended it, how long that missile had been in sight.
struct RunFigures {
    float seconds = kFrames / 60.0f;
    float inSight = -1.0f;
};

RunFigures figuresOf(const std::string& newLog) {
    RunFigures f;
    std::smatch m;
    if (std::regex_search(newLog, m, std::regex(R"(Run over after ([0-9.]+) s)"))) f.seconds = std::stof(m[1]);
    if (std::regex_search(newLog, m, std::regex(R"(Plane hit by a missile in sight for ([0-9.]+) s)")))
        f.inSight = std::stof(m[1]);
    return f;
}

float median(std::vector<float> v) {
    std::sort(v.begin(), v.end());
    return (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0f;
}

/// Three launches on each of eight fresh data folders, the folders side by side: figures[run][folder].
std::vector<std::vector<RunFigures>> flyFirstRuns(bool holdsTurn) {
    std::vector<std::unique_ptr<e2e::Run>> folders;
    for (int s = 0; s < kSeeds; ++s) {
        folders.push_back(std::make_unique<e2e::Run>());
        folders.back()->choseClassic = false;  // a newcomer's folder, as the package leaves it
    }
    std::vector<std::vector<RunFigures>> figures(kRuns);
    for (int run = 0; run < kRuns; ++run) {
        std::vector<std::size_t> logBefore;
        for (int s = 0; s < kSeeds; ++s) {
            e2e::Run& folder = *folders[static_cast<std::size_t>(s)];
            logBefore.push_back(folder.log().size());
            const std::string script = folder.write("s.json", newcomerScript(run == 0, holdsTurn));
            folder.launch({"--frames", std::to_string(kFrames), "--seed", std::to_string((s + 1) * 10 + run),
                           "--input-script", script});
        }
        for (int s = 0; s < kSeeds; ++s) {
            e2e::Run& folder = *folders[static_cast<std::size_t>(s)];
            EXPECT_EQ(folder.wait(), 0) << folder.stderrText();
            const std::string log = folder.log();
            EXPECT_NE(log.find("Run starts on First flights", logBefore[static_cast<std::size_t>(s)]),
                      std::string::npos);
            figures[static_cast<std::size_t>(run)].push_back(
                figuresOf(log.substr(logBefore[static_cast<std::size_t>(s)])));
        }
    }
    return figures;
}

struct Newcomer {
    const char* name;
    bool holdsTurn;
    float medianAtLeast;  ///< seconds a run of theirs lasts at the median, in each of the first three
};

// Prints the figures (seconds each run lasted, seconds its last missile was in sight) and holds the goals:
// a fair first minute, and no hit by a missile the player could not have seen coming.
TEST(EndToEndFirstMinute, ANewcomersFirstThreeRunsLastAndTheMissileThatEndsOneWasSeenComing) {
    for (const Newcomer& who : {Newcomer{"hands off", false, 8.0f}, Newcomer{"one turn held", true, 20.0f}}) {
        SCOPED_TRACE(who.name);
        const auto figures = flyFirstRuns(who.holdsTurn);
        for (int run = 0; run < kRuns; ++run) {
            std::vector<float> seconds;
            std::string line = fmt::format("{:14} run {}:", who.name, run + 1);
            for (const RunFigures& f : figures[static_cast<std::size_t>(run)]) {
                seconds.push_back(f.seconds);
                line += f.inSight < 0.0f ? fmt::format(" {:5.1f}+", f.seconds)
                                         : fmt::format(" {:5.1f}({:.1f})", f.seconds, f.inSight);
                if (f.inSight >= 0.0f) {
                    EXPECT_GE(f.inSight, 1.5f) << "hit by a missile not seen coming";
                }
            }
            const float m = median(seconds);
            std::printf("%s  median %.1f s\n", line.c_str(), static_cast<double>(m));
            EXPECT_GE(m, who.medianAtLeast) << "run " << run + 1;
        }
    }
}

}  // namespace

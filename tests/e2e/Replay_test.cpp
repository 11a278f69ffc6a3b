#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Harness.h"
#include "ScriptEvents.h"

// Recordings of whole sessions, played again: the same run to the frame, and nothing of the player's changed.

namespace {

using e2e::at;
using e2e::key;

/// A newcomer's first run by hand: Play, the tutorial closed, a drag on the wheel, a held key, then nothing
/// until a missile ends it.
std::string handPlayed() {
    std::vector<std::string> events = {key(30, "enter"), key(90, "enter"), at(120, "press", 270, 150)};
    for (int i = 1; i <= 30; ++i) events.push_back(at(120 + i, "move", 270 + 2 * i, 150));
    events.push_back(at(200, "release", 330, 150));
    std::string s = "[";
    for (const std::string& e : events) s += e + ", ";
    s += R"({"frame": 260, "type": "keydown", "key": "left"}, {"frame": 420, "type": "keyup", "key": "left"}])";
    return s;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// The bytes with their closing checksum made right again: a hostile file rather than a damaged one.
std::string resealed(std::string bytes) {
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i + 4 < bytes.size(); ++i) {
        h ^= static_cast<unsigned char>(bytes[i]);
        h *= 16777619u;
    }
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<char>((h >> (8 * i)) & 0xff);
    return bytes;
}

// A session recorded by hand and one the autopilot played (one more chance and its video included) replay
// headless to the same score, the same frame of the loss, the same timer and objects in play; the replay
// writes nothing into the player's store.
TEST(EndToEndReplay, ARecordedSessionReplaysToTheSameEnd) {
    struct Story {
        const char* name;
        std::vector<std::string> flags;
    };
    e2e::Run run;
    const std::string script = run.write("hand.json", handPlayed());
    const Story stories[] = {
        {"by hand", {"--frames", "1500", "--input-script", script}},
        {"autopilot", {"--frames", "6000", "--autopilot", "--seed", "5"}},
    };
    for (const Story& story : stories) {
        const std::string recording = run.path(std::string(story.name) + ".vxr");
        std::vector<std::string> flags = story.flags;
        for (const std::string& f : {std::string("--record"), recording, std::string("--report"), run.path("a.json")})
            flags.push_back(f);
        ASSERT_EQ(run.start(flags), 0) << story.name << ": " << run.stderrText();
        const auto played = run.report(run.path("a.json"));
        const auto storeBefore = run.store();

        ASSERT_EQ(run.start({"--replay", recording, "--report", run.path("b.json")}), 0)
            << story.name << ": " << run.stderrText();
        const auto replayed = run.report(run.path("b.json"));
        ASSERT_FALSE(played["deathFrame"].is_null()) << story.name << ": the run must end in a loss";
        for (const char* field : {"frames", "score", "deathFrame", "timer", "objects", "plane", "gameState", "records"})
            EXPECT_EQ(replayed[field], played[field]) << story.name << ": " << field;
        EXPECT_EQ(run.store(), storeBefore) << story.name << ": a replay changes no record";
        EXPECT_NE(run.log().find("The replay ended as the recorded run did"), std::string::npos) << story.name;
        EXPECT_EQ(run.stderrText(), "") << story.name;
    }
}

// A run played in a window with real keys and mouse (through the X server, as a person's would arrive), its
// frames as long as the window made them, replays headless to the same score, loss and time.
TEST(EndToEndReplay, ARunPlayedInTheWindowReplaysHeadlessToTheSameEnd) {
    e2e::Run run;
    const std::string recording = run.path("window.vxr");
    // The person starts once the game runs: a slow start (a sanitizer build, a busy machine) eats no key.
    std::vector<std::string> person = {"window", "logged", run.dataDir() + "/verdax-skies.log",
                                       "The first frame is on screen"};
    const std::vector<std::string> hands = {
        "pause", "700",  "move",    "270",    "480",     "keydown", "Return", "pause",  "100",   "keyup", "Return",
        "pause", "1500", "keydown", "Return", "pause",   "100",     "keyup",  "Return", "pause", "500",   "move",
        "270",   "150",  "press",   "pause",  "100",     "move",    "300",    "150",    "pause", "100",   "move",
        "330",   "150",  "pause",   "700",    "release", "keydown", "Left",   "pause",  "900",   "keyup", "Left"};
    person.insert(person.end(), hands.begin(), hands.end());
    run.seedStore({{"settingDifficulty", 0}});  // Classic: the window stories start no store of their own
    if (!run.startUnderWindowManager(
            {"--frames", "1200", "--fps", "60", "--record", recording, "--report", run.path("window.json")}, "1366x768",
            person))
        E2E_NEEDS_DISPLAY("xvfb-run or openbox");
    ASSERT_EQ(run.driverExitCode(), 0) << "the person at the window could not play";
    ASSERT_EQ(run.exitCode(), 0) << run.stderrText() << run.log();
    const auto window = run.report(run.path("window.json"));
    ASSERT_EQ(window["records"]["numberOfGames"], 1) << "the keys started a run";
    ASSERT_FALSE(window["deathFrame"].is_null()) << "the run ended in a loss";

    ASSERT_EQ(run.start({"--replay", recording, "--report", run.path("headless.json")}), 0) << run.stderrText();
    const auto headless = run.report(run.path("headless.json"));
    for (const char* field : {"frames", "score", "deathFrame", "timer", "objects", "records", "gameState"})
        EXPECT_EQ(headless[field], window[field]) << field;
    EXPECT_EQ(run.stderrText(), "");
}

// Watching a recorded run in the window: Space doubles the speed, Esc leaves before the end, and the player's
// store is as it was.
TEST(EndToEndReplay, AReplayInTheWindowIsLeftWithEscAndChangesNoRecord) {
    e2e::Run run;
    const std::string recording = run.path("run.vxr");
    ASSERT_EQ(run.start({"--frames", "6000", "--autopilot", "--seed", "5", "--record", recording}), 0)
        << run.stderrText();
    const auto storeBefore = run.store();
    const std::string log = run.dataDir() + "/verdax-skies.log";
    const std::vector<std::string> watcher = {"window",  "logged", log,       "The first frame is on screen",
                                              "pause",   "1500",   "keydown", "space",
                                              "keyup",   "space",  "pause",   "1500",
                                              "keydown", "Escape", "pause",   "100",
                                              "keyup",   "Escape"};
    if (!run.startUnderWindowManager({"--replay", recording, "--report", run.path("watched.json")}, "1366x768",
                                     watcher))
        E2E_NEEDS_DISPLAY("xvfb-run or openbox");
    ASSERT_EQ(run.driverExitCode(), 0);
    ASSERT_EQ(run.exitCode(), 0) << run.stderrText() << run.log();
    EXPECT_LT(run.report(run.path("watched.json"))["frames"].get<int>(), 6000) << "Esc left before the end";
    EXPECT_NE(run.log().find("The replay plays at double speed"), std::string::npos) << run.log();
    EXPECT_NE(run.log().find("The watcher left the replay"), std::string::npos) << run.log();
    EXPECT_NE(run.log().find("The replay stopped after"), std::string::npos) << run.log();
    EXPECT_EQ(run.log().find("The replay ended as the recorded run did"), std::string::npos)
        << "a replay left early did not end as the recorded run did\n"
        << run.log();
    EXPECT_EQ(run.store(), storeBefore) << "watching changes no record";
}

/// The score at the end of a recording, as its replay reports it.
long long replayedScore(e2e::Run& run, const std::string& recording) {
    const std::string report = run.path("replayed.json");
    EXPECT_EQ(run.start({"--replay", recording, "--report", report}), 0) << run.stderrText();
    return run.report(report)["score"].get<long long>();
}

// Every finished run is kept as the last; the best only gives way to a higher score, and a best file that
// cannot be read is set aside, not lost, and says so.
TEST(EndToEndReplay, TheLastRunIsKeptAndTheBestOnlyForABetterScore) {
    e2e::Run run;
    const std::string last = run.dataDir() + "/replays/last.vxr", best = run.dataDir() + "/replays/best.vxr";
    ASSERT_EQ(run.start({"--frames", "9000", "--autopilot", "--seed", "1", "--report", run.path("a.json")}), 0)
        << run.stderrText();
    const long long bestScore = replayedScore(run, best);
    EXPECT_GT(bestScore, 0);
    EXPECT_EQ(run.report(run.path("a.json"))["records"]["highScore"].get<long long>(), bestScore);
    replayedScore(run, last);
    EXPECT_NE(run.log().find("The replay ended as the recorded run did"), std::string::npos) << run.log();
    const std::string bestBytes = readBytes(best);

    // Play, close nothing, let the first missile end the run: a score below the autopilot's best.
    const std::string idle = run.write("idle.json", fmt::format("[{}]", key(30, "enter")));
    ASSERT_EQ(run.start({"--frames", "900", "--input-script", idle, "--report", run.path("b.json")}), 0)
        << run.stderrText();
    ASSERT_FALSE(run.report(run.path("b.json"))["deathFrame"].is_null());
    const long long idleScore = run.report(run.path("b.json"))["score"].get<long long>();
    ASSERT_LT(idleScore, bestScore);
    EXPECT_EQ(readBytes(best), bestBytes) << "a worse run leaves the best as it was";
    EXPECT_EQ(replayedScore(run, last), idleScore) << "the last is the idle run";

    writeBytes(best, "not a recording");
    ASSERT_EQ(run.start({"--frames", "900", "--input-script", idle}), 0) << run.stderrText();
    EXPECT_NE(run.log().find("set aside as"), std::string::npos) << run.log();
    EXPECT_EQ(replayedScore(run, best), idleScore) << "an unreadable best gives way";
    int asides = 0;
    for (const auto& entry : std::filesystem::directory_iterator(run.dataDir() + "/replays"))
        if (entry.path().filename().string().rfind("best.vxr.unreadable-", 0) == 0) {
            ++asides;
            EXPECT_EQ(readBytes(entry.path().string()), "not a recording");
        }
    EXPECT_EQ(asides, 1);
}

// A recording that cannot be played, or flags that would make it play otherwise, stop the game before its
// first frame with one line and exit code 2; the player's store stays as it was.
TEST(EndToEndReplay, ABadReplayStopsWithOneLine) {
    e2e::Run run;
    const std::string good = run.path("good.vxr");
    ASSERT_EQ(run.start({"--frames", "120", "--record", good}), 0) << run.stderrText();
    const auto storeBefore = run.store();
    const std::string bytes = readBytes(good);
    const std::size_t plane = bytes.find("Classic");
    ASSERT_NE(plane, std::string::npos);

    std::string damaged = bytes;
    damaged[damaged.size() / 2] ^= 0x40;
    writeBytes(run.path("damaged.vxr"), damaged);
    std::string older = bytes;
    older[11] = '9';  // the version's first figure: "9.1.0"
    writeBytes(run.path("other-version.vxr"), resealed(older));
    std::string unowned = bytes;
    unowned.replace(plane - 1, 8, "\x06Glider");  // the plane's name with its length: one never bought
    writeBytes(run.path("unowned.vxr"), resealed(unowned));

    struct Case {
        std::vector<std::string> flags;
        const char* says;
    };
    const Case cases[] = {
        {{"--replay", run.path("damaged.vxr")}, "damaged"},
        {{"--replay", run.path("other-version.vxr")}, "only the version that made a replay"},
        {{"--replay", run.path("unowned.vxr")}, "its own records do not own"},
        {{"--replay", run.path("missing.vxr")}, "cannot be read"},
        {{"--replay", run.dataDir()}, "folder"},
        {{"--replay", good, "--autopilot"}, "--autopilot cannot be given with it"},
        {{"--replay", good, "--seed", "3"}, "--seed cannot be given with it"},
        {{"--record", run.path("no/such/folder/r.vxr")}, "does not exist"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run.start(c.flags), 2) << c.says << ": " << run.stderrText();
        EXPECT_NE(run.firstErrorLine().find(c.says), std::string::npos) << run.stderrText();
        EXPECT_EQ(run.stderrText().find('\n'), run.stderrText().size() - 1) << "one line: " << run.stderrText();
    }
    EXPECT_EQ(run.store(), storeBefore);
}

}  // namespace

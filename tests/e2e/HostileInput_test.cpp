#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Harness.h"
#include "ScriptEvents.h"

namespace {

namespace fs = std::filesystem;

/// The file a case names: "fifo" and "huge.json" (one byte past the limit, sparse) are made in the run's folder.
std::string made(const e2e::Run& run, const std::string& name) {
    if (name == "fifo") {
        std::string fifo = run.path("fifo");
        if (mkfifo(fifo.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo";
        return fifo;
    }
    if (name != "huge.json") return name;
    std::string huge = run.write("huge.json", "[]");
    if (truncate(huge.c_str(), (16 << 20) + 1) != 0) ADD_FAILURE() << "truncate";
    return huge;
}

// Anything but a regular file of a sane size, named as the input script, is refused before it is waited
// on or read whole: a pipe with no writer would hold the game forever, /dev/zero would fill the memory.
TEST(EndToEndHostileInput, AScriptThatIsNoRegularFileOrTooLargeIsRefusedAtOnce) {
    struct Case {
        std::string script;  ///< what --input-script names (see made())
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"fifo", "fifo: is not a regular file"},
        {"/dev/zero", "/dev/zero: is not a regular file"},
        {"/dev/full", "/dev/full: is not a regular file"},
        {"/tmp", "/tmp: is a folder, not an input script"},
        {"huge.json", "huge.json: an input script may hold at most 16 MiB, this one has 16777217 bytes"},
    };
    for (const Case& c : cases) {
        e2e::Run run;
        run.start({"--input-script", made(run, c.script)});
        EXPECT_EQ(run.exitCode(), 2) << c.expected << ": " << run.stderrText();
        EXPECT_NE(run.firstErrorLine().find(c.expected), std::string::npos) << run.stderrText();
        EXPECT_EQ(run.stderrText().find('\n'), run.stderrText().size() - 1) << "one line: " << run.stderrText();
        EXPECT_EQ(run.log().find("starting"), std::string::npos) << "no frame ran";
    }
}

TEST(EndToEndHostileInput, AnEmptyValueIsRefusedForEveryFlagThatTakesOne) {
    for (const char* flag : {"--fps", "--screenshot", "--seed", "--ads"}) {
        e2e::Run run;
        run.start({flag, ""});
        EXPECT_EQ(run.exitCode(), 2) << flag;
        EXPECT_EQ(run.firstErrorLine(), fmt::format("verdax-skies: {} needs a value, not an empty text", flag));
    }
}

// A report or screenshot named through a link (as /dev/stdout is one) lands where the link leads; the link
// stays, rather than being replaced by the file renamed into place.
TEST(EndToEndHostileInput, AnOutputFileThroughALinkLeavesTheLinkStanding) {
    e2e::Run run;
    const std::string report = run.write("report.json", "{}");
    ASSERT_EQ(symlink(report.c_str(), run.path("r-link").c_str()), 0);
    ASSERT_EQ(symlink("shot.png", run.path("s-link").c_str()), 0);  // relative, not there yet
    ASSERT_EQ(run.start({"--frames", "3", "--report", run.path("r-link"), "--screenshot", "2:" + run.path("s-link")}),
              0)
        << run.stderrText();
    for (const char* link : {"r-link", "s-link"}) EXPECT_TRUE(fs::is_symlink(run.path(link))) << link;
    EXPECT_EQ(run.report(report)["frames"], 3);
    EXPECT_TRUE(run.png(run.path("shot.png"))) << "the screenshot is where the link leads";
}

/// Runs the game from another folder for the length of a test.
class InFolder {
public:
    explicit InFolder(const std::string& dir) : before_(fs::current_path()) { fs::current_path(dir); }
    ~InFolder() { fs::current_path(before_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    fs::path before_;
};

// A data folder given relative to where the game was started still gives a share a whole file address.
// With seed 7 the plane flown straight from play at frame 40 is hit at frame 375; one more chance is
// declined at 470 and the game-over screen's share button pressed at 560.
TEST(EndToEndHostileInput, ARelativeDataFolderGivesTheShareAnAbsoluteAddress) {
    e2e::Run run;
    const InFolder here(run.path(""));
    run.useDataDir("./rel/data/");
    run.seedStore({{"TUTORIALSHOWN", 1}});
    const std::string script = run.write(
        "s.json", fmt::format("[{}, {}, {}]", e2e::click(40, R"("x": 270, "y": 380)"),
                              e2e::click(470, R"("x": 270, "y": 375)"), e2e::click(560, R"("x": 385, "y": 175)")));
    ASSERT_EQ(run.start({"--frames", "600", "--seed", "7", "--input-script", script, "--report", "r.json"}), 0)
        << run.stderrText();
    const fs::path shot = fs::current_path() / "rel" / "data" / "stackScreenshot.png";
    EXPECT_EQ(run.report("r.json")["services"]["lastShare"]["address"], "file://" + shot.string());
    EXPECT_TRUE(fs::is_regular_file(shot));
}

}  // namespace

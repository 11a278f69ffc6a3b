/*
 * Plants something other than a plain file under one of the names the game uses in its data
 * folder, starts the game and expects it to refuse with exit code 2 and one line naming the path
 * and what is there. A file outside the folder serves as the target of the links, and its text
 * must be unchanged afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Harness.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

enum class Planted { linkToAFile, danglingLink, hardLink, folder, pipe };

// The folder and the pipe do not use the victim. The dangling link points to a name that does not
// exist, where opening with creation would make a new file elsewhere. A hard link looks like a
// regular file, and only its link count, here 2, gives it away.
void plant(Planted what, const std::string& at, const std::string& victim) {
    switch (what) {
        case Planted::linkToAFile:
            fs::create_symlink(victim, at);
            break;
        case Planted::danglingLink:
            fs::create_symlink(victim + ".gone", at);
            break;
        case Planted::hardLink:
            fs::create_hard_link(victim, at);
            break;
        case Planted::folder:
            fs::create_directory(at);
            break;
        case Planted::pipe:
            ASSERT_EQ(mkfifo(at.c_str(), 0644), 0);
            break;
    }
}

TEST(EndToEndDataFolderFiles, ALinkOrAnythingButAFileInTheDataFolderIsRefusedAndTheFileElsewhereKept) {
    struct Case {
        const char* name;
        Planted what;
        const char* said;
    };
    const Case cases[] = {
        {"verdax-skies.lock", Planted::linkToAFile, "a symbolic link"},
        {"verdax-skies.lock", Planted::hardLink, "one of several names of a file"},
        {"verdax-skies.lock", Planted::pipe, "a named pipe"},
        {"verdax-skies.log", Planted::linkToAFile, "a symbolic link"},
        {"verdax-skies.log", Planted::folder, "a folder"},
        {"prefs.sqlite", Planted::linkToAFile, "a symbolic link"},
        {"prefs.sqlite", Planted::danglingLink, "a symbolic link"},
        {"prefs.sqlite", Planted::folder, "a folder"},
        {"prefs.sqlite", Planted::pipe, "a named pipe"},
        {"prefs.sqlite-wal", Planted::linkToAFile, "a symbolic link"},
        {"leaderboard.sqlite", Planted::linkToAFile, "a symbolic link"},
    };
    // Each case gets a run of its own, so nothing planted earlier is left in the folder.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " as " + c.said);
        e2e::Run run;
        run.choseClassic = false;  // the planted file must meet the game's first start in the folder
        fs::create_directories(run.dataDir());
        const std::string victim = run.write("notes.txt", "the player's own notes\n");
        const std::string at = run.dataDir() + "/" + c.name;
        plant(c.what, at, victim);

        EXPECT_EQ(run.start({"--frames", "30", "--autopilot"}), 2);
        // The first line break must also be the last character, so a second line would fail here.
        EXPECT_EQ(run.stderrText().find('\n'), run.stderrText().size() - 1) << "one line: " << run.stderrText();
        EXPECT_NE(run.firstErrorLine().find("\"" + at + "\" is " + c.said), std::string::npos) << run.stderrText();
        EXPECT_EQ(readFile(victim), "the player's own notes\n");
        EXPECT_EQ(run.log().find("starting"), std::string::npos) << "no frame ran";
    }
}

}  // namespace

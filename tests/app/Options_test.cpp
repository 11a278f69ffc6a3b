/*
 * Runs parseOptions on made-up command lines and checks the options, exit code and message it
 * returns. A good line yields options; help, version and bad input yield none, with exit code 0 or
 * 2 and a message to print. Parsing also touches the disk, as it creates the data folder and tests
 * whether output files can be written, so most tests work in a fresh temporary folder. The later
 * tests cover paths: relative ones, links, pipes and devices.
 */
#include "app/Options.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
ParseResult parse(std::vector<std::string> args) {
    // The first argument is the program's name, as in a real call, so the flags start at index 1.
    args.insert(args.begin(), "verdax-skies");
    std::vector<const char*> argv;
    // The pointers refer into the strings of args, so they are gathered after the insertion, which
    // may move the strings.
    for (const auto& a : args) argv.push_back(a.c_str());
    return parseOptions(static_cast<int>(argv.size()), argv.data());
}
std::string tempDir() {
    // A writable array and not a literal, because mkdtemp replaces the six X characters in place.
    // The result points into this array and is copied into the returned string.
    char tmpl[] = "/tmp/verdax-options-XXXXXX";
    return mkdtemp(tmpl);
}
}  // namespace

TEST(Options, GoodFlagsAreTaken) {
    const std::string dir = tempDir();
    auto r = parse({"--headless", "--frames", "300", "--seed", "9", "--fixed-dt", "0.02", "--data-dir", dir, "--report",
                    dir + "/r.json", "--screenshot", "120:" + dir + "/a.png", "--window", "720x1280"});
    // Stops here on failure, since each line below dereferences the options.
    ASSERT_TRUE(r.options) << r.message;
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->frames, 300);
    EXPECT_EQ(r.options->seed, 9u);
    EXPECT_FLOAT_EQ(r.options->fixedDt, 0.02f);
    ASSERT_EQ(r.options->screenshots.size(), 1u);
    // The value is split at the colon: "120:" and a path mean frame 120 and the file to write.
    EXPECT_EQ(r.options->screenshots[0].frame, 120);
    EXPECT_EQ(r.options->windowWidth, 720);
}

TEST(Options, BadInputExitsTwoWithAOneLineMessage) {
    const std::string dir = tempDir();
    const std::string file = dir + "/plain-file";
    // The temporary stream is closed at the end of this statement, so the file is on disk before
    // it is offered as a data folder.
    std::ofstream(file) << "x";
    // Rows about a later flag pass a usable data folder first, so that the folder cannot be the
    // reason for the refusal.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--frames", "-1"},
        {"--frames", "ten"},
        {"--fixed-dt", "0"},
        {"--fixed-dt", "-0.5"},
        {"--seed", "-4"},
        {"--data-dir", file},
        {"--data-dir", dir, "--report", "/nonexistent-folder/r.json"},
        {"--data-dir", dir, "--report", dir},
        {"--data-dir", dir, "--screenshot", "abc"},
        {"--data-dir", dir, "--screenshot", "-5:" + dir + "/x.png"},
        {"--data-dir", dir, "--window", "huge"},
        {"--data-dir", dir, "--ads", "sometimes"},
        {"--data-dir", dir, "--input-script", dir + "/missing.json"},
    };
    for (const auto& args : cases) {
        auto r = parse(args);
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_EQ(r.message.find('\n'), std::string::npos) << r.message;
        // rfind with position 0 matches only at the start, so the message must begin with the
        // program's name.
        EXPECT_EQ(r.message.rfind("verdax-skies: ", 0), 0u) << r.message;
    }
}

TEST(Options, EmptyAndOutOfRangeValuesAreEachNamedOnOneLine) {
    const std::string dir = tempDir();
    struct Case {
        std::vector<std::string> args;
        std::string expected;  ///< part of the message
    };
    // 300 letters exceed the 255 bytes Linux file systems commonly allow for one name, which
    // brings out the system's own error text.
    const std::string longName = dir + "/" + std::string(300, 'r') + ".json";
    // Numbers fail in two ways: text that is not a number, and a number outside the range.
    // 4294967296 is one past the largest 32-bit seed, 1e400 is too large for a double, and 1e-300
    // is positive but far below 0.001. A line break inside a value is shown as a backslash and an
    // n, so a value cannot start a line of its own.
    const std::vector<Case> cases = {
        {{"--data-dir", ""}, "--data-dir needs a value"},
        {{"--frames", ""}, "--frames needs a value"},
        {{"--seed", ""}, "--seed needs a value"},
        {{"--input-script", ""}, "--input-script needs a value"},
        {{"--report", ""}, "--report needs a value"},
        {{"--window", ""}, "--window needs a value"},
        {{"--fixed-dt", ""}, "--fixed-dt needs a value"},
        {{"--fixed-dt", "1e-300"}, "--fixed-dt must be from 0.001 to 1 seconds, not \"1e-300\""},
        {{"--fixed-dt", "0.0009"}, "--fixed-dt must be from 0.001"},
        {{"--fixed-dt", "1e400"}, "--fixed-dt must be from 0.001"},
        {{"--fixed-dt", "nan"}, "--fixed-dt must be from 0.001"},
        {{"--fixed-dt", "1.5"}, "--fixed-dt must be from 0.001"},
        {{"--frames", "99999999999999999999999"}, "--frames must be from 0 to 9223372036854775807"},
        {{"--frames", "12abc"}, "--frames expects a whole number, not \"12abc\""},
        {{"--seed", "4294967296"}, "--seed must be from 0 to 4294967295"},
        {{"--frames", "1\nerror: forged"}, "\"1\\nerror: forged\""},
        {{"--ads", std::string(5000, 'z')}, "(5000 bytes)"},
        {{"--data-dir", dir, "--report", "/dev/full"}, "report \"/dev/full\" is not a regular file"},
        {{"--data-dir", dir, "--report", "/proc/version"}, "cannot be created"},
        {{"--data-dir", dir, "--report", longName}, "cannot be created: File name too long"},
        {{"--data-dir", dir, "--screenshot", "5:/dev/full"}, "screenshot \"/dev/full\" is not a regular file"},
    };
    for (const Case& c : cases) {
        auto r = parse(c.args);
        EXPECT_FALSE(r.options) << c.expected;
        EXPECT_EQ(r.exitCode, 2) << c.expected;
        EXPECT_NE(r.message.find(c.expected), std::string::npos) << r.message;
        EXPECT_EQ(r.message.find('\n'), std::string::npos) << r.message;
        // Values are quoted in the message, so long ones have to be shortened: the 5000-letter
        // mode and the path with the 300-letter name must both stay under this limit.
        EXPECT_LT(r.message.size(), 300u) << r.message;
    }
    // The bounds themselves are taken, and a checked report path leaves nothing behind.
    for (const char* seconds : {"0.001", "1"}) {
        // Both ends of the range are inclusive. The report path is checked for being writable
        // while parsing, before the game has anything to report.
        auto r = parse({"--fixed-dt", seconds, "--data-dir", dir, "--report", dir + "/r.json"});
        EXPECT_TRUE(r.options) << r.message;
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/r.json"));
    // Counts the entries from the iterator to the default-constructed end, so a probe file under
    // another name would be noticed too.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 0) << "no probe left behind";
}

TEST(Options, HelpNamesTheControlsAndWhereTheGameKeepsItsFiles) {
    // The folder is given ahead of --help so that the paths printed are those of this run and not
    // the defaults.
    auto r = parse({"--data-dir", "/tmp/verdax-help-dir", "--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* part : {"Controls:", "Left/Right", "Esc or P", "--verbose", "data folder    /tmp/verdax-help-dir",
                             "settings file  /tmp/verdax-help-dir/prefs.sqlite", "verdax-skies.log"})
        EXPECT_NE(r.message.find(part), std::string::npos) << part << "\n" << r.message;
}

TEST(Options, HelpAndVersionExitZero) {
    for (const char* flag : {"--help", "--version"}) {
        auto r = parse({flag});
        // Exit code 0 does not mean that the game should start: missing options tell the caller to
        // print the message and leave.
        EXPECT_FALSE(r.options);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_FALSE(r.message.empty());
    }
}

TEST(Options, TheDataFolderDefaultsToTheXdgFolder) {
    // Copied into a string at once, because the pointer from getenv may no longer be valid after
    // setenv. It is put back at the end of the test.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_DATA_HOME", "/tmp/verdax-xdg", 1);
    EXPECT_EQ(defaultDataDir(), "/tmp/verdax-xdg/verdax-skies");
    // With this variable unset, the folder has to be derived from HOME.
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/pilot", 1);
    EXPECT_EQ(defaultDataDir(), "/home/pilot/.local/share/verdax-skies");
    setenv("HOME", home.c_str(), 1);
}

TEST(Options, FrameRateIsANumberOrTheDisplays) {
    const std::string dir = tempDir();
    // Empty text stands for leaving the flag out, which gives -1. That keeps "not given" apart
    // from 0, which means the display's own rate.
    const std::vector<std::pair<std::string, int>> good = {{"", -1}, {"144", 144}, {"display", 0}, {"1000", 1000}};
    for (const auto& [text, want] : good) {
        std::vector<std::string> args{"--data-dir", dir};
        if (!text.empty()) args.insert(args.end(), {"--fps", text});
        auto r = parse(args);
        ASSERT_TRUE(r.options) << text << ": " << r.message;
        EXPECT_EQ(r.options->fps, want) << text;
    }
    // 0 is refused although "display" is stored as 0, so the stored value cannot be typed
    // directly. The word is matched with its case, and 1001 is one above the limit.
    for (const std::string bad : {"0", "-60", "1001", "fast", "60hz", "Display"}) {
        auto r = parse({"--data-dir", dir, "--fps", bad});
        EXPECT_FALSE(r.options) << bad;
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.message.find("--fps expects a number from 1 to 1000 or 'display'"), std::string::npos) << r.message;
    }
}

// The help names what each value is, and the event kinds a script may hold.
TEST(Options, TheHelpNamesEachValuesKind) {
    const std::string help = parse({"--help"}).message;
    // TEXT would be a general placeholder; each flag has to name its own kind of value instead.
    EXPECT_EQ(help.find(" TEXT "), std::string::npos) << help;
    for (const char* shown : {"--frames N ", "--fixed-dt SECONDS ", "--data-dir DIR ", "--input-script FILE ",
                              "--window WxH ", "--ads MODE ", "padbutton, padaxis", "Esc on the menu"})
        EXPECT_NE(help.find(shown), std::string::npos) << shown << "\n" << help;
}

// Every flag that takes a value, as the help lists them, so that a flag added later is held to it too.
TEST(Options, AnEmptyValueIsRefusedForEveryFlagThatTakesOne) {
    const std::string help = parse({"--help"}).message;
    std::vector<std::string> flags;
    // Each match is a line break, two spaces and the dashes of a flag. The next search starts one
    // character later so that the same match is not found again.
    for (std::size_t at = help.find("\n  --"); at != std::string::npos; at = help.find("\n  --", at + 1)) {
        // Skips the line break and two spaces. With a match at 100 and the next line break at 150,
        // the text starts at 103 and is 47 characters long, ending at 149.
        const std::string line = help.substr(at + 3, help.find('\n', at + 1) - at - 3);
        const auto space = line.find(' ');
        // A flag with a value has one space and then the kind, as in "--frames N"; a plain flag is
        // followed by at least two spaces of padding.
        if (line[space + 1] != ' ') flags.push_back(line.substr(0, space));  // a value's kind follows the flag
    }
    // Guards the scan itself: if the help's layout changed and fewer flags were found, the loop
    // below would pass without testing them. Adding a flag with a value means raising this number.
    ASSERT_EQ(flags.size(), 12u) << help;
    for (const std::string& flag : flags) {
        // An empty value can arrive in two forms, as a separate empty argument or as nothing after
        // the equals sign, and both must be refused.
        for (const std::vector<std::string>& args : {std::vector<std::string>{flag, ""}, {flag + "="}}) {
            auto r = parse(args);
            EXPECT_FALSE(r.options) << args[0];
            EXPECT_EQ(r.exitCode, 2) << args[0];
            EXPECT_EQ(r.message.rfind("verdax-skies: " + flag, 0), 0u) << r.message;
        }
        EXPECT_NE(parse({flag, ""}).message.find(flag + " needs a value"), std::string::npos) << flag;
    }
}

// What the game hands on (a share's file address, the log) must not depend on where it was started.
TEST(Options, TheDataFolderIsMadeAbsolute) {
    // The working folder belongs to the whole process, so it is remembered here and restored at
    // the end for the tests that follow.
    const std::filesystem::path before = std::filesystem::current_path();
    // Made canonical because the temporary folder may itself be reached through a link, and the
    // expected paths are compared as text.
    const std::filesystem::path dir = std::filesystem::canonical(tempDir());
    std::filesystem::current_path(dir);
    std::filesystem::create_directories("real/sub");
    // The link leads two levels down, to real/sub, so going up from it ends in real. Simply
    // striking out "link/.." as text would give the folder above instead.
    std::filesystem::create_directory_symlink(dir / "real" / "sub", "link");
    const std::vector<std::pair<std::string, std::filesystem::path>> cases = {
        {"d", dir / "d"},
        {"./e/", dir / "e"},
        {"f/./g//", dir / "f" / "g"},
        {"link/../h", dir / "real" / "h"},  // ".." from the place the link leads to, as the system takes it
        {(dir / "i").string(), dir / "i"},
    };
    for (const auto& [given, expected] : cases) {
        auto r = parse({"--data-dir", given});
        ASSERT_TRUE(r.options) << given << ": " << r.message;
        EXPECT_EQ(r.options->dataDir, expected.string()) << given;
        // Parsing also creates the folder, including missing parents as in f/g.
        EXPECT_TRUE(std::filesystem::is_directory(expected)) << given;
    }
    std::filesystem::current_path(before);
}

// An output file is written beside itself and renamed into place: through a link, that must land on the
// file the link leads to and leave the link (such as /dev/stdout) standing.
TEST(Options, AReportOrScreenshotThroughALinkIsWrittenWhereTheLinkLeads) {
    const std::filesystem::path dir = std::filesystem::canonical(tempDir());
    std::filesystem::create_directory(dir / "real");
    std::ofstream(dir / "real" / "r.json") << "{}";
    std::filesystem::create_symlink(dir / "real" / "r.json", dir / "report-link");
    // A relative target counts from the folder that holds the link, not from the working folder,
    // so the result has to be real/new.png under dir.
    std::filesystem::create_symlink("real/new.png", dir / "shot-link");  // relative, and not there yet
    auto r = parse({"--data-dir", dir.string(), "--report", (dir / "report-link").string(), "--screenshot",
                    "3:" + (dir / "shot-link").string()});
    ASSERT_TRUE(r.options) << r.message;
    // The option holds the link's target, not the link as given; a rename onto the link's own path
    // would replace the link.
    EXPECT_EQ(r.options->reportPath, (dir / "real" / "r.json").string());
    ASSERT_EQ(r.options->screenshots.size(), 1u);
    EXPECT_EQ(r.options->screenshots[0].path, (dir / "real" / "new.png").string());
}

// Each path flag takes only what it can use: a pipe or a device is never waited on, read or written.
TEST(Options, EveryPathFlagRefusesAPipeOrADevice) {
    const std::string dir = tempDir();
    const std::string fifo = dir + "/fifo";
    // Opening a pipe for reading normally blocks until a writer appears, so a parser that opened
    // it before checking its type would hang this test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& odd : {fifo, std::string("/dev/null")}) {
        // Each flag is tried with the odd path in its own place, beside a good data folder where
        // another flag is tested, and the message must name which use was refused.
        const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
            {{"--data-dir", odd}, "data folder \"" + odd + "\" is not a folder"},
            {{"--data-dir", dir, "--input-script", odd}, odd + ": is not a regular file"},
            {{"--data-dir", dir, "--report", odd}, "report \"" + odd + "\" is not a regular file"},
            {{"--data-dir", dir, "--screenshot", "1:" + odd}, "screenshot \"" + odd + "\" is not a regular file"},
        };
        for (const auto& [args, expected] : cases) {
            auto r = parse(args);
            EXPECT_EQ(r.exitCode, 2) << expected;
            EXPECT_NE(r.message.find(expected), std::string::npos) << r.message;
        }
    }
}

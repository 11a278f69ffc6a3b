#include "app/Options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {
ParseResult parse(std::vector<std::string> args) {
    args.insert(args.begin(), "verdax-skies");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    return parseOptions(static_cast<int>(argv.size()), argv.data());
}
std::string tempDir() {
    char tmpl[] = "/tmp/verdax-options-XXXXXX";
    return mkdtemp(tmpl);
}
}  // namespace

TEST(Options, GoodFlagsAreTaken) {
    const std::string dir = tempDir();
    auto r = parse({"--headless", "--frames", "300", "--seed", "9", "--fixed-dt", "0.02", "--data-dir", dir, "--report",
                    dir + "/r.json", "--screenshot", "120:" + dir + "/a.png", "--window", "720x1280"});
    ASSERT_TRUE(r.options) << r.message;
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->frames, 300);
    EXPECT_EQ(r.options->seed, 9u);
    EXPECT_FLOAT_EQ(r.options->fixedDt, 0.02f);
    ASSERT_EQ(r.options->screenshots.size(), 1u);
    EXPECT_EQ(r.options->screenshots[0].frame, 120);
    EXPECT_EQ(r.options->windowWidth, 720);
}

TEST(Options, BadInputExitsTwoWithAOneLineMessage) {
    const std::string dir = tempDir();
    const std::string file = dir + "/plain-file";
    std::ofstream(file) << "x";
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
        EXPECT_EQ(r.message.rfind("verdax-skies: ", 0), 0u) << r.message;
    }
}

TEST(Options, HelpAndVersionExitZero) {
    for (const char* flag : {"--help", "--version"}) {
        auto r = parse({flag});
        EXPECT_FALSE(r.options);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_FALSE(r.message.empty());
    }
}

TEST(Options, TheDataFolderDefaultsToTheXdgFolder) {
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_DATA_HOME", "/tmp/verdax-xdg", 1);
    EXPECT_EQ(defaultDataDir(), "/tmp/verdax-xdg/verdax-skies");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/pilot", 1);
    EXPECT_EQ(defaultDataDir(), "/home/pilot/.local/share/verdax-skies");
    setenv("HOME", home.c_str(), 1);
}

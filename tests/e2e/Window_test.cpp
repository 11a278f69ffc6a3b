#include <gtest/gtest.h>

#include <string>

#include "Harness.h"

// The window on a small desktop, under a window manager that frames it.
namespace {

// On 1366x768 the 540x960 window would stand out of the screen: it opens smaller, 9:16, frame and all inside
// the screen; and where the player left it, it opens again, three starts in a row.
TEST(EndToEndWindow, TheFirstWindowFitsASmallScreenAndOpensAgainWhereItWas) {
    e2e::Run run;
    const std::string report = run.path("r.json");
    const std::vector<std::string> flags{"--frames", "150", "--report", report};
    if (!run.startUnderWindowManager(flags, "1366x768")) GTEST_SKIP() << "no xvfb-run or no openbox";
    ASSERT_EQ(run.exitCode(), 0) << run.stderrText();
    const auto first = run.report(report)["settings"]["window"];
    const int width = first["width"], height = first["height"], x = first["x"], y = first["y"];
    EXPECT_LT(height, 768) << "room for the title bar";
    EXPECT_GT(height, 640) << "as large as fits";
    EXPECT_NEAR(width * 16.0 / 9.0, height, 2.0) << width << "x" << height;
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0) << "the title bar on the screen";
    EXPECT_LE(x + width, 1366);
    EXPECT_NE(run.log().find("to fit the 1366x768"), std::string::npos) << run.log();

    for (int start = 2; start <= 3; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(run.startUnderWindowManager(flags, "1366x768"));
        ASSERT_EQ(run.exitCode(), 0) << run.stderrText();
        const auto w = run.report(report)["settings"]["window"];
        EXPECT_EQ(w["x"], x);
        EXPECT_EQ(w["y"], y) << "no drift by the frame's height";
        EXPECT_EQ(w["width"], width);
        EXPECT_EQ(w["height"], height);
    }
    const auto store = run.store();
    EXPECT_EQ(store.at("settingWindowY"), std::to_string(y));
}

// A size asked for on the command line is kept, whatever the screen.
TEST(EndToEndWindow, AnAskedSizeIsKept) {
    e2e::Run run;
    const std::string report = run.path("r.json");
    if (!run.startUnderWindowManager({"--frames", "60", "--window", "500x900", "--report", report}, "1366x768"))
        GTEST_SKIP() << "no xvfb-run or no openbox";
    ASSERT_EQ(run.exitCode(), 0) << run.stderrText();
    const auto w = run.report(report)["settings"]["window"];
    EXPECT_EQ(w["width"], 500);
    EXPECT_EQ(w["height"], 900);
}

}  // namespace

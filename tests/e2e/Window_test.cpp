#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "Harness.h"

// The window on a small desktop, under a window manager that frames it.

namespace {

struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Placement&) const = default;
};

/// One start of 150 frames under the window manager on 1366x768; where the window was, as the report says.
std::optional<Placement> startOnSmallScreen(e2e::Run& run) {
    const std::string report = run.path("r.json");
    if (!run.startUnderWindowManager({"--frames", "150", "--report", report}, "1366x768")) return std::nullopt;
    EXPECT_EQ(run.exitCode(), 0) << run.stderrText();
    const auto w = run.report(report)["settings"]["window"];
    return Placement{w["x"], w["y"], w["width"], w["height"]};
}

// On 1366x768 the 540x960 window would stand out of the screen: it opens smaller, 9:16, frame and all inside
// the screen; and where the player left it, it opens again, three starts in a row.
TEST(EndToEndWindow, TheFirstWindowFitsASmallScreenAndOpensAgainWhereItWas) {
    e2e::Run run;
    const auto first = startOnSmallScreen(run);
    if (!first) E2E_NEEDS_DISPLAY("xvfb-run or openbox");
    EXPECT_LT(first->height, 768) << "room for the title bar";
    EXPECT_GT(first->height, 640) << "as large as fits";
    EXPECT_NEAR(first->width * 16.0 / 9.0, first->height, 2.0) << first->width << "x" << first->height;
    EXPECT_TRUE(first->x >= 0 && first->x + first->width <= 1366) << first->x;
    EXPECT_GE(first->y, 0) << "the title bar on the screen";
    EXPECT_NE(run.log().find("to fit the 1366x768"), std::string::npos) << run.log();

    for (int start = 2; start <= 3; ++start)
        EXPECT_TRUE(startOnSmallScreen(run) == first) << "start " << start << ": no drift by the frame's height";
    EXPECT_EQ(run.store().at("settingWindowY"), std::to_string(first->y));
}

// A size asked for on the command line is kept, whatever the screen.
TEST(EndToEndWindow, AnAskedSizeIsKept) {
    e2e::Run run;
    const std::string report = run.path("r.json");
    if (!run.startUnderWindowManager({"--frames", "60", "--window", "500x900", "--report", report}, "1366x768"))
        E2E_NEEDS_DISPLAY("xvfb-run or openbox");
    ASSERT_EQ(run.exitCode(), 0) << run.stderrText();
    const auto w = run.report(report)["settings"]["window"];
    EXPECT_EQ(w["width"], 500);
    EXPECT_EQ(w["height"], 900);
}

}  // namespace

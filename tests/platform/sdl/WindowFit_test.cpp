/*
 * Checks the placement of a window inside a screen's usable area, case by case, from plain numbers
 * and without opening a window.
 */
#include "platform/sdl/WindowFit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(WindowFit, AWindowThatDoesNotFitWithItsFrameShrinksKeepingItsShapeAndIsCentred) {
    const engine::FrameExtents none{}, titled{20, 1, 5, 1};
    struct Case {
        const char* story;
        int width, height;
        engine::Area usable;
        engine::FrameExtents frame;
        engine::Area want;  ///< x, y of the frame's corner; the size without the frame
    };
    // With the title bar on 1366x768, the frame takes 20 + 5 of the height, leaving 743. The width
    // follows as 743 * 540 / 960 = 417.9, cut to 417, and x is (1366 - 419) / 2 = 473.
    const Case cases[] = {
        {"fits: kept", 540, 960, {0, 0, 1920, 1080}, titled, {689, 47, 540, 960}},
        {"exactly fits", 540, 960, {0, 0, 540, 960}, none, {0, 0, 540, 960}},
        {"1366x768 without a manager", 540, 960, {0, 0, 1366, 768}, none, {467, 0, 432, 768}},
        {"1366x768 with a title bar", 540, 960, {0, 0, 1366, 768}, titled, {473, 0, 417, 743}},
        {"under a top panel of 28", 540, 960, {0, 28, 1366, 740}, titled, {481, 28, 402, 715}},
        {"on a second screen to the right", 540, 960, {1920, 0, 1366, 768}, none, {2387, 0, 432, 768}},
        {"a wide stored window: width is the limit", 1600, 600, {0, 0, 1280, 1024}, none, {0, 272, 1280, 480}},
        {"never under the least size", 540, 960, {0, 0, 100, 100}, none, {-40, -110, 180, 320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        const engine::Area got = engine::fitWindow(c.width, c.height, c.usable, c.frame);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
        EXPECT_EQ(got.x, c.want.x);
        EXPECT_EQ(got.y, c.want.y);
        // The maximum lets the least-size case pass, where 320 is taller than the usable 100.
        // Elsewhere the window and its frame must fit.
        EXPECT_LE(got.height + c.frame.top + c.frame.bottom, std::max(c.usable.height, got.height));
    }
}

}  // namespace

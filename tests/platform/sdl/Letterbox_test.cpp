#include "platform/sdl/Letterbox.h"

#include <gtest/gtest.h>

namespace {

TEST(Letterbox, TheGameAreaIsTheLargestCentred9By16Rectangle) {
    struct Case {
        int outputWidth, outputHeight;
        engine::Area want;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},     // the default window: all of it
        {1000, 800, {275, 0, 450, 800}},  // landscape: bars left and right
        {1001, 800, {275, 0, 450, 800}},  // an odd bar rounds towards the left
        {540, 1200, {0, 120, 540, 960}},  // taller than 9:16: bars above and below
        {100, 100, {22, 0, 56, 100}},     // 56.25 pixels wide rounds to 56
        {1, 1, {0, 0, 1, 1}},             // never narrower than a pixel
        {0, 0, {0, 0, 1, 1}},             // a window minimised to nothing
    };
    for (const Case& c : cases) {
        const engine::Area got = engine::letterbox(c.outputWidth, c.outputHeight);
        SCOPED_TRACE(::testing::Message() << c.outputWidth << "x" << c.outputHeight);
        EXPECT_EQ(got.x, c.want.x);
        EXPECT_EQ(got.y, c.want.y);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
    }
}

}  // namespace

#include "platform/core/CubeRoots.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace {

using engine::CubeRoots;

// Every root the generator can ask for is the library's float to the bit: all 2^24 of them.
TEST(CubeRootsTest, EveryRootIsTheLibrarysToTheBit) {
    for (std::uint32_t step = 0; step < CubeRoots::kSteps; ++step) {
        const float library = static_cast<float>(std::cbrt(CubeRoots::fractionOf(step)));
        ASSERT_EQ(std::bit_cast<std::uint32_t>(CubeRoots::of(step)), std::bit_cast<std::uint32_t>(library))
            << "step " << step;
    }
}

}  // namespace

#include "platform/core/Bearings.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <utility>

namespace {

using engine::Bearings;

// Every point must be the library's to the bit (the clouds' places and every later draw depend on them):
// bearings across the whole turn and on the axes (where a zero's sign counts), radii from a whole one to none.
TEST(BearingsTest, PointsAreTheLibrarysToTheBit) {
    const double radii[] = {1.0, 0.9999999403953552, 0.7071067811865476, 0.123456789, 1e-6, 0.0};
    const std::uint32_t axes[] = {0, Bearings::kSteps / 4, Bearings::kSteps / 2, 3 * (Bearings::kSteps / 4),
                                  Bearings::kSteps - 1};
    int checked = 0;
    auto expectLibrarys = [&](std::uint32_t step, double radius) {
        float x = 0.0f, y = 0.0f;
        Bearings::point(step, radius, x, y);
        const double angle = Bearings::angleOf(step);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(x),
                  std::bit_cast<std::uint32_t>(static_cast<float>(radius * std::cos(angle))))
            << "step " << step << ", radius " << radius;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(y),
                  std::bit_cast<std::uint32_t>(static_cast<float>(radius * std::sin(angle))))
            << "step " << step << ", radius " << radius;
        ++checked;
    };
    for (const double radius : radii) {
        for (const std::uint32_t step : axes) expectLibrarys(step, radius);
        for (std::uint32_t step = 0; step < Bearings::kSteps; step += 61) expectLibrarys(step, radius);
    }
    // Points whose tables' value lies so close to a float's edge that it rounds the other way.
    const std::pair<double, std::uint32_t> closeToAnEdge[] = {{0.9999999403953552, 8388530u},
                                                              {0.9999999403953552, 12582834u},
                                                              {0.8660254037844386, 4258253u},
                                                              {0.8660254037844386, 8394273u}};
    for (const auto& [radius, step] : closeToAnEdge) expectLibrarys(step, radius);
    EXPECT_GT(checked, 1000000);
}

}  // namespace

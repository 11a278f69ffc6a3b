/*
 * Compares the running summary of frame times with figures computed from the full list. Each
 * figure goes in through add, and summary returns mean, p99 and maximum as JSON without the single
 * figures having been kept. Mean and maximum are therefore held to the true values, while the p99
 * is allowed a fixed relative error.
 */
#include "app/FrameTimings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numeric>
#include <random>
#include <type_traits>
#include <vector>

namespace {

// What the summary stood for when the frame loop kept every figure: the figure at index 0.99 × n of the
// sorted list.
double exactP99(std::vector<double> figures) {
    // The list is taken by value, so sorting it leaves the caller's order alone. It must not be
    // empty, since size() - 1 would wrap around.
    std::sort(figures.begin(), figures.end());
    // For 1000 figures the index is 990, the 991st smallest; for a single figure 0.99 is cut to 0.
    // The minimum keeps the index inside the list.
    const auto place =
        std::min(figures.size() - 1, static_cast<std::size_t>(static_cast<double>(figures.size()) * 0.99));
    return figures[place];
}

FrameTimings timingsOf(const std::vector<double>& figures) {
    FrameTimings t;
    for (double ms : figures) t.add(ms);
    return t;
}

TEST(FrameTimings, MeanAndMaxAreExactAndTheP99IsWithinItsBound) {
    // A fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    // The first parameter is the logarithm of the median, so half the frames take less than about
    // 4 ms.
    std::lognormal_distribution<double> frame(std::log(4.0), 0.6);  // a few ms, with a long tail
    std::vector<double> lognormal(20000);
    for (double& ms : lognormal) ms = frame(random);
    std::vector<double> ramp(1000);
    std::iota(ramp.begin(), ramp.end(), 1.0);
    std::shuffle(ramp.begin(), ramp.end(), random);
    // The 990 short frames fill indices 0 to 989, so index 990 falls on the first 50 ms spike. One
    // place lower would give 2 ms.
    std::vector<double> spikes(990, 2.0);
    spikes.insert(spikes.end(), 10, 50.0);
    const struct {
        const char* name;
        std::vector<double> figures;
    } cases[] = {
        {"a long tail", lognormal},
        {"1 to 1000 ms shuffled", ramp},
        {"ten spikes in a thousand", spikes},  // the p99 is the first spike: the largest figure, exactly
        {"one frame", {16.6}},
        {"below the histogram", std::vector<double>(100, 0.0004)},
        {"beyond the histogram", {5.0, 250000.0}},
        {"zero", {0.0, 0.0}},
    };
    for (const auto& c : cases) {
        const nlohmann::json s = timingsOf(c.figures).summary();
        const double sum = std::accumulate(c.figures.begin(), c.figures.end(), 0.0);
        // The tolerance only covers rounding from adding in floating point; the maximum below is
        // compared for equality.
        EXPECT_NEAR(s["frameCpuMsMean"].get<double>(), sum / static_cast<double>(c.figures.size()), 1e-9) << c.name;
        EXPECT_EQ(s["frameCpuMsMax"].get<double>(), *std::max_element(c.figures.begin(), c.figures.end())) << c.name;
        const double exact = exactP99(c.figures);
        // The bound is a share of the exact value, so it also holds the tiny figures to their own
        // scale, and for the all-zero case it demands exactly zero.
        EXPECT_LE(std::abs(s["frameCpuMsP99"].get<double>() - exact), exact * FrameTimings::kP99RelativeError)
            << c.name << ": exact " << exact << ", summary " << s["frameCpuMsP99"];
    }
}

TEST(FrameTimings, NoFrameGivesZerosAndAFigureThatIsNotANumberIsLeftOut) {
    const nlohmann::json zero = {{"frameCpuMsMean", 0.0}, {"frameCpuMsP99", 0.0}, {"frameCpuMsMax", 0.0}};
    EXPECT_EQ(FrameTimings{}.summary(), zero);
    EXPECT_EQ(timingsOf({std::nan("")}).summary(), zero);
    // A figure that is not a number must be missing from the count as well as from the sum: (3 +
    // 5) / 2 is 4, whereas dividing by three would give about 2.67.
    EXPECT_EQ(timingsOf({3.0, std::nan(""), 5.0}).summary()["frameCpuMsMean"], 4.0);
}

// Ten hours at 60 frames a second used to keep 2.16 million figures; the summary keeps none of them.
TEST(FrameTimings, TheSummaryKeepsItsSizeHoweverLongTheGameRuns) {
    // A vector or other owning container would make the type non-trivially copyable, so growth is
    // ruled out at compile time.
    static_assert(std::is_trivially_copyable_v<FrameTimings>, "no storage of its own that could grow");
    static_assert(sizeof(FrameTimings) < std::size_t{8} * 1024);
    FrameTimings t;
    // One frame in 600 takes 40 ms. That is about 0.17 percent, well under one percent, so the p99
    // stays at 8 while the maximum is 40 and the mean about 8.053.
    for (int frame = 0; frame < 10 * 3600 * 60; ++frame) t.add(frame % 600 == 0 ? 40.0 : 8.0);
    const nlohmann::json s = t.summary();
    EXPECT_EQ(s["frameCpuMsMax"], 40.0);
    EXPECT_NEAR(s["frameCpuMsP99"].get<double>(), 8.0, 8.0 * FrameTimings::kP99RelativeError);
    EXPECT_NEAR(s["frameCpuMsMean"].get<double>(), (599 * 8.0 + 40.0) / 600.0, 1e-9);
}

}  // namespace

#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <nlohmann/json_fwd.hpp>

/// The CPU time of each frame the frame loop runs, kept as a summary of one fixed size however long the game
/// runs: the count, the sum, the smallest and the largest figure exactly (so the mean and the maximum are exact), and a
/// histogram for the 99th percentile. Its buckets are log-spaced, each 2 % wider at the top than at the
/// bottom, from 0.001 ms to about 100 s; the percentile reads as the middle of its bucket on that scale,
/// kept between the smallest and the largest figure seen, so it is within 1 % of the exact figure. A
/// percentile below 0.001 ms reads as the smallest figure seen, one beyond 100 s as the largest.
class FrameTimings {
public:
    /// How far the 99th percentile may lie from the exact figure, as a share of it.
    static constexpr double kP99RelativeError = 0.01;

    /// One frame's CPU time in milliseconds; a figure that is not a number is left out.
    void add(double cpuMs);
    /// frameCpuMsMean, frameCpuMsP99, frameCpuMsMax; all 0 before the first frame.
    nlohmann::json summary() const;

private:
    static constexpr double kLowestMs = 0.001;
    static constexpr double kBucketRatio = 1.02;  ///< top of a bucket over its bottom
    static constexpr int kBuckets = 931;          ///< 1.02 ^ 931 × 0.001 ms ≈ 101 s
    /// The 99th percentile: the figure at the place a sorted list would hold it.
    double p99() const;

    /// [0]: below kLowestMs; [1, kBuckets]: the log-spaced buckets; [kBuckets + 1]: beyond them.
    std::array<std::uint64_t, kBuckets + 2> counts_{};
    std::uint64_t frames_ = 0;
    double sumMs_ = 0.0;
    double minMs_ = std::numeric_limits<double>::infinity();
    double maxMs_ = -std::numeric_limits<double>::infinity();
};

/*
 * Keeps running totals and a count per logarithmic bucket instead of every figure, so the mean and
 * the maximum are exact while the 99th percentile is an estimate.
 */
#include "app/FrameTimings.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

void FrameTimings::add(double cpuMs) {
    if (std::isnan(cpuMs)) return;
    ++frames_;
    sumMs_ += cpuMs;
    minMs_ = std::min(minMs_, cpuMs);
    maxMs_ = std::max(maxMs_, cpuMs);
    std::size_t bucket = 0;
    // Bucket 0 takes what is below `kLowestMs`, the last bucket what is beyond the scale, infinity
    // included.
    if (cpuMs >= kLowestMs) {
        const double steps = std::floor(std::log(cpuMs / kLowestMs) / std::log(kBucketRatio));
        bucket = steps < kBuckets ? static_cast<std::size_t>(steps) + 1 : kBuckets + 1;
    }
    ++counts_[bucket];
}

// Needs at least one frame, since `frames_ - 1` would wrap at zero; `summary` sees to that. For
// 200 frames the place is 198, the second largest.
double FrameTimings::p99() const {
    // The same place as in a sorted list of every figure: the index 0.99 × n, at most the last.
    const std::uint64_t place = std::min(frames_ - 1, static_cast<std::uint64_t>(static_cast<double>(frames_) * 0.99));
    std::uint64_t seen = 0;
    std::size_t bucket = 0;
    while ((seen += counts_[bucket]) <= place) ++bucket;
    if (bucket == 0) return minMs_;
    if (bucket > static_cast<std::size_t>(kBuckets)) return maxMs_;
    const double middle = kLowestMs * std::pow(kBucketRatio, static_cast<double>(bucket - 1) + 0.5);
    return std::clamp(middle, minMs_, maxMs_);
}

nlohmann::json FrameTimings::summary() const {
    if (frames_ == 0) return {{"frameCpuMsMean", 0.0}, {"frameCpuMsP99", 0.0}, {"frameCpuMsMax", 0.0}};
    return {
        {"frameCpuMsMean", sumMs_ / static_cast<double>(frames_)}, {"frameCpuMsP99", p99()}, {"frameCpuMsMax", maxMs_}};
}

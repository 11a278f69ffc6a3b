#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

/// Frame costs measured by the frame loop, in milliseconds of CPU time.
struct FrameTimings {
    std::vector<double> cpuMs;
    nlohmann::json summary() const;  ///< frameCpuMsMean, frameCpuMsP99, frameCpuMsMax
};

/// The JSON state report: frames, state, score, records, objects in play, timings.
nlohmann::json buildReport(engine::Scene& scene, std::int64_t frames, const FrameTimings& timings);
/// Writes it; false (with `error` set) when the file cannot be written.
bool writeReport(const nlohmann::json& report, const std::string& path, std::string& error);

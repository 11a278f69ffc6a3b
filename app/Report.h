#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "app/FrameTimings.h"

namespace engine {
class Scene;
}

/// The JSON state report: frames, state, score, records, objects in play, timings, and `deathFrame`, the frame
/// the plane was last lost in (-1 if never: reported as null).
nlohmann::json buildReport(engine::Scene& scene, std::int64_t frames, const FrameTimings& timings,
                           std::int64_t deathFrame = -1);
/// Writes it; false (with `error` set) when the file cannot be written.
bool writeReport(const nlohmann::json& report, const std::string& path, std::string& error);

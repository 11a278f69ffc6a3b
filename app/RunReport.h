#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Scene;
}

/// The run's part of the state report: the plane, the items in play and what each indicator points at, the
/// wheel, the run timer, the camera, the planes in the scene and the spawners.
nlohmann::json runReport(engine::Scene& scene);
/// Counts of the items in play and of the clouds: "missiles", "points", "bonus", "clouds".
nlohmann::json runCounts(engine::Scene& scene);

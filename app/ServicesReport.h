#pragma once
#include <nlohmann/json_fwd.hpp>

/// The services' part of the run report: ads, the like reward, the rate prompt, the leaderboard, the last
/// address opened and the last share.
nlohmann::json servicesReport();

#pragma once
#include <nlohmann/json_fwd.hpp>

/// The shop in the state report: every plane with its price and owned and chosen flags, the plane in the
/// middle, the chosen plane's speed and turning rate, and the plane in the air as its look left it.
nlohmann::json shopReport();

#pragma once
#include <nlohmann/json_fwd.hpp>

/// The player's settings in the state report as the game applies them (volumes, full screen, frame rate,
/// reduced motion, difficulty, name), the window's place and the controller's focus.
nlohmann::json settingsReport();

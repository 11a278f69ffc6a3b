#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Scene;
}

/// What the player sees of the screens, for the state report: the screen in front, every visible button
/// with its label and screen rectangle (pixels, origin bottom-left), and the music.
nlohmann::json screensReport(engine::Scene& scene);

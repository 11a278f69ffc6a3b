#pragma once
#include <fmt/format.h>

#include <string>

// Events of an input script, as the tests write them: `at` is the text of a position, such as
// R"("x": 270, "y": 380)" in the 540x960 game area (origin bottom-left).
namespace e2e {

/// A press and, two frames later, its release at the same place.
inline std::string click(int frame, const char* at) {
    return fmt::format(R"({{"frame": {}, "type": "press", {}}}, {{"frame": {}, "type": "release", {}}})", frame, at,
                       frame + 2, at);
}

/// A key pressed for one frame.
inline std::string key(int frame, const char* name) {
    return fmt::format(
        R"({{"frame": {}, "type": "keydown", "key": "{}"}}, {{"frame": {}, "type": "keyup", "key": "{}"}})", frame,
        name, frame + 1, name);
}

}  // namespace e2e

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

/// One pointer event of `type` (press, move, release) at a point.
inline std::string at(int frame, const char* type, int x, int y) {
    return fmt::format(R"({{"frame": {}, "type": "{}", "x": {}, "y": {}}})", frame, type, x, y);
}

/// Drags the shop's row one plane to the left: 100 px in five frames, a still frame, release.
inline std::string dragOnePlane(int frame) {
    std::string s = at(frame, "press", 400, 480);
    for (int i = 1; i <= 5; ++i) s += ", " + at(frame + i, "move", 400 - 20 * i, 480);
    return s + ", " + at(frame + 8, "release", 300, 480);
}

/// A key pressed for one frame.
inline std::string key(int frame, const char* name) {
    return fmt::format(
        R"({{"frame": {}, "type": "keydown", "key": "{}"}}, {{"frame": {}, "type": "keyup", "key": "{}"}})", frame,
        name, frame + 1, name);
}

}  // namespace e2e

#pragma once
#include <functional>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace test {

/// A finger's tap at `at` (screen pixels, origin bottom-left): down in one frame, up in the next, as a
/// backend feeds it; `frame` runs one frame.
inline void tap(engine::Vec2 at, const std::function<void()>& frame) {
    engine::Input::beginFrame();
    engine::Input::pointerMove(at);
    engine::Input::pointerDown(at);
    frame();
    engine::Input::beginFrame();
    engine::Input::pointerUp(at);
    frame();
}

}  // namespace test

#pragma once
#include "platform/core/Math.h"

namespace engine {

/// The drawable area in pixels (the letterboxed game area in a window), origin bottom-left.
class Screen {
public:
    static int width();
    static int height();
    static Vec2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
    /// Set by the backend whenever the drawable size changes; counts changes so that readers can notice.
    static void setSize(int width, int height);
    static int sizeVersion();
};

}  // namespace engine

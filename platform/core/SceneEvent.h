#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

/// A list of listeners configured by the scene and invoked by the game's code.
class SceneEvent {
public:
    std::vector<std::function<void()>> listeners;
    void invoke() const {
        const auto snapshot = listeners;  // a listener may change the list
        for (const auto& l : snapshot)
            if (l) l();
    }
    bool empty() const { return listeners.empty(); }
};

/// A scene event carrying one 32-bit int.
class IntEvent {
public:
    std::vector<std::function<void(std::int32_t)>> listeners;
    void invoke(std::int32_t value) const {
        const auto snapshot = listeners;
        for (const auto& l : snapshot)
            if (l) l(value);
    }
    bool empty() const { return listeners.empty(); }
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

/// A list of listeners configured by the scene and invoked by the game's code with these arguments.
/// It is how a part of the game reaches a part above it: the part raises it, `scene/` binds it.
template <class... Args>
class Event {
public:
    std::vector<std::function<void(Args...)>> listeners;
    void invoke(const Args&... args) const {
        const auto snapshot = listeners;  // a listener may change the list
        for (const auto& l : snapshot)
            if (l) l(args...);
    }
    bool empty() const { return listeners.empty(); }
};

/// A scene event without arguments.
using SceneEvent = Event<>;
/// A scene event carrying one 32-bit int.
using IntEvent = Event<std::int32_t>;

}  // namespace engine

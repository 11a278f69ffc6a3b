#pragma once
#include <cstdint>
#include <typeinfo>

namespace engine {

class Component;

/// What a component's class is to the scene, one for each class: how to copy one, its exact type, and
/// the per-frame hooks it overrides (or may: one that is out of reach counts as overridden), so that a
/// cloud field's sprites never enter the frame loop's lists.
struct ComponentClass {
    Component* (*cloner)(const Component&) = nullptr;  ///< absent: it cannot be copied
    /// Copies one into the room given (`size` bytes, aligned to the pool's grain); present with `cloner`.
    Component* (*placer)(const Component&, void* room) = nullptr;
    std::uint32_t size = 0;  ///< bytes of one, a whole number of the pool's grains
    const std::type_info* type = nullptr;
    std::uint8_t frameHooks = 0;
    bool wantsStart = true;  ///< overrides `onStart` or a per-frame hook: it goes through the start queue
};

}  // namespace engine

#pragma once
#include <vector>

#include "platform/core/Scene.h"
#include "platform/ui/Graphic.h"

namespace engine {

enum class FocusDirection { up, down, left, right };

/// Buttons a controller can walk to now, in reading order (top to bottom, then left to right): active,
/// interactable and navigable, on screen with a size, and reached by the pointer at their centre, so that
/// a screen or a dialog in front keeps the focus off whatever it covers.
std::vector<Button*> focusableButtons(Scene& scene);

/// The candidate nearest to `from` in `direction` (straight ahead counts more than off to the side), or
/// nullptr when none lies that way.
Button* nextFocus(const std::vector<Button*>& candidates, const Button& from, FocusDirection direction);

}  // namespace engine

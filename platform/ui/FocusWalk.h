#pragma once
#include <vector>

#include "platform/core/Scene.h"
#include "platform/ui/Graphic.h"

namespace engine {

/// A step of the focus: one of the four ways on screen, or on to the next (previous) button in reading order,
/// round from the last to the first, as Tab (Shift+Tab) does.
enum class FocusDirection { up, down, left, right, next, previous };

/// Buttons a controller can walk to now, in reading order (top to bottom, then left to right): active,
/// interactable and navigable, on screen with a size, and reached by the pointer at their centre, so that
/// a screen or a dialog in front keeps the focus off whatever it covers.
std::vector<Button*> focusableButtons(Scene& scene);

/// The candidate nearest to `from` in `direction` (straight ahead counts more than off to the side), or
/// nullptr when none lies that way; for next and previous, the neighbour of `from` in the candidates' order
/// (the first one when `from` is not among them).
Button* nextFocus(const std::vector<Button*>& candidates, const Button& from, FocusDirection direction);

}  // namespace engine

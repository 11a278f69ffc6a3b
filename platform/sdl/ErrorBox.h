#pragma once
#include <string>

namespace engine {

/// The desktop's own message box with one OK button, for a fault the player must see when no window of the
/// game is open, its text broken into lines of a readable width; it waits for the player. False when none can be shown
/// (no display): the caller then says it on the terminal.
bool showErrorBox(const std::string& title, const std::string& text);

}  // namespace engine

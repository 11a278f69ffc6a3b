#pragma once
#include <string>

/// The game's message popup: a native dialog with a title, a message and one "OK" button, whose answer
/// only reaches the log.
namespace messagepopup {

void show(const std::string& title, const std::string& message);

}  // namespace messagepopup

#include "platform/core/Application.h"

namespace engine {
namespace {
std::uint64_t focusLosses = 0;
}

void Application::notifyFocusLost() { ++focusLosses; }
std::uint64_t Application::focusLossCount() { return focusLosses; }

}  // namespace engine

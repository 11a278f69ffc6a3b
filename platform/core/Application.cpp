#include "platform/core/Application.h"

#include "platform/core/Context.h"

namespace engine {

void Application::notifyFocusLost() { ++Context::current().focusLosses; }
std::uint64_t Application::focusLossCount() { return Context::current().focusLosses; }

}  // namespace engine

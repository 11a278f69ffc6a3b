#include "platform/sdl/SdlLog.h"

#include <SDL.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/core/SafeText.h"

namespace engine {
namespace {

// SDL's lines may carry a device's or a file's name: they are quoted like every outside text.
constexpr std::size_t kLongestShown = 400;

void toGameLog(void*, int, SDL_LogPriority priority, const char* message) {
    const std::string line = "SDL: " + quoted(message ? message : "", kLongestShown);
    if (priority >= SDL_LOG_PRIORITY_ERROR)
        Log::error(line);
    else if (priority == SDL_LOG_PRIORITY_WARN)
        Log::warning(line);
    else
        Log::info(line);
}

}  // namespace

void SdlLog::intoGameLog() { SDL_LogSetOutputFunction(toGameLog, nullptr); }

}  // namespace engine

/*
 * Sends SDL messages through the game log and checks that each keeps its level and arrives quoted.
 */
#include "platform/sdl/SdlLog.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace {

using engine::Log;

TEST(SdlLogTest, SdlsLinesReachTheGameLogAtTheirOwnLevelAndQuoted) {
    SDL_LogOutputFunction before = nullptr;
    void* beforeData = nullptr;
    SDL_LogGetOutputFunction(&before, &beforeData);
    Log::setQuiet(true);
    Log::startCapture();
    engine::SdlLog::intoGameLog();

    // The text holds a real line break and escape character. Both must come out spelled as \n and
    // \x1b, so one message stays one line and cannot pass for a second entry.
    SDL_LogCritical(SDL_LOG_CATEGORY_AUDIO, "no card named %s", "Front\nwarning: forged\x1b[31m");
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "slow");
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "started");
    SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "below SDL's own level");  // SDL drops it, as it always has
    EXPECT_EQ(Log::captured(), (std::vector<std::string>{
                                   "error: SDL: \"no card named Front\\nwarning: forged\\x1b[31m\"",
                                   "warning: SDL: \"slow\"",
                                   "SDL: \"started\"",
                               }));

    // SDL's output function is shared by the whole process, so the former one is put back for
    // later tests.
    SDL_LogSetOutputFunction(before, beforeData);
    Log::stopCapture();
    Log::setQuiet(false);
}

}  // namespace

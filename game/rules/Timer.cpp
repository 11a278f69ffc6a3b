/*
 * Counts the seconds of the current run in a loop that goes on for good and adds frame time only
 * in the game state.
 */
#include "game/rules/Timer.h"

#include "game/helpers/TimeFormat.h"
#include "game/rules/VerdaxGameManager.h"
#include "platform/core/Time.h"

void Timer::onCreate() {
    instance = engine::Ref<Timer>(this);
    timer = 0.0f;
    startRoutine(StartTimer());
}

void Timer::ResetTimer() { timer = 0.0f; }

void Timer::StartTimerRoutine(bool reset) {
    if (reset) timer = 0.0f;
    startRoutine(StartTimer());
}

engine::Routine Timer::StartTimer() {
    while (true) {
        auto manager = VerdaxGameManager::instance;
        // Checked each frame, so game-over time adds nothing and a continued run counts on from
        // where it stopped.
        if (manager && manager->gameState == VerdaxGameManager::GameState::game) timer += engine::Time::deltaTime();
        co_await engine::EndOfFrame{};
    }
}

std::string Timer::FloatToTime(float toConvert, const std::string& format) {
    return format == "custom" ? "error" : timeformat::byPattern(toConvert, format);
}

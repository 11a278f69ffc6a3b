#include "game/Difficulty.h"

#include <fmt/format.h>

#include "platform/core/Context.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace {

// Chosen by flying newcomers' runs headless and in the window: at 6 s the first missile comes once the
// player has turned a few circles and picked up a point, and at 0.45 of the force a missile takes about
// 1.5 s rather than 0.4 s to reach its top speed, so it overshoots a turn by a plane's width or two and a
// second missile can be led into it. The top speed and the steering stay: the chase is the same game.
constexpr float kRelaxedFirstMissileSeconds = 6.0f;
constexpr float kRelaxedForceScale = 0.45f;

struct State {
    Difficulty inPlay;
};

State& state() { return engine::Context::current().part<State>(); }

}  // namespace

Difficulty Difficulty::of(Level level) {
    Difficulty d;
    d.level = level;
    if (level == Level::Relaxed) {
        d.firstMissileSeconds = kRelaxedFirstMissileSeconds;
        d.missileForceScale = kRelaxedForceScale;
    }
    return d;
}

const Difficulty& Difficulty::current() { return state().inPlay; }

Difficulty::Level Difficulty::stored() {
    const std::int32_t value = engine::PrefsStore::getInt(kSettingKey, 0);
    if (value == 0 || value == 1) return static_cast<Level>(value);
    engine::Log::warning(
        fmt::format("\"{}\" holds {}, which is no difficulty; the run plays Classic", kSettingKey, value));
    return Level::Classic;
}

void Difficulty::store(Level level) { engine::PrefsStore::setInt(kSettingKey, static_cast<std::int32_t>(level)); }

const Difficulty& Difficulty::readAtRunStart() {
    state().inPlay = of(stored());
    return state().inPlay;
}

const char* Difficulty::name(Level level) { return level == Level::Relaxed ? "Relaxed" : "Classic"; }

#include "game/settings/Difficulty.h"

#include <fmt/format.h>

#include "platform/core/Context.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace {

// Chosen by flying a newcomer's runs headless, five seeds each: hands off the wheel, Classic runs end after
// 4.6 s (median) and Relaxed ones after 12.5 s; holding the wheel over to circle, after 3.2 s and 9.3 s.
// The first six seconds are for learning the wheel and taking a point. At 0.35 of the force a missile
// needs about 1.5 s rather than 0.4 s to reach its top speed and overshoots a turn widely, so it can be
// led into a second one; at 0.25 it barely threatens a plane flown straight, while at 0.6 and above a
// missile's first pass is as quick as on Classic. Top speed and steering stay: the chase is the same game.
constexpr float kRelaxedFirstMissileSeconds = 6.0f;
constexpr float kRelaxedForceScale = 0.35f;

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

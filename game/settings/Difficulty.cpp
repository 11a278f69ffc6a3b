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

// First flights, chosen the same way over seeds 1-8 (tests/e2e/FirstMinute_test prints the figures): on
// Classic a newcomer hands off the wheel is hit after 4.5 s (median) and one holding a turn after 7 s, as
// a circling plane is a still target. Here the first missile comes at 10 s, when the wheel is known; it
// turns at a fifth of the rate, so it swings past a tight circle instead of cutting into it, and tops out
// at 0.75 of the speed, a little above the plane's, so a straight flight is caught only after half a minute
// or so. With a third of the push and one missile every 12.5 s, the first runs last 20 to 70 s.
constexpr float kFirstFlightsMissileSeconds = 10.0f;
constexpr float kFirstFlightsForceScale = 0.3f;
constexpr float kFirstFlightsPeriodScale = 2.5f;
constexpr float kFirstFlightsTopSpeedScale = 0.75f;
constexpr float kFirstFlightsSteeringScale = 0.2f;
// A fair first minute, not an endless one: then the chase goes on as on Classic, so a run still ends.
constexpr float kFirstFlightsGentleSeconds = 60.0f;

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
    if (level == Level::FirstFlights) {
        d.firstMissileSeconds = kFirstFlightsMissileSeconds;
        d.missileForceScale = kFirstFlightsForceScale;
        d.missilePeriodScale = kFirstFlightsPeriodScale;
        d.missileTopSpeedScale = kFirstFlightsTopSpeedScale;
        d.missileSteeringScale = kFirstFlightsSteeringScale;
        d.gentleSeconds = kFirstFlightsGentleSeconds;
    }
    return d;
}

Difficulty Difficulty::at(float runSeconds) const {
    if (gentleSeconds <= 0.0f || runSeconds < gentleSeconds) return *this;
    Difficulty later = of(Level::Classic);
    later.level = level;
    return later;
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

Difficulty::Level Difficulty::forRunAfter(std::int32_t runsBefore) {
    // A player who picked Classic in the settings plays it from the first run; one who never chose is new
    // here (or has never looked), and learns the wheel before the chase is at full pace.
    const bool chosen = engine::PrefsStore::hasKey(kSettingKey);
    return !chosen && runsBefore < kFirstFlightsRuns ? Level::FirstFlights : stored();
}

const Difficulty& Difficulty::readAtRunStart(std::int32_t runsBefore) {
    state().inPlay = of(forRunAfter(runsBefore));
    return state().inPlay;
}

const char* Difficulty::name(Level level) {
    switch (level) {
        case Level::Relaxed:
            return "Relaxed";
        case Level::FirstFlights:
            return "First flights";
        case Level::Classic:
            break;
    }
    return "Classic";
}

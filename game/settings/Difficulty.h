#pragma once
#include <cstdint>
#include <string>

/// How hard the runs are, chosen in the settings and read as each run starts: "Classic" (the game as it
/// always played) or "Relaxed" (a first missile that comes later and missiles that gather speed slowly); a
/// player who has not chosen flies "First flights", gentler still, in the first runs of a fresh data folder.
struct Difficulty {
    /// Classic and Relaxed are the setting's stored values; FirstFlights is never stored.
    enum class Level : std::int32_t { Classic = 0, Relaxed = 1, FirstFlights = 2 };

    Level level = Level::Classic;
    /// Seconds of a run before its first missile; missiles due earlier are skipped (0: none held back).
    float firstMissileSeconds = 0.0f;
    /// Multiplies the missiles' forward force: below 1 they reach their top speed later and skid wider.
    float missileForceScale = 1.0f;
    /// Multiplies the time between two missiles of the periodic spawner: above 1 fewer missiles chase at once.
    float missilePeriodScale = 1.0f;
    /// Multiplies the missiles' top speed: below 1 a plane flown straight outruns them for longer.
    float missileTopSpeedScale = 1.0f;
    /// Multiplies how fast a missile turns its nose: below 1 it swings wide round a plane that circles.
    float missileSteeringScale = 1.0f;

    /// Seconds of a run that the scales above hold; later missiles come at Classic's pace (0: the whole run).
    float gentleSeconds = 0.0f;

    /// What holds for a missile made `runSeconds` into the run: these numbers, or Classic's once the gentle
    /// part is over.
    Difficulty at(float runSeconds) const;

    static constexpr const char* kSettingKey = "settingDifficulty";
    /// Runs that a player who has chosen no difficulty flies on FirstFlights.
    static constexpr std::int32_t kFirstFlightsRuns = 3;

    static Difficulty of(Level level);
    /// The difficulty of the run in play (Classic until a run has started).
    static const Difficulty& current();
    /// Reads the setting for the run that starts now, after `runsBefore` runs on this data folder: with no
    /// setting stored, the first runs play FirstFlights; an unknown stored value plays Classic, with a warning.
    static const Difficulty& readAtRunStart(std::int32_t runsBefore);
    /// The level a run started now would play, after `runsBefore` runs (what the settings screen shows).
    static Level forRunAfter(std::int32_t runsBefore);
    /// The stored setting as it stands (what the next run will read).
    static Level stored();
    static void store(Level level);
    /// The name the settings screen and the report show: "Classic", "Relaxed" or "First flights".
    static const char* name(Level level);
};

#pragma once
#include <cstdint>
#include <string>

/// How hard the runs are, chosen in the settings and read as each run starts: "Classic" (the game as it
/// always played) or "Relaxed" (a first missile that comes later and missiles that gather speed slowly).
struct Difficulty {
    enum class Level : std::int32_t { Classic = 0, Relaxed = 1 };

    Level level = Level::Classic;
    /// Seconds of a run before its first missile; missiles due earlier are skipped (0: none held back).
    float firstMissileSeconds = 0.0f;
    /// Multiplies the missiles' forward force: below 1 they reach their top speed later and skid wider.
    float missileForceScale = 1.0f;

    static constexpr const char* kSettingKey = "settingDifficulty";

    static Difficulty of(Level level);
    /// The difficulty of the run in play (Classic until a run has started).
    static const Difficulty& current();
    /// Reads the setting for the run that starts now; an unknown stored value plays Classic, with a warning.
    static const Difficulty& readAtRunStart();
    /// The stored setting as it stands (what the next run will read).
    static Level stored();
    static void store(Level level);
    /// The name the settings screen and the report show: "Classic" or "Relaxed".
    static const char* name(Level level);
};

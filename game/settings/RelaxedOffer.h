#pragma once
#include <cstdint>

/// The offer of the Relaxed difficulty to a player whose runs keep ending at once: after three runs in a row
/// shorter than ten seconds on Classic, the game-over screen asks once, and never again once it has asked.
/// The streak and the "asked" flag live in the store, so the count goes on across launches.
struct RelaxedOffer {
    static constexpr int kRunsInARow = 3;
    static constexpr float kShortRunSeconds = 10.0f;
    static constexpr const char* kStreakKey = "shortRunsInARow";
    static constexpr const char* kOfferedKey = "relaxedOffered";

    /// The rule itself: is the offer due for this streak, flag and difficulty setting?
    static bool due(std::int32_t shortRunsInARow, bool alreadyOffered, bool classic);

    /// Counts a finished run of `seconds` into the streak (a run of ten seconds or more ends it).
    static void recordRun(float seconds);
    /// Whether the game-over screen is to offer Relaxed now, from the store.
    static bool dueNow();
    /// Remembers that the offer was made, whatever the answer.
    static void markOffered();
};

#pragma once
// Plays a recording again: its start, then its frames' lengths and events.
#include <cstdint>
#include <string>

#include "app/replay/Recording.h"
#include "platform/core/Math.h"

/// Plays a recording again: sets up the state it started from (the stored values in a store kept in memory,
/// so that nothing of the player's own records changes; the random generator), then gives each frame its
/// recorded length and feeds its events as the backend would.
class ReplayPlayer {
public:
    explicit ReplayPlayer(Recording recording) : rec_(std::move(recording)) {}

    /// Opens the store in memory with the recorded values: nothing of the player's own records changes.
    void restoreStore() const;
    /// The random generator as it was at the start.
    void restoreRandom() const;
    /// After the scene loaded: the problem on one line when the run does not start as recorded (a plane
    /// that the recorded store does not own, another difficulty), or empty.
    std::string checkStart(std::int32_t difficulty, const std::string& plane, const std::string& name) const;
    std::int64_t frames() const { return static_cast<std::int64_t>(rec_.frames.size()); }
    float frameSeconds(std::int64_t frame) const;
    /// Feeds frame `frame`'s events, pointer positions scaled from the recorded game area to `areaNow`.
    void feed(std::int64_t frame, const engine::Vec2& areaNow) const;
    /// After the replay: whether it played every recorded frame (the watcher may leave before).
    bool playedThrough(const Recording::Outcome& got) const { return got.frames >= rec_.outcome.frames; }
    /// After a replay played through: a line naming how it went otherwise than the recorded run, or empty.
    std::string compare(const Recording::Outcome& got) const;
    const Recording& recording() const { return rec_; }

private:
    Recording rec_;
};

#pragma once
// Which frame the run's plane was last lost in, watched from outside the game.
#include <cstdint>

/// Watches the game's state after each frame and keeps the frame in which a run last went from flying to
/// lost: what the report and a replay's check compare.
class LossWatch {
public:
    /// After frame `frame` has run.
    void afterFrame(std::int64_t frame);
    /// The frame the plane was last lost in, -1 while it never was.
    std::int64_t deathFrame() const { return deathFrame_; }

private:
    bool flying_ = false;
    std::int64_t deathFrame_ = -1;
};

#pragma once
// Where the runs of a session begin, lose their plane and end, watched from outside the game.
#include <cstdint>

/// Watches the game's state after each frame: the frame a run began in (the game went to flying), the frame
/// its plane was last lost in, and the frame it ended in (lost, with no one more chance waiting). A run left
/// for the menu or the shop before its end is no run to keep.
class RunWatch {
public:
    /// After frame `frame` has run: whether a run ended in it.
    bool afterFrame(std::int64_t frame);
    /// The frame the plane was last lost in, -1 while it never was.
    std::int64_t deathFrame() const { return deathFrame_; }
    /// The frame the run in play (or the last one) began in.
    std::int64_t runStartFrame() const { return runStart_; }

private:
    bool flying_ = false;
    bool runOpen_ = false;
    std::int64_t deathFrame_ = -1;
    std::int64_t runStart_ = 0;
};

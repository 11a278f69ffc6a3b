#pragma once
// What a replay in the window shows beside the run and answers to.
#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/ui/Graphic.h"

/// A replay in the window: the session before the recorded run plays unseen and at once, the run itself is
/// shown as the player saw it with REPLAY over it, Esc (or the pad's B) leaves, Space (or the pad's X)
/// doubles the speed and sets it back. The marker's canvas comes only in the window, so that a headless
/// replay's report stays the recorded run's.
class ReplayScreen {
public:
    explicit ReplayScreen(std::int64_t runStartFrame) : runStart_(runStartFrame) {}
    /// Once the scene is loaded.
    void open(engine::Scene& scene);
    /// Whether frame `frame` is shown (the rest run without being drawn or waited for).
    bool shows(std::int64_t frame) const;
    /// After each frame: reads the watcher's keys; false once they asked to leave.
    bool afterFrame(std::int64_t frame);
    bool doubled() const { return doubled_; }

private:
    void label();
    std::int64_t runStart_;
    bool doubled_ = false;
    engine::Ref<engine::Text> marker_;
};

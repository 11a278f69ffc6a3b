#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {

class Component;

/// The routines of a scene's components, in the order they were started: each runs at once up to its
/// first wait, then resumes in a routine pass of the frame once what it waits for has come. A routine
/// ends when it returns, when it is stopped by handle, or with its owner's deactivation or destruction.
class RoutineScheduler {
public:
    /// The two passes of a frame: after the updates, and at the end of the frame (after drawing).
    enum class Pass { update, endOfFrame };

    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAllOf(const Component& owner);
    bool running(std::uint64_t id) const;
    bool empty() const { return routines_.empty(); }

    /// Resumes, in start order, every routine that existed when the pass began and whose wait is over.
    void resume(Pass pass, std::uint64_t frame);
    bool inEndOfFrame() const { return inEndOfFrame_; }
    /// Ends the stopped routines that no pass has ended yet (before their owners' memory goes).
    void clearStopped();

private:
    struct Entry {
        std::uint64_t id;
        Routine::Handle coroutine;
        Handle owner;
        bool stopped = false;
        bool running = false;
    };

    bool due(const Entry& entry, Pass pass, std::uint64_t frame) const;
    /// Resumes one routine; true when it has finished (or was stopped) and must be ended.
    bool step(Entry& entry);
    std::vector<Entry>::iterator findEntry(std::uint64_t id);
    /// Ends a routine, then goes on with the routines that were waiting for it.
    void finish(std::size_t index);

    std::vector<Entry> routines_;
    std::uint64_t nextId_ = 1;
    bool inEndOfFrame_ = false;
};

}  // namespace engine

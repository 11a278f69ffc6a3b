#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {

class Component;

/// The routines of a scene's components: each runs at once up to its first wait, then resumes in a routine
/// pass of the frame once what it waits for has come; routines due in the same pass resume in the order they
/// were started. A routine ends when it returns, when it is stopped by handle, or with its owner's
/// deactivation or destruction. Routines are filed by what they wait for (timed waits in a heap per clock),
/// so a pass costs what is due, not what exists, and stopping an owner's routines touches only those.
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
    std::size_t size() const { return routines_.size(); }

    /// Resumes, in start order, every routine that existed when the pass began and whose wait is over.
    void resume(Pass pass, std::uint64_t frame);
    bool inEndOfFrame() const { return inEndOfFrame_; }
    /// Ends the stopped routines that no pass has ended yet (before their owners' memory goes).
    void clearStopped();

private:
    struct Entry {
        Routine::Handle coroutine;
        Handle owner;
        std::uint32_t ticket = 0;  ///< bumped each time the routine is filed: older filings are stale
        bool stopped = false;
        bool running = false;
    };
    /// A routine filed under what it waits for, valid while the routine's ticket is unchanged.
    struct Filed {
        std::uint64_t id;
        std::uint32_t ticket;
    };
    struct Timed {
        double until;
        std::uint64_t id;
        std::uint32_t ticket;
        std::uint64_t frame;
        /// The heaps keep the earliest end on top; equal ends in start order.
        bool operator>(const Timed& o) const { return until != o.until ? until > o.until : id > o.id; }
    };

    Entry* find(std::uint64_t id);
    const Entry* find(std::uint64_t id) const;
    bool due(const Entry& entry, Pass pass, std::uint64_t frame) const;
    /// Resumes one routine; true when it has finished (or was stopped) and must be ended.
    bool step(Entry& entry);
    /// Resumes a routine up to its next wait and files it under that wait, or ends it.
    void advance(std::uint64_t id, Entry& entry);
    /// Files a suspended routine under what it now waits for.
    void file(std::uint64_t id, Entry& entry);
    /// A routine that may be due at once (stopped, or waiting for a routine that no longer runs).
    void markDue(std::uint64_t id, std::uint32_t ticket);
    /// Ends a routine, then goes on with the routines that were waiting for it.
    void finish(std::uint64_t id);
    /// Runs one routine that is due now; ends it when it is over.
    void run(std::uint64_t id, Pass pass, std::uint64_t frame);
    void takeDueTimed(std::vector<Timed>& heap, double now, std::uint64_t frame);
    void takeDueFiled(std::vector<Filed>& list, std::uint64_t frame, bool endOfFrame);
    bool current(const Filed& f) const;

    std::unordered_map<std::uint64_t, Entry> routines_;  // nodes never move: entries stay put while others start
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> byOwner_;
    std::unordered_map<std::uint64_t, std::vector<Filed>> waitersOf_;  // by the id of the routine waited for
    std::vector<Timed> scaled_, unscaled_;                             // min-heaps
    std::vector<Filed> nextFrame_, endOfFrame_;
    std::vector<Filed> anyPass_;  // stopped, or due in whichever pass comes next
    std::vector<std::uint64_t> stoppedIds_;

    // The pass under way: the ids still to visit (a min-heap), the one being visited, and the first id
    // that was not there when the pass began.
    std::vector<std::uint64_t> passQueue_;
    std::uint64_t passCursor_ = 0;
    std::uint64_t passEnd_ = 0;
    bool inPass_ = false;

    std::vector<Timed> deferred_;
    std::vector<Filed> kept_;
    std::uint64_t nextId_ = 1;
    bool inEndOfFrame_ = false;
};

}  // namespace engine

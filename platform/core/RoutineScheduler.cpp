/*
 * Steps coroutines on behalf of components: a started routine gets a rising id, runs at once up to
 * its first wait, and is then filed in the container for that kind of wait. In each pass `resume`
 * gathers what is due into one queue ordered by id and steps it; a step ends with the routine
 * filed again, or finished and its waiters carried on. Filings hold the entry's ticket, which
 * changes on each resumption, so old ones are not searched for but dropped when met. Stopping sets
 * a flag and leaves the frame to a later `finish`, so a routine may stop itself in mid-step.
 */
#include "platform/core/RoutineScheduler.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace engine {

// Unlike `finish`, this resumes no waiters. A coroutine handle frees nothing by itself, so without
// this loop the suspended frames would leak.
RoutineScheduler::~RoutineScheduler() {
    for (auto& [id, e] : routines_)
        if (e.coroutine) e.coroutine.destroy();
}

RoutineScheduler::Entry* RoutineScheduler::find(std::uint64_t id) {
    auto it = routines_.find(id);
    return it == routines_.end() ? nullptr : &it->second;
}

const RoutineScheduler::Entry* RoutineScheduler::find(std::uint64_t id) const {
    auto it = routines_.find(id);
    return it == routines_.end() ? nullptr : &it->second;
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    if (!routine) return {};
    // On refusal `routine` still owns its frame and destroys it. The caller gets id 0, which no
    // routine has, as `nextId_` begins at 1.
    if (owner.isDestroyed() || !owner.object().activeInHierarchy()) {
        Log::warning(fmt::format("a routine cannot start on inactive '{}'", owner.object().name));
        return {};
    }
    const std::uint64_t id = nextId_++;
    owner.routinesStarted_ = true;
    Entry& e = routines_.emplace(id, Entry{routine.release(), owner.handle()}).first->second;
    // Must come before the first step: that step may already return, and `finish` then removes the
    // id from this list, or it may destroy its own owner, and `stopAllOf` has to find the id here.
    byOwner_[owner.handle().key()].push_back(id);
    advance(id, e);  // the first step runs within this call, up to the first wait
    return RoutineHandle{id};
}

void RoutineScheduler::stop(RoutineHandle handle) {
    Entry* e = find(handle.id);
    if (!e || e->stopped) return;
    // The old wait no longer counts: `due` is true for a stopped entry, and `step` then reports it
    // as over without resuming it.
    e->stopped = true;
    stoppedIds_.push_back(handle.id);
    markDue(handle.id, e->ticket);
    // Routines waiting for this one may go on in the pass (it no longer runs).
    if (auto w = waitersOf_.find(handle.id); w != waitersOf_.end())
        for (const Filed& f : w->second)
            if (current(f)) markDue(f.id, f.ticket);
}

void RoutineScheduler::stopAllOf(const Component& owner) {
    if (!owner.routinesStarted_) return;  // most components never start one
    auto it = byOwner_.find(owner.handle().key());
    if (it == byOwner_.end()) return;
    const std::vector<std::uint64_t> ids = it->second;  // stopping never ends a routine: the list stands
    for (std::uint64_t id : ids) stop(RoutineHandle{id});
}

bool RoutineScheduler::running(std::uint64_t id) const {
    const Entry* e = find(id);
    return e && !e->stopped;
}

bool RoutineScheduler::current(const Filed& f) const {
    const Entry* e = find(f.id);
    return e && e->ticket == f.ticket;
}

bool RoutineScheduler::step(Entry& entry) {
    if (entry.stopped) return true;
    Routine::Handle h = entry.coroutine;
    // Cleared first, so that an awaiter that writes no wait leaves `none`, which is due in either
    // pass, and not the previous wait.
    h.promise().wait = {};
    ++entry.ticket;  // whatever it was filed under is over
    // While this is set, `run`, `clearStopped` and the waiter loop in `finish` skip the entry;
    // otherwise they could destroy or re-enter a frame that is executing.
    entry.running = true;
    h.resume();  // may start routines; entries never move, and a running one is never ended
    entry.running = false;
    // The promise suspends at its final point, so the frame and its error can still be read here;
    // the caller destroys it afterwards.
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            auto* owner = static_cast<Component*>(Registry::find(entry.owner));
            Log::error(fmt::format("a routine on '{}' failed: {}", owner ? owner->object().name : "?", e.what()));
        }
        return true;
    }
    return h.done() || entry.stopped;
}

void RoutineScheduler::advance(std::uint64_t id, Entry& entry) {
    if (step(entry))
        finish(id);
    else
        file(id, entry);
}

void RoutineScheduler::file(std::uint64_t id, Entry& entry) {
    const RoutineWait& w = entry.coroutine.promise().wait;
    // The first `step` makes the ticket 1 and this filing 2; the next step makes it 3 and the next
    // filing 4, so anything still carrying 2 is stale.
    const std::uint32_t ticket = ++entry.ticket;
    const Filed filed{id, ticket};
    switch (w.kind) {
        case RoutineWait::Kind::seconds:
            scaled_.push_back(Timed{w.until, id, ticket, w.frame});
            std::push_heap(scaled_.begin(), scaled_.end(), std::greater<>{});
            break;
        case RoutineWait::Kind::unscaledSeconds:
            unscaled_.push_back(Timed{w.until, id, ticket, w.frame});
            std::push_heap(unscaled_.begin(), unscaled_.end(), std::greater<>{});
            break;
        case RoutineWait::Kind::nextFrame:
            nextFrame_.push_back(filed);
            break;
        case RoutineWait::Kind::endOfFrame:
            endOfFrame_.push_back(filed);
            break;
        case RoutineWait::Kind::routine:
            // An awaited routine that is stopped but not yet ended still has an entry, so the
            // waiter is both listed and marked due. Whichever comes first changes the ticket, and
            // the other is then ignored.
            if (find(w.awaited)) waitersOf_[w.awaited].push_back(filed);
            if (!running(w.awaited)) markDue(id, ticket);
            break;
        case RoutineWait::Kind::none:
            markDue(id, ticket);
            break;
    }
}

// With the cursor at 5 and the end at 9, id 7 joins this pass, while 3, 5 and 9 go to `anyPass_`.
// Holding back 5 itself keeps a routine without a real wait from looping inside one pass.
void RoutineScheduler::markDue(std::uint64_t id, std::uint32_t ticket) {
    // Within a pass, a routine whose turn is still to come goes on in it, as if it had been due all along.
    if (inPass_ && id > passCursor_ && id < passEnd_) {
        passQueue_.push_back(id);
        std::push_heap(passQueue_.begin(), passQueue_.end(), std::greater<>{});
    } else {
        anyPass_.push_back(Filed{id, ticket});
    }
}

void RoutineScheduler::finish(std::uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    it->second.coroutine.destroy();
    if (auto owner = byOwner_.find(it->second.owner.key()); owner != byOwner_.end()) {
        std::vector<std::uint64_t>& ids = owner->second;
        if (auto at = std::find(ids.begin(), ids.end(), id); at != ids.end()) {
            *at = ids.back();
            ids.pop_back();
        }
        if (ids.empty()) byOwner_.erase(owner);
    }
    routines_.erase(it);
    // Routines waiting for this one go on at once, in start order.
    auto w = waitersOf_.find(id);
    if (w == waitersOf_.end()) return;
    // Taken out of the map first, since a resumed waiter may file itself or finish and so change
    // `waitersOf_` during the loop. Waiters filed as 7, 3 resume as 3, 7.
    std::vector<Filed> waiters = std::move(w->second);
    waitersOf_.erase(w);
    std::sort(waiters.begin(), waiters.end(), [](const Filed& a, const Filed& b) { return a.id < b.id; });
    for (const Filed& f : waiters) {
        Entry* e = find(f.id);
        if (!e || e->running || e->ticket != f.ticket) continue;  // it waits for something else by now
        advance(f.id, *e);
    }
}

bool RoutineScheduler::due(const Entry& entry, Pass pass, std::uint64_t frame) const {
    if (entry.stopped) return true;
    const RoutineWait& w = entry.coroutine.promise().wait;
    const bool updatePass = pass == Pass::update;
    switch (w.kind) {
        case RoutineWait::Kind::seconds:
            // A wait of 0 begun in frame 10 has reached its time at once, but the frame test holds
            // it until 11. The 1e-6 accepts a clock just short of the mark, such as 1.9999995 for
            // 2.0.
            return updatePass && w.frame < frame && Time::time() + 1e-6 >= w.until;
        case RoutineWait::Kind::unscaledSeconds:
            return updatePass && w.frame < frame && Time::unscaledTime() + 1e-6 >= w.until;
        case RoutineWait::Kind::nextFrame:
            return updatePass && w.frame < frame;
        case RoutineWait::Kind::endOfFrame:
            return pass == Pass::endOfFrame && frame >= w.frame;
        case RoutineWait::Kind::routine:
            return !running(w.awaited);
        case RoutineWait::Kind::none:
            return true;
    }
    return true;
}

void RoutineScheduler::takeDueTimed(std::vector<Timed>& heap, double now, std::uint64_t frame) {
    deferred_.clear();
    // The tolerance and the frame test must match those in `due`: an id taken here has lost its
    // filing, so if `run` then refused it, nothing would resume it. Entries begun this frame wait
    // in `deferred_`, because pushed back at once they would return to the top and the loop would
    // not end.
    while (!heap.empty() && now + 1e-6 >= heap.front().until) {
        std::pop_heap(heap.begin(), heap.end(), std::greater<>{});
        const Timed t = heap.back();
        heap.pop_back();
        const Entry* e = find(t.id);
        if (!e || e->ticket != t.ticket) continue;
        if (t.frame < frame)
            passQueue_.push_back(t.id);
        else
            deferred_.push_back(t);  // began this frame: it ends in the next one at the earliest
    }
    for (const Timed& t : deferred_) {
        heap.push_back(t);
        std::push_heap(heap.begin(), heap.end(), std::greater<>{});
    }
}

void RoutineScheduler::takeDueFiled(std::vector<Filed>& list, std::uint64_t frame, bool endOfFrame) {
    kept_.clear();
    for (const Filed& f : list) {
        const Entry* e = find(f.id);
        if (!e || e->ticket != f.ticket) continue;
        const std::uint64_t began = e->coroutine.promise().wait.frame;
        // A next-frame wait begun in frame 10 is kept in 10 and taken in 11; an end-of-frame wait
        // for 10 is taken in 10 itself.
        if (endOfFrame ? frame >= began : began < frame)
            passQueue_.push_back(f.id);
        else
            kept_.push_back(f);
    }
    list.swap(kept_);
}

void RoutineScheduler::run(std::uint64_t id, Pass pass, std::uint64_t frame) {
    Entry* e = find(id);
    // Asked again because the queue holds ids without tickets: since it was queued, the routine
    // may have gone on through `finish` and now wait for something else.
    if (!e || e->running || !due(*e, pass, frame)) return;
    advance(id, *e);
}

void RoutineScheduler::resume(Pass pass, std::uint64_t frame) {
    inEndOfFrame_ = pass == Pass::endOfFrame;
    passQueue_.clear();
    if (pass == Pass::update) {
        takeDueTimed(scaled_, Time::time(), frame);
        takeDueTimed(unscaled_, Time::unscaledTime(), frame);
        takeDueFiled(nextFrame_, frame, false);
    } else {
        takeDueFiled(endOfFrame_, frame, true);
    }
    for (const Filed& f : anyPass_) passQueue_.push_back(f.id);
    anyPass_.clear();
    // Ascending order is already a min-heap.
    std::sort(passQueue_.begin(), passQueue_.end());
    // An id can arrive twice, for example when a routine is stopped just as its timed wait ends.
    passQueue_.erase(std::unique(passQueue_.begin(), passQueue_.end()), passQueue_.end());

    // Only routines that existed when the pass began; those started during it wait for the next one.
    passEnd_ = nextId_;
    passCursor_ = 0;
    inPass_ = true;
    while (!passQueue_.empty()) {
        std::pop_heap(passQueue_.begin(), passQueue_.end(), std::greater<>{});
        const std::uint64_t id = passQueue_.back();
        passQueue_.pop_back();
        // `markDue` may queue an id a second time during the pass; after the first visit the copy
        // is no longer above the cursor.
        if (id <= passCursor_ || id >= passEnd_) continue;
        passCursor_ = id;
        run(id, pass, frame);
    }
    // Reset before `clearStopped`, so that waiters resumed there are filed in `anyPass_` and not
    // in the queue, which the next pass empties.
    inPass_ = false;
    // Stopped routines that were not due this pass are cleared now.
    clearStopped();
    inEndOfFrame_ = false;
}

void RoutineScheduler::clearStopped() {
    std::vector<std::uint64_t> stillRunning;
    // Ending a routine resumes its waiters, and these may stop others, so batches are taken until
    // none comes.
    while (!stoppedIds_.empty()) {
        std::vector<std::uint64_t> ids;
        ids.swap(stoppedIds_);
        std::sort(ids.begin(), ids.end());
        for (std::uint64_t id : ids) {
            Entry* e = find(id);
            if (!e) continue;
            if (e->running)
                stillRunning.push_back(id);  // it ends when its step returns
            else
                finish(id);
        }
    }
    // Put back only after the loop, which would otherwise keep meeting the same running entry and
    // not end.
    stoppedIds_.swap(stillRunning);
}

}  // namespace engine

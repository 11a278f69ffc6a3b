#include "platform/core/RoutineScheduler.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : routines_)
        if (e.coroutine) e.coroutine.destroy();
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    if (!routine) return {};
    if (owner.isDestroyed() || !owner.object().activeInHierarchy()) {
        Log::warning(fmt::format("a routine cannot start on inactive '{}'", owner.object().name));
        return {};
    }
    routines_.push_back(Entry{nextId_++, routine.release(), owner.handle()});
    const std::uint64_t id = routines_.back().id;
    // The first step runs within this call, up to the first wait.
    if (step(routines_.back())) finish(static_cast<std::size_t>(findEntry(id) - routines_.begin()));
    return RoutineHandle{id};
}

void RoutineScheduler::stop(RoutineHandle handle) {
    for (auto& e : routines_)
        if (e.id == handle.id) e.stopped = true;
}

void RoutineScheduler::stopAllOf(const Component& owner) {
    for (auto& e : routines_)
        if (e.owner == owner.handle()) e.stopped = true;
}

bool RoutineScheduler::running(std::uint64_t id) const {
    for (const auto& e : routines_)
        if (e.id == id) return !e.stopped;
    return false;
}

std::vector<RoutineScheduler::Entry>::iterator RoutineScheduler::findEntry(std::uint64_t id) {
    return std::find_if(routines_.begin(), routines_.end(), [id](const Entry& e) { return e.id == id; });
}

bool RoutineScheduler::step(Entry& entry) {
    if (entry.stopped) return true;
    Routine::Handle h = entry.coroutine;
    const std::uint64_t id = entry.id;
    h.promise().wait = {};
    entry.running = true;
    h.resume();  // may start routines: `entry` may move, so find it again below
    auto it = findEntry(id);
    it->running = false;
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            auto* owner = static_cast<Component*>(Registry::find(it->owner));
            Log::error(fmt::format("a routine on '{}' failed: {}", owner ? owner->object().name : "?", e.what()));
        }
        return true;
    }
    return h.done() || it->stopped;
}

void RoutineScheduler::finish(std::size_t index) {
    const std::uint64_t id = routines_[index].id;
    routines_[index].coroutine.destroy();
    routines_.erase(routines_.begin() + static_cast<std::ptrdiff_t>(index));
    // Routines waiting for this one go on at once.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        Entry& e = routines_[i];
        const RoutineWait& w = e.coroutine.promise().wait;
        if (e.running || w.kind != RoutineWait::Kind::routine || w.awaited != id) continue;
        const std::uint64_t waiting = e.id;  // `e` may move while it runs
        if (step(e)) {
            finish(static_cast<std::size_t>(findEntry(waiting) - routines_.begin()));
            i = static_cast<std::size_t>(-1);  // the list changed: look again from the start
        }
    }
}

bool RoutineScheduler::due(const Entry& entry, Pass pass, std::uint64_t frame) const {
    if (entry.stopped) return true;
    const RoutineWait& w = entry.coroutine.promise().wait;
    const bool updatePass = pass == Pass::update;
    switch (w.kind) {
        case RoutineWait::Kind::seconds:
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

void RoutineScheduler::resume(Pass pass, std::uint64_t frame) {
    inEndOfFrame_ = pass == Pass::endOfFrame;
    // Only routines that existed when the pass began; those started during it wait for the next one.
    std::vector<std::uint64_t> ids;
    ids.reserve(routines_.size());
    for (const auto& e : routines_) ids.push_back(e.id);
    for (std::uint64_t id : ids) {
        auto it = findEntry(id);
        if (it == routines_.end() || it->running || !due(*it, pass, frame)) continue;
        if (step(*it)) finish(static_cast<std::size_t>(findEntry(id) - routines_.begin()));
    }
    // Stopped routines that were not due this pass are cleared now.
    clearStopped();
    inEndOfFrame_ = false;
}

void RoutineScheduler::clearStopped() {
    for (std::size_t i = 0; i < routines_.size();) {
        if (routines_[i].stopped && !routines_[i].running)
            finish(i);
        else
            ++i;
    }
}

}  // namespace engine

/*
 * Each await here records in the routine's own promise what it waits for, with a deadline or frame
 * number; nothing here resumes it.
 */
#include "platform/core/Routine.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace engine {

bool RoutineHandle::running() const {
    Scene* s = Scene::current();
    return s && s->routineRunning(id);
}

// The deadline is absolute, fixed at suspension: 2 seconds awaited at time 5 records 7.
void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {RoutineWait::Kind::seconds, Time::time() + seconds, Time::frameCount(), 0};
}

void WaitUnscaledSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {RoutineWait::Kind::unscaledSeconds, Time::unscaledTime() + seconds, Time::frameCount(), 0};
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {RoutineWait::Kind::nextFrame, 0.0, Time::frameCount(), 0};
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    Scene* s = Scene::current();
    // Awaited during frame 10's end-of-frame phase this records 11, otherwise 10.
    const std::uint64_t frame = Time::frameCount() + (s && s->inEndOfFrame() ? 1 : 0);
    h.promise().wait = {RoutineWait::Kind::endOfFrame, 0.0, frame, 0};
}

}  // namespace engine

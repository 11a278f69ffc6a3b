/*
 * Advances the current context's frame clock and answers queries about it. beginFrame clamps the
 * real frame length, scales it and adds it to the running totals; takeFixedSteps then turns the
 * accumulated scaled time into whole steps. setInFixedStep marks the span in which deltaTime gives
 * the step length instead of the frame's.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Context.h"

namespace engine {
namespace {
Clock& clock() { return Context::current().clock(); }
}  // namespace

float Time::deltaTime() {
    const Clock& c = clock();
    return c.inFixed ? kFixedStep : c.delta;
}
float Time::unscaledDeltaTime() { return clock().unscaledDelta; }
float Time::timeScale() { return clock().scale; }
void Time::setTimeScale(float scale) { clock().scale = std::max(0.0f, scale); }
double Time::time() { return clock().time; }
double Time::unscaledTime() { return clock().unscaledTime; }
std::uint64_t Time::frameCount() { return clock().frame; }
bool Time::inFixedStep() { return clock().inFixed; }
int Time::targetFrameRate() { return clock().targetFps; }
void Time::setTargetFrameRate(int fps) { clock().targetFps = fps; }
void Time::setPlayerFrameRate(int fps) { clock().playerFps = fps < 0 ? -1 : fps; }
int Time::playerFrameRate() { return clock().playerFps; }

float Time::fixedStepFraction() {
    // The tolerance in takeFixedSteps can leave the accumulator a hair below zero, hence the lower
    // bound.
    return static_cast<float>(std::clamp(clock().accumulator / static_cast<double>(kFixedStep), 0.0, 1.0));
}

void Time::reset() { clock() = Clock{}; }

void Time::beginFrame(float unscaledSeconds) {
    Clock& c = clock();
    c.unscaledDelta = std::clamp(unscaledSeconds, 0.0f, kMaxFrame);
    c.delta = c.unscaledDelta * c.scale;
    c.time += c.delta;
    c.unscaledTime += c.unscaledDelta;
    c.accumulator += c.delta;
    ++c.frame;
}

int Time::takeFixedSteps() {
    Clock& c = clock();
    // A tiny tolerance so that 50 frames of 0.02 s give exactly 50 steps despite rounding.
    const double step = kFixedStep;
    int steps = 0;
    // At most 16 steps run per call. A 0.25 s frame at scale 2 adds 0.5 s, which is 25 steps: 16
    // run and the other 0.18 s is dropped below, so no backlog reaches the next frame.
    while (c.accumulator + 1e-7 >= step && steps < 16) {
        c.accumulator -= step;
        ++steps;
    }
    if (steps == 16) c.accumulator = 0.0;
    return steps;
}

void Time::setInFixedStep(bool inStep) { clock().inFixed = inStep; }

}  // namespace engine

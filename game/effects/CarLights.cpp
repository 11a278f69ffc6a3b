/*
 * Swaps the blue and red lights every alternateTime seconds; the first swap precedes any wait, so
 * red shows first.
 */
#include "game/effects/CarLights.h"

engine::Routine CarLights::AnimationRoutine() {
    if (auto* b = blue.get()) b->shown = true;
    if (auto* r = red.get()) r->shown = false;
    while (true) {
        if (auto* b = blue.get()) b->shown = !b->shown;
        if (auto* r = red.get()) r->shown = !r->shown;
        co_await engine::WaitSeconds{alternateTime};
    }
}

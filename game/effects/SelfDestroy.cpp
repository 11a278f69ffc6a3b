/*
 * Waits once, then destroys the whole object, not only this component.
 */
#include "game/effects/SelfDestroy.h"

#include "platform/core/Scene.h"

engine::Routine SelfDestroy::selfDestroyRoutine() {
    co_await engine::WaitSeconds{destructionTime};
    scene().destroy(object());
}

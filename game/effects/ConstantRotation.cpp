/*
 * Scaling the step by the frame's time keeps the spin independent of frame rate.
 */
#include "game/effects/ConstantRotation.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

void ConstantRotation::onUpdate() { transform().rotate(engine::kUp, 90.0f * engine::Time::deltaTime()); }

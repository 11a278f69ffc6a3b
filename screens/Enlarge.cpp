#include "screens/Enlarge.h"

#include "platform/core/SceneObject.h"

// Hidden from the activation on, until the pop-in starts.
void Enlarge::onEnable() { transform().localScale = engine::Vec3{0.0f}; }

void Enlarge::atSwingStart() { transform().localScale = engine::Vec3{0.0f}; }

void Enlarge::landed() {
    setIsExecuting(false);
    setIsFinished(true);
}

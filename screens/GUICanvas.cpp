/*
 * Brings a screen's elements in and out together with its buttons. Enabling the object spawns the
 * elements; leaving runs as a routine that can be cancelled until it hides the object, so a screen
 * shown again in the meantime stays.
 */
#include "screens/GUICanvas.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"

void GUICanvas::onCreate() {
    guiElements.clear();
    for (GUIElement* e : object().getAllInChildren<GUIElement>()) guiElements.emplace_back(e);
}

void GUICanvas::onEnable() {
    disableAllDisappearEffects();
    spawnCanvasElements();
}

void GUICanvas::activateCanvas() {
    // Showing a screen wins over a removal still waiting to hide it.
    cancelRemoval();
    object().setActive(true);
    disableAllDisappearEffects();
    spawnCanvasElements();
}

void GUICanvas::deactivateCanvas() {
    // A screen that is already hidden has nothing to remove, and a second call must not restart
    // the wait.
    if (!object().activeInHierarchy() || removing()) return;  // one removal at a time
    removal_ = startRoutine(removal());
}

engine::Routine GUICanvas::removal() {
    // Locked before the wait, so that no button of a leaving screen can be pressed.
    deactivateCanvasButtons();
    disableAllSpawnEffects();
    for (const auto& e : guiElements)
        if (e) e->disappear();
    // A fixed time, not tied to the effects: it has to cover the longest disappear effect, or the
    // screen vanishes in the middle of it.
    co_await engine::WaitUnscaledSeconds{secondsToWaitBeforeDeactivating};
    object().setActive(false);
}

void GUICanvas::cancelRemoval() {
    // Stopping the routine during its wait keeps it from reaching `setActive(false)`.
    if (removal_.running()) stopRoutine(removal_);
    removal_ = {};
}

void GUICanvas::spawnCanvasElements() {
    activateCanvasButtons();
    for (const auto& e : guiElements)
        if (e) startRoutine(e->spawn());
}

void GUICanvas::setButtonsInteractable(bool interactable) {
    // Applies to every button found, so a spawn also unlocks one that other code had locked on its
    // own.
    for (engine::Button* b : object().getAllInChildren<engine::Button>()) b->interactable = interactable;
}

void GUICanvas::activateCanvasButtons() { setButtonsInteractable(true); }
void GUICanvas::deactivateCanvasButtons() { setButtonsInteractable(false); }

void GUICanvas::disableAllSpawnEffects() {
    for (const auto& e : guiElements)
        if (e)
            for (const auto& fx : e->spawnEffects)
                if (fx) fx->setIsExecuting(false);
}

void GUICanvas::disableAllDisappearEffects() {
    for (const auto& e : guiElements)
        if (e)
            for (const auto& fx : e->disappearEffects)
                if (fx) fx->setIsExecuting(false);
}

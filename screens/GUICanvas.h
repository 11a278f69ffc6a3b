#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "screens/GUIElement.h"

/// A screen's way in and out, on the screen's object: whenever the screen becomes active it unlocks the screen's
/// buttons and spawns every animated element; `deactivateCanvas` locks the buttons, lets the elements disappear, waits,
/// and deactivates the screen.
class GUICanvas : public engine::Component {
public:
    std::vector<engine::Ref<GUIElement>> guiElements;  ///< collected once, when the canvas is created
    float secondsToWaitBeforeDeactivating = 0.0f;      ///< unscaled seconds of the timed removal (tunable)

    void activateCanvas();
    void deactivateCanvas();
    /// A timed removal has started and not yet ended.
    bool removing() const { return removal_.running(); }

protected:
    void onCreate() override;
    void onEnable() override;

private:
    void spawnCanvasElements();
    void activateCanvasButtons();
    void deactivateCanvasButtons();
    void disableAllSpawnEffects();
    void disableAllDisappearEffects();
    void setButtonsInteractable(bool interactable);
    void cancelRemoval();
    engine::Routine removal();

    engine::RoutineHandle removal_;
};
